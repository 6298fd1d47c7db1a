#include "app/CNotifyCloseDlog.h"

#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "framework/XResString.h"

#include <algorithm>

namespace {

struct Pending {
    std::vector<CNotifyCloseDlog::Request> requests;
    Vireo::unistring sender;
    bool open = false;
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
}

void CNotifyCloseDlog::DoDialogIfNeeded(TNAppSession& session)
{
    Pending& p = State();
    if (p.open || p.requests.empty())
        return;
    p.open = true;
    bool close = session.GetUI().RunCloseRequest(session);
    std::vector<Request> requests = std::move(p.requests);
    p.requests.clear();
    p.sender.clear();
    p.open = false;
    if (!close) {
        session.NoteUserActivity();
        return;
    }
    for (auto& r : requests)
        r.first->SetStateFlags(0x1 | 0x4);
}

const std::vector<CNotifyCloseDlog::Request>& CNotifyCloseDlog::GetRequests() { return State().requests; }

bool CNotifyCloseDlog::IsOpen() { return State().open; }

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
