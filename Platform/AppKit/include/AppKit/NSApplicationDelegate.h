/*
 * Declares the hooks through which an application's delegate follows launch, activation, hiding,
 * screen changes and termination, and the notification names that go with them. Each notification
 * hook has a constant of the same name plus "Notification"; the termination question has none,
 * because it returns an answer. Every hook has a default body, so a delegate overrides just those
 * it needs.
 */
#pragma once

// Forward declarations suffice, as the hooks take references only; including NSApplication.h here
// would be circular, since it includes this header.
class NSApplication;
class NSNotification;

enum NSApplicationTerminateReply {
    NSTerminateCancel = 0,
    NSTerminateNow = 1,
    NSTerminateLater = 2,
};

// The application delegate protocol. The application posts its notifications
// on the default centre; the delegate set on it receives each as the method
// of the same name.
class NSApplicationDelegate {
public:
    // The class is no NSObject, while setDelegate takes an NSObject pointer, so a delegate object
    // inherits from both.
    virtual ~NSApplicationDelegate() = default;

    virtual void applicationWillFinishLaunching(NSNotification&) {}
    virtual void applicationDidFinishLaunching(NSNotification&) {}
    // Asked before termination goes ahead; a delegate that does not override it agrees.
    virtual NSApplicationTerminateReply applicationShouldTerminate(NSApplication&) { return NSTerminateNow; }
    virtual void applicationWillTerminate(NSNotification&) {}
    virtual void applicationWillBecomeActive(NSNotification&) {}
    virtual void applicationDidBecomeActive(NSNotification&) {}
    virtual void applicationWillResignActive(NSNotification&) {}
    virtual void applicationDidResignActive(NSNotification&) {}
    virtual void applicationWillHide(NSNotification&) {}
    virtual void applicationDidHide(NSNotification&) {}
    virtual void applicationWillUnhide(NSNotification&) {}
    virtual void applicationDidUnhide(NSNotification&) {}
    virtual void applicationDidChangeScreenParameters(NSNotification&) {}
};

// Being inline, each name is one array shared by all including sources.
inline constexpr char NSApplicationWillFinishLaunchingNotification[] = "NSApplicationWillFinishLaunchingNotification";
inline constexpr char NSApplicationDidFinishLaunchingNotification[] = "NSApplicationDidFinishLaunchingNotification";
inline constexpr char NSApplicationWillTerminateNotification[] = "NSApplicationWillTerminateNotification";
inline constexpr char NSApplicationWillBecomeActiveNotification[] = "NSApplicationWillBecomeActiveNotification";
inline constexpr char NSApplicationDidBecomeActiveNotification[] = "NSApplicationDidBecomeActiveNotification";
inline constexpr char NSApplicationWillResignActiveNotification[] = "NSApplicationWillResignActiveNotification";
inline constexpr char NSApplicationDidResignActiveNotification[] = "NSApplicationDidResignActiveNotification";
inline constexpr char NSApplicationWillHideNotification[] = "NSApplicationWillHideNotification";
inline constexpr char NSApplicationDidHideNotification[] = "NSApplicationDidHideNotification";
inline constexpr char NSApplicationWillUnhideNotification[] = "NSApplicationWillUnhideNotification";
inline constexpr char NSApplicationDidUnhideNotification[] = "NSApplicationDidUnhideNotification";
inline constexpr char NSApplicationDidChangeScreenParametersNotification[] = "NSApplicationDidChangeScreenParametersNotification";
