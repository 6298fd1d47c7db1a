#include "scripts/ScriptRuntime.h"

#include "dialogs/DialogSubject.h"

#include "importexport/TNImportManagerUI.h"

#include "scripts/ScanScript.h"

#include "app/AppCommand.h"
#include "app/CFileRecover.h"
#include "app/CTNNovaApp.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/TNError.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowShell.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBError.h"
#include "framework/CMacApp.h"
#include "framework/CocoaAssists.h"
#include "framework/MFAppDelegate.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNTranslationData.h"
#include "dialogs/UserCancel.h"
#include "Lattice/EventSystem.h"

#include "docwindow/DSDocWindow.h"
#include "docwindow/NotificationConsolidator.h"
#include "framework/XSound.h"
#include "app/GenPrefsType.h"
#include "app/TNAppSession.h"
#include "app/TNPlugIns.h"
#include "files/SaveACopy.h"
#include "Plinth/UniversalPath.h"
#include "scripts/CDataViewerSheet.h"
#include "scripts/COpenURLDlog.h"
#include "schema/CChangePasswordDlog.h"
#include "importexport/SpecifySQLUI.h"
#include "scripts/DataViewerAuthentication.h"
#include "CShowCustomDialogRuntimeThree.h"
#include "app/TNURL.h"
#include "framework/XURL.h"
#include "scripts/CTNSendMail.h"
#include "Stratum/StratumServices.h"
#include "scripts/ScriptingManager.h"
#include "Trellis/TNMailOptions.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/CTNPropertySheet.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBStreamContent.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <utility>

namespace {

constexpr int16_t kErrDialogCode = 903;
constexpr int16_t kErrFindReplaceCode = 905;
constexpr int16_t kOpenFindReplaceStep = 129;
constexpr int16_t kFirstAppStep = 11;
constexpr int16_t kPastAppSteps = 185;
constexpr int16_t kErrNoSuchWindow = 112;
constexpr int16_t kErrScriptMissing = 104;
// The step lacks its data (an empty or unusable calculation result).
constexpr int16_t kErrStepLacksData = 5;
// Go to page outside preview mode.
constexpr int16_t kErrNotInPreview = 4;
// The largest page number of a book.
constexpr int64_t kLastBookPage = 99999999;

// Steps whose command this application does not offer.
constexpr int16_t kNotOffered[] = { 64, 65, 78, 84, 88, 96, 113, 117, 163, 166, 170, 171, 172, 183, 184 };

struct Mapping {
    int16_t to;
    std::initializer_list<int16_t> from;
};

const Mapping kErrorMap[] = {
    { 816, { 2000 } },
    { 806, { 2001, 2016, 2017 } },
    { 301, { 2002, 2003, 2036 } },
    { 200, { 2004 } },
    { 2, { 2005, 2006, 2013 } },
    { 101, { 2007 } },
    { 600, { 2011, 2012, 2014, 2015, 2051 } },
    { 3, { 2022, 2046 } },
    { 700, { 2030 } },
    { 511, { 2031 } },
    { 708, { 2032 } },
    { 408, { 2033 } },
    { 201, { 2037, 2038 } },
    { 413, { 2039 } },
    { 131, { 2041, 2042 } },
    { 6, { 2044 } },
};

}

bool ScriptRuntime::OkToPerformScript()
{
    return !ScriptingManager::TheManager().OkToPerformScript();
}

bool ShouldQueueKeyboardEvents(ScriptRuntime* runtime)
{
    if (!runtime)
        return false;
    const Vireo::TriggerState* trigger = runtime->GetActiveTriggerState();
    if (trigger && trigger->held)
        return true;
    if (runtime->IsScriptRunning() || runtime->IsTriggerPending())
        return true;
    if (runtime->IsScriptPaused())
        return false;
    return trigger || runtime->IsKeyboardHold();
}

void ScriptRuntime::OnIdle()
{
    EventSystem& events = EventSystem::Get();
    if (!events.AnyMouseButtonDown())
        SetSkipScriptRuntime(false);
    if (m_skipIdle && (IsScriptPaused() || IsTriggerPending()))
        return;
    DSScriptRuntimeBase::OnIdle();
    // A paused script's window stays in front of the user.
    auto* paused = IsScriptPaused() ? dynamic_cast<TNDocWindow*>(GetWindow(false)) : nullptr;
    if (paused && gAppInForeground) {
        const bool behind = paused != CTNNovaApp::TopDocumentWindow(false, true) && !paused->IsWindowActive();
        if (behind || paused->HasStateFlag(Vireo::TNWindowModel::kStateMinimized))
            paused->ShowWindow();
    }
    if (ShouldQueueKeyboardEvents(this) || !events.IsKeyboardEventQueueing())
        return;
    events.SetKeyboardEventQueueing(false);
    events.ProcessKeyboardEventQueue();
}

