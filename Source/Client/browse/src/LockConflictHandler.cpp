/*
 * Turns a record-lock error into a decision by the user: it names the table and the holders in a
 * dialog and replaces the error with a cancel or a retry code for the caller.
 */
#include "browse/LockConflictHandler.h"

#include "LockConflictHdlrDlg.h"

#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBError.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"

namespace {

constexpr int16_t kLocked = 8003;

// The name of the locked record's table, empty when the session has no
// user of the file or the table is gone.
Vireo::unistring TableName(const Vireo::DBSession& session, const Vireo::DBLockError& lock)
{
    std::vector<Vireo::DBFileUserPtr> users;
    session.GetFileUserListCopy(users);
    for (const Vireo::DBFileUserPtr& user : users) {
        if (user->GetFile().GetIdentity() != lock.file)
            continue;
        Vireo::unistring name;
        if (user->GetSchema().GetTableCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(lock.table), name))
            return {};
        return name;
    }
    return {};
}

}

void LockConflictHandler::Process(Vireo::Error& error)
{
    Vireo::DBLockError lock;
    // Other errors, and lock errors whose details cannot be retrieved, pass through unchanged.
    if (error.Code() != kLocked || !Vireo::DBLockError::Retrieve(error, lock))
        return;
    Vireo::unistring names;
    // Two holders A and B give A\rB\r, the form the dialog splits into rows.
    for (const Vireo::unistring& n : lock.GetConflictNameList())
        names += n + u"\r";
    Vireo::unistring message = XGetResString(329, 10);
    Vireo::unistring table = TableName(m_session, lock);
    if (table.empty())
        table = XGetResString(329, 373);
    Vireo::Unicode::ParamText(message, table, {}, {}, {});
    LockConflictHdlrDlg dialog(error, names, message, m_account);
    ++m_shown;
    const long result = dialog.DoModal();
    // A conflict in which nothing was sent leaves the earlier message in place.
    if (!dialog.GetLastSender().empty()) {
        m_lastSender = dialog.GetLastSender();
        m_lastMessage = dialog.GetLastMessage();
    }
    // Only 2 cancels; the count-down's 1 becomes kRetry.
    error = Vireo::Error(result == 2 ? kCancelled : kRetry);
}
