/*
 * Runs the application around one CMacApp object. Main records it in gCMacApp, then CMacApp_Main
 * registers the value transformers, installs the shared application and its delegate, loads the
 * main nib, runs the event loop and shuts down in a fixed order. Most free functions pass an
 * application event on to a method of the app object. Commands go to two replaceable function
 * pointers and fall back to the app's message map while those are null.
 */
#include "framework/CMacApp.h"

#include "framework/MFAppDelegate.h"
#include "TNCocoaApplication.h"
#include "framework/TNXGradientAngleSliderTransformer.h"
#include "framework/TNXMixedAsOffTransformer.h"
#include "framework/TNXNegateBooleanTransformer.h"
#include "framework/TNXPointSizetoStringTransformer.h"
#include "TimerController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSNib.h"
#include "AppKit/NSNotificationCenter.h"
#include "Plinth/CommandIds.h"

#include <cstdio>

CMacApp* gCMacApp = nullptr;

MAC_IMPLEMENT_DYNAMIC(CMacApp, CMacCmdTarget)

MAC_BEGIN_MESSAGE_MAP(CMacApp, CMacCmdTarget)
    MAC_ON_COMMAND(cmd::kQuitTablinumNova, OnAppExit)
MAC_END_MESSAGE_MAP()

namespace {

CMacAppExecuteCommandFn gExecuteCommand = nullptr;
CMacAppCommandEnabledFn gCommandEnabled = nullptr;

// Registers one instance under its class name. Nib bindings look transformers up by name, so this
// has to happen before the main nib is loaded.
template <typename T>
void RegisterTransformer()
{
    NSRef<NSObject> instance = T::Class().createInstance();
    NSValueTransformer::setValueTransformerForName(NSRef<NSValueTransformer>(NSDynamicCast<NSValueTransformer>(instance.get())),
        T::Class().name());
}

// Null before the application exists or when its delegate is of another class, so callers must
// check.
MFAppDelegate* AppDelegate()
{
    return NSApp ? NSDynamicCast<MFAppDelegate>(NSApp->delegate()) : nullptr;
}

}

CMacApp::~CMacApp()
{
    // Only the registered app clears the pointer; destroying another CMacApp leaves the running
    // one reachable.
    if (gCMacApp == this)
        gCMacApp = nullptr;
}

bool CMacApp::OnIdle(long) { return false; }
void CMacApp::DispatchApplicationWillSwitch(bool) {}
void CMacApp::SwitchToNextWindow(bool) {}

int CMacApp::Main(int, const char**)
{
    gCMacApp = this;
    return CMacApp_Main(this);
}

void CMacApp::Terminate() { CMacApp_Terminate(); }

void CMacApp::OnAppExit()
{
    // The main frame's close ends the run loop; until windows and frames
    // exist the quit ends it here.
    if (!m_pMainWnd)
        Terminate();
}

bool CMacApp::HasModalWindow() const { return NSApp && NSApp->modalWindow() != nullptr; }

int CMacApp_Main(CMacApp* app)
{
    RegisterTransformer<TNXNegateBooleanTransformer>();
    RegisterTransformer<TNXMixedAsOffTransformer>();
    RegisterTransformer<TNXGradientAngleSliderTransformer>();
    RegisterTransformer<TNXPointSizetoStringTransformer>();

    // This local reference keeps the delegate alive through the whole run; the application's
    // pointer to it is cleared below before the reference goes.
    auto delegate = NSMake<MFAppDelegate>();
    delegate->setCMacApp(app);

    // Installed before sharedApplication is asked for, so that the shared object is the
    // TNCocoaApplication.
    NSApplication::installSharedApplication(NSMake<TNCocoaApplication>());
    NSRef<NSApplication> application(&NSApplication::sharedApplication());
    application->setDelegate(delegate.get());

    NSNibContents mainNib;
    std::string error;
    // A failed load is only reported; the event loop still starts.
    if (!NSNib::loadNibNamed("TNApp_runtime", delegate.get(), mainNib, &error))
        std::fprintf(stderr, "The main nib could not be loaded: %s\n", error.c_str());

    application->run();

    // Observers hear of the end before ExitInstance runs, and the idle timer is stopped first so
    // that it sends no null event to an app that has already exited.
    NSNotificationCenter::defaultCenter().postNotificationName(NSApplicationWillTerminateNotification, application.get());
    delegate->killIdleTimer();
    CMacAPP_ExitApplication(app);
    application->setDelegate(nullptr);
    return 0;
}