bool ScriptRuntime::OnStepCheck()
{
    if (!IsScriptRunning())
        return false;
    m_debuggerUpdatePending = true;
    if (IsUserAbort() && !IsTriggerPending() && PollCmdPeriod()) {
        AbortScript();
        return false;
    }
    const Vireo::ScriptStackElement* frame = GetCurrentElement();
    if (!frame || !frame->MayStop() || m_stepCheckPause || !IsStepPauseRequested())
        return false;
    const auto& steps = frame->script->GetSteps();
    if (frame->nextStep >= steps.size() || !steps[frame->nextStep].IsStepEnabled())
        return false;
    if (frame->script->GetScriptAccess() <= 1)
        return false;
    m_stepCheckPause = true;
    PauseScript();
    InvalDataViewer(false);
    return true;
}

Vireo::Error ScriptRuntime::LinkSteps(Vireo::TNScript& script)
{
    // The steps move into the list and back: a call of the same script
    // further up the stack keeps pointing at them.
    auto list = Vireo::MakeRefCounted<Vireo::ScriptStepList>(std::move(script.GetSteps()));
    const Vireo::Error e = ScanScript(list);
    script.GetSteps() = list->TakeSteps();
    return e;
}

void ScriptRuntime::OnSetLastError(const Vireo::Error&)
{
    m_stepCheckPause = false;
}

// A refused step of a trigger's script shows its message as a step of a
// script run from a menu does.
void ScriptRuntime::OnFinalScriptResult(const Vireo::Error& error)
{
    TNError::HandleError(TNError(MapError(error)));
}

void ScriptRuntime::NotifyDialogModeDocWindowChanged()
{
    m_changeSubject.Notify();
    UIUpdate(kUIDialogModeWindow);
    Vireo::TNSession& session = GetSession();
    if (session.GetModalDocWndCount() >= 2)
        return;
    for (size_t i = 0; i < session.GetWindowCount(); ++i)
        if (auto* window = dynamic_cast<TNDocWindow*>(session.GetWindowByIndex(i)))
            window->InvalStatusArea();
}

void ScriptRuntime::UpdateDebuggerWindows()
{
    if (!m_debuggerUpdatePending)
        return;
    m_debuggerUpdatePending = false;
    UIUpdate(kUIDebuggerStack);
    UIUpdate(kUIDebuggerSteps);
    InvalDataViewer(false);
}

ScriptRuntime::ScriptRuntime(Vireo::TNSession& session) : DSScriptRuntimeBase(session) {}

ScriptRuntime::~ScriptRuntime()
{
    CloseDataViewer();
    for (auto& entry : m_onTimers)
        entry.second.timer->invalidate();
}

void ScriptRuntime::SetDataViewer(std::unique_ptr<CDataViewerSheet> viewer)
{
    CloseDataViewer();
    m_dataViewer = std::move(viewer);
}

void ScriptRuntime::CloseDataViewer()
{
    if (!m_dataViewer)
        return;
    ClearDefaultAuthentication();
    m_dataViewer->Destroy();
    m_dataViewer.reset();
}

void ScriptRuntime::InvalDataViewer(bool refresh)
{
    if (m_dataViewer)
        m_dataViewer->Invalidate(refresh);
}

void ScriptRuntime::OnCloseFile(Vireo::TNFileUser&)
{
    if (m_dataViewer) {
        m_dataViewer->ClearCurrent(true, nullptr);
        m_dataViewer->Invalidate(true);
    }
    ClearDefaultAuthentication();
}

void ScriptRuntime::PostDispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step,
    Vireo::Error& error)
{
    DSScriptRuntimeBase::PostDispatchStep(frame, step, error);
    InvalDataViewer(true);
}

Vireo::TNWindowModel* ScriptRuntime::GetDataViewerWindow() const
{
    Vireo::TNSession& session = GetSession();
    Vireo::TNWindowModel* top = nullptr;
    for (Vireo::TNWindowModel* window : session.GetShownWindows())
        if (window->IsVisible()) {
            top = window;
            break;
        }
    if (!top && !session.GetShownWindows().empty())
        top = session.GetShownWindows().front();
    if (!top && !session.GetHiddenWindows().empty())
        top = session.GetHiddenWindows().front();
    // A card window stands for the window that shows it.
    return top && top->GetCardChild() ? top->GetCardChild() : top;
}

bool ScriptRuntime::HasModifiableAccess(bool) const
{
    const Vireo::ScriptStackElement* frame = GetCurrentElement();
    if (!frame || !frame->script)
        return false;
    return frame->script->RunsWithFullAccess() || (frame->window && frame->window->GetFileUser().HasGlobalAccess());
}

