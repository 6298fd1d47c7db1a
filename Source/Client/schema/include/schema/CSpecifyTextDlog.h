#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

namespace Vireo {
class ActiveObjectBase;
}

// Asks for one free text. In field mode it shows the active field's value
// and enters the typed text as the field's value-list choice; in literal
// mode it edits the caller's string.
class CSpecifyTextDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 5042;
    enum : int { kTextEdit = 100 };
    static constexpr long kMaxLength = 30000;

    CSpecifyTextDlog(bool literal, Vireo::unistring& text, Vireo::ActiveObjectBase* active);

    // 1 OK; 2 Cancel, or refused because the field cannot be written.
    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool m_literal;
    Vireo::unistring& m_text;
    Vireo::ActiveObjectBase* m_active;
};
