/*
 * Asks for the account name and password to open a file with, or lets the user enter as guest.
 * OnInitDialog fills the controls from the values passed in, the handlers keep them in step with
 * the guest or account choice, and DoDataExchange reads the result back when the dialog is
 * confirmed. A password change runs in a nested dialog and then confirms this one, so the old and
 * the new password are delivered together. The keychain functions reduce the keychain's result
 * code to a bool.
 */
#include "schema/CAskPasswordDlog.h"

#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "schema/CChangePasswordDlog.h"

#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBUserAccountCatalog.h"

// Outlives each dialog: DoDataExchange records here whether the confirmed account name was blank,
// and the next OnInitDialog reads it.
bool CAskPasswordDlog::sAccountNameEmpty = false;

namespace {

constexpr int kTextChanged = 0x300;
constexpr int16_t kKeychainLabel = 900;

bool IsGuestName(const Vireo::unistring& name) { return name.str() == Vireo::DBUserAccount::sGuestAccountName.str(); }

// The focus is set even when the native view is not found; only the selection is skipped then.
void SelectAll(CAskPasswordDlog& dialog, int id)
{
    dialog.SetCtlFocus(id);
    if (NSView* edit = dialog.GetCocoaControl(unsigned(id), "NSView"))
        CocoaEditCtlSetSelection(edit, 0, 32767);
}

short SecurityIcon(int connectionType)
{
    switch (connectionType) {
    case CAskPasswordDlog::kInsecure:
        return CAskPasswordDlog::kIconInsecure;
    case CAskPasswordDlog::kUnverified:
        return CAskPasswordDlog::kIconUnlocked;
    case CAskPasswordDlog::kVerified:
        return CAskPasswordDlog::kIconLocked;
    default:
        return 0;
    }
}

}

MAC_BEGIN_MESSAGE_MAP(CAskPasswordDlog, CTNDialog)
    MAC_ON_COMMAND_RANGE(CAskPasswordDlog::kGuestRadio, CAskPasswordDlog::kAccountRadio, OnRadioClicked)
    MAC_ON_COMMAND(CAskPasswordDlog::kChangeButton, OnSetPasswordClicked)
    MAC_ON_CONTROL(kTextChanged, CAskPasswordDlog::kAccountEdit, OnAccountNameEditTextHit)
MAC_END_MESSAGE_MAP()

CAskPasswordDlog::CAskPasswordDlog(const std::filesystem::path& path, Vireo::unistring& accountName,
    Vireo::unistring& password, std::unique_ptr<Vireo::unistring>& newPassword, bool allowGuest, bool keychainAllowed,
    int connectionType)
    : CTNDialog(kTemplate)
    , m_path(path)
    , m_accountName(accountName)
    , m_password(password)
    , m_newPassword(newPassword)
    , m_allowGuest(allowGuest)
    , m_keychainAllowed(keychainAllowed)
    , m_connectionType(connectionType)
{
}

bool CAskPasswordDlog::CheckKeyChain(const std::filesystem::path& path, Vireo::unistring& accountName,
    Vireo::unistringSecure& password)
{
    return Vireo::PasswordKeychain::LookupPassword(path, accountName, password, true) == Vireo::PasswordKeychain::kOK;
}

