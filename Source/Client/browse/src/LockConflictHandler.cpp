#include "browse/LockConflictHandler.h"

#include "browse/LockConflictHdlrDlg.h"

#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kLocked = 8003;

}

void LockConflictHandler::Process(Vireo::Error& error)
{
    Vireo::DBLockError lock;
    if (error.Code() != kLocked || !Vireo::DBLockError::Retrieve(error, lock))
        return;
    Vireo::unistring names;
    for (const Vireo::unistring& n : lock.GetConflictNameList())
        names += n + u"\r";
    Vireo::unistring message = XGetResString(329, 10);
    Vireo::Unicode::ParamText(message, XGetResString(329, 373), {}, {}, {});
    LockConflictHdlrDlg dialog(error, names, message, m_account);
    ++m_shown;
    const long result = dialog.DoModal();
    if (!dialog.GetLastSender().empty()) {
        m_lastSender = dialog.GetLastSender();
        m_lastMessage = dialog.GetLastMessage();
    }
    error = Vireo::Error(result == 2 ? kCancelled : kRetry);
}
