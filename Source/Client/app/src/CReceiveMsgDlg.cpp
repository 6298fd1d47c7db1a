#include "app/CReceiveMsgDlg.h"

#include "app/TNAppSession.h"

namespace {

struct Pending {
    Vireo::unistring message;
    Vireo::unistring sender;
    bool open = false;
};

Pending& State()
{
    static Pending pending;
    return pending;
}

}

void CReceiveMsgDlg::Attention(const Vireo::unistring& message, const Vireo::unistring& sender)
{
    State().message = message;
    State().sender = sender;
}

void CReceiveMsgDlg::DoDialogIfNeeded(TNAppSession& session)
{
    Pending& p = State();
    if (p.open || p.message.empty())
        return;
    p.open = true;
    // The dialog reads the pending texts on each of its ticks, so a newer
    // message shows at once.
    session.GetUI().RunHostMessage(session);
    p.open = false;
    p.message.clear();
    p.sender.clear();
}

bool CReceiveMsgDlg::IsPending() { return !State().message.empty(); }
const Vireo::unistring& CReceiveMsgDlg::GetPendingMessage() { return State().message; }
const Vireo::unistring& CReceiveMsgDlg::GetPendingSender() { return State().sender; }
bool CReceiveMsgDlg::IsOpen() { return State().open; }
