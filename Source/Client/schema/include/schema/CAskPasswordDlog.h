#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

#include <filesystem>

class CMacDataExchange;

// The open-file password dialog: an account name and password, or the
// guest account. It only collects the texts; the caller logs in. The
// password it is given is the caller's to wipe; its own copies it wipes.
class CAskPasswordDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 1523;
    enum : int { kGuestRadio = 100, kAccountRadio = 101, kAccountEdit = 102, kPasswordEdit = 103,
        kChangeButton = 104, kAccountLabel = 105, kPasswordLabel = 106, kKeychainCheck = 107 };
    static constexpr size_t kMaxLength = 100;

    CAskPasswordDlog(const std::filesystem::path& path, Vireo::unistring& accountName, Vireo::unistring& password,
        bool allowGuest, bool keychainAllowed, int connectionType);

    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_PASSWORDDIALOG_ASK"; }

    void OnRadioClicked(unsigned id);
    void OnAccountNameEditTextHit();

    // 1 while a change-password dialog runs, else 0.
    static int LastOperation() { return sLastOperation; }

private:
    static int sLastOperation;
    static bool sAccountNameEmpty;

    std::filesystem::path m_path;
    Vireo::unistring& m_accountName;
    Vireo::unistring& m_password;
    bool m_allowGuest;
    bool m_keychainAllowed;
    int m_connectionType;
};
