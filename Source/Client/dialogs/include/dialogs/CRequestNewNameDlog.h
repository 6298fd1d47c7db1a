#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

#include <cstdint>

// Asks for a name when a made-up one does not fit: OK keeps a name of 1 to
// the maximum length characters (spaces around it removed) and refuses
// others with the dialog kept open; the dialog cannot be cancelled.
class CRequestNewNameDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 5041;
    enum : int { kNameEdit = 100, kPromptText = 101 };

    CRequestNewNameDlog(int16_t maxLength, Vireo::unistring& name);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
    bool IsWPF() const override { return false; }

private:
    int16_t m_maxLength;
    Vireo::unistring& m_name;
};
