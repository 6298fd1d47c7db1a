/*
 * Supplies what a document window's status area displays and passes on the user's changes to it.
 * Most getters keep no copy but read the window, its ControlMgr, its row set or the script runtime
 * at the moment of the call. Change notices carry no values: they go through Tell, which hands the
 * one attached receiver this model so that it can read the getters again. Questions about whether
 * something is allowed mostly go to the window's status controller and share its cache. The model
 * also listens to the inspector from construction to destruction.
 */
#include "docwindow/DocWindowStatusModel.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/DeviceGuideManager.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/FormattingStatusModel.h"
#include "docwindow/IDocWindowStatusReceiver.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "app/TNAppFileUser.h"
#include "framework/CMacApp.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "layoutmode/InspectorUI.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int16_t kStrings = 329;
// Marks a missing text in the table below, so 0 cannot serve there as a string id.
constexpr int16_t kNone = 0;
constexpr uint32_t kFirstLayoutCommand = 0x80060000;

// Ties a command to the ids of its label and tooltip in string list kStrings.
struct CommandText {
    uint32_t command;
    int16_t label;
    int16_t tooltip;
};

// The search takes the first match, so a second row for the same command would have no effect.
constexpr CommandText kCommandTexts[] = {
    { 1114, 719, 720 },
    { 1115, 769, 770 },
    { 1116, 771, 772 },
    { 1117, 773, 774 },
    { 1146, 781, kNone },
    { 1149, 785, 787 },
    { 11077, 775, kNone },
    { 11078, 776, kNone },
    { 11079, 777, kNone },
    { 11080, 778, kNone },
    { 11090, 779, kNone },
    { cmd::kFindMode, 735, 737 },
    { cmd::kShowDebugger, 765, 766 },
    { cmd::kShowDataViewer, 763, 764 },
    { cmd::kSendMail, 759, 760 },
    { cmd::kRunQuickFind, 779, 780 },
    { cmd::kNewRecord, 738, 739 },
    { cmd::kDelete, 721, 722 },
    { cmd::kDuplicateRecord, 731, 732 },
    { cmd::kExcludeSeveralRecords, 744, 745 },
    { cmd::kShowAllRecords, 761, 762 },
    { cmd::kShowExcludedRecords, 782, 783 },
    { cmd::kExportRecords, 733, 734 },
    { cmd::kContinue, 746, 747 },
    { cmd::kSortRecords, 767, 768 },
    { cmd::kNewRequest, 740, 741 },
    { cmd::kDeleteRequest, 723, 724 },
    { cmd::kSaveRecordsAsExcel, 753, 754 },
    { cmd::kSaveRecordsAsPDF, 755, 756 },
    { cmd::kSaveFoundSetAsLink, 757, 758 },
    { cmd::kNewLayout, 725, 726 },
    { cmd::kDeleteLayout, 727, 728 },
    { cmd::kDuplicateLayout, 729, 730 },
    { cmd::kPageSetup, 750, 752 },
    { cmd::kPrint, 748, 749 },
    { cmd::kNewWindow, 742, 743 },
};

// The member pointer picks the column, which lets labels and tooltips share one search. A command
// not in the table gives an empty text, as does kNone: 1146 has label 781 but no tooltip.
Vireo::unistring CommandString(uint32_t command, int16_t CommandText::*which)
{
    const auto* entry = std::find_if(std::begin(kCommandTexts), std::end(kCommandTexts),
        [command](const CommandText& t) { return t.command == command; });
    if (entry == std::end(kCommandTexts) || entry->*which == kNone)
        return {};
    return XGetResString(kStrings, entry->*which);
}

// Null when the window has no row set or one of another kind, so callers must test it before use.
Vireo::TNEngineRowSet* EngineRows(const TNDocWindow& window)
{
    return dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
}

TNAppFileUser* AppFileUser(const TNDocWindow& window)
{
    return dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
}

bool InPreview(const TNDocWindow& window)
{
    return window.GetUserMode() == Vireo::DataEntryView::kPreviewMode;
}

// Without the hook the pages count as known, so the page count is then taken as final.
bool AllPagesKnown(const TNDocWindow& window)
{
    const ControlMgr::PreviewPages& pages = ControlMgr::GetPreviewPages();
    return !pages.allPagesKnown || pages.allPagesKnown(window);
}

