#include "schema/CChangePasswordDlog.h"

#include "dialogs/TNError.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "schema/CAskPasswordDlog.h"
#include "Stratum/EARPasswordQuality.h"

namespace {

constexpr int kTextChanged = 0x300;
constexpr int16_t kPromptList = 329;
constexpr int16_t kPrompt = 1629;
constexpr int16_t kMismatchNote = 1631;

// The edit's text, limited to what the dialog takes.
Vireo::unistring ReadEdit(CChangePasswordDlog& dialog, int id)
{
    Vireo::unistring text;
    dialog.GetCtlText(id, text);
    if (text.size() > CChangePasswordDlog::kMaxLength)
        text.str().resize(CChangePasswordDlog::kMaxLength);
    return text;
}

}

MAC_BEGIN_MESSAGE_MAP(CChangePasswordDlog, CTNDialog)
    MAC_ON_CONTROL(kTextChanged, CChangePasswordDlog::kNewEdit, OnEditNewPasswordText)
    MAC_ON_CONTROL(kTextChanged, CChangePasswordDlog::kConfirmEdit, OnEditNewPasswordText)
MAC_END_MESSAGE_MAP()

CChangePasswordDlog::CChangePasswordDlog(const Vireo::unistring& accountName, Vireo::unistring& oldPassword,
    Vireo::unistring& newPassword, bool mustChange)
    : CTNDialog(kTemplate)
    , m_accountName(accountName)
    , m_oldPassword(oldPassword)
    , m_newPassword(newPassword)
    , m_mustChange(mustChange)
{
}

CChangePasswordDlog::~CChangePasswordDlog() { CAskPasswordDlog::SetLastOperation(0); }

bool CChangePasswordDlog::OnInitDialog()
{
    const Vireo::unistring prompt = XGetResString(kPromptList, int16_t(kPrompt + (m_mustChange ? 1 : 0)));
    const bool hideName = CAskPasswordDlog::AccountNameWasEmpty() && m_accountName.str() == m_oldPassword.str();
    ParamText(hideName ? Vireo::unistring() : m_accountName, prompt, {}, {});
    const bool result = CTNDialog::OnInitDialog();
    for (int id : { kOldEdit, kNewEdit, kConfirmEdit })
        if (NSView* edit = GetCocoaControl(unsigned(id), "NSView"))
            CocoaEditCtlSetLimitText(edit, long(kMaxLength));
    OnEditNewPasswordText();
    CAskPasswordDlog::SetLastOperation(1);
    return result;
}

void CChangePasswordDlog::OnEditNewPasswordText()
{
    Vireo::unistring fresh = ReadEdit(*this, kNewEdit);
    Vireo::unistring confirmation = ReadEdit(*this, kConfirmEdit);
    SetCtlText(kQualityText, Vireo::EARPaswordQualityDescription(fresh));
    const bool differ = fresh.str() != confirmation.str();
    SetCtlText(kMismatchText, differ ? XGetResString(kPromptList, kMismatchNote) : Vireo::unistring());
    fresh.SecureClear();
    confirmation.SecureClear();
}

void CChangePasswordDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange)
        return;
    if (!exchange->m_bSaveAndValidate) {
        SetCtlText(kOldEdit, m_oldPassword.substr(0, kMaxLength));
        SetCtlText(kNewEdit, m_newPassword.substr(0, kMaxLength));
        SetCtlText(kConfirmEdit, m_newPassword.substr(0, kMaxLength));
        return;
    }
    Vireo::unistring old = ReadEdit(*this, kOldEdit);
    Vireo::unistring fresh = ReadEdit(*this, kNewEdit);
    Vireo::unistring confirmation = ReadEdit(*this, kConfirmEdit);
    if (fresh.str() != confirmation.str()) {
        old.SecureClear();
        fresh.SecureClear();
        confirmation.SecureClear();
        OnEditNewPasswordText();
        TNError::HandleError(TNError(kErrMismatch));
        DVError(exchange, false);
        return;
    }
    m_oldPassword.SecureClear();
    m_newPassword.SecureClear();
    m_oldPassword = old;
    m_newPassword = fresh;
    old.SecureClear();
    fresh.SecureClear();
    confirmation.SecureClear();
}
