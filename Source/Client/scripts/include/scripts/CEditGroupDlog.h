#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

class DSFileUser;

// Names a folder of scripts or layouts: OK keeps a name of 1 to 100
// characters and refuses others with the dialog kept open.
class CEditGroupDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 6513;
    enum : int { kNameEdit = 101 };
    static constexpr long kMaxLength = 100;

    CEditGroupDlog(const DSFileUser& file, Vireo::unistring& name);

    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }

private:
    Vireo::unistring& m_name;
};