// Without the hook the current page is 0, which lies before any real page number.
long long CurrentPage(const TNDocWindow& window)
{
    const ControlMgr::PreviewPages& pages = ControlMgr::GetPreviewPages();
    return pages.currentPage ? pages.currentPage(window) : 0;
}

}

std::vector<std::string>* DocWindowStatusModel::sLifeLog = nullptr;

DocWindowStatusModel::DocWindowStatusModel(TNDocWindow& window)
    : m_window(window), m_layouts(window), m_savedFinds(window), m_recentFinds(window),
      m_formatting(std::make_unique<FormattingStatusModel>(window))
{
    InspectorUI& inspector = InspectorUI::GetInstance();
    // Both subjects keep a pointer to this model. The destructor must unregister from both, or the
    // inspector would later notify a destroyed object.
    inspector.FirstSubject().Register(this, true, nullptr);
    inspector.SecondSubject().Register(this, true, nullptr);
    if (sLifeLog)
        sLifeLog->push_back("new DocWindowStatusModel");
}

DocWindowStatusModel::~DocWindowStatusModel()
{
    InspectorUI& inspector = InspectorUI::GetInstance();
    inspector.FirstSubject().UnRegister(this);
    inspector.SecondSubject().UnRegister(this);
    if (sLifeLog)
        sLifeLog->push_back("delete DocWindowStatusModel");
}

// One receiver at a time: a second is refused until the first detaches, and Detach accepts only
// the one attached.
bool DocWindowStatusModel::Attach(IDocWindowStatusReceiver* receiver)
{
    if (m_receiver)
        return false;
    m_receiver = receiver;
    return true;
}

bool DocWindowStatusModel::Detach(IDocWindowStatusReceiver* receiver)
{
    if (!receiver || receiver != m_receiver)
        return false;
    m_receiver = nullptr;
    return true;
}

// Takes a pointer to one of the receiver's update methods and calls it with this model. With no
// receiver attached it does nothing, so the change methods can be called at any time.
template <class Change> void DocWindowStatusModel::Tell(Change update)
{
    if (m_receiver)
        (m_receiver->*update)(this);
}

// Core modes from 4 upward have no counterpart here and are reported as browse: 3 stays 3, while 4
// becomes kBrowse.
int32_t DocWindowStatusModel::GetUserMode() const
{
    const int16_t mode = m_window.GetCoreUserMode();
    return mode >= 4 ? int32_t(kBrowse) : int32_t(mode);
}

bool DocWindowStatusModel::IsDeveloperMode() const
{
    return gCMacApp && gCMacApp->IsDeveloperMode();
}

// Any key other than the standard set's counts as custom.
int32_t DocWindowStatusModel::GetMenuState() const
{
    return m_window.GetMenuSetKey() == Vireo::KStandardMenuSet ? kStandardMenuSet : kCustomMenuSet;
}

IFormattingStatusModel* DocWindowStatusModel::GetFormattingStatusModel() { return m_formatting.get(); }

// A text from a custom menu comes before the built-in one.
Vireo::unistring DocWindowStatusModel::GetCommandLabel(uint32_t command) const
{
    Vireo::unistring text;
    if (ControlMgr::CustomCommandString(command, text))
        return text;
    return CommandString(command, &CommandText::label);
}

// The custom lookup is the same one the label uses, so a command with a custom text shows that
// text as both label and tooltip.
Vireo::unistring DocWindowStatusModel::GetCommandTooltip(uint32_t command) const
{
    Vireo::unistring text;
    if (ControlMgr::CustomCommandString(command, text))
        return text;
    return CommandString(command, &CommandText::tooltip);
}

Vireo::unistring DocWindowStatusModel::GetCurrentLayoutName() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? layout->GetName() : Vireo::unistring();
}

// 0 stands for no layout.
uint64_t DocWindowStatusModel::GetCurrentLayoutKey() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? layout->GetKey() : 0;
}

// The command of the first layout in the list answers for switching to any layout.
bool DocWindowStatusModel::GetAllowSetLayout() const
{
    return m_window.GetStatusController()->IsCommandEnabled(kFirstLayoutCommand);
}

void DocWindowStatusModel::SetCurrentLayoutKey(uint64_t key)
{
    // The window reports its own errors.
    (void)m_window.GotoLayout(uint32_t(key));
}

Vireo::unistring DocWindowStatusModel::GetLayoutTableName() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? layout->GetTableAliasKey() : Vireo::unistring();
}

