#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/PasswordDialogState.h"

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

#include <filesystem>
#include <memory>

class CMacDataExchange;

// The open-file password dialog: an account name and password, or the
// guest account, a box that remembers the password in the keychain and a
// button that changes the account's password. It only collects the texts;
// the caller logs in, and stores the password in the keychain only after
// the login succeeded (AddToKeyChain). The password it is given is the
// caller's to wipe; its own copies it wipes.
class CAskPasswordDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 1523;
    enum : int { kGuestRadio = 100, kAccountRadio = 101, kAccountEdit = 102, kPasswordEdit = 103,
        kChangeButton = 104, kAccountLabel = 105, kPasswordLabel = 106, kKeychainCheck = 107 };
    static constexpr size_t kMaxLength = 100;

    // Connection kinds: 1 insecure, 2 unverified, 3 verified.
    enum ConnectionType : int { kLocal = 0, kInsecure = 1, kUnverified = 2, kVerified = 3 };
    enum : short { kIconLocked = 1538, kIconUnlocked = 1539, kIconInsecure = 1540 };

    CAskPasswordDlog(const std::filesystem::path& path, Vireo::unistring& accountName, Vireo::unistring& password,
        std::unique_ptr<Vireo::unistring>& newPassword, bool allowGuest, bool keychainAllowed, int connectionType);

    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    Vireo::unistring GetHelpContextID() const override { return u"HID_PASSWORDDIALOG_ASK"; }

    void OnRadioClicked(unsigned id);
    void OnAccountNameEditTextHit();
    void OnSetPasswordClicked();

    // The keychain's item of the file (true when there is one).
    static bool CheckKeyChain(const std::filesystem::path& path, Vireo::unistring& accountName,
        Vireo::unistringSecure& password);
    // Whether the user asked to remember the password (never for the guest),
    // and the password to remember: the new one when it was changed here.
    bool WantsKeyChain() const { return m_remember; }
    const Vireo::unistring& KeyChainPassword() const { return m_newPassword ? *m_newPassword : m_password; }
    // Stores the file's item; false when the keychain did not take it.
    static bool AddToKeyChain(const std::filesystem::path& path, const Vireo::unistring& accountName,
        const Vireo::unistringSecure& password);

    // 1 while a change-password dialog runs, else 0.
    static int LastOperation() { return PasswordDialogState::LastOperation(); }
    static void SetLastOperation(int operation) { PasswordDialogState::SetLastOperation(operation); }
    // The dialog was last confirmed with an empty account name.
    static bool AccountNameWasEmpty() { return sAccountNameEmpty; }

private:
    static bool sAccountNameEmpty;

    std::filesystem::path m_path;
    Vireo::unistring& m_accountName;
    Vireo::unistring& m_password;
    std::unique_ptr<Vireo::unistring>& m_newPassword;
    bool m_allowGuest;
    bool m_keychainAllowed;
    int m_connectionType;
    bool m_remember = false;
};