void ScriptRuntime::OnRunStateChange(bool running)
{
    EventSystem& events = EventSystem::Get();
    const bool queue = ShouldQueueKeyboardEvents(this);
    events.SetKeyboardEventQueueing(queue);
    if (!queue)
        events.ProcessKeyboardEventQueue();
    m_changeSubject.Notify();
    UIUpdate(kUIRunState);
    InvalDataViewer(false);
    CTNNovaApp::SetIdleTimer();
    // Dialogs and palettes that a running script disables follow it.
    DialogSubject::ScriptRunStateSubject().Notify();
    if (auto* window = dynamic_cast<TNDocWindow*>(GetWindow(false))) {
        if (IsScriptPaused()) {
            // The status area shows the pause and its Continue and Cancel.
            SetWindowUpdatingFrozen(false, false);
            if (window != CTNNovaApp::TopDocumentWindow(false, true))
                window->ShowWindow();
            window->InvalStatusArea();
            window->UpdateWindow(false, false);
        } else if (running) {
            window->InvalStatusArea();
            if (DocWindowStatusModel* status = window->GetStatusModel())
                status->ScriptStatusChanged();
        }
    }
    DSScriptRuntimeBase::OnRunStateChange(running);
    if (IsScript())
        return;
    // All script activity ended: a freeze does not outlast it.
    SetWindowUpdatingFrozen(false, false);
    if (!IsWindowUpdateRequested())
        return;
    SetWindowUpdateRequested(false);
    if (Vireo::TNWindowModel* window = GetWindow(true))
        window->RefreshWindow();
}

Vireo::Error ScriptRuntime::DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step)
{
    // A negative id is the same step.
    const int16_t id = int16_t(std::abs(int(step.id)));
    if (id < kFirstAppStep || id >= kPastAppSteps)
        return Vireo::Error(kErrNotUIStep);
    if (std::find(std::begin(kNotOffered), std::end(kNotOffered), id) != std::end(kNotOffered))
        return Vireo::Error(kErrStepUnavailable);
    // The window steps need a document window to act on.
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    switch (id) {
    case kAdjustWindowStep:
    case kAllowToolbarsStep:
    case kMoveResizeWindowStep:
    case kSendMailStep:
    case kEnterPreviewStep:
        if (!window)
            return Vireo::Error(kErrStepUnavailable);
        break;
    default:
        break;
    }
    switch (id) {
    case kAdjustWindowStep:
        return DoAdjustWindow();
    case kAllowToolbarsStep:
        return DoAllowToolbars(*window);
    case kShowHideToolbarsStep:
        return DoToggleStatusArea(int16_t(GetCurrentStepOption()));
    case kInstallOnTimerStep:
        return InstallOnTimerScript();
    case kMoveResizeWindowStep:
        return DoMoveResizeWindow();
    case kArrangeWindowsStep:
        return DoArrangeWindows();
    case kSendMailStep:
        return DoSendMail();
    case kSaveACopyStep:
        return DoSaveAs();
    case kImportRecordsStep: {
        // A step without a path list names its file the older way (or asks).
        const Vireo::TNScriptStep* current = GetCurrentStep();
        std::vector<std::filesystem::path> files;
        std::filesystem::path styleSheet;
        if (!current || !window)
            return DSScriptRuntimeBase::DispatchStep(frame, step);
        if (!ImportRecordsSource(*current, window->GetFileUser().GetFile().GetPath(), files, styleSheet))
            return DSScriptRuntimeBase::DispatchStep(frame, step);
        return TNImportManagerUI::PerformScriptImport(*window, *current, files, styleSheet);
    }
    case kInstallPlugInStep:
        return DoInstallFile();
    case kEnterPreviewStep:
        return window->SetUserMode(Vireo::DataEntryView::kPreviewMode);
    case kGoToPageStep:
        if (window && window->GetUserMode() == Vireo::DataEntryView::kPreviewMode)
            return DoGoToPage();
        return DSScriptRuntimeBase::DispatchStep(frame, step);
    case kPauseResumeStep:
        return DoPauseResume();
    case kShowCustomDialogStep:
        return DoShowCustomDialog();
    case kOpenURLStep:
        return DoOpenURL();
    case kSpeakStep:
        return DoSpeak();
    case kPerformAppleScriptStep:
        return DoSendAppleScript();
    case kSendEventStep:
        return DoSendAEvent();
    case kGetDirectoryStep:
        return GetDirectory();
    case kUndoRedoStep:
        DoAppUndoRedo();
        return {};
    case kNewFileStep:
        return DoNewFile() ? Vireo::Error() : Vireo::Error(kErrStepUnavailable);
    case kConvertFileStep:
        return DoConvertFile();
    case kRecoverFileStep: {
        CFileRecover::ScriptRequest request;
        if (const Vireo::TNScriptStep* current = GetCurrentStep(); current && window)
            request.files = GetPathList(*current, window->GetFileUser().GetFile().GetPath());
        request.withoutDialog = IsStepWithoutDialog();
        return CFileRecover().Recover(request);
    }
    case kBeepStep:
        XSound::SysBeep(0);
        return {};
    case kFlushCacheStep:
        Vireo::HCacheMgr::FlushEntireCache();
        return {};
    case kFreezeWindowStep:
        DoFreezeWindow();
        return {};
    case kRefreshWindowStep:
        if (Vireo::TNWindowModel* model = GetWindow(true))
            return DoRefreshWindow(*model);
        return {};
    case kScrollWindowStep:
        DoScrollWindow();
        return {};
    default:
        return DSScriptRuntimeBase::DispatchStep(frame, step);
    }
}