Vireo::unistring DocWindowStatusModel::GetLayoutThemeName() const
{
    const auto& layout = m_window.GetLayout();
    if (!layout || layout->GetThemeName().empty())
        return {};
    // The prefix is added only once a theme name is known to exist, so it never appears alone.
    return XGetResString(kStrings, 791) + Vireo::unistring::FromUTF8(layout->GetThemeName());
}

// The window's cursor counts from zero, so row 0 is shown as 1. Preview's page number is passed on
// without that step, and modes with no position give 0.
int64_t DocWindowStatusModel::GetCurrentNavIndex() const
{
    switch (m_window.GetUserMode()) {
    case Vireo::DataEntryView::kPreviewMode:
        return CurrentPage(m_window);
    case Vireo::DataEntryView::kBrowseMode:
    case Vireo::DataEntryView::kFindMode:
        return m_window.GetCursor() + 1;
    default:
        return 0;
    }
}

// Only find mode asks about requests; every other mode, preview included, asks about the record
// command.
bool DocWindowStatusModel::GetAllowSetNavIndex() const
{
    const bool find = m_window.GetUserMode() == Vireo::DataEntryView::kFindMode;
    return m_window.GetStatusController()->IsCommandEnabled(find ? cmd::kGoToRequest : cmd::kGoToRecord);
}

// Tells whether GetMaxNavIndex is a final number. In preview it is not until all pages are known,
// and in printing mode it never is.
bool DocWindowStatusModel::GetMaxNavIndexValid() const
{
    const int16_t mode = m_window.GetUserMode();
    if (mode == Vireo::DataEntryView::kPrintingMode)
        return false;
    return mode != Vireo::DataEntryView::kPreviewMode || AllPagesKnown(m_window);
}

int64_t DocWindowStatusModel::GetMaxNavIndex(bool force)
{
    switch (m_window.GetUserMode()) {
    case Vireo::DataEntryView::kPreviewMode: {
        const ControlMgr::PreviewPages& pages = ControlMgr::GetPreviewPages();
        if (!pages.lastCachedPage)
            return 0;
        // With force, page setup is asked for the highest book value first. That call may change
        // which pages are known, so AllPagesKnown is asked again below instead of reusing this
        // answer.
        if (force && !AllPagesKnown(m_window) && pages.setupPage)
            (void)pages.setupPage(m_window, ControlMgr::kMaxBookValue);
        const long long last = pages.lastCachedPage(m_window, false);
        // While pages are still unknown the maximum is one above the last cached page, which
        // leaves a further page to step to. With page 5 cached last the result is 6, and it
        // becomes 5 once all pages are known.
        return AllPagesKnown(m_window) ? last : last + 1;
    }
    case Vireo::DataEntryView::kBrowseMode:
    case Vireo::DataEntryView::kFindMode:
        return m_window.GetRowCount();
    default:
        return 0;
    }
}

void DocWindowStatusModel::SetCurrentNavIndex(int64_t index, bool flag)
{
    const ControlMgr::PreviewPages& pages = ControlMgr::GetPreviewPages();
    // Moving forward in preview to a page that may not be set up yet prepares it before the move
    // is applied. The preview test is needed as well, because the maximum is also not valid in
    // printing mode.
    if (!GetMaxNavIndexValid() && InPreview(m_window) && CurrentPage(m_window) < index && pages.setupPage)
        (void)pages.setupPage(m_window, index);
    long long value = index;
    (void)m_window.GetControlMgr().ApplyBookValue(value, flag);
}

bool DocWindowStatusModel::GetTextFormattingToolbarEnabled() const
{
    return m_window.IsFormattingBarVisible();
}

bool DocWindowStatusModel::ShowDeviceGuides() const
{
    return DeviceGuideManager::ShowDeviceGuides();
}

Vireo::unistring DocWindowStatusModel::GetSortStatus() const
{
    const Vireo::TNEngineRowSet* rows = EngineRows(m_window);
    // Without an engine row set the status reads as unsorted, string 689.
    return XGetResString(kStrings, rows && rows->GetDBRowSet().IsSorted() ? 690 : 689);
}

int64_t DocWindowStatusModel::GetCountOfAllRecords() const
{
    // The engine's proxy counts the whole table. Other row sets know only their own rows, so for
    // them this equals the found count.
    if (const Vireo::TNEngineRowSet* rows = EngineRows(m_window))
        return rows->GetProxy().GetRowCount();
    return m_window.GetRowSet() ? m_window.GetRowSet()->GetRowCount() : 0;
}

