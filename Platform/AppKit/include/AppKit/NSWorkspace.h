#pragma once

#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSObject.h"

inline constexpr char NSWorkspaceWillSleepNotification[] = "NSWorkspaceWillSleepNotification";
inline constexpr char NSWorkspaceDidWakeNotification[] = "NSWorkspaceDidWakeNotification";

// The desktop environment. Its notifications (sleep and wake) come on its
// own centre, not the default one.
class NSWorkspace : public NSObject {
    NS_DECLARE_CLASS(NSWorkspace)
public:
    static NSWorkspace& sharedWorkspace();
    NSNotificationCenter& notificationCenter() { return m_center; }

private:
    NSNotificationCenter m_center;
};