Vireo::Error ScriptRuntime::DoGoToPage()
{
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    if (!window || window->GetUserMode() != Vireo::DataEntryView::kPreviewMode || !window->GetPreviewController()
        || !window->GetStatusModel())
        return Vireo::Error(kErrNotInPreview);
    NovaDocPreviewControllerBase& preview = *window->GetPreviewController();
    // Until every page is laid out, any page of the book may be asked for.
    int64_t maximum = kLastBookPage;
    if (preview.HasPreviewFlags(IDocPreviewController::kAllPagesArranged))
        maximum = int64_t(preview.GetLastCachedPage(true));
    int64_t target = 0;
    bool exitLoop = false;
    if (Vireo::Error e = GetGotoValue(preview.GetCurrentPageNumber(), 1, maximum, target, exitLoop))
        return e;
    if (exitLoop)
        ProcessExitLoop();
    else
        window->GetStatusModel()->SetCurrentNavIndex(target, false);
    return {};
}

namespace {

// Whether the address starts with a scheme ("name:" before any "/").
bool HasScheme(const Vireo::unistring& address)
{
    const std::u16string& text = address.str();
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u':')
            return i > 0;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(i > 0 && (digit || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    return false;
}

}

Vireo::Error ScriptRuntime::DoOpenURL()
{
    constexpr int16_t kErrCancelled = 1;
    constexpr int16_t kErrNotOpened = 5;
    if (Vireo::Error e = SolveCalculation(Vireo::TNScriptStep::kValue))
        return e;
    Vireo::unistring url = GetScratchData().GetAsText();
    if (!IsStepWithoutDialog()) {
        COpenURLDlog dialog(url, true);
        TNError cancelled;
        dialog.CallDoModal(cancelled);
        if (cancelled)
            return cancelled;
    }
    TNURL product(url);
    if (product.IsTNURL())
        return Vireo::Error(product.HandleOpen(TNURL::kFromOutside));
    // An address without a scheme is a web address.
    if (!url.empty() && !HasScheme(url))
        url = Vireo::unistring(u"http://") + url;
    const int16_t status = XSendURL(url);
    if (status == kXURLUserCanceled)
        return Vireo::Error(kErrCancelled);
    return status ? Vireo::Error(kErrNotOpened) : Vireo::Error();
}

Vireo::Error ScriptRuntime::DoShowCustomDialog()
{
    using Dialog = CShowCustomDialogRuntimeBase;
    constexpr int16_t kErrNoParameters = 5;
    constexpr uint32_t kCommitBits = 7u << Dialog::kFirstCommitOption;
    const Vireo::TNScriptStep* step = GetCurrentStep();
    if (!step || step->settings.empty())
        return Vireo::Error(kErrNoParameters);
    int inputs = 0;
    for (int i = 3; i > 0 && !inputs; --i)
        if (!step->GetFieldSpec(uint16_t(Dialog::kFirstInputField + i - 1)).IsUnknown())
            inputs = i;
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    // Inputs and commits need a record to act on.
    if (!window && (inputs || (step->optionBits & kCommitBits)))
        return Vireo::Error(kErrNoSuchWindow);
    Vireo::TNWindowModel* focus = CTNNovaApp::TopWindowWithFocus();
    UpdateDebuggerWindows();
    if (window && !IsWindowUpdatingFrozen())
        window->UpdateWindow(false, false);
    std::unique_ptr<Dialog> dialog;
    switch (inputs) {
    case 3:
        dialog = std::make_unique<CShowCustomDialogRuntimeThree>(CShowCustomDialogRuntimeThree::kTemplate, *this);
        break;
    case 2:
        dialog = std::make_unique<CShowCustomDialogRuntimeTwo>(CShowCustomDialogRuntimeTwo::kTemplate, *this);
        break;
    case 1:
        dialog = std::make_unique<CShowCustomDialogRuntimeOne>(CShowCustomDialogRuntimeOne::kTemplate, *this);
        break;
    default:
        dialog = std::make_unique<Dialog>(Dialog::kTemplate, *this);
        break;
    }
    const long result = dialog->DoModal();
    dialog.reset();
    SetLastMessageChoice(result == 2 || result == Dialog::kButton1 ? 1
            : result == Dialog::kButton2                           ? 2
            : result == Dialog::kButton3                           ? 3
                                                                   : 0);
    if (focus)
        CTNNovaApp::SelectWindow(focus);
    return {};
}

bool ScriptRuntime::GetConfirmation(const Vireo::unistring& message)
{
    constexpr short kOKCancelAlert = 10003, kCaution = 1;
    sAlert.ParamText(message, {}, {}, {});
    return sAlert.RequestAlert(kOKCancelAlert, kCaution) == 1;
}

bool ScriptRuntime::SpecifyRecordNumber(int64_t& number)
{
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    DocWindowShell* shell = DOCWINDOW_Shell();
    if (!window || !shell)
        return DSScriptRuntimeBase::SpecifyRecordNumber(number);
    long long current = 0;
    long long count = 0;
    window->GetControlMgr().GetBookValues(current, count);
    long long chosen = number;
    if (!shell->AskRecordNumber(*window, chosen, count))
        return false;
    number = chosen;
    return true;
}

Vireo::Error ScriptRuntime::DoChangePasswordUI(Vireo::unistring& oldPassword, Vireo::unistring& newPassword)
{
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    if (!window)
        return Vireo::Error(kErrStepUnavailable);
    CChangePasswordDlog dialog(window->GetFileUser().GetAccountName(), oldPassword, newPassword, false);
    return dialog.DoModal() == 1 ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

Vireo::Error ScriptRuntime::DoInsertFromURLUI(Vireo::unistring& url)
{
    COpenURLDlog dialog(url, false);
    TNError cancelled;
    dialog.CallDoModal(cancelled);
    return cancelled ? Vireo::Error(Vireo::DBErr::kCancelled) : Vireo::Error();
}

Vireo::Error ScriptRuntime::DoExecuteSQLUI(Vireo::unistring& query, Vireo::TNODBCConnProfile* profile)
{
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    const Vireo::TNScriptStep* current = GetCurrentStep();
    if (!window || !current)
        return Vireo::Error(kErrStepUnavailable);
    Vireo::TNScriptStep step = *current;
    return SpecifySQLUI::OpenSpecifySQLDialog(*window, step, profile, &query) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

Vireo::Error ScriptRuntime::DoRefreshWindow(Vireo::TNWindowModel& window)
{
    SetWindowUpdatingFrozen(false, false);
    window.RefreshWindow();
    return {};
}

void ScriptRuntime::DoFreezeWindow()
{
    SetWindowUpdatingFrozen(IsScriptRunning(), false);
    if (auto* window = dynamic_cast<DSDocWindow*>(GetWindow(true)))
        window->GetConsolidator().OnAllChange();
}

Vireo::Error ScriptRuntime::MapError(const Vireo::Error& error) const
{
    const Vireo::Error mapped = DSScriptRuntimeBase::MapError(error);
    for (const Mapping& m : kErrorMap)
        if (std::find(m.from.begin(), m.from.end(), mapped.Code()) != m.from.end())
            return Vireo::Error(m.to);
    return mapped;
}

bool ScriptRuntime::NeverSuppressError(const Vireo::Error& error) const
{
    if (DSScriptRuntimeBase::NeverSuppressError(error))
        return true;
    if (CTNDialog::m_nDlogCount > 0 || CTNPropertySheet::m_nPanelCount > 0)
        return true;
    switch (error.Code()) {
    case kErrDialogCode:
    case 2000:
    case 2001:
    case 2016:
    case 2017:
        return true;
    case kErrFindReplaceCode:
        return std::abs(int(GetCurrentStepID())) == kOpenFindReplaceStep;
    default:
        return false;
    }
}

namespace {

bool IsCard(const Vireo::TNWindowModel& window)
{
    return window.HasFlag(Vireo::TNWindowModel::kFlagCard);
}

bool IsFullScreen(const TNDocWindow& window)
{
    const DocWinControllerMac* controller = window.GetWindowController();
    return controller && controller->IsFullScreen();
}

bool KioskMode()
{
    const auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    return app && app->IsKioskModeEnabled();
}

// Adjust Window's options.
enum AdjustKind : uint16_t { kResizeToFit = 1, kMaximize = 2, kMinimize = 3, kRestore = 4, kHide = 5 };
// Arrange All Windows' options and their commands.
enum ArrangeKind : uint16_t { kTileVertically = 1, kTileHorizontally = 2, kCascade = 3, kBringToFront = 4 };
constexpr unsigned kArrangeCommands[] = { cmd::kTileVertically, cmd::kTileHorizontally, cmd::kCascadeWindows };
// The zoom parts the window takes: the standard state, the user state.
constexpr int16_t kZoomOut = 8;
constexpr int16_t kZoomIn = 7;

}

Vireo::Error ScriptRuntime::DoAdjustWindow()
{
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    if (!window)
        return Vireo::Error(kErrStepUnavailable);
    const Vireo::TNWindowModel* modal = GetSession().GetLastModalDocWnd();
    if (modal && modal != window && !IsCard(*window))
        return Vireo::Error(kErrStepUnavailable);
    const uint16_t kind = GetCurrentStepOption();
    if (IsCard(*window) && (kind == kMaximize || kind == kMinimize || kind == kHide))
        return Vireo::Error(kErrStepUnavailable);
    if (IsFullScreen(*window))
        return Vireo::Error(kErrStepUnavailable);
    // Windows that must stay in sight.
    const bool keepsShown = IsScriptPaused() || window->HasFlag(Vireo::TNWindowModel::kFlagModal)
        || window->GetCardChild();
    switch (kind) {
    case kResizeToFit:
    case kMaximize:
        window->ZoomWindow(kZoomOut, kind == kMaximize);
        window->ShowWindow();
        return {};
    case kRestore:
        window->ZoomWindow(kZoomIn, false);
        window->ShowWindow();
        return {};
    case kMinimize:
        if (keepsShown || KioskMode())
            return Vireo::Error(kErrStepUnavailable);
        if (!window->IsVisible())
            window->ShowWindow();
        window->MinimizeWindow();
        return {};
    case kHide:
        if (keepsShown)
            return Vireo::Error(kErrStepUnavailable);
        window->HideWindow();
        return {};
    default:
        return {};
    }
}

void ScriptRuntime::AdjustWindowRect(Vireo::XRect& rect)
{
    const Vireo::XRect screen = GetMainDeviceRect();
    const int maxHeight = std::max<int>(kMinWindowHeight, screen.Height());
    const int maxWidth = std::max<int>(kMinWindowWidth, screen.Width());
    rect.bottom = int16_t(rect.top + std::clamp<int>(rect.Height(), kMinWindowHeight, maxHeight));
    rect.right = int16_t(rect.left + std::clamp<int>(rect.Width(), kMinWindowWidth, maxWidth));
}

Vireo::Error ScriptRuntime::DoMoveResizeWindow()
{
    auto* target = dynamic_cast<TNDocWindow*>(GetLimitWindow(0));
    if (!target)
        return Vireo::Error(kErrNoSuchWindow);
    const Vireo::TNWindowModel* modal = GetSession().GetLastModalDocWnd();
    if (modal && target != modal && target != modal->GetCardChild())
        return Vireo::Error(kErrStepUnavailable);
    if (auto* own = dynamic_cast<TNDocWindow*>(GetWindow(true)); own && IsFullScreen(*own))
        return Vireo::Error(kErrStepUnavailable);
    Vireo::XRect rect, content;
    target->GetWindowRects(rect, content, true, false);
    uint16_t bits = 0;
    const Vireo::Error result = GetSpecifiedWindowRect(rect, bits);
    if (!bits)
        return result;
    if (auto* parent = dynamic_cast<TNDocWindow*>(target->GetCardParent()); parent && IsCard(*target)) {
        // A card's place is kept relative to its parent's content.
        Vireo::XRect outer, inner;
        parent->GetWindowRects(outer, inner, true, false);
        Vireo::XRect parentContent, unused;
        parent->GetWindowRects(parentContent, unused, true, true);
        if (bits & kRectTop) {
            const int16_t down = int16_t(outer.top + (outer.Height() - parentContent.Height()));
            rect.top = int16_t(rect.top + down);
            rect.bottom = int16_t(rect.bottom + down);
        }
        if (bits & kRectLeft) {
            rect.left = int16_t(rect.left + outer.left);
            rect.right = int16_t(rect.right + outer.left);
        }
    }
    AdjustWindowRect(rect);
    if (target->HasStateFlag(Vireo::TNWindowModel::kStateMinimized))
        target->HideWindow();
    TNDocWindow::DesktopToGlobalWindowRect(rect);
    target->MoveResizeWindow(rect);
    target->ShowWindow();
    return result;
}

Vireo::Error ScriptRuntime::DoArrangeWindows()
{
    const uint16_t kind = GetCurrentStepOption();
    if (GetSession().GetModalDocWndCount() > 0)
        return Vireo::Error(kErrStepUnavailable);
    auto* top = dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true));
    if (top && IsFullScreen(*top) && kind != kBringToFront)
        return Vireo::Error(kErrStepUnavailable);
    if (kind >= kTileVertically && kind <= kCascade) {
        AppHandleCommand(nullptr, kArrangeCommands[kind - 1], Confirm::Yes);
        return {};
    }
    if (kind != kBringToFront)
        return {};
    // Back to front, so that the front window stays in front.
    const std::vector<Vireo::TNWindowModel*> shown = GetSession().GetShownWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (auto* window = dynamic_cast<TNDocWindow*>(*it))
            window->SelectWindow(true);
    return {};
}

Vireo::Error ScriptRuntime::DoSaveAs()
{
    constexpr int16_t kErrNotAvailable = 3;
    constexpr int16_t kErrNoNewDatabases = 2022;
    constexpr int16_t kErrCannotSave = 800;
    Vireo::TNWindowModel* window = GetWindow(true);
    if (!window || window->GetFileUser().IsRemote() || window->GetFileUser().GetFile().IsHosted())
        return Vireo::Error(kErrNotAvailable);
    Vireo::TNFileUser& fileUser = window->GetFileUser();
    const std::filesystem::path own = fileUser.GetFile().GetPath();
    const Vireo::TNScriptStep* step = GetCurrentStep();
    const std::vector<std::filesystem::path> candidates = step ? GetPathList(*step, own) : std::vector<std::filesystem::path>();
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    if (app && app->GetNoNewDatabases())
        return Vireo::Error(kErrNoNewDatabases);
    int32_t kind = int32_t(GetCurrentStepOption()) - 1;
    const uint32_t flags = GetCurrentStepFlags();
    const uint32_t options = uint32_t(kSaveCopyPerform) | (flags & kOpenCopyBit ? uint32_t(kSaveCopyOpen) : 0u)
        | (flags & kMailCopyBit ? uint32_t(kSaveCopyEmail) : 0u);
    // With no file named the save panel asks, beside the open file.
    if (candidates.empty()) {
        std::filesystem::path target = own;
        return SaveACopy(fileUser, target, kind, options | kSaveCopyAsk);
    }
    // The first candidate whose folder exists and that is no folder itself.
    std::error_code ec;
    const auto usable = std::find_if(candidates.begin(), candidates.end(), [&](const std::filesystem::path& p) {
        return std::filesystem::is_directory(p.parent_path(), ec) && !std::filesystem::is_directory(p, ec);
    });
    if (usable == candidates.end())
        return Vireo::DBFileError::Make(kErrCannotSave,
            Vireo::DBFileError(Vireo::DBErr::kDiskIO, Vireo::unistring::FromUTF8(candidates.front().string())));
    std::filesystem::path target = *usable;
    return SaveACopy(fileUser, target, kind, options);
}

Vireo::Error ScriptRuntime::ResolveField(Vireo::TNWindowModel& window, const Vireo::ScriptFieldSpec& spec,
    Vireo::TNEngineRowSet*& rows, uint64_t& field)
{
    constexpr int16_t kErrNoRecord = 101, kErrFieldMissing = 102, kErrNotAvailable = 3;
    rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    if (!rows || !window.GetCurrentRecordID())
        return Vireo::Error(kErrNoRecord);
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    if (!spec.table.empty() && schema.FindTableAlias(spec.table) != rows->GetProxy().GetAlias())
        return Vireo::Error(kErrNotAvailable);
    field = schema.FindField(rows->GetProxy().GetTable(), spec.field);
    return field ? Vireo::Error() : Vireo::Error(kErrFieldMissing);
}

Vireo::Error ScriptRuntime::ReadField(Vireo::TNWindowModel& window, const Vireo::ScriptFieldSpec& spec, Vireo::DBData& value)
{
    Vireo::TNEngineRowSet* rows = nullptr;
    uint64_t field = 0;
    if (Vireo::Error e = ResolveField(window, spec, rows, field))
        return e;
    const uint64_t rid = window.GetCurrentRecordID();
    const Vireo::DBRecordCursor* edit = rows->GetEditCursor();
    if (edit && edit->GetRowID() == rid)
        return edit->GetField(field, spec.repetition, value);
    return rows->GetProxy().GetField(rid, field, spec.repetition, value);
}

Vireo::Error ScriptRuntime::DoInstallFile()
{
    constexpr int16_t kErrNotAvailable = 3, kErrNoLibrary = 5;
    Vireo::TNWindowModel* window = GetWindow(true);
    const Vireo::TNScriptStep* step = GetCurrentStep();
    auto* session = dynamic_cast<TNAppSession*>(&GetSession());
    if (!gGenPrefs.allowToUpdatePlugins || !window || !step || !session)
        return Vireo::Error(kErrNotAvailable);
    Vireo::DBData value;
    if (Vireo::Error e = ReadField(*window, step->GetFieldSpec(Vireo::TNScriptStep::kField), value))
        return e;
    const Vireo::DBBinaryData& binary = value.GetBinary();
    const Vireo::QuadChar master = binary.GetMasterType();
    std::vector<uint8_t> library;
    if (master == Vireo::QuadChar::kType_None || Vireo::ReadStreamContent(binary, Vireo::DBBinaryData::Type(master), library))
        return Vireo::Error(kErrNoLibrary);
    return TNPlugInInstallLibrary(session->GetUI(), binary.GetFileName().GetFileName(), library);
}

std::vector<std::filesystem::path> ScriptRuntime::GetPathList(const Vireo::TNScriptStep& step,
    const std::filesystem::path& base, uint16_t setting)
{
    return PathsOfText(step.GetTextData(setting).ToUTF8(), base);
}

bool ScriptRuntime::ImportRecordsSource(const Vireo::TNScriptStep& step, const std::filesystem::path& base,
    std::vector<std::filesystem::path>& files, std::filesystem::path& styleSheet)
{
    using Profile = Vireo::TNXMLImportProfile;
    int64_t type = 0;
    const bool typed = (step.optionBits & TNImportManagerUI::kStepHasFileType)
        && step.GetNumericData(TNImportManagerUI::kStepFileType, type);
    // A data source is no file: the step keeps it.
    if (typed && Vireo::QuadChar(uint32_t(type)) == Vireo::TNTranslationData::FTODBC)
        return true;
    const bool xml = typed && Vireo::QuadChar(uint32_t(type)) == Vireo::TNTranslationData::FTXML;
    const Profile profile = xml ? TNImportManagerUI::GetStepXMLProfile(step) : Profile();
    // A calculation's result is read as one line of a path list.
    const auto solved = [&](uint16_t setting) {
        if (SolveCalculation(setting))
            return std::vector<std::filesystem::path>();
        return PathsOfText(GetScratchData().GetAsText().ToUTF8(), base);
    };
    if (xml && profile.xmlIndex == Profile::kCalculation)
        files = solved(TNImportManagerUI::kStepXMLCalc);
    else if (xml && profile.xmlIndex == Profile::kHttpRequest)
        files.clear(); // the step keeps its address
    else if (step.GetTextData(kPathList).empty())
        return false;
    else
        files = GetPathList(step, base);
    std::vector<std::filesystem::path> sheets;
    if (profile.xslIndex == Profile::kFile)
        sheets = GetPathList(step, base, TNImportManagerUI::kStepXSLPaths);
    else if (profile.xslIndex == Profile::kCalculation)
        sheets = solved(TNImportManagerUI::kStepXSLCalc);
    std::error_code ec;
    const auto found = std::find_if(sheets.begin(), sheets.end(),
        [&](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p, ec); });
    if (found != sheets.end())
        styleSheet = *found;
    else if (!sheets.empty())
        styleSheet = sheets.front();
    return true;
}

