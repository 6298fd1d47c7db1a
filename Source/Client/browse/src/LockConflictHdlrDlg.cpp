/*
 * Lists the holders of a locked record, lets the user send them a message and ends with 1 by
 * itself when the count-down runs out. OnInitDialog fills the controls and starts the timer, whose
 * callback first runs OnTimer and then leaves the modal run if the dialog has a result. m_sending
 * and m_firedWhileSending hold back that end while the message dialog is open.
 */
#include "LockConflictHdlrDlg.h"

#include "CSendMsgDlog.h"

#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "Plinth/ParamText.h"

#include <string>

namespace {

constexpr int16_t kCountText = 2651;
constexpr int16_t kMessagePrompt = 11;

}

MAC_BEGIN_MESSAGE_MAP(LockConflictHdlrDlg, XDialog)
    MAC_ON_COMMAND(102, OnSendMessage)
MAC_END_MESSAGE_MAP()

LockConflictHdlrDlg::LockConflictHdlrDlg(const Vireo::Error& error, Vireo::unistring names, Vireo::unistring message,
    Vireo::unistring sender)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_error(error)
    , m_names(std::move(names))
    , m_message(std::move(message))
    , m_sender(std::move(sender))
{
    AddCtlDynamic(101, MAC_RUNTIME_CLASS(CMacListCtrl));
}

// The timer's callback captures this, so it must not fire once the object goes.
LockConflictHdlrDlg::~LockConflictHdlrDlg() { m_timer.Stop(); }

bool LockConflictHdlrDlg::OnInitDialog()
{
    XDialog::OnInitDialog();
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(101))) {
        list->SingleColumn({}, kListAlignLeft, 300, 0, false);
        m_list = std::make_unique<XListData>(list);
    }
    // One row per name; a last piece after the final return only when it is not empty.
    size_t from = 0;
    // For A\rB\r the pieces start at 0 and 2, then from reaches 4, the size, so two rows result;
    // an empty string gives none.
    while (from < m_names.size()) {
        size_t cr = m_names.find(u'\r', from);
        Vireo::unistring name = m_names.substr(from, cr == Vireo::unistring::npos ? Vireo::unistring::npos : cr - from);
        if (m_list)
            m_list->InsertItem(m_list->GetItemCount(), name, -2, {}, false);
        ++m_nameCount;
        if (cr == Vireo::unistring::npos)
            break;
        from = cr + 1;
    }
    Vireo::unistring count = XGetResString(329, kCountText);
    Vireo::Unicode::ParamText(count, Vireo::unistring::FromASCII(std::to_string(m_nameCount)), {}, {}, {});
    SetCtlText(103, count);
    SetCtlText(100, m_message);
    m_timer.Start(
        [this](unsigned int id) {
            OnTimer(id);
            LeaveModalRunIfEnded();
        },
        kTimerID, kCountDownTicks);
    return true;
}

void LockConflictHdlrDlg::LeaveModalRunIfEnded()
{
    // A dialog ended by its count-down leaves the modal run at once.
    if (CocoaDialogGetResult(GetCocoaDialog()) != 0 && NSApp)
        NSApp->abortModal();
}

void LockConflictHdlrDlg::OnTimer(unsigned long id)
{
    if (id != kTimerID) {
        XDialog::OnTimer(id);
        return;
    }
    if (m_sending) {
        // Ending now would close this dialog beneath the open message dialog; OnSendMessage makes
        // up for it later.
        m_firedWhileSending = true;
        return;
    }
    m_timer.Stop();
    EndDialog(1);
}

void LockConflictHdlrDlg::OnSendMessage()
{
    m_sending = true;
    CSendMsgDlog message(XGetResString(329, kMessagePrompt));
    if (message.DoModalSend()) {
        // The holders learn who asks from the account that logged in, not
        // from a name the user can type into the preferences.
        m_lastSender = m_sender;
        m_lastMessage = message.GetMessage();
    }
    // Cleared before OnTimer is called again, or that call would only set m_firedWhileSending
    // anew.
    m_sending = false;
    if (m_firedWhileSending) {
        m_firedWhileSending = false;
        OnTimer(kTimerID);
        // This path does not pass through the timer's callback, so the modal run is left here.
        LeaveModalRunIfEnded();
    }
}