// Only an engine row set can tell a found set from all records; any other kind reports none.
bool DocWindowStatusModel::GetHasFoundSet() const
{
    const Vireo::TNEngineRowSet* rows = EngineRows(m_window);
    return rows && !rows->GetDBRowSet().IsAllRecords();
}

int64_t DocWindowStatusModel::GetCountOfFoundSet() const
{
    return m_window.GetRowSet() ? m_window.GetRowSet()->GetRowCount() : 0;
}

float DocWindowStatusModel::GetPercentageFound() const
{
    // With no found set the result is 0, not 100.
    return GetHasFoundSet() ? Percentage(GetCountOfFoundSet(), GetCountOfAllRecords()) : 0;
}

float DocWindowStatusModel::Percentage(int64_t found, int64_t all)
{
    // An empty table gives 0 instead of a division by zero. Otherwise 25 found of 200 give 12.5,
    // worked out in double and narrowed only at the end.
    return all == 0 ? 0 : float(double(found) * 100.0 / double(all));
}

bool DocWindowStatusModel::GetOmitFindRequest() const
{
    if (m_window.GetUserMode() != Vireo::DataEntryView::kFindMode)
        return false;
    const int64_t current = m_window.GetDataEntryModel().GetCurrentRequestIndex();
    // A negative index means there is no current request. It must be ruled out before the cast,
    // which would turn it into a huge position.
    return current >= 0 && m_window.GetRequestCursor().GetOmitState(size_t(current));
}

void DocWindowStatusModel::SetOmitFindRequest(bool omit)
{
    if (m_window.GetUserMode() == Vireo::DataEntryView::kFindMode)
        m_window.GetDataEntryModel().SetOmitRequest(false, omit);
}

int32_t DocWindowStatusModel::GetViewMode() const
{
    const int16_t style = m_window.GetViewStyle();
    // Styles other than table and list are reported as form view.
    return style == kTableView || style == kListView ? int32_t(style) : int32_t(kFormView);
}

namespace {

uint32_t ViewCommand(int32_t mode)
{
    // Relies on the three view commands having consecutive ids: mode 2 gives kViewAsForm + 2. A
    // mode outside 0 to 2, such as 5, falls back to the form command.
    return mode >= 0 && mode <= 2 ? cmd::kViewAsForm + uint32_t(mode) : cmd::kViewAsForm;
}

}

bool DocWindowStatusModel::GetAllowSetViewMode(int32_t mode) const
{
    return m_window.GetStatusController()->IsCommandEnabled(ViewCommand(mode));
}

void DocWindowStatusModel::SetViewMode(int32_t mode)
{
    m_window.GetStatusController()->PerformCommand(ViewCommand(mode));
    // The area is redrawn even when the command was refused, so the view buttons go back to
    // showing the mode actually in force.
    m_window.InvalStatusArea();
}

bool DocWindowStatusModel::GetScriptPaused() const
{
    const Vireo::ScriptRuntimeBase* runtime = gpScriptRuntime;
    // A pause counts only for the window the script is working in; other windows report false
    // during the same pause.
    return runtime && runtime->IsScriptPaused() && runtime->GetWindow(false) == &m_window;
}

bool DocWindowStatusModel::GetEnableContinueCancel() const
{
    return GetScriptPaused() && m_window.IsValidActiveDocWindow();
}

bool DocWindowStatusModel::GetAllowScriptAbort() const
{
    const Vireo::ScriptRuntimeBase* runtime = gpScriptRuntime;
    return runtime && runtime->IsUserAbort() && !runtime->IsTriggerPending();
}

// An object active in data entry keeps quick find from being activated, even in the active window.
bool DocWindowStatusModel::CanActivateQuickFind() const
{
    if (m_window.GetDataEntryModel().GetActiveObject())
        return false;
    return m_window.IsValidActiveDocWindow();
}

// Each test can rule the control out on its own, and the order does not affect the result. A
// window without a layout passes both layout tests.
bool DocWindowStatusModel::IsQuickFindControlEnabled() const
{
    if (!m_window.HasFlag(Vireo::TNWindowModel::kFlagStatusArea))
        return false;
    const auto& layout = m_window.GetLayout();
    if (layout && layout->GetLayoutAccess() == Vireo::TNLayout::kNoAccess)
        return false;
    if (!m_window.GetFileUser().HasAccess(Vireo::DBAccess::kViewRecords))
        return false;
    // Layout Setup can take quick find away from a layout.
    if (layout && (layout->GetEffectiveLayoutFlags() & Vireo::TNLayout::kQuickFindDisabled))
        return false;
    const Vireo::ScriptRuntimeBase* runtime = gpScriptRuntime;
    // When a script runtime exists, either a pending trigger or user abort is enough to keep the
    // control available. Without a runtime this test is passed.
    if (runtime && !runtime->IsTriggerPending() && !runtime->IsUserAbort())
        return false;
    return m_window.IsValidActiveDocWindow();
}