std::vector<std::filesystem::path> ScriptRuntime::PathsOfText(const std::string& list, const std::filesystem::path& base)
{
    std::vector<std::filesystem::path> candidates;
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(at, end - at);
        at = end + 1;
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t") + 1);
        // A kind before the path: only file paths are tried here.
        const size_t colon = line.find(':');
        if (colon != std::string::npos && line.find('/') > colon) {
            const Vireo::unistring kind = Vireo::unistring::FromUTF8(line.substr(0, colon));
            if (!Vireo::IsPrefixOfKind(kind, Vireo::UniversalPath::kType_File))
                continue;
            line.erase(0, colon + 1);
        }
        if (!line.empty())
            candidates.push_back(base.parent_path() / line); // an absolute path stands as it is
    }
    return candidates;
}

Vireo::Error ScriptRuntime::DoAllowToolbars(TNDocWindow& window)
{
    if (IsCard(window))
        return Vireo::Error(kErrStepUnavailable);
    window.SetFlag(kFlagNoFormattingBar, !(GetCurrentStepFlags() & kAllowBarBit));
    window.SetFormattingBarVisible(false);
    return {};
}

Vireo::Error ScriptRuntime::DoToggleStatusArea(int16_t how)
{
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    if (how == 0)
        how = kShowToolbars;
    if (!window || IsCard(*window) || how < kShowToolbars || how > kToggleToolbars)
        return Vireo::Error(kErrStepUnavailable);
    window->SetStatusAreaVisible(how == kToggleToolbars ? !window->IsStatusAreaVisible() : how == kShowToolbars);
    return {};
}

