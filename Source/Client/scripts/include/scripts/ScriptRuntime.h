#pragma once

#include "docwindow/DSScriptRuntimeBase.h"
#include "Plinth/Geometry.h"
#include "Plinth/NotificationSubject.h"
#include "AppKit/NSTimer.h"
#include "Trellis/TNWindowModel.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

class CDataViewerSheet;
class TNDocWindow;

namespace Vireo {
class DBData;
class DBError;
class TNEngineRowSet;
struct ScriptFieldSpec;
}

// The session's script runtime: the hooks that need the application's
// user interface.
class ScriptRuntime : public DSScriptRuntimeBase {
public:
    static constexpr int16_t kFreezeWindowStep = 79;
    static constexpr int16_t kRefreshWindowStep = 80;
    static constexpr int16_t kScrollWindowStep = 81;
    static constexpr int16_t kAdjustWindowStep = 31;
    static constexpr int16_t kAllowToolbarsStep = 115;
    static constexpr int16_t kMoveResizeWindowStep = 119;
    static constexpr int16_t kArrangeWindowsStep = 120;
    static constexpr int16_t kSendMailStep = 63;
    static constexpr int16_t kEnterPreviewStep = 41;
    // Go to Record/Request/Page: pages in preview mode, else the engine's.
    static constexpr int16_t kGoToPageStep = 16;
    static constexpr int16_t kBeepStep = 93;
    static constexpr int16_t kPauseResumeStep = kStepPauseResume;
    static constexpr int16_t kShowCustomDialogStep = 87;
    static constexpr int16_t kOpenURLStep = 111;
    static constexpr int16_t kFlushCacheStep = 102;
    static constexpr int16_t kSaveACopyStep = 37;
    static constexpr int16_t kImportRecordsStep = 35;
    static constexpr int16_t kUndoRedoStep = 45;
    static constexpr int16_t kSendEventStep = 57;
    static constexpr int16_t kSpeakStep = 66;
    static constexpr int16_t kPerformAppleScriptStep = 67;
    static constexpr int16_t kNewFileStep = 82;
    static constexpr int16_t kRecoverFileStep = 95;
    static constexpr int16_t kConvertFileStep = 139;
    static constexpr int16_t kInstallPlugInStep = 157;
    static constexpr int16_t kGetDirectoryStep = 181;
    static constexpr int16_t kShowHideToolbarsStep = 29;
    static constexpr int16_t kInstallOnTimerStep = 148;
    // Options of Show or Hide Toolbars (a step without one shows them).
    enum ToolbarHow : int16_t { kShowToolbars = 1, kHideToolbars = 2, kToggleToolbars = 3 };
    // Numbers of Speak: wait until spoken, the voice's creator and id.
    static constexpr uint16_t kSpeakWait = 70;
    static constexpr uint16_t kVoiceCreator = 71;
    static constexpr uint16_t kVoiceID = 72;
    // Numbers of Send Event: the event's class and id, whether to wait for
    // the reply, what is sent (1 the value, 2 the event text, else the
    // step's file), whether the reply's result is copied, whether the
    // target comes to the front, and its signature.
    static constexpr uint16_t kEventClass = 80;
    static constexpr uint16_t kEventID = 81;
    static constexpr uint16_t kEventWaitForReply = 82;
    static constexpr uint16_t kEventKind = 83;
    static constexpr uint16_t kEventCopyResult = 84;
    static constexpr uint16_t kEventBringToFront = 85;
    static constexpr uint16_t kEventTarget = 86;
    // Texts: Send Event's text, Perform AppleScript's stored script.
    static constexpr uint16_t kEventText = 87;
    static constexpr uint16_t kAppleScriptText = 88;
    // Calculations of Get Directory: its prompt and starting folder (the
    // variable it sets is the step's target).
    static constexpr uint16_t kDirectoryPrompt = 90;
    static constexpr uint16_t kDirectoryLocation = 91;
    // Step flags: Get Directory may make folders; Convert File names its
    // file, does not open what it converted, and the conversion's option.
    static constexpr uint32_t kCreateFoldersBit = 1u << 8;
    static constexpr uint32_t kNamesFileBit = 1u << 5;
    static constexpr uint32_t kDoNotOpenBit = 1u << 8;
    static constexpr uint32_t kConversionOptionBit = 1u << 9;
    // Text setting: the file a step names, one candidate path a line
    // (relative ones from the script's file's folder).
    static constexpr uint16_t kPathList = Vireo::TNScriptStep::kPathList;
    // Step flags of Save a Copy: open the copy, mail it.
    static constexpr uint32_t kOpenCopyBit = 1u << 29;
    static constexpr uint32_t kMailCopyBit = 1u << 30;
    // Window-model flag: the formatting bar is refused.
    static constexpr uint32_t kFlagNoFormattingBar = Vireo::TNWindowModel::kFlagNoFormattingBar;
    // Step flag of Allow Formatting Bar: the bar is allowed.
    static constexpr uint32_t kAllowBarBit = 1u << 17;
    // The smallest window a script may make.
    static constexpr int16_t kMinWindowHeight = 144;
    static constexpr int16_t kMinWindowWidth = 110;

