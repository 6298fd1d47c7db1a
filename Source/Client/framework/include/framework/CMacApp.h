#pragma once

#include "framework/CMacCmdTarget.h"
#include "framework/CommandCall.h"
#include "Plinth/unistring.h"

#include <functional>

class CertificateAlert;
class CMacFrameWnd;
class TNAppSession;
class TNDocWindow;
namespace Vireo {
class DBSession;
}

// The class library's application object: the virtual hooks that the run
// loop and the application delegate call at fixed moments, and the entry
// into the run loop.
class CMacApp : public CMacCmdTarget {
    MAC_DECLARE_DYNAMIC(CMacApp)
    MAC_DECLARE_MESSAGE_MAP()

public:
    ~CMacApp() override;

    virtual bool InitApplication() { return true; }
    virtual bool InitInstance() { return true; }
    virtual bool ExitInstance() { return true; }
    virtual void UpdateMenus() {}
    virtual void ShowHelpFor(const Vireo::unistring& helpContext) const = 0;
    virtual bool OnIdle(long count);
    virtual bool MinimumSystemEnvironment() { return true; }
    // Called on every idle notification.
    virtual void DispatchNullEvent() {}
    // Called after the application became active or inactive.
    virtual void DispatchApplicationSwitch() {}
    virtual void DispatchApplicationDidUnhide() {}
    virtual void DispatchApplicationWillHide() {}
    virtual void HandleSleepEvent() {}
    virtual void HandleWakeEvent() {}
    // True before becoming active, false before resigning.
    virtual void DispatchApplicationWillSwitch(bool toFront);
    // True to go backwards.
    virtual void SwitchToNextWindow(bool backwards);
    virtual void KludgeUpdateDisplayForTableView() = 0;
    virtual TNAppSession* GetSession() = 0;
    // The session as the engine sees it and its certificate alert, for the
    // layers below the shell (none without a session).
    virtual Vireo::DBSession* GetDBSession() { return nullptr; }
    virtual CertificateAlert* GetCertificateAlert() { return nullptr; }
    // A key press, click or scroll of the user is about to be handled.
    virtual void NoteUserEvent() {}
    // Whether the program runs as the developer's edition.
    virtual bool IsDeveloperMode() const { return false; }

    // Records this object as gCMacApp and runs the whole life of the
    // process in the run loop; returns 0.
    int Main(int argc, const char** argv);
    // Stops the run loop.
    void Terminate();
    // Closes the main frame; with no main frame yet, stops the run loop.
    void OnAppExit();
    bool HasModalWindow() const;
    CMacFrameWnd* GetMainFrame() const { return m_pMainWnd; }

protected:
    CMacApp() = default;

    CMacFrameWnd* m_pMainWnd = nullptr;
};

// The one application object of the process, set by CMacApp::Main.
extern CMacApp* gCMacApp;

int CMacApp_Main(CMacApp* app);
void CMacApp_Terminate();
// (Re)creates the idle timer: an idle notification at most every interval,
// in the default and the modal-panel run-loop modes.
void CMacApp_SetTimer(unsigned long milliseconds);
bool IsApplicationHidden();

// How the Cocoa side calls the application object.
bool CMacAPP_WillInitApplication(CMacApp* app);
bool CMacAPP_DidInitApplication(CMacApp* app);
bool CMacAPP_ExitApplication(CMacApp* app);
void DispatchNullEvent(CMacApp* app);
void DispatchApplicationSwitch(CMacApp* app);
void DispatchApplicationWillSwitch(CMacApp* app, bool toFront);
void DispatchApplicationWillHide(CMacApp* app);
void DispatchApplicationDidUnhide(CMacApp* app);
void DispatchApplicationDidHide(CMacApp* app);
void DispatchSleepEvent(CMacApp* app);
void DispatchWakeEvent(CMacApp* app);
void SwitchToNextWindow(bool backwards);
bool CMacAPP_AppExecuteCommand(CMacApp* app, TNDocWindow* window, unsigned int id, Scripted scripted, Confirm confirm);
void HandleScreenParametersDidChange();
// The document windows' layer answers a change of the screens.
void SetScreenParametersHandler(std::function<void()> handler);
bool IsPrintJobInProgress();
bool IsEnabledApplicationCommand(unsigned int id);

// The program's command execution and enabling (AppExecuteCommand and
// AppCommandEnabled of the shell), installed by the shell at start-up.
// Until then a command goes to the application object's message map, and a
// command is enabled when that map handles it.
using CMacAppExecuteCommandFn = bool (*)(TNDocWindow* window, unsigned int id, Scripted scripted, Confirm confirm);
using CMacAppCommandEnabledFn = bool (*)(TNDocWindow* window, unsigned int id, Scripted scripted);
void CMacApp_SetCommandHandlers(CMacAppExecuteCommandFn execute, CMacAppCommandEnabledFn enabled);
