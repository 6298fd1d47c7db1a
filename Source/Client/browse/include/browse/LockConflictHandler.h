#pragma once

#include "Plinth/InteractiveErrorHandler.h"
#include "Plinth/unistring.h"

namespace Vireo {
class DBSession;
}

// The answer to a record another user holds (error 8003): the count-down
// dialog, Retry (16) or Cancel (1). Other errors pass unchanged. The
// dialog names the record's table as the session's user of its file sees
// it; the sender of a message to the holders is the account that logged in.
class LockConflictHandler : public Vireo::InteractiveErrorHandler {
public:
    LockConflictHandler(Vireo::DBSession& session, Vireo::unistring account)
        : m_session(session), m_account(std::move(account))
    {
    }
    void Process(Vireo::Error& error) override;
    int GetShownCount() const { return m_shown; }
    // The sender of the last message the user sent to the holders.
    const Vireo::unistring& GetLastSender() const { return m_lastSender; }
    const Vireo::unistring& GetLastMessage() const { return m_lastMessage; }

private:
    Vireo::DBSession& m_session;
    Vireo::unistring m_account;
    Vireo::unistring m_lastSender;
    Vireo::unistring m_lastMessage;
    int m_shown = 0;
};
