#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNError.h"

#include "Plinth/unistring.h"

// Shows a script step's address for the user to confirm or edit: in Open
// URL mode, or in insert-from-URL mode where OK needs an address.
class COpenURLDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5505;
    enum : int { kURLEdit = 102 };
    static constexpr long kMaxLength = 30000;

    COpenURLDlog(Vireo::unistring& url, bool openURLMode);

    // The button that ended the dialog; error 1 for Cancel, or when the
    // edit field could not be set up.
    long CallDoModal(TNError& error);
    bool OnInitDialog() override;
    void OnOK() override;
    bool IsWPF() const override { return false; }
    void OnURLEditBoxChange();

private:
    Vireo::unistring& m_url;
    bool m_openURLMode;
    bool m_editInstalled = false;
};
