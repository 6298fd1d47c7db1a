/*
 * Starts the application, drives its idle work and takes it down again. InitApplication sets up
 * key callbacks, engine, session, plug-ins and main frame; InitInstance then installs the menu bar
 * and opens the first file; ExitInstance releases things in a fixed order. In between, a timer
 * leads to DispatchNullEvent and Idle, which carry out what other code has requested through
 * GlobalNeeds, gNeedToExit or the queue of redirected files. The session is owned here, and
 * gpScriptRuntime is a plain pointer obtained from it, so it must be cleared before the session
 * goes.
 */
#include "app/CTNNovaApp.h"
#include "app/TNHelp.h"
#include "AppScriptSteps.h"
#include "app/ClientUserDataDirector.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CharacterMaps.h"
#include "ConsistencyCheck.h"
#include "app/CTNMainFrame.h"
#include "app/CTNRegistry.h"
#include "app/GenPrefsType.h"
#include "app/Globals.h"
#include "app/KeyStoreSecret.h"
#include "KioskModeVisuals.h"
#include "app/MenuState.h"
#include "app/TNCustomMenusDirector.h"
#include "app/RuntimeClosingSplashDialog.h"
#include "DesignSurface/ScriptState.h"
#include "app/ShellTrace.h"
#include "app/TNAppSession.h"
#include "app/TNPlugIns.h"
#include "app/xDBCSupport.h"
#include "app/WindowMenu.h"
#include "cocoa/NSApplicationBridge.h"
#include "cocoa/TNXNumberWithUnitsFormatter.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "importexport/ImportPopup.h"
#include "layoutmode/InspectorUI.h"
#include "files/CSelectDamagedAccViewModel.h"
#include "files/OpenMgr.h"
#include "framework/CMacMenuBar.h"
#include "framework/CocoaAssists.h"
#include "framework/MFAppDelegate.h"
#include "framework/XKeyState.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "framework/XResString.h"
#include "framework/XUserModuleState.h"
#include "text/SPELL.h"
#include "text/XTextMisc.h"

#include "AppKit/NSApplication.h"
#include "Lattice/ViewSystem.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSTimer.h"
#include "Plinth/NotificationSubject.h"
#include "Stratum/DBData.h"
#include "Stratum/DBResource.h"
#include "Stratum/HBEncryptionHandler.h"
#include "Stratum/StratumController.h"
#include "Stratum/StratumServices.h"
#include "Trellis/ScriptRuntimeBase.h"

#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// In the map below, TN_GROUP takes a group number that sits above the low 16 bits of a command ID:
// TN_GROUP(0x07u) covers 0x80070000 to 0x8007FFFF, for both running and updating commands. A new
// group needs its own entry to reach OnCommandRange.
MAC_IMPLEMENT_DYNAMIC(CTNNovaApp, XApp)

MAC_BEGIN_MESSAGE_MAP(CTNNovaApp, XApp)
    MAC_ON_COMMAND_RANGE(0xC000, 0xEFFF, OnCommandRange)
    MAC_ON_UPDATE_COMMAND_UI_RANGE(0xC000, 0xEFFF, OnUpdateCommand)
    MAC_ON_UPDATE_COMMAND_UI_RANGE(0xFF00, 0xFFFF, OnUpdateCommand)
#define TN_GROUP(gg)                                                                                              \
    MAC_ON_COMMAND_RANGE(0x80000000u | (gg << 16), 0x8000FFFFu | (gg << 16), OnCommandRange)                    \
    MAC_ON_UPDATE_COMMAND_UI_RANGE(0x80000000u | (gg << 16), 0x8000FFFFu | (gg << 16), OnUpdateCommand)
    TN_GROUP(0x00u) TN_GROUP(0x07u) TN_GROUP(0x23u) TN_GROUP(0x01u) TN_GROUP(0x05u) TN_GROUP(0x06u)
    TN_GROUP(0x09u) TN_GROUP(0x04u) TN_GROUP(0x22u) TN_GROUP(0x21u) TN_GROUP(0x20u) TN_GROUP(0x24u)
    TN_GROUP(0x08u) TN_GROUP(0x0Au) TN_GROUP(0x0Bu) TN_GROUP(0x0Du) TN_GROUP(0x0Cu) TN_GROUP(0x0Eu)
    TN_GROUP(0x0Fu) TN_GROUP(0x10u) TN_GROUP(0x11u) TN_GROUP(0x12u) TN_GROUP(0x13u) TN_GROUP(0x14u)
    TN_GROUP(0x15u) TN_GROUP(0x16u) TN_GROUP(0x17u) TN_GROUP(0x18u) TN_GROUP(0x1Cu)
    MAC_ON_COMMAND_RANGE(0xC467, 0xFFFF, OnCommandRange)
    TN_GROUP(0x27u)
    MAC_ON_COMMAND_RANGE(0x80340000u, 0x80347FFFu, OnCommandRange)
    MAC_ON_UPDATE_COMMAND_UI_RANGE(0x80340000u, 0x80347FFFu, OnUpdateCommand)
