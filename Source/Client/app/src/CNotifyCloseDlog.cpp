#include "app/CNotifyCloseDlog.h"

#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "framework/CMacListCtrl.h"
#include "framework/CocoaBridge.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBFile.h"

#include <algorithm>
#include <string>

namespace {

struct Pending {
    std::vector<CNotifyCloseDlog::Request> requests;
    Vireo::unistring sender;
    bool open = false;
    CNotifyCloseDlog* current = nullptr;
};

Pending& State()
{
    static Pending pending;
    return pending;
}

}

void CNotifyCloseDlog::AskCloseFile(TNAppFileUser& fileUser, const Vireo::unistring& sender,
    const Vireo::unistring& message)
{
    auto& requests = State().requests;
    auto it = std::find_if(requests.begin(), requests.end(), [&](const Request& r) { return r.first.get() == &fileUser; });
    if (it != requests.end() && it->second == message)
        return;
    if (it != requests.end())
        it->second = message;
    else
        requests.emplace_back(Vireo::RefCountedObjPtr<TNAppFileUser>(&fileUser), message);
    State().sender = sender;
    if (State().current)
        State().current->UpdateDialog(false, true);
}

void CNotifyCloseDlog::DoDialogIfNeeded(TNAppSession& session)
{
    Pending& p = State();
    if (p.open || p.requests.empty())
        return;
    p.open = true;
    bool close = session.GetUI().RunCloseRequest(session);
    if (close)
        CloseRequestedFiles();
    else
        session.NoteUserActivity();
    p.requests.clear();
    p.sender.clear();
    p.open = false;
}

void CNotifyCloseDlog::CloseRequestedFiles()
{
    // 0x1 tells the library to close the file, 0x4 stops further requests.
    for (auto& r : State().requests)
        r.first->SetStateFlags(0x1 | 0x4);
}

CNotifyCloseDlog::CNotifyCloseDlog(TNAppSession& session)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_session(session)
{
    AddCtlDynamic(103, MAC_RUNTIME_CLASS(CMacListCtrl));
}

CNotifyCloseDlog::~CNotifyCloseDlog()
{
    m_timer.Stop();
    if (State().current == this)
        State().current = nullptr;
}

bool CNotifyCloseDlog::OnInitDialog()
{
    XDialog::OnInitDialog();
    State().current = this;
    SetWindowText(XGetResString(329, 1001));
    GetCtlText(101, m_countText);
    GetCtlText(104, m_senderText);
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(103))) {
        list->SingleColumn({}, kListAlignLeft, 300, 0, false);
        m_listData = std::make_unique<XListData>(list);
    }
    m_remaining = kCountDownTicks;
    UpdateDialog(true, true);
    m_timer.Start(
        [this](unsigned int id) {
            OnTimer(id);
            if (CocoaDialogGetResult(GetCocoaDialog()) != 0 && NSApp)
                NSApp->abortModal();
        },
        kTimerID, kStepTicks);
    return true;
}

void CNotifyCloseDlog::OnTimer(unsigned long id)
{
    if (id != kTimerID) {
        XDialog::OnTimer(id);
        return;
    }
    m_session.ProcessNotificationsWithDialogs();
    m_remaining -= long(kStepTicks);
    if (m_remaining <= 0) {
        OnOK();
        return;
    }
    UpdateDialog((m_remaining / 60) % 5 == 0, false);
}

void CNotifyCloseDlog::OnOK()
{
    m_timer.Stop();
    XDialog::OnOK();
}

void CNotifyCloseDlog::OnCancel()
{
    m_timer.Stop();
    XDialog::OnCancel();
}

void CNotifyCloseDlog::UpdateDialog(bool showCount, bool rebuildList)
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
    if (!rebuildList)
        return;
    if (m_listData) {
        m_listData->DeleteAllItems();
        const auto& requests = State().requests;
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            Vireo::unistring path = Vireo::unistring::FromUTF8(it->first->GetFile().GetPath().string());
            m_listData->InsertItem(m_listData->GetItemCount(), path, -2, {}, false);
        }
        RedrawCtl(103);
    }
    SetCtlText(100, JoinedMessages());
}

const std::vector<CNotifyCloseDlog::Request>& CNotifyCloseDlog::GetRequests() { return State().requests; }

bool CNotifyCloseDlog::IsOpen() { return State().open; }

CNotifyCloseDlog* CNotifyCloseDlog::Current() { return State().current; }

Vireo::unistring CNotifyCloseDlog::JoinedMessages()
{
    const auto& requests = State().requests;
    Vireo::unistring separator = XGetResString(329, 851);
    Vireo::unistring out;
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        out += std::u16string_view(it->second.data(), it->second.size());
        out += char16_t(13);
        if (requests.size() >= 2)
            out += std::u16string_view(separator.data(), separator.size());
    }
    return out;
}