Vireo::Error ScriptRuntime::InstallOnTimerScript()
{
    Vireo::TNWindowModel* window = GetWindow(true);
    const Vireo::TNScriptStep* step = GetCurrentStep();
    if (!window || !step)
        return Vireo::Error(kErrStepUnavailable);
    const uint32_t windowID = window->GetWindowID();
    const Vireo::unistring name = step->GetTextData(Vireo::TNScriptStep::kTarget);
    if (name.empty()) {
        RemoveOnTimer(windowID);
        return {};
    }
    auto script = window->GetFileUser().GetScriptCatalog().FindScriptByName(name);
    if (!script)
        return Vireo::Error(kErrScriptMissing);
    if (Vireo::Error e = SolveCalculation(Vireo::TNScriptStep::kValue))
        return e;
    const double seconds = GetScratchData().AsNumber();
    if (!(seconds > 0) || !std::isfinite(seconds))
        return Vireo::Error(kErrStepLacksData);
    RemoveOnTimer(windowID);
    const uint32_t key = script->GetKey();
    m_onTimers[windowID] = { NSTimer::scheduledTimerWithTimeInterval(
                                 seconds, true, [this, windowID, key](NSTimer&) { RunOnTimerScript(windowID, key); }),
        seconds };
    return {};
}

double ScriptRuntime::GetOnTimerInterval(const Vireo::TNWindowModel& window) const
{
    auto it = m_onTimers.find(window.GetWindowID());
    return it == m_onTimers.end() ? 0 : it->second.interval;
}

