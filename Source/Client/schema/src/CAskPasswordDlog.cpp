#include "schema/CAskPasswordDlog.h"

#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"

#include "Stratum/DBUserAccountCatalog.h"

int CAskPasswordDlog::sLastOperation = 0;
bool CAskPasswordDlog::sAccountNameEmpty = false;

namespace {

constexpr int kTextChanged = 0x300;

bool IsGuestName(const Vireo::unistring& name) { return name.str() == Vireo::DBUserAccount::sGuestAccountName.str(); }

}

MAC_BEGIN_MESSAGE_MAP(CAskPasswordDlog, CTNDialog)
    MAC_ON_COMMAND_RANGE(CAskPasswordDlog::kGuestRadio, CAskPasswordDlog::kAccountRadio, OnRadioClicked)
    MAC_ON_CONTROL(kTextChanged, CAskPasswordDlog::kAccountEdit, OnAccountNameEditTextHit)
MAC_END_MESSAGE_MAP()

CAskPasswordDlog::CAskPasswordDlog(const std::filesystem::path& path, Vireo::unistring& accountName,
    Vireo::unistring& password, bool allowGuest, bool keychainAllowed, int connectionType)
    : CTNDialog(kTemplate)
    , m_path(path)
    , m_accountName(accountName)
    , m_password(password)
    , m_allowGuest(allowGuest)
    , m_keychainAllowed(keychainAllowed)
    , m_connectionType(connectionType)
{
}

bool CAskPasswordDlog::OnInitDialog()
{
    ParamText(Vireo::unistring::FromUTF8(m_path.stem().string()), {}, {}, {});
    bool result = CTNDialog::OnInitDialog();
    for (int id : { kAccountEdit, kPasswordEdit })
        if (NSView* edit = GetCocoaControl(unsigned(id), "NSView"))
            CocoaEditCtlSetLimitText(edit, long(kMaxLength));
    if (IsGuestName(m_accountName) && !m_allowGuest)
        m_accountName.clear();
    // The keychain is not offered on this platform: the box stays hidden.
    ShowCtl(kKeychainCheck, 0, 0);
    SetCtlEnable(kGuestRadio, m_allowGuest);
    // Changing the password from here is left to the change-password command.
    ShowCtl(kChangeButton, 0, 0);
    sLastOperation = 0;

    const bool guest = IsGuestName(m_accountName) && m_allowGuest;
    const int radio = guest ? kGuestRadio : kAccountRadio;
    SetCtlRadioGroup(kGuestRadio, radio - kGuestRadio);
    OnRadioClicked(unsigned(radio));
    if (guest)
        return result;
    const bool hideName = sAccountNameEmpty && m_accountName.str() == m_password.str();
    SetCtlText(kAccountEdit, hideName ? Vireo::unistring() : m_accountName.substr(0, kMaxLength));
    SetCtlText(kPasswordEdit, m_password.substr(0, kMaxLength));
    const int focus = m_accountName.empty() ? kAccountEdit : kPasswordEdit;
    SetCtlFocus(focus);
    if (NSView* edit = GetCocoaControl(unsigned(focus), "NSView"))
        CocoaEditCtlSetSelection(edit, 0, 32767);
    return false;
}

void CAskPasswordDlog::OnRadioClicked(unsigned id)
{
    const bool account = id == kAccountRadio;
    for (int ctl : { kAccountLabel, kAccountEdit, kPasswordLabel, kPasswordEdit })
        SetCtlEnable(ctl, account);
    if (!account)
        return;
    SetCtlFocus(kAccountEdit);
    if (NSView* edit = GetCocoaControl(unsigned(kAccountEdit), "NSView"))
        CocoaEditCtlSetSelection(edit, 0, 32767);
}

void CAskPasswordDlog::OnAccountNameEditTextHit() {}

void CAskPasswordDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange || !exchange->m_bSaveAndValidate)
        return;
    sAccountNameEmpty = false;
    m_password.SecureClear();
    if (GetCtlRadioGroup(kGuestRadio) == 0 && m_allowGuest) {
        m_accountName = Vireo::DBUserAccount::sGuestAccountName;
        m_password = Vireo::DBUserAccount::sGuestAccountName;
        return;
    }
    GetCtlText(kAccountEdit, m_accountName);
    GetCtlText(kPasswordEdit, m_password);
    if (m_accountName.size() > kMaxLength)
        m_accountName = m_accountName.substr(0, kMaxLength);
    if (m_password.size() > kMaxLength)
        m_password.str().resize(kMaxLength);
    // An empty account name: the password stands in as the name.
    if (m_accountName.empty()) {
        m_accountName = m_password;
        sAccountNameEmpty = true;
    }
}