#undef TN_GROUP
MAC_END_MESSAGE_MAP()

bool CTNNovaApp::sExitNutshell = false;
short CTNNovaApp::sCustomTextSize = 0;

namespace {

constexpr int16_t kErrNoNewDatabases = 2022;
// A document window of this style floats over the others while the
// program is active.
constexpr uint32_t kFloatingStyle = Vireo::TNWindowModel::kFlagModal;
constexpr int kFloatingLevel = 3;

// Floating document windows take their level while the program is in front
// and drop among the others while it is not; hidden and minimized ones are
// left as they are, and nothing changes while the program is hidden.
void EnableFloatingDocWnds(TNAppSession* session, bool enable)
{
    if (gApplicationIsHidden || !session)
        return;
    // The windows are gathered before a level changes, so a change in the session's order cannot
    // disturb the walk.
    std::vector<Vireo::TNWindowModel*> floating;
    for (Vireo::TNWindowModel* w : session->GetShownWindows())
        if ((w->GetFlags() & kFloatingStyle) && w->IsVisible() && !w->HasStateFlag(Vireo::TNWindowModel::kStateMinimized))
            floating.push_back(w);
    // Walked in reverse, so the window the session lists first is handled last.
    for (auto it = floating.rbegin(); it != floating.rend(); ++it)
        session->GetUI().SetDocWindowLevel(**it, enable ? kFloatingLevel : 0, enable);
}

bool KeyStoragePathProvider(void*, Vireo::unistring& path)
{
    // The key store lies in the same folder as the default secret.
    path = Vireo::unistring::FromUTF8((KSS_DefaultSecretPath().parent_path() / "keystore").string());
    return true;
}

}

CTNNovaApp::CTNNovaApp()
{
    // The hook is a plain function without captures and finds the application through gCMacApp.
    // With no such application new databases are allowed; when they are barred, the user sees the
    // error here and the caller just gets false.
    OpenMgr::sMayMakeNewDatabases = [] {
        auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
        if (!app || !app->GetNoNewDatabases())
            return true;
        TNError::HandleError(TNError(Vireo::Error(kErrNoNewDatabases)));
        return false;
    };
    CSelectDamagedAccViewModel::sCheckConsistency = &APP_CheckConsistency;
}

CTNNovaApp::~CTNNovaApp()
{
    // These hooks are static and would outlive the object. The key callback was also given the
    // address of m_keyProviders, so it has to be withdrawn before that member dies.
    OpenMgr::sMayMakeNewDatabases = nullptr;
    CSelectDamagedAccViewModel::sCheckConsistency = nullptr;
    Vireo::HBEncryptionHandler::SetFileEncryptionKeyCallback(nullptr, nullptr);
    Vireo::HBEncryptionHandler::SetFileEncryptionKeyStoragePathCallback(nullptr, nullptr);
    // Cleared only when it belongs to this session, and before the reset, so that it does not
    // point into a session that is gone.
    if (gpScriptRuntime && m_session && gpScriptRuntime == m_session->GetScriptRuntime())
        gpScriptRuntime = nullptr;
    m_session.reset();
}

bool CTNNovaApp::MinimumSystemEnvironment()
{
    SHELL_Trace("MinimumSystemEnvironment");
    if (XApp::MinimumSystemEnvironment())
        return true;
    std::fputs("Tablinum Nova could not be launched because of incorrect installation, missing system components, "
               "or insufficient memory.\nPlease see the Tablinum Nova documentation.\n",
        stderr);
    return false;
}

