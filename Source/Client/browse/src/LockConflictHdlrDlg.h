#pragma once

#include "framework/CMacPeriodical.h"
#include "framework/XDialog.h"

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <memory>

class XListData;

// Who holds the record, counting down to a retry of its own: Retry (1)
// when the count-down ends, Cancel (2) by the user.
class LockConflictHdlrDlg : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 8310;
    static constexpr unsigned kTimerID = 8310;
    // 30 seconds, in ticks of 1/60 second.
    static constexpr unsigned long kCountDownTicks = 1800;

    // names: the holders, each followed by a carriage return.
    LockConflictHdlrDlg(const Vireo::Error& error, Vireo::unistring names, Vireo::unistring message,
        Vireo::unistring sender);
    ~LockConflictHdlrDlg() override;

    bool OnInitDialog() override;
    void OnTimer(unsigned long id) override;
    void OnSendMessage();
    int GetNameCount() const { return m_nameCount; }
    // The message package of the last Send Message: the sender and the text.
    const Vireo::unistring& GetLastSender() const { return m_lastSender; }
    const Vireo::unistring& GetLastMessage() const { return m_lastMessage; }

private:
    void LeaveModalRunIfEnded();

    Vireo::Error m_error;
    Vireo::unistring m_names;
    Vireo::unistring m_message;
    Vireo::unistring m_sender;
    Vireo::unistring m_lastSender;
    Vireo::unistring m_lastMessage;
    std::unique_ptr<XListData> m_list;
    CMacPeriodical m_timer;
    int m_nameCount = 0;
    bool m_sending = false;
    bool m_firedWhileSending = false;
};
