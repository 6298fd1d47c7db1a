#pragma once

#include "framework/CMacPeriodical.h"
#include "framework/XDialog.h"

#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"

#include <memory>
#include <utility>
#include <vector>

class TNAppFileUser;
class TNAppSession;
class XListData;

// The count-down dialog that asks to close files for their host. Close
// requests gather while it is up; OK or the end of the count-down closes
// them, Cancel keeps them open and counts as activity.
class CNotifyCloseDlog : public XDialog {
public:
    using Request = std::pair<Vireo::RefCountedObjPtr<TNAppFileUser>, Vireo::unistring>;
    static constexpr unsigned kTemplate = 2558;
    static constexpr unsigned kTimerID = 127;
    static constexpr unsigned long kStepTicks = 10;
    static constexpr long kCountDownTicks = 30 * 60;

    explicit CNotifyCloseDlog(TNAppSession& session);
    ~CNotifyCloseDlog() override;

    bool OnInitDialog() override;
    void OnTimer(unsigned long id) override;
    void OnOK() override;
    void OnCancel() override;
    void UpdateDialog(bool showCount, bool rebuildList);
    long GetRemainingTicks() const { return m_remaining; }
    XListData* GetListData() const { return m_listData.get(); }

    static void AskCloseFile(TNAppFileUser& fileUser, const Vireo::unistring& sender, const Vireo::unistring& message);
    // Runs the dialog when requests are pending and none is up.
    static void DoDialogIfNeeded(TNAppSession& session);
    static const std::vector<Request>& GetRequests();
    static bool IsOpen();
    static CNotifyCloseDlog* Current();
    // The messages one after another, each ending in a carriage return and,
    // with two or more files, the separator text.
    static Vireo::unistring JoinedMessages();
    // The requested files get their close flags (the dialog's OK).
    static void CloseRequestedFiles();

private:
    TNAppSession& m_session;
    CMacPeriodical m_timer;
    std::unique_ptr<XListData> m_listData;
    long m_remaining = kCountDownTicks;
    long m_shownSeconds = -1;
    Vireo::unistring m_countText;
    Vireo::unistring m_senderText;
};