void ScriptRuntime::RemoveOnTimer(uint32_t windowID)
{
    auto it = m_onTimers.find(windowID);
    if (it == m_onTimers.end())
        return;
    NSRef<NSTimer> timer = it->second.timer;
    m_onTimers.erase(it);
    timer->invalidate();
}

void ScriptRuntime::RunOnTimerScript(uint32_t windowID, uint32_t scriptKey)
{
    // The timer goes with its window; a tick during another script is skipped.
    Vireo::TNWindowModel* window = GetSession().FindWindowByID(windowID);
    if (!window) {
        RemoveOnTimer(windowID);
        return;
    }
    if (IsScript() || IsScriptPaused() || IsTriggerPending())
        return;
    CallScript(window, scriptKey, {}, 0, false, nullptr, nullptr, false);
}

Vireo::Error ScriptRuntime::DoSendMail()
{
    Vireo::TNWindowModel* window = GetWindow(true);
    if (!window)
        return Vireo::Error(kErrStepUnavailable);
    Vireo::TNMailOptions options;
    if (Vireo::Error e = options.LoadSettings(*this))
        return e;
    CTNSendMail sender(this);
    return sender.DoSendMail(options, *window, !IsStepWithoutDialog(), true);
}

bool ScriptRuntime::RetrySendingMail(const Vireo::DBError& error, const Vireo::unistring& host, bool& alwaysTrust)
{
    Vireo::DBCertificateError info;
    if (!Vireo::DBCertificateError::Retrieve(error, info) || info.certificate.IsEmpty())
        return false;
    return TNError::ShowCertificateAlert(error, host, info.certificate, alwaysTrust) == 1;
}