void CMacApp_Terminate()
{
    if (!NSApp)
        return;
    // stop only sets a flag that the loop checks after handling an event. The empty event posted
    // next wakes a waiting loop so that it ends at once.
    NSApp->stop(nullptr);
    NSApp->postEvent(NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, 0, 0, 0, 0, 0), false);
}

void CMacApp_SetTimer(unsigned long milliseconds)
{
    MFAppDelegate* delegate = AppDelegate();
    if (!delegate || !delegate->idleTimer())
        return;
    // Listing the modal panel mode as well keeps idle events coming while a modal dialog is open.
    delegate->idleTimer()->createTimerSelectorMillisecondsModes(delegate, "dispatchNullEvent:", milliseconds,
        { NSDefaultRunLoopMode, NSModalPanelRunLoopMode });
}

bool IsApplicationHidden() { return NSApp && NSApp->isHidden(); }

bool CMacAPP_WillInitApplication(CMacApp* app)
{
    // A failed environment check ends the start before InitApplication is called.
    if (!app->MinimumSystemEnvironment())
        return false;
    return app->InitApplication();
}

bool CMacAPP_DidInitApplication(CMacApp* app) { return app->InitInstance(); }
bool CMacAPP_ExitApplication(CMacApp* app) { return app->ExitInstance(); }
void DispatchNullEvent(CMacApp* app) { app->DispatchNullEvent(); }
void DispatchApplicationSwitch(CMacApp* app) { app->DispatchApplicationSwitch(); }
void DispatchApplicationWillSwitch(CMacApp* app, bool toFront) { app->DispatchApplicationWillSwitch(toFront); }
void DispatchApplicationWillHide(CMacApp* app) { app->DispatchApplicationWillHide(); }
void DispatchApplicationDidUnhide(CMacApp* app) { app->DispatchApplicationDidUnhide(); }
void DispatchApplicationDidHide(CMacApp*) {}
void DispatchSleepEvent(CMacApp* app) { app->HandleSleepEvent(); }
void DispatchWakeEvent(CMacApp* app) { app->HandleWakeEvent(); }

void SwitchToNextWindow(bool backwards)
{
    if (gCMacApp)
        gCMacApp->SwitchToNextWindow(backwards);
}

bool CMacAPP_AppExecuteCommand(CMacApp* app, TNDocWindow* window, unsigned int id, Scripted scripted, Confirm confirm)
{
    // An installed handler decides alone: its result is returned even when false, and the message
    // map is not tried after it.
    if (gExecuteCommand)
        return gExecuteCommand(window, id, scripted, confirm);
    return app && app->OnCmdMsg(id, 0, nullptr, nullptr);
}

namespace {

std::function<void()>& ScreenParametersHandler()
{
    // A function-local static is built on first use, so the handler can be set from any static
    // initialiser.
    static std::function<void()> handler;
    return handler;
}

}

void HandleScreenParametersDidChange()
{
    if (ScreenParametersHandler())
        ScreenParametersHandler()();
}

void SetScreenParametersHandler(std::function<void()> handler)
{
    ScreenParametersHandler() = std::move(handler);
}

// Print jobs answer here once printing exists; none runs before that.
bool IsPrintJobInProgress() { return false; }

bool IsEnabledApplicationCommand(unsigned int id)
{
    // The installed handler is asked with a null window. Without one, a command counts as enabled
    // when the app's message map has an entry for it; no update handler runs.
    if (gCommandEnabled)
        return gCommandEnabled(nullptr, id, Scripted::No);
    return gCMacApp && gCMacApp->FindCmdMsg(id, 0) != nullptr;
}

// Passing null for either pointer brings back the message map fallback for that question.
void CMacApp_SetCommandHandlers(CMacAppExecuteCommandFn execute, CMacAppCommandEnabledFn enabled)
{
    gExecuteCommand = execute;
    gCommandEnabled = enabled;
}