bool DocWindowStatusModel::HasQuickFindText() const
{
    // Text made up only of spaces, tabs, line ends or no-break spaces (0x00A0) counts as none, and
    // PerformQuickFind then skips the search. Other Unicode spaces count as text.
    return std::any_of(m_quickFindText.begin(), m_quickFindText.end(),
        [](char16_t c) { return c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != 0x00A0; });
}

int64_t DocWindowStatusModel::GetCountOfQuickFindHistory() const
{
    const TNAppFileUser* file = AppFileUser(m_window);
    return file ? int64_t(file->GetCountOfQuickFindHistory()) : 0;
}

Vireo::unistring DocWindowStatusModel::GetQuickFindHistoryAt(int64_t index) const
{
    const TNAppFileUser* file = AppFileUser(m_window);
    // Valid positions run from 0 to the count minus one, and anything else gives an empty text.
    // The negative test has to come before the cast to size_t.
    if (!file || index < 0 || index >= GetCountOfQuickFindHistory())
        return {};
    return file->GetQuickFindHistoryAt(size_t(index));
}

void DocWindowStatusModel::AddToQuickFindHistory(const Vireo::unistring& text)
{
    if (TNAppFileUser* file = AppFileUser(m_window))
        file->AddToQuickFindHistory(text);
}

void DocWindowStatusModel::ClearQuickFindHistory()
{
    if (TNAppFileUser* file = AppFileUser(m_window))
        file->ClearQuickFindHistory();
}

int32_t DocWindowStatusModel::GetCurrentTool() const { return m_window.GetControlMgr().GetCurrentTool(); }

void DocWindowStatusModel::SetCurrentTool(int32_t tool)
{
    ControlMgr& controls = m_window.GetControlMgr();
    // The present lock is passed along, so choosing another tool neither sets nor clears it.
    controls.SetCurrentTool(tool, controls.IsToolLocked());
}

bool DocWindowStatusModel::GetIsCurrentToolLocked() const { return m_window.GetControlMgr().IsToolLocked(); }

void DocWindowStatusModel::SetIsCurrentToolLocked(bool locked)
{
    ControlMgr& controls = m_window.GetControlMgr();
    // The current tool is passed back in, so only its lock changes.
    controls.ChangeCurrentTool(controls.GetCurrentTool(), locked);
}

int32_t DocWindowStatusModel::GetCurrentFieldToolMode() const
{
    const int mode = m_window.GetControlMgr().GetCurrentFieldToolMode();
    // ControlMgr's mode 7 is 6 here, and 0 to 5 are the same on both sides. Anything else reads as
    // 0, including a 6 from ControlMgr.
    if (mode == 7)
        return 6;
    return mode >= 0 && mode <= 5 ? mode : 0;
}

void DocWindowStatusModel::SetCurrentFieldToolMode(int32_t mode)
{
    // Reverses the getter's mapping: 6 is stored as 7, 0 to 5 go through unchanged, and other
    // values become 0. The two must be changed together, or a mode would not read back as it was
    // set.
    m_window.GetControlMgr().SetCurrentFieldToolMode(mode == 6 ? 7 : mode >= 0 && mode <= 5 ? mode : 0);
}

int32_t DocWindowStatusModel::GetCurrentPanelToolMode() const
{
    // There are only two modes here, and any value but 1 counts as 0, both when reading and when
    // setting.
    return m_window.GetControlMgr().GetCurrentPanelToolMode() == 1 ? 1 : 0;
}

void DocWindowStatusModel::SetCurrentPanelToolMode(int32_t mode)
{
    m_window.GetControlMgr().SetCurrentPanelToolMode(mode == 1 ? 1 : 0);
}

int32_t DocWindowStatusModel::GetCurrentButtonToolMode() const
{
    return m_window.GetControlMgr().GetCurrentButtonToolMode() == 1 ? 1 : 0;
}