std::unique_ptr<TNAppSession> CTNNovaApp::CreateSession() { return std::make_unique<TNAppSession>(); }

Vireo::DBSession* CTNNovaApp::GetDBSession() { return m_session.get(); }

CertificateAlert* CTNNovaApp::GetCertificateAlert() { return m_session ? &m_session->GetUI() : nullptr; }

bool CTNNovaApp::InitApplication()
{
    SHELL_Trace("Thread::InitializeSupport");
    m_noUpdateNotification = false;
    m_developerMode = IsBrandedDeveloper();
    if (!XApp::InitApplication())
        return false;
    SHELL_Trace("XApp::InitApplication");
    try {
        SHELL_Trace("KeyProviders");
        Vireo::HBEncryptionHandler::SetFileEncryptionKeyCallback(&EncryptionKeyProviders::FileEncryptionKeyProvider,
            &m_keyProviders);
        Vireo::HBEncryptionHandler::SetFileEncryptionKeyStoragePathCallback(&KeyStoragePathProvider, this);

        SHELL_Trace("StratumController");
        m_controller = std::make_unique<Vireo::StratumController>();
        m_controller->Initialize(0, int64_t(GetCacheSize()), 0, 0);

        SHELL_Trace("RCNetworkStack::Initialize");
        Vireo::RCNetworkStack::Initialize(nullptr, false);

        SHELL_Trace("TNAppSession");
        m_session = CreateSession();
        if (!m_session)
            return false;
        // The preferences are not loaded yet, so this first name is made without them; it is set
        // again after the main frame has loaded.
        m_session->SetUserName(m_session->GetUI().PreferenceUserName(nullptr));
        gpScriptRuntime = m_session->GetScriptRuntime();
        APP_InstallScriptSteps();
        // No script runs yet: the user may interrupt whatever starts.
        if (gpScriptRuntime)
            gpScriptRuntime->SetUserAbort(true);
    } catch (...) {
        // An exception from the engine or session setup ends the launch as an ordinary failure
        // instead of leaving this method.
        return false;
    }
    m_noNewDatabases = false;
    m_pluginsLocked = m_xdbcLocked = m_sharingItemRemoved = false;
    if (gTNPlugInFolders.application.has_parent_path())
        m_pluginsLocked = TNPlugInsLockedByDeployment(gTNPlugInFolders.application.parent_path());
    gTNPlugInsLocked = m_pluginsLocked;
    FixupToolbarForQuickFind();
    // This assigns and does not add a bit, so requests made earlier in the launch are dropped.
    GlobalNeeds = kNeedsViewMenuReinstall;

    SHELL_Trace("PlugIns");
    // Stays empty when there is no registry, and then no plug-in is passed on as disabled.
    std::vector<Vireo::QuadChar> disabled;
    if (XGetAppRegistry())
        CTNRegistry().ReadPlugInPrefs(disabled);
    TNPlugInsLoadAll(disabled);
    xDBCSupport::Init(m_xdbcLocked);

    gAppInForeground = true;

    SHELL_Trace("MainFrame");
    // A failure here does not return at once: the timer and the SSL context are still set up, and
    // the result is returned at the end.
    bool loaded = LoadMainFrame();
    if (loaded) {
        SHELL_Trace("GlobalsInit");
        GlobalsInit();
        InstallWindowSources();
        if (XGetAppRegistry())
            GetPreferences(0);
        SPELL_Init();
        // The user name the session logs in with when a file asks.
        m_session->SetUserName(m_session->GetUI().PreferenceUserName(&gGenPrefs));
        InstallCharacterMaps();
        gSaveCopyChoice = 0;
    }

    SHELL_Trace("SetIdleTimer");
    SetIdleTimer();

    SHELL_Trace("SetSSLContext");
    std::string secret;
    std::string error;
    // Failing to get the secret does not stop the launch. The reason goes to stderr and the SSL
    // context is not set here.
    if (KSS_LoadOrCreateSecret(KSS_ConfiguredSecretPath(), secret, &error)) {
        m_controller->SetSSLContext(Vireo::OpenSSL::GetDefaultPemDirectory(2, 12), Vireo::unistring::FromUTF8(secret),
            nullptr);
        std::fill(secret.begin(), secret.end(), '\0');
    } else {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return loaded;
}

namespace {

// The number fields of the dialogs read and write with the separators of
// the file in front; the engine's default locale is every file's today.
bool FrontFileSeparators(std::u16string& decimal, std::u16string& grouping)
{
    // False tells the formatter that there is no front file to take separators from.
    if (!CTNNovaApp::TopDocumentWindow(false, true))
        return false;
    const Vireo::DBLocale locale;
    decimal = std::u16string(1, locale.DecimalSeparator());
    // A locale without grouping gives 0, which must become an empty string and not a string
    // holding one null character.
    const char16_t group = locale.GroupingSeparator();
    grouping = group ? std::u16string(1, group) : std::u16string();
    return true;
}

}

void CTNNovaApp::InstallWindowSources()
{
    TNXNumberWithUnitsFormatter::SetFileSeparatorsSource(&FrontFileSeparators);
    RuntimeClosingSplashDialog::SetPictureSource(&RuntimeClosingSplashDialog::ReadResourcePicture);
}

bool CTNNovaApp::LoadMainFrame()
{
    auto* frame = new CTNMainFrame;
    if (!frame->LoadFrame(1, nullptr)) {
        // The frame is taken down through DestroyWindow and not deleted, the same way ExitInstance
        // does it.
        frame->DestroyWindow();
        return false;
    }
    frame->MakeMainFrame();
    return true;
}

// Gives null while there is no main window or when it is of another class, so callers check the
// result.
CTNMainFrame* CTNNovaApp::GetMainFrameWnd() const { return MAC_DYNAMIC_DOWNCAST(CTNMainFrame, m_pMainWnd); }

bool CTNNovaApp::InitInstance()
{
    if (m_instanceDone)
        return true;
    // Set before the work starts, so a repeated call returns at once and does not open files or
    // install handlers again.
    m_instanceDone = true;
    // For smoke tests and scripted runs: quit as soon as the run loop runs.
    const char* quit = std::getenv("TN_QUIT_AFTER_LAUNCH");
    if (quit && std::strcmp(quit, "1") == 0) {
        NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(0, false,
            [](NSTimer&) { AppExecuteCommand(nullptr, cmd::kQuitTablinumNova, Scripted::No, Confirm::Yes); });
        NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
    }
    if (!XApp::InitInstance())
        return false;
    SHELL_Trace("XApp::InitInstance");
    CMacApp_SetCommandHandlers(&AppExecuteCommand, &AppCommandEnabled);
    NSApplicationBridgeCPP::SetScriptStateSource(&SCRIPT_IsRunning, &SCRIPT_IsPaused);
    // Has to be in place before SwitchMenuBar(1) below creates the first bar.
    CMacMenuBar::m_defaultMenuBarClass = MAC_RUNTIME_CLASS(XMenuBar);

    SHELL_Trace("MenuBar");
    CTNMainFrame* frame = GetMainFrameWnd();
    bool installed = frame && frame->SwitchMenuBar(1);
    if (!installed)
        return false;
    MENU::Init();
    SHELL_Trace("TN_XML::Startup");
    MoreInits();
    SHELL_Trace("OpenPrimaryFile");
    OpenPrimaryFile(true);
    // If no file was opened so far, the user is asked to open or create one; when that brings no
    // file either, the launch ends.
    if (!gRuntimeOpenedAFile) {
        AskOpenOrCreateDatabase();
        if (!gOpenedPrimaryFileOnLaunch)
            return false;
    }
    return installed;
}

void CTNNovaApp::MoreInits()
{
    SHELL_Trace("MoreInits");
    gHasForeignMenu = false;
    gNeedToExit = false;
    TNCustomMenusDirector::GetDirector()->InitializeCustomMenus();
    MENU::Update(nullptr, 0);
    // Option and Command, held down together during launch, start a recovery.
    if (XKeyState(58) && XKeyState(55)) {
        // The recovery is offered again after each round until a cancel clears the flag. The
        // counter ends the loop after 1000 rounds should the flag stay set.
        m_launchRecovery = true;
        // The recovery clears the flag when the user cancels it.
        for (int guard = 0; m_launchRecovery && guard < 1000; ++guard)
            AppHandleCommand(nullptr, cmd::kRecover, Confirm::Yes);
        m_launchRecovery = false;
    }
}

// OpenPrimaryFile and AskOpenOrCreateDatabase live in CTNNovaAppOpen.cpp.

void CTNNovaApp::ShowHelpFor(const Vireo::unistring& helpContext) const { TNHelp::ShowHelpFor(helpContext); }

unsigned long CTNNovaApp::IdleInterval()
{
    // A running script or a waiting trigger gets the shortest interval, and without either a
    // program in the background gets the longest.
    if (SCRIPT_IsRunning() || SCRIPT_IsTriggerPending())
        return 10;
    return gAppInForeground ? 50 : 250;
}

// The interval is worked out at the time of this call, so a change of state has no effect on the
// timer until this runs again.
void CTNNovaApp::SetIdleTimer() { CMacApp_SetTimer(IdleInterval()); }

void CTNNovaApp::DispatchNullEvent()
{
    static bool sInsideIdle = false;
    // During a drag the whole pass is skipped, the base class included.
    if (m_session && m_session->GetUI().IsTrackingDrag())
        return;
    if (m_session)
        m_session->ProcessNotificationsWithDialogs();
    // What the shown windows have pending is drawn; while a script runs with
    // window updating on, at once.
    if (m_session) {
        const Vireo::ScriptRuntimeBase* runtime = gpScriptRuntime;
        const bool flush = SCRIPT_IsRunning() && runtime && !runtime->IsWindowUpdatingFrozen() && !runtime->IsDialogMode();
        const std::vector<Vireo::TNWindowModel*> shown = m_session->GetShownWindows();
        for (Vireo::TNWindowModel* w : shown)
            if (w->IsVisible())
                m_session->GetUI().FlushPendingDisplay(*w, flush);
    }
    bool modal = HasModalWindow();
    // Idle can start something that runs its own event loop, such as a dialog, and that loop calls
    // this method again. The flag stops Idle from being entered a second time; under a modal
    // window the nested pass still brings the menus up to date.
    if (!sInsideIdle) {
        sInsideIdle = true;
        Idle(modal);
        sInsideIdle = false;
    } else if (modal) {
        // While kNeedsInCommand is set the menus are left alone, and the request stays set for a
        // later pass.
        if ((GlobalNeeds & kNeedsMenuUpdate) && !(GlobalNeeds & kNeedsInCommand))
            MENU::Update(nullptr, 0);
    }
    XApp::DispatchNullEvent();
}

void CTNNovaApp::Idle(bool modal)
{
    // A view's timer that runs a loop of its own is not interrupted.
    if (ViewSystem::HandlingTimer())
        return;
    // Comes before the tests below, so the session gets its idle time even while a script runs or
    // the program is on its way out.
    if (m_session)
        m_session->OnIdle(modal);
    if (sExitNutshell)
        return;
    Vireo::NotificationSubject::ProcessDelayedNotifications();
    // A running script holds up the rest of the pass, unless a modal window is open.
    if (SCRIPT_IsRunning() && !modal)
        return;
    if ((GlobalNeeds & kNeedsMenuUpdate) && !(GlobalNeeds & kNeedsInCommand))
        MENU::Update(nullptr, 0);
    if (GlobalNeeds & kNeedsKioskCheck)
        CheckKioskMode(nullptr);
    // Repeats a quit that CTNMainFrame::OnClose had to put off. OnClose beeps and refuses while a
    // modal document window is open, so the command waits for a quiet moment.
    if (gNeedToExit && !modal && !SCRIPT_IsPaused())
        AppExecuteCommand(nullptr, cmd::kQuitTablinumNova, Scripted::No, Confirm::Yes);
    OpenRedirectedHostedFiles();
}

void CTNNovaApp::InstallCharacterMaps()
{
    // Without a user data folder there is nowhere to copy to, and the maps are left out.
    if (std::filesystem::path data = UserDataFolder(); !data.empty())
        CopyCharacterMaps(Vireo::DBResourceCacher::DefaultRef::Get().GetFolder(), data);
}

void CTNNovaApp::QueueRedirectedHostedFile(const std::filesystem::path& path)
{
    // The queue is shared with the idle pass that opens the files, so both ends take the same
    // lock.
    Vireo::MutexLocker lock(m_redirectLock);
    m_redirected.push_back(path);
}

void CTNNovaApp::OpenRedirectedHostedFiles()
{
    // The lock is held while the path opens: a producer waits for the open.
    Vireo::MutexLocker lock(m_redirectLock);
    if (m_redirected.empty())
        return;
    // One path is opened per idle pass; further ones wait for the next.
    std::filesystem::path copy = m_redirected.front();
    std::string ext = copy.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The extension was put in lower case above, so Sales.TNP12 is kept as it is. Another last
    // extension is cut off: Sales.tnp12.tmp has .tmp, and its stem Sales.tnp12 becomes the file
    // name.
    if (ext != ".tnp12")
        copy.replace_filename(copy.stem());
    BatchOpenBegin();
    uint32_t type = kFileTypeDatabase;
    BatchOpenNextFile(copy, type, 0, {}, {});
    BatchOpenEnd(nullptr);
    // Only now, handed to the open, does the path leave the queue.
    m_redirected.pop_front();
}

bool CTNNovaApp::ExitInstance()
{
    // In this order, each step whatever the ones before it did.
    InspectorUI::GetInstance().UpdateDefaults();
    SHELL_Trace("DestroyImportPopup");
    DestroyImportPopup();
    SHELL_Trace("ChangeCursor:4");
    ChangeCursor(4);
    SHELL_Trace("DBPlugIn::ShutdownAll");
    TNPlugInsShutdownAll();
    xDBCSupport::Shutdown();
    SHELL_Trace("TNCustomMenusDirector::KillDirector");
    // The frame's PostNcDestroy calls this too when the frame goes further down, so KillDirector
    // has to stand being called twice.
    TNCustomMenusDirector::KillDirector();
    ClientUserDataDirector::Kill();
    ReleaseWindowMenuLists();
    SHELL_Trace("SPELL_ShutDown");
    SPELL_ShutDown();
    SHELL_Trace("ControlMgr::Shutdown");
    // The controls are shut down while the session is still there; the session itself goes in the
    // destructor.
    if (m_session)
        m_session->GetUI().ShutdownDocWindowControls();
    SHELL_Trace("XTextMisc::DeleteFontWidthCache");
    XTextMisc::DeleteFontWidthCache();
    SHELL_Trace("GlobalsDestroy");
    GlobalsDestroy();
    SHELL_Trace("XApp::ExitInstance");
    // Handlers and script state sources are withdrawn before the frame is destroyed, so nothing
    // that happens during the teardown reaches them.
    CMacApp_SetCommandHandlers(nullptr, nullptr);
    NSApplicationBridgeCPP::SetScriptStateSource(nullptr, nullptr);
    if (CTNMainFrame* frame = GetMainFrameWnd())
        frame->DestroyWindow();
    // Comes after the frame is gone, because its menu bars may still hold a scripts menu.
    ReleaseScriptsMenus();
    XDestroyAllModuleStates();
    return XApp::ExitInstance();
}

void CTNNovaApp::DispatchApplicationWillSwitch(bool toFront)
{
    EnableFloatingDocWnds(m_session.get(), toFront);
    XApp::DispatchApplicationWillSwitch(toFront);
}

void CTNNovaApp::DispatchApplicationSwitch()
{
    SetIdleTimer();
    if (gApplicationIsForeground)
        SHELL_Trace("ClearCachedSystemLocale");
    XApp::DispatchApplicationSwitch();
}

void CTNNovaApp::DispatchApplicationWillHide()
{
    // This has to come before the base call: once gApplicationIsHidden is set,
    // EnableFloatingDocWnds returns without changing a level.
    EnableFloatingDocWnds(m_session.get(), false);
    XApp::DispatchApplicationWillHide();
}

void CTNNovaApp::DispatchApplicationDidUnhide()
{
    // The shown document windows come back in the session's order, the
    // front one last.
    if (m_session) {
        const std::vector<Vireo::TNWindowModel*> shown = m_session->GetShownWindows();
        // The window brought forward last ends up in front. With A, B, C in the session's order
        // the calls go C, B, A, which leaves A at the front.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            m_session->GetUI().OrderDocWindowFront(**it);
    }
    XApp::DispatchApplicationDidUnhide();
}

void CTNNovaApp::NoteUserEvent()
{
    // What the user does can change what the menus offer (a field entered,
    // text typed or selected): the next idle pass validates them again.
    GlobalNeeds |= kNeedsMenuUpdate;
    if (m_session)
        m_session->NoteUserActivity();
}

void CTNNovaApp::HandleSleepEvent() { m_sleepTime = time_t(NSClock::Current().now()); }

void CTNNovaApp::HandleWakeEvent()
{
    // The time asleep is the difference of two clock readings in whole seconds: sleeping at 1000
    // and waking at 1600 reports 600.
    if (m_session)
        m_session->SetSecondsAsleep(long(time_t(NSClock::Current().now()) - m_sleepTime));
    m_sleepTime = 0;
}

void CTNNovaApp::SwitchToNextWindow(bool backwards)
{
    // A modal window must not lose the front, and without a session there are no windows to step
    // through.
    if (HasModalWindow() || !m_session)
        return;
    // A modal document window keeps the front (its card, when it shows one).
    if (Vireo::TNWindowModel* modal = m_session->GetLastModalDocWnd()) {
        SelectWindow(modal->GetCardChild() ? modal->GetCardChild() : modal);
        return;
    }
    // The shown document windows in creation order; a card stands for the
    // window it is shown over.
    std::vector<Vireo::TNWindowModel*> order;
    for (size_t i = 0; i < m_session->GetWindowCount(); ++i) {
        Vireo::TNWindowModel* w = m_session->GetWindowByIndex(i);
        // Cards are left out here because their parent stands for them; hidden and minimized
        // windows are not stepped to.
        if (w && !w->GetCardParent() && w->IsVisible() && !w->HasStateFlag(Vireo::TNWindowModel::kStateMinimized))
            order.push_back(w);
    }
    if (order.empty())
        return;
    // Window IDs give a fixed ring, so repeated steps visit the windows in turn whatever order the
    // session lists them in.
    std::sort(order.begin(), order.end(),
        [](const Vireo::TNWindowModel* a, const Vireo::TNWindowModel* b) { return a->GetWindowID() < b->GetWindowID(); });
    Vireo::TNWindowModel* front = TopDocumentWindow(false, true);
    // A card is not in the ring, so the search below would miss it; its parent is looked up
    // instead.
    if (front && front->GetCardParent())
        front = front->GetCardParent();
    const size_t n = order.size();
    auto it = std::find(order.begin(), order.end(), front);
    // When the front window is not in the ring, the start is chosen so that the step lands on an
    // end. With three windows, forwards starts at 2 and reaches (2 + 1) % 3 = 0, the first;
    // backwards starts at 0 and reaches (0 + 3 - 1) % 3 = 2, the last.
    size_t at = it == order.end() ? (backwards ? 0 : n - 1) : size_t(it - order.begin());
    // The index is unsigned, so n is added before 1 is taken away; 0 - 1 would wrap to a huge
    // number.
    Vireo::TNWindowModel* candidate = order[backwards ? (at + n - 1) % n : (at + 1) % n];
    SelectWindow(candidate->GetCardChild() ? candidate->GetCardChild() : candidate);
}

void CTNNovaApp::OnCommandRange(uint32_t id)
{
    // Quitting goes through the main window's close message, so that CTNMainFrame::OnClose can
    // close the files or refuse. A second quit during that work is ignored.
    if (id == cmd::kQuitTablinumNova) {
        if (m_closing)
            return;
        if (m_pMainWnd)
            m_pMainWnd->SendWndMsg(MAC_WM_CLOSE, nullptr, nullptr);
        else
            OnAppExit();
        return;
    }
    if (id == cmd::kTablinumNovaHelp) {
        ShowHelpFor(Vireo::unistring());
        return;
    }
    // Commands not handled above go to the general handler, with no window named and confirmation
    // on.
    AppHandleCommand(nullptr, id, Confirm::Yes);
}

void CTNNovaApp::OnUpdateCommand(CMacCmdUI* ui) { AppUpdateCommand(nullptr, ui, Scripted::No); }
