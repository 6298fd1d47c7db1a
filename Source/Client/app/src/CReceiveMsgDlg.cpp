#include "app/CReceiveMsgDlg.h"

#include "app/TNAppSession.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "Plinth/ParamText.h"

#include <string>

namespace {

struct Pending {
    Vireo::unistring message;
    Vireo::unistring sender;
    bool open = false;
    CReceiveMsgDlg* current = nullptr;
};

Pending& State()
{
    static Pending pending;
    return pending;
}

}

CReceiveMsgDlg::CReceiveMsgDlg(TNAppSession& session)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_session(session)
{
}

CReceiveMsgDlg::~CReceiveMsgDlg()
{
    m_timer.Stop();
    if (State().current == this)
        State().current = nullptr;
}

bool CReceiveMsgDlg::OnInitDialog()
{
    XDialog::OnInitDialog();
    State().current = this;
    SetWindowText(XGetResString(329, 1001));
    GetCtlText(101, m_countText);
    GetCtlText(104, m_senderText);
    m_remaining = kCountDownTicks;
    UpdateDialog(true);
    m_timer.Start(
        [this](unsigned int id) {
            OnTimer(id);
            // A dialog ended by its timer leaves the modal run at once.
            if (CocoaDialogGetResult(GetCocoaDialog()) != 0 && NSApp)
                NSApp->abortModal();
        },
        kTimerID, kStepTicks);
    return true;
}

void CReceiveMsgDlg::OnTimer(unsigned long id)
{
    if (id != kTimerID) {
        XDialog::OnTimer(id);
        return;
    }
    m_session.ProcessNotificationsWithDialogs();
    m_remaining -= long(kStepTicks);
    if (m_remaining <= 0) {
        m_timer.Stop();
        EndDialog(1);
        return;
    }
    UpdateDialog((m_remaining / 60) % 5 == 0);
}

void CReceiveMsgDlg::UpdateDialog(bool showCount)
{
    long seconds = m_remaining / 60;
    if (showCount && seconds != m_shownSeconds) {
        Vireo::unistring text = m_countText;
        Vireo::Unicode::ParamText(text, {}, {}, Vireo::unistring::FromASCII(std::to_string(seconds)), {});
        SetCtlText(101, text);
        m_shownSeconds = seconds;
    }
    Vireo::unistring sender = m_senderText;
    Vireo::Unicode::ParamText(sender, State().sender, {}, {}, {});
    SetCtlText(104, sender);
    if (State().message != m_shownMessage) {
        m_shownMessage = State().message;
        SetCtlText(100, m_shownMessage);
    }
}

void CReceiveMsgDlg::Attention(const Vireo::unistring& message, const Vireo::unistring& sender)
{
    State().message = message;
    State().sender = sender;
    if (State().current)
        State().current->UpdateDialog(false);
}

void CReceiveMsgDlg::DoDialogIfNeeded(TNAppSession& session)
{
    Pending& p = State();
    if (p.open || p.message.empty())
        return;
    p.open = true;
    session.GetUI().RunHostMessage(session);
    p.open = false;
    p.message.clear();
    p.sender.clear();
}

bool CReceiveMsgDlg::IsPending() { return !State().message.empty(); }
const Vireo::unistring& CReceiveMsgDlg::GetPendingMessage() { return State().message; }
const Vireo::unistring& CReceiveMsgDlg::GetPendingSender() { return State().sender; }
bool CReceiveMsgDlg::IsOpen() { return State().open; }
CReceiveMsgDlg* CReceiveMsgDlg::Current() { return State().current; }