bool CAskPasswordDlog::OnInitDialog()
{
    ParamText(Vireo::unistring::FromUTF8(m_path.stem().string()), {}, {}, {});
    bool result = CTNDialog::OnInitDialog();
    for (int id : { kAccountEdit, kPasswordEdit })
        if (NSView* edit = GetCocoaControl(unsigned(id), "NSView"))
            CocoaEditCtlSetLimitText(edit, long(kMaxLength));
    // With guest access off, a guest name passed in is blanked, so the dialog opens on the account
    // radio with an empty name field that takes the focus.
    if (IsGuestName(m_accountName) && !m_allowGuest)
        m_accountName.clear();
    if (m_keychainAllowed) {
        // A password the keychain gave is not shown again.
        Vireo::unistring storedName;
        Vireo::unistringSecure stored;
        // Name and password must both match the stored entry; a password that differs is kept and
        // filled in below.
        if (CheckKeyChain(m_path, storedName, stored) && storedName.str() == m_accountName.str()
            && stored.Equals(m_password))
            m_password.SecureClear();
    }
    ShowCtl(kKeychainCheck, m_keychainAllowed, 0);
    SetCtlEnable(kGuestRadio, m_allowGuest);

    const bool guest = IsGuestName(m_accountName) && m_allowGuest;
    const int radio = guest ? kGuestRadio : kAccountRadio;
    SetCtlRadioGroup(kGuestRadio, radio - kGuestRadio);
    // Runs before the texts are filled in, so the change button has to be worked out again after
    // them.
    OnRadioClicked(unsigned(radio));
    SetLastOperation(0);
    SetSecurityIcon(SecurityIcon(m_connectionType));
    if (guest)
        return result;
    // Once a blank name was confirmed, a name equal to the password is not shown: with both "abc",
    // the name field stays empty and the focus goes to the password.
    const bool hideName = sAccountNameEmpty && m_accountName.str() == m_password.str();
    SetCtlText(kAccountEdit, hideName ? Vireo::unistring() : m_accountName.substr(0, kMaxLength));
    SetCtlText(kPasswordEdit, m_password.substr(0, kMaxLength));
    OnAccountNameEditTextHit();
    SelectAll(*this, m_accountName.empty() ? kAccountEdit : kPasswordEdit);
    // False because SelectAll has already placed the focus.
    return false;
}

void CAskPasswordDlog::OnRadioClicked(unsigned id)
{
    const bool account = id == kAccountRadio;
    for (int ctl : { kAccountLabel, kAccountEdit, kPasswordLabel, kPasswordEdit })
        SetCtlEnable(ctl, account);
    // Guest has no password to change, so the button goes off whatever the name field holds; back
    // on account, the name's length decides.
    if (!account) {
        SetCtlEnable(kChangeButton, false);
        return;
    }
    OnAccountNameEditTextHit();
    SelectAll(*this, kAccountEdit);
}

void CAskPasswordDlog::OnAccountNameEditTextHit()
{
    SetCtlEnable(kChangeButton, GetCtlTextLen(kAccountEdit) > 0);
}

void CAskPasswordDlog::OnSetPasswordClicked()
{
    Vireo::unistring account;
    GetCtlText(kAccountEdit, account);
    Vireo::unistring old, fresh;
    bool changed = false;
    {
        CChangePasswordDlog change(account, old, fresh, false);
        changed = change.DoModal() == 1;
    }
    // Cancel leaves the password field and m_newPassword as they were.
    if (!changed)
        return;
    // The old password travels through the field, since DoDataExchange reads it from there on OK;
    // the new one goes straight into the caller's pointer.
    SetCtlText(kPasswordEdit, old);
    m_newPassword = std::make_unique<Vireo::unistring>(fresh);
    old.SecureClear();
    fresh.SecureClear();
    OnOK();
}

void CAskPasswordDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange || !exchange->m_bSaveAndValidate)
        return;
    // Both resets come before the guest return, so a guest login carries neither an earlier
    // blank-name mark nor a password.
    sAccountNameEmpty = false;
    m_password.SecureClear();
    const bool guest = GetCtlRadioGroup(kGuestRadio) == 0 && m_allowGuest;
    // The guest has no password worth keeping.
    m_remember = m_keychainAllowed && !guest && GetCtlCheck(kKeychainCheck) == 1;
    if (guest) {
        m_accountName = Vireo::DBUserAccount::sGuestAccountName;
        return;
    }
    GetCtlText(kAccountEdit, m_accountName);
    GetCtlText(kPasswordEdit, m_password);
    // Cut here as well, because OnInitDialog limits an edit field only when its native view is
    // found.
    if (m_accountName.size() > kMaxLength)
        m_accountName = m_accountName.substr(0, kMaxLength);
    if (m_password.size() > kMaxLength)
        m_password.str().resize(kMaxLength);
    // An empty account name is sent as it is: the password never stands in
    // for a name.
    sAccountNameEmpty = m_accountName.empty();
}

// Confirming the dialog only sets m_remember; the entry itself is written here, replacing one that
// exists.
bool CAskPasswordDlog::AddToKeyChain(const std::filesystem::path& path, const Vireo::unistring& accountName,
    const Vireo::unistringSecure& password)
{
    return Vireo::PasswordKeychain::AddOrUpdatePassword(path, accountName, password,
               XGetResString(329, kKeychainLabel), true, false)
        == Vireo::PasswordKeychain::kOK;
}
