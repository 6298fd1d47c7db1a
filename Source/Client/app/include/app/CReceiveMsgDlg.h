#pragma once

#include "framework/CMacPeriodical.h"
#include "framework/XDialog.h"

#include "Plinth/unistring.h"

class TNAppSession;

// The count-down dialog that shows a message from a host. One message is
// pending at a time; a newer one replaces it, also while the dialog is up.
// It closes by itself after 30 seconds.
class CReceiveMsgDlg : public XDialog {
public:
    static constexpr unsigned kTemplate = 2560;
    static constexpr unsigned kTimerID = 126;
    static constexpr unsigned long kStepTicks = 10;
    static constexpr long kCountDownTicks = 30 * 60;

    explicit CReceiveMsgDlg(TNAppSession& session);
    ~CReceiveMsgDlg() override;

    bool OnInitDialog() override;
    void OnTimer(unsigned long id) override;
    // Shows the count every five seconds; the sender and a changed message
    // at once.
    void UpdateDialog(bool showCount);
    long GetRemainingTicks() const { return m_remaining; }

    static void Attention(const Vireo::unistring& message, const Vireo::unistring& sender);
    // Shows the pending message when no dialog is up; it is dropped when
    // the dialog closes.
    static void DoDialogIfNeeded(TNAppSession& session);
    static bool IsPending();
    static const Vireo::unistring& GetPendingMessage();
    static const Vireo::unistring& GetPendingSender();
    static bool IsOpen();
    // The dialog up now, or null.
    static CReceiveMsgDlg* Current();

private:
    TNAppSession& m_session;
    CMacPeriodical m_timer;
    long m_remaining = kCountDownTicks;
    long m_shownSeconds = -1;
    Vireo::unistring m_countText;
    Vireo::unistring m_senderText;
    Vireo::unistring m_shownMessage;
};