    explicit ScriptRuntime(Vireo::TNSession& session);
    ~ScriptRuntime() override;

    bool OkToPerformScript() override;
    // An OK/Cancel alert with the message; true for OK.
    bool GetConfirmation(const Vireo::unistring& message) override;
    // Keyboard queueing and the idle period follow the new state.
    void OnRunStateChange(bool running) override;
    // Replays the keys typed while a script ran once they may go through.
    void OnIdle() override;
    // Command-period aborts the running script while user abort is allowed.
    // With a pause request before the next step, pauses there once until
    // the next recorded error.
    bool OnStepCheck() override;
    // Scans the control structure of the script, as a save does.
    Vireo::Error LinkSteps(Vireo::TNScript& script) override;
    void OnSetLastError(const Vireo::Error& error) override;
    void OnFinalScriptResult(const Vireo::Error& error) override;
    bool IsStepCheckPaused() const { return m_stepCheckPause; }
    // The values a closed file's scripts used leave the data viewer.
    void OnCloseFile(Vireo::TNFileUser& file) override;
    void PostDispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step, Vireo::Error& error) override;
    void SetSkipScriptRuntime(bool skip) override { m_skipIdle = skip; }
    bool GetSkipScriptRuntime() const { return m_skipIdle; }
    // Keeps keyboard events queued on its own.
    void SetKeyboardHold(bool hold) { m_keyboardHold = hold; }
    bool IsKeyboardHold() const { return m_keyboardHold; }
    bool IsDebuggerUpdatePending() const { return m_debuggerUpdatePending; }
    Vireo::Error DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step) override;
    Vireo::Error DoRefreshWindow(Vireo::TNWindowModel& window) override;
    // After a new login the window's status area, the saved finds of the
    // account and the kiosk check follow it.
    Vireo::Error DoRelogin() override;
    // Go to Record with dialog: the record-number dialog over the script's
    // window, up to its record (request, page) count.
    bool SpecifyRecordNumber(int64_t& number) override;
    // The change-password dialog for the account of the script's window's
    // file, the insert-from-URL form of the open-URL dialog and the Specify
    // SQL dialog on the current step; 1 for Cancel, 3 without a window
    // where one is needed.
    Vireo::Error DoChangePasswordUI(Vireo::unistring& oldPassword, Vireo::unistring& newPassword) override;
    Vireo::Error DoInsertFromURLUI(Vireo::unistring& url) override;
    Vireo::Error DoExecuteSQLUI(Vireo::unistring& query, Vireo::TNODBCConnProfile* profile) override;
    // The engine's mapping, then the client's message codes for the
    // listed engine codes.
    Vireo::Error MapError(const Vireo::Error& error) const override;
    // Shown while any dialog is open, and for the codes that always must be.
    bool NeverSuppressError(const Vireo::Error& error) const override;

    // The freeze step: frozen for the running script.
    void DoFreezeWindow();
    // Window steps on the script's window: zoom, minimise or hide it; move
    // and resize it; arrange the windows; allow its formatting bar.
    Vireo::Error DoAdjustWindow();
    Vireo::Error DoMoveResizeWindow();
    Vireo::Error DoArrangeWindows();
    Vireo::Error DoAllowToolbars(TNDocWindow& window);
    // Shows, hides or toggles the status area of the script's window; 3
    // for a card window.
    Vireo::Error DoToggleStatusArea(int16_t how) override;
    // Gives the script's window the script the step names (text 1), run
    // every so many seconds (calculation 3) while no other script runs; no
    // name takes the window's timer away. 104 for an unknown script, 5 for
    // an interval that is not above 0.
    Vireo::Error InstallOnTimerScript();
    // The interval of a window's timer script, 0 for none.
    double GetOnTimerInterval(const Vireo::TNWindowModel& window) const;
    // The step's page of the script's window in preview mode (first, last,
    // previous, next, by number); 4 outside preview mode.
    Vireo::Error DoGoToPage();
    // Keeps a rectangle a script gives a window between the smallest size
    // and the main screen's size, at its own top left.
    static void AdjustWindowRect(Vireo::XRect& rect);
    // Show Custom Dialog: the dialog of as many inputs as the step's
    // highest-numbered field; the button that closed it becomes the last
    // message choice. Error 5 for a step without settings, 112 for inputs
    // or committing buttons without a window.
    Vireo::Error DoShowCustomDialog();
    // Open URL: the step's address (after the user confirmed or edited it,
    // unless without dialog): a product URL opens its file, an address
    // without a scheme as a web address; http, https and mailto open
    // directly, others after the user confirms (1 when not). 5 when the
    // desktop could not open it.
    Vireo::Error DoOpenURL();
    // Send Mail: through SMTP or the user's mail application, as the step says.
    Vireo::Error DoSendMail() override;
    using DSScriptRuntimeBase::RetrySendingMail;
    // Whether Send Mail may use a server whose certificate did not verify:
    // the certificate the error carries is shown to the user, and only an
    // accepting answer says yes (alwaysTrust then keeps the alert's choice).
    bool RetrySendingMail(const Vireo::DBError& error, const Vireo::unistring& host, bool& alwaysTrust);
    // Save a Copy of the script's window's file to the path the step names,
    // in the kind of its option (1 a copy, 2 compacted, 3 compressed, 4
    // self-contained).
    Vireo::Error DoSaveAs();
    // Speak: the value's text through a speech channel; waits for the end
    // of a text over 255 characters or when the step says (Command-period
    // stops at the end of the word and gives 1).
    Vireo::Error DoSpeak();
    // Perform AppleScript: no scripting host runs here (3).
    Vireo::Error DoSendAppleScript();
    // Send Event: the step's event to the application of its signature or
    // of its file (launched, after the user agrees, when not running).
    Vireo::Error DoSendAEvent();
    // Get Directory: the folder chosen into the variable the step names (1
    // when none is chosen, 5 without a name).
    Vireo::Error GetDirectory();
    // Undo/Redo: the application's command of the step's option.
    Vireo::Error DoAppUndoRedo();
    // New File: the application's new-file command (false while a modal
    // document window is open or the command did not run).
    bool DoNewFile();
    // Convert File: opens the step's (or a chosen) database file, converting
    // it when it must be.
    Vireo::Error DoConvertFile();
    // Install Plug-in File: the plug-in library the step's container field
    // holds, after the user confirms (3 unless the preferences let
    // solutions install plug-ins; 5 when the field holds no library).
    Vireo::Error DoInstallFile() override;
    // The field of the window's table that spec names and its
    // record; 101 without a record, 102 for no such field, 3 for a field of
    // a related table.
    static Vireo::Error ResolveField(Vireo::TNWindowModel& window, const Vireo::ScriptFieldSpec& spec,
        Vireo::TNEngineRowSet*& rows, uint64_t& field);
    // The field's value in the current record, its edits not yet committed
    // counting.
    static Vireo::Error ReadField(Vireo::TNWindowModel& window, const Vireo::ScriptFieldSpec& spec, Vireo::DBData& value);
    // The step's file: one candidate path a line ("file:" allowed),
    // relative ones from the folder of base.
    static std::vector<std::filesystem::path> GetPathList(const Vireo::TNScriptStep& step, const std::filesystem::path& base,
        uint16_t setting = kPathList);
    // The same for the lines of a text.
    static std::vector<std::filesystem::path> PathsOfText(const std::string& list, const std::filesystem::path& base);
    // Import Records: the source files (and an XML source's style sheet)
    // from the step's lists or its calculations (none for a data source);
    // false for a step that names its file the older way.
    bool ImportRecordsSource(const Vireo::TNScriptStep& step, const std::filesystem::path& base,
        std::vector<std::filesystem::path>& files, std::filesystem::path& styleSheet);

    // Told of every run-state change and of a changed dialog-mode window.
    Vireo::NotificationSubject& GetChangeSubject() { return m_changeSubject; }
    void NotifyDialogModeDocWindowChanged() override;
    // There is no script debugger: its refreshes only tell the views of the
    // runtime model (and the data viewer).
    void UpdateDebuggerWindows();
    // The data viewer, while one is open (nothing in this program opens
    // one): the runtime keeps it up to date and closes it.
    CDataViewerSheet* GetDataViewer() const { return m_dataViewer.get(); }
    void SetDataViewer(std::unique_ptr<CDataViewerSheet> viewer);
    void CloseDataViewer();
    void InvalDataViewer(bool refresh);
    // The data viewer's window: the session's top document window, hidden
    // ones counting.
    Vireo::TNWindowModel* GetDataViewerWindow() const;
    // Whether the script of the current frame may modify data: it runs
    // with full access, or its file's account has full access.
    bool HasModifiableAccess(bool) const;
    bool IsDebugging() const { return false; }
    bool IsDebuggingWindowVisible() const { return false; }
    // Menu commands, quick find and the value-list drop-down refuse the
    // user while a script runs that is not a button's single step.
    bool IsUserInputLocked() const { return IsScriptRunning() && !IsCommand(); }

private:
    bool m_skipIdle = false;
    bool m_keyboardHold = false;
    bool m_debuggerUpdatePending = false;
    bool m_stepCheckPause = false;
    Vireo::NotificationSubject m_changeSubject;
    std::unique_ptr<CDataViewerSheet> m_dataViewer;
    struct OnTimer {
        NSRef<NSTimer> timer;
        double interval = 0;
    };
    // By window id.
    std::map<uint32_t, OnTimer> m_onTimers;
    void RunOnTimerScript(uint32_t windowID, uint32_t scriptKey);
    void RemoveOnTimer(uint32_t windowID);
};

// Whether keyboard events wait in the view system's queue: while a trigger
// holds input, a script runs or a trigger is pending; never while paused
// otherwise; else while a trigger is active or the keyboard is held.
bool ShouldQueueKeyboardEvents(ScriptRuntime* runtime);
