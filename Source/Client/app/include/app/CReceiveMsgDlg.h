#pragma once

#include "Plinth/unistring.h"

class TNAppSession;

// The count-down dialog that shows a message from a host. One message is
// pending at a time; a newer one replaces it, also while the dialog is up.
class CReceiveMsgDlg {
public:
    static void Attention(const Vireo::unistring& message, const Vireo::unistring& sender);
    // Shows the pending message when no dialog is up; it is dropped when
    // the dialog closes.
    static void DoDialogIfNeeded(TNAppSession& session);
    static bool IsPending();
    static const Vireo::unistring& GetPendingMessage();
    static const Vireo::unistring& GetPendingSender();
    static bool IsOpen();
};