void DocWindowStatusModel::SetCurrentButtonToolMode(int32_t mode)
{
    m_window.GetControlMgr().SetCurrentButtonToolMode(mode == 1 ? 1 : 0);
}

int32_t DocWindowStatusModel::GetCurrentShapeToolMode() const
{
    const int mode = m_window.GetControlMgr().GetCurrentShapeToolMode();
    // Modes outside 0 to 2 fall back to 0, and the setter applies the same range.
    return mode >= 0 && mode <= 2 ? mode : 0;
}

void DocWindowStatusModel::SetCurrentShapeToolMode(int32_t mode)
{
    m_window.GetControlMgr().SetCurrentShapeToolMode(mode >= 0 && mode <= 2 ? mode : 0);
}

void DocWindowStatusModel::EntireModelChanged()
{
    // The user mode notice is sent only from here. A change method added later must be called here
    // too if a full refresh is to cover it; MenuSetChanged is not among these calls, so a menu set
    // change needs its own notice.
    Tell(&IDocWindowStatusReceiver::UpdateUserMode);
    ShowHideStateChanged();
    LayoutsChanged();
    CurrentLayoutChanged();
    NavigationPropertiesChanged();
    QuickFindPropertiesChanged();
    CurrentViewChanged();
    SavedFindsChanged();
    RecentFindsChanged();
    FontPropertiesChanged();
    ShapePropertiesChanged();
    ScriptStatusChanged();
    LayoutToolChanged();
    DeviceGuidesChanged();
    // The scroller is told directly, whether or not a receiver is attached. A window may have no
    // scroller, hence the test.
    if (ScrollerViewController* scroller = m_window.GetScrollerViewController())
        scroller->UserModeHasChangedNotification(m_window.GetDocUserMode());
}

void DocWindowStatusModel::MenuSetChanged() { Tell(&IDocWindowStatusReceiver::UpdateMenuSet); }
void DocWindowStatusModel::ShowHideStateChanged() { Tell(&IDocWindowStatusReceiver::UpdateShowHideButtons); }
// Both inspector subjects arrive here. Neither the sender nor its data is looked at; the show and
// hide buttons are refreshed in either case.
void DocWindowStatusModel::Update(Vireo::NotificationSubject*, void*) { ShowHideStateChanged(); }

bool DocWindowStatusModel::GetObjectInfoPalletteEnabled() const
{
    return InspectorUI::GetInstance().IsEnabled();
}
void DocWindowStatusModel::LayoutsChanged() { Tell(&IDocWindowStatusReceiver::UpdateLayouts); }
void DocWindowStatusModel::CurrentLayoutChanged() { Tell(&IDocWindowStatusReceiver::UpdateCurrentLayout); }
void DocWindowStatusModel::NavigationPropertiesChanged() { Tell(&IDocWindowStatusReceiver::UpdateNavigationProperties); }
void DocWindowStatusModel::CurrentViewChanged() { Tell(&IDocWindowStatusReceiver::UpdateCurrentView); }
void DocWindowStatusModel::QuickFindPropertiesChanged() { Tell(&IDocWindowStatusReceiver::UpdateQuickFindProperties); }
void DocWindowStatusModel::SavedFindsChanged() { Tell(&IDocWindowStatusReceiver::UpdateSavedFinds); }
void DocWindowStatusModel::RecentFindsChanged() { Tell(&IDocWindowStatusReceiver::UpdateRecentFinds); }
void DocWindowStatusModel::FontPropertiesChanged()
{
    Tell(&IDocWindowStatusReceiver::UpdateFontProperties);
    // The formatting model has to be told separately, since Tell reaches only this model's
    // receiver. It gets the notice even when none is attached.
    m_formatting->FontPropertiesChanged();
}

void DocWindowStatusModel::ShapePropertiesChanged()
{
    Tell(&IDocWindowStatusReceiver::UpdateShapeProperties);
    // As with fonts, the formatting model is told after the receiver and regardless of whether
    // there is one.
    m_formatting->ShapePropertiesChanged();
}
void DocWindowStatusModel::ScriptStatusChanged() { Tell(&IDocWindowStatusReceiver::UpdateScriptStatus); }
void DocWindowStatusModel::LayoutToolChanged() { Tell(&IDocWindowStatusReceiver::UpdateLayoutTool); }
void DocWindowStatusModel::DeviceGuidesChanged() { Tell(&IDocWindowStatusReceiver::UpdateDeviceGuides); }
