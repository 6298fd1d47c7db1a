/*
 * Handles a document window's status area commands: scrolling, zoom, moving between records or
 * pages, layout tools, the mode menu, and continuing or cancelling a paused script. Tool and zoom
 * state belong to each window, while the mode menu and the hooks for preview pages and custom
 * menus are shared by all of them. Requests end in a setter that stores the state and notifies the
 * status model. Zooming, navigating or continuing can meet a pending script trigger; the request
 * is then captured as an action that the script runtime can run later.
 */
#include "docwindow/ControlMgr.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppFileUser.h"
#include "dialogs/TNError.h"
#include "ContinueButtonTrigger.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "framework/CMacApp.h"
#include "framework/XKeyState.h"
#include "NavigateTrigger.h"
#include "docwindow/NotificationConsolidator.h"
#include "ScaleToTrigger.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Plinth/CommandIds.h"
#include "layoutmode/SelectionPropMgr.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// Creation and destruction are logged only while this points to a list.
std::vector<std::string>* ControlMgr::sLifeLog = nullptr;

namespace {

constexpr int16_t kErrTrigger = Vireo::ScriptRuntimeBase::kErrTriggerPending;
constexpr int16_t kErrNotAvailable = 3;
constexpr int16_t kModeStrings = 329;

// One menu serves every window. It is built on the first request and released by Shutdown().
NSRef<NSMenu>& SharedModeMenu()
{
    static NSRef<NSMenu> menu;
    return menu;
}

// The hooks are empty until SetPreviewPages() installs them, so each one is tested before it is
// called.
ControlMgr::PreviewPages& Pages()
{
    static ControlMgr::PreviewPages pages;
    return pages;
}

ControlMgr::CustomMenus& Custom()
{
    static ControlMgr::CustomMenus menus;
    return menus;
}

// Returns 0 for a mode that has no command, which matches none of the menu items.
unsigned ToggleModeCommand(int16_t mode)
{
    switch (mode) {
    case Vireo::DataEntryView::kBrowseMode:
        return cmd::kBrowseMode;
    case Vireo::DataEntryView::kFindMode:
        return cmd::kFindMode;
    case Vireo::DataEntryView::kPreviewMode:
        return cmd::kPreviewMode;
    default:
        return 0;
    }
}

bool InPreview(const TNDocWindow& window)
{
    return window.GetUserMode() == Vireo::DataEntryView::kPreviewMode;
}

// Without the hook all pages count as known, and SetupMaxPage() then leaves the limit alone.
bool AllPagesKnown(const TNDocWindow& window)
{
    return !Pages().allPagesKnown || Pages().allPagesKnown(window);
}

NSRef<NSMenuItem> ModeItem(int16_t stringIndex, unsigned command)
{
    auto item = NSMake<NSMenuItem>(XGetResString(kModeStrings, stringIndex).ToUTF8(), SEL(), "");
    // The command travels in the tag, since the item is created without an action selector.
    item->setTag(NSInteger(command));
    return item;
}

std::string Percent(float f)
{
    return std::to_string(int(std::lround(f * 100)));
}

// Hands the action to the window's script runtime to run later. Without a runtime it is simply
// destroyed.
void Capture(TNDocWindow& window, std::unique_ptr<Vireo::TriggerAction> action)
{
    if (Vireo::ScriptRuntimeBase* rt = window.GetScriptRuntime())
        rt->CaptureTriggerAction(std::move(action), nullptr, true);
}

}

ControlMgr::ControlMgr(TNDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new ControlMgr");
}

ControlMgr::~ControlMgr()
{
    if (sLifeLog)
        sLifeLog->push_back("delete ControlMgr");
}

void ControlMgr::ResizeToWindow()
{
    Note("ResizeToWindow");
    AdjustScrollBars();
}

void ControlMgr::ScrollTo(int h, int v, int multiplier)
{
    Note("ScrollTo " + std::to_string(h) + " " + std::to_string(v) + " " + std::to_string(multiplier));
    auto code = [](int setting) -> int16_t {
        switch (setting) {
        case kScrollStart: return kActionStart;
        case kScrollEnd: return kActionEnd;
        case kScrollLineBack: return kActionLineBack;
        case kScrollLineForward: return kActionLineForward;
        case kScrollPageBack: return kActionPageBack;
        case kScrollPageForward: return kActionPageForward;
        default: return kActionNone;
        }
    };
    // The multiplier enlarges only line steps, and only for the two calls below; values under 1
    // count as 1.
    m_lineStep = kLineStep * std::max(1, multiplier);
    DoScrollAction(code(h), true);
    DoScrollAction(code(v), false);
    m_lineStep = kLineStep;
}

// Turns an action into a distance and leaves the limits to AutoScroll().
void ControlMgr::DoScrollAction(int16_t code, bool horizontal)
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    ScrollView* view = scroller ? scroller->GetScrollView() : nullptr;
    if (!view)
        return;
    double distance = 0;
    switch (code) {
    case kActionLineBack: distance = -m_lineStep; break;
    case kActionLineForward: distance = m_lineStep; break;
    case kActionPageBack: distance = -GetScrollPage(horizontal); break;
    case kActionPageForward: distance = GetScrollPage(horizontal); break;
    default: break;
    }
    const Vireo::CoordPoint lo = view->GetMinScrollPosition();
    const Vireo::CoordPoint hi = view->GetMaxScrollPosition();
    const bool toEnd = code == kActionStart || code == kActionEnd;
    if (horizontal) {
        // Start and end move by the full range, so the clamp always lands on the edge. With a
        // range of 0 to 500 and a position of 120, end asks for 620 and stops at 500, and start
        // asks for -380 and stops at 0.
        if (toEnd)
            distance = code == kActionStart ? lo.x - hi.x : hi.x - lo.x;
        AutoScroll(distance, 0);
        return;
    }
    double dx = 0;
    if (toEnd) {
        distance = code == kActionStart ? lo.y - hi.y : hi.y - lo.y;
        // Going to the vertical start or end also returns to the left edge.
        dx = lo.x - hi.x;
    }
    AutoScroll(dx, distance);
}

int16_t ControlMgr::GetScrollPage(bool horizontal) const
{
    const Vireo::CoordRect bounds = m_window.GetScrollableViewBounds();
    // A page is the whole visible extent, limited to what the 16-bit result can hold.
    return int16_t(std::clamp(horizontal ? bounds.width : bounds.height, 0.0, 32767.0));
}

void ControlMgr::AutoScroll(double dx, double dy)
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    ScrollView* view = scroller ? scroller->GetScrollView() : nullptr;
    if (!view)
        return;
    const Vireo::CoordPoint now = view->GetScrollPosition();
    const Vireo::CoordPoint lo = view->GetMinScrollPosition();
    const Vireo::CoordPoint hi = view->GetMaxScrollPosition();
    // std::clamp requires its upper bound not to be below the lower one, so the maximum is raised
    // to the minimum if needed. Such a view stays at its minimum.
    view->ScrollTo({ std::clamp(now.x + dx, lo.x, std::max(lo.x, hi.x)), std::clamp(now.y + dy, lo.y, std::max(lo.y, hi.y)) },
        true);
}

// Takes over tool and zoom settings without notifying the status model or applying the scale.
void ControlMgr::CopyStateFrom(const ControlMgr& source)
{
    m_tool = source.m_tool;
    m_toolLock = source.m_toolLock;
    m_scale = source.m_scale;
    m_toggleScale = source.m_toggleScale;
    m_previousTool = source.m_previousTool;
    m_previousToolLock = source.m_previousToolLock;
}

void ControlMgr::Shutdown()
{
    SharedModeMenu() = nullptr;
}

void ControlMgr::SetPreviewPages(PreviewPages pages) { Pages() = std::move(pages); }

const ControlMgr::PreviewPages& ControlMgr::GetPreviewPages() { return Pages(); }

void ControlMgr::SetCustomMenus(CustomMenus menus) { Custom() = std::move(menus); }

// True means the hook has already carried out the command, and the caller must not do it again.
bool ControlMgr::CustomizedActionPerformedInstead(TNDocWindow& window, unsigned command)
{
    return Custom().performedInstead && Custom().performedInstead(window, command);
}

bool ControlMgr::CustomCommandString(unsigned command, Vireo::unistring& text)
{
    return Custom().commandString && Custom().commandString(command, text);
}

// The item for the current mode keeps its standard command. The other two take the id that
// customID returns and are left out when it returns none.
NSRef<NSMenu> ControlMgr::BuildCustomModeMenu(int16_t mode,
    const std::function<std::optional<unsigned>(unsigned command)>& customID)
{
    auto menu = NSMake<NSMenu>("136");
    const std::pair<int16_t, unsigned> items[] = { { 682, cmd::kBrowseMode }, { 683, cmd::kFindMode },
        { 685, cmd::kPreviewMode } };
    for (auto [index, command] : items) {
        const bool own = command == ToggleModeCommand(mode);
        std::optional<unsigned> id = own ? std::optional<unsigned>(command) : customID(command);
        if (!id)
            continue;
        menu->addItem(ModeItem(index, *id));
    }
    return menu;
}

bool ControlMgr::IsZoomLocked() const
{
    return m_window.HasFlag(kZoomLockedFlag);
}

Vireo::Error ControlMgr::ExitActiveObject()
{
    Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject();
    return active ? active->Exit(false) : Vireo::Error();
}

// Takes a factor, or 0 to toggle between 1.0 and the last other scale. The active object has to be
// left before the scale changes, because leaving it can fail or start a trigger.
Vireo::Error ControlMgr::ScaleTo(float factor)
{
    // NaN compares false with everything, so the range checks below wouldn't stop it.
    if (std::isnan(factor) || factor < 0.0f)
        return Vireo::Error(kErrNotAvailable);
    // At 1.5 a factor of 0 gives 1.0; at 1.0 it gives the remembered m_toggleScale.
    if (factor == 0.0f)
        factor = m_scale != 1.0f ? 1.0f : m_toggleScale;
    factor = std::clamp(factor, kMinZoom, kMaxZoom);

    if (factor == m_scale) {
        // The scale is the same, so the active object stays as it is and only the zoom controls
        // are refreshed.
        InvalZoomControls();
        return {};
    }
    Vireo::Error e = ExitActiveObject();
    if (e.Code() == kErrTrigger) {
        // The factor is captured after toggling and clamping, so a later run goes to this same
        // scale and doesn't toggle again.
        Capture(m_window, std::make_unique<ScaleToTrigger>(factor));
        return {};
    }
    // Any other failure to leave the object keeps the current scale, and the caller gets no error.
    if (e)
        return {};
    // Only scales other than 1.0 are remembered, so toggling always has somewhere to go back to.
    if (factor != 1.0f)
        m_toggleScale = factor;
    SetScaleSetting(factor);
    m_window.GetConsolidator().NeedsToApplyScaleFactor();
    return {};
}

void ControlMgr::SetScaleSetting(float scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    Note("SetScaleSetting " + Percent(scale));
    InvalZoomControls();
}

// Gives the first step above the current scale: both 0.75 and 0.8 go to 1.0. From 3.0 upward it
// gives the maximum.
float ControlMgr::CalcZoomInValue() const
{
    for (float step : { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f })
        if (m_scale < step)
            return step;
    return kMaxZoom;
}

// Gives the step below, also from in between: 1.0 goes to 0.75, 1.2 to 1.0 and 3.5 to 3.0.
// Anything up to 0.5 gives 0.25, which ScaleTo() then clamps.
float ControlMgr::CalcZoomOutValue(float s)
{
    // Each bound with the step below it.
    const std::pair<float, float> steps[] = { { 0.5f, 0.25f }, { 0.75f, 0.5f }, { 1.0f, 0.75f }, { 1.5f, 1.0f },
        { 2.0f, 1.5f }, { 3.0f, 2.0f } };
    for (auto [bound, lower] : steps)
        if (s <= bound)
            return lower;
    return 3.0f;
}

void ControlMgr::DoZoomCommand(unsigned command)
{
    // The custom hook is asked before the lock is tested, so it can take the command even in a
    // window whose zoom is locked.
    if (CustomizedActionPerformedInstead(m_window, command) || IsZoomLocked())
        return;
    // Any command other than zoom in and zoom out resets the scale to 1.0.
    float value = 1.0f;
    if (command == cmd::kZoomIn)
        value = CalcZoomInValue();
    else if (command == cmd::kZoomOut)
        value = CalcZoomOutValue(m_scale);
    ScaleTo(value);
}

void ControlMgr::DoZoomInCommand()
{
    if (m_scale < kMaxZoom && !IsZoomLocked())
        DoZoomCommand(cmd::kZoomIn);
}

void ControlMgr::DoZoomOutCommand()
{
    if (m_scale == kMinZoom || IsZoomLocked())
        return;
    DoZoomCommand(cmd::kZoomOut);
}

void ControlMgr::DoToggleZoomCommand()
{
    if (IsZoomLocked() || ExitActiveObject())
        return;
    if (m_scale != 1.0f) {
        // Stored before the reset, so that the next toggle comes back to this scale.
        m_toggleScale = m_scale;
        ScaleTo(1.0f);
        return;
    }
    ScaleTo(m_toggleScale);
}

// Fills in the position, counted from 1, and the number of records or pages. In other modes, or
// without the page hooks, both stay as the caller set them, so callers start them at 0.
void ControlMgr::GetBookValues(long long& current, long long& count) const
{
    if (InPreview(m_window)) {
        if (Pages().currentPage && Pages().lastCachedPage) {
            current = Pages().currentPage(m_window);
            count = Pages().lastCachedPage(m_window, false);
        }
        return;
    }
    int16_t mode = m_window.GetUserMode();
    if (mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode)
        return;
    // The cursor counts from 0 and the display from 1: cursor 4 is shown as record 5.
    current = m_window.GetCursor() + 1;
    count = m_window.GetRowCount();
}

void ControlMgr::SetupMaxPage(long long& value, long long& count) const
{
    if (!InPreview(m_window) || AllPagesKnown(m_window) || !Pages().lastCachedPage)
        return;
    // Pages beyond those laid out are laid out on the way, not cut off:
    // the count stops limiting, the page asked for stays.
    if (value > Pages().lastCachedPage(m_window, true))
        count = kMaxBookValue;
}

// Limits the value, goes to that record or page and refreshes the status area. The value is
// changed in place, so the caller sees where it ended up.
Vireo::Error ControlMgr::ApplyBookValue(long long& value, bool setupMax)
{
    long long current = 0;
    long long count = 0;
    GetBookValues(current, count);
    if (setupMax)
        SetupMaxPage(value, count);
    // The lower bound is applied last, so an empty set gives 1 rather than 0.
    value = std::max(1LL, std::min(value, count));

    Vireo::Error e;
    int16_t mode = m_window.GetUserMode();
    if (value != current && mode == Vireo::DataEntryView::kPreviewMode) {
        if (Pages().setupPage)
            e = Pages().setupPage(m_window, value);
    } else if (value != current && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode)) {
        e = m_window.GetDataEntryModel().SelectRow(value - 1);
    }
    Note("NavigationPropertiesChanged");
    // The status area is refreshed whether or not the move worked, and before an error is shown,
    // so it displays the real position.
    m_window.GetStatusController()->CommandEnablingChanged();
    m_window.GetStatusModel()->NavigationPropertiesChanged();
    if (e.Code() == kErrTrigger) {
        // The limited value is captured, and the pending code is still returned so that the caller
        // knows the move hasn't happened yet.
        Capture(m_window, std::make_unique<NavigateTrigger>(mode, value));
        return e;
    }
    if (e)
        TNError::HandleError(e);
    return e;
}

void ControlMgr::AdvanceBook(bool forward)
{
    long long current = 0;
    long long count = 0;
    GetBookValues(current, count);
    long long value = forward ? current + 1 : current - 1;
    // A step past either end is ignored here and never reaches the clamp: back from record 1 would
    // be 0, forward from the last would exceed the count.
    if (value <= 0 || value > count)
        return;
    ApplyBookValue(value, false);
}

// Sets the tool and remembers the one before it, together with its lock. kToggleTool swaps between
// the pointer and that remembered tool: from a locked field tool it goes to the pointer, and the
// next toggle brings back the field tool, still locked.
void ControlMgr::SetCurrentTool(int tool, bool lock)
{
    const int old = m_tool;
    if (tool == kToggleTool) {
        if (m_tool == kPointerTool) {
            tool = m_previousTool;
            lock = m_previousToolLock;
            m_previousTool = kPointerTool;
            m_previousToolLock = m_toolLock;
        } else {
            m_previousTool = m_tool;
            m_previousToolLock = m_toolLock;
            tool = kPointerTool;
        }
    } else if (tool != m_previousTool) {
        // Choosing the remembered tool directly skips this, so the memory keeps that tool and
        // toggling still pairs it with the pointer.
        m_previousTool = m_tool;
        m_previousToolLock = m_toolLock;
    }
    // The pointer always counts as locked.
    m_toolLock = lock || tool == kPointerTool;
    m_tool = tool;
    // Both taking up and putting down the format painter affect the selection properties, so the
    // old tool is tested as well.
    if (tool == kFormatPainterTool || old == kFormatPainterTool)
        m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    if (auto* front = dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true)))
        front->TrackCursor();
    Note("LayoutToolChanged");
    m_window.GetStatusModel()->LayoutToolChanged();
}

// Returns 0 for a command that doesn't choose a tool.
int ControlMgr::ToolOfCommand(unsigned int id)
{
    static constexpr std::pair<unsigned int, int> kTools[] = { { cmd::kPointerTool, 1 }, { cmd::kTextTool, 2 },
        { cmd::kLineTool, 3 }, { cmd::kShapeTool, 4 }, { cmd::kButtonTool, 5 }, { cmd::kFieldTool, 6 },
        { cmd::kPanelTool, 7 }, { cmd::kPortalTool, 10 }, { cmd::kWebViewerTool, 9 }, { cmd::kChartTool, 8 } };
    for (const auto& [command, tool] : kTools)
        if (command == id)
            return tool;
    return 0;
}

// Returns whether the key was used. Digits and editing keys are used only while text is active,
// whereas Escape, Enter and Return are always taken.
bool ControlMgr::KeyDown(const CMacKeyDownEvent& event)
{
    ITNKeyboardOwner* owner = m_window.GetKeyboardOwner();
    const bool text = owner && owner->HasActiveText();
    const unsigned type = XGetKeyDownType(event);
    if (type == kXKeyEscape) {
        // Escape leaves active text first. Without text it leaves full screen, and failing that it
        // moves the focus.
        if (text)
            owner->ExitNonDataEntry();
        else if (DocWinControllerMac* controller = m_window.GetWindowController())
            controller->IsFullScreen() ? controller->ToggleFullScreen() : controller->DoFocusNavigation();
        return true;
    }
    bool taken = false;
    const char16_t c = event.GetInputChar();
    const bool digit = type == kXKeyOrdinary && c >= u'0' && c <= u'9';
    const bool editKey = type == kXKeyLeftArrow || type == kXKeyUpArrow || type == kXKeyRightArrow
        || type == kXKeyDownArrow || XIsDeleteKey(type);
    // The selected part doesn't count because typing replaces it: 8 digits with 2 selected count
    // as 6, so another digit fits. Editing keys pass at any length.
    if ((digit || editKey) && text) {
        // A number entry holds at most 8 digits.
        if (digit && owner->GetTextLengthLessSelection() >= 8)
            TNTopLevelViewHost::Get().SysBeep();
        else
            owner->DoTextKeyDown(event);
        taken = true;
    }
    if (type == kXKeyEnter || type == kXKeyReturn) {
        ContinueButton(false, false, false);
        return true;
    }
    return taken;
}

// Inserts the part of a resource string before its first space; index 1 reads string 2315. Index 0
// and strings that are empty or begin with a space insert nothing. A window without a keyboard
// owner gives an error, while an owner without active text is passed over silently.
void ControlMgr::InsertSymbol(int16_t index)
{
    if (index == 0)
        return;
    ITNKeyboardOwner* owner = m_window.GetKeyboardOwner();
    if (!owner) {
        TNError::HandleError(Vireo::Error(3850));
        return;
    }
    if (!owner->HasActiveText())
        return;
    const std::u16string text = XGetResString(kModeStrings, int16_t(2314 + index)).c_str();
    if (text.empty() || text.front() == u' ')
        return;
    const std::u16string symbol = text.substr(0, text.find(u' '));
    // A symbol ending in a quote leaves the insertion point inside the quotes.
    owner->InputSelection(symbol.c_str(), symbol.back() == u'"' ? 1 : 0);
}

// Sets the tool directly. Unlike SetCurrentTool(), it neither remembers the previous tool nor
// forces the lock for the pointer.
void ControlMgr::ChangeCurrentTool(int tool, bool lock)
{
    m_tool = tool;
    m_toolLock = lock;
    Note("LayoutToolChanged");
    m_window.GetStatusModel()->LayoutToolChanged();
}

void ControlMgr::SetCurrentFieldToolMode(int mode)
{
    m_fieldToolMode = mode;
    m_window.GetStatusModel()->LayoutToolChanged();
}

void ControlMgr::SetCurrentPanelToolMode(int mode)
{
    m_panelToolMode = mode;
    m_window.GetStatusModel()->LayoutToolChanged();
}

void ControlMgr::SetCurrentButtonToolMode(int mode)
{
    m_buttonToolMode = mode;
    m_window.GetStatusModel()->LayoutToolChanged();
}

void ControlMgr::SetCurrentShapeToolMode(int mode)
{
    m_shapeToolMode = mode;
    m_window.GetStatusModel()->LayoutToolChanged();
}

// The returned pointer is borrowed: the shared reference owns the menu, and Shutdown() releases
// it.
NSMenu* ControlMgr::GetModePopupMenu()
{
    NSRef<NSMenu>& menu = SharedModeMenu();
    if (menu)
        return menu.get();
    menu = NSMake<NSMenu>();
    const std::pair<int16_t, unsigned> items[] = { { 682, cmd::kBrowseMode }, { 683, cmd::kFindMode },
        { 685, cmd::kPreviewMode } };
    for (auto [index, command] : items)
        menu->addItem(ModeItem(index, command));
    return menu.get();
}

NSMenu* ControlMgr::GetModePopupMenu(TNDocWindow& window)
{
    // A hook that returns null declines, and the shared menu is used.
    if (Custom().modeMenu)
        if (NSMenu* menu = Custom().modeMenu(window))
            return menu;
    return GetModePopupMenu();
}

void ControlMgr::GetModeText(Vireo::unistring& text) const
{
    int16_t mode = m_window.GetUserMode();
    // Other modes leave text unchanged. The string index below is 682 plus the mode, so the
    // strings have to follow the numbering of the modes.
    if (mode < Vireo::DataEntryView::kBrowseMode || mode > Vireo::DataEntryView::kPreviewMode)
        return;
    text = XGetResString(kModeStrings, int16_t(682 + mode));
}

// Resumes a paused script or, in find mode, performs the find. With neither in progress the result
// is kErrNotAvailable. The active object is left first, and an error there stops both.
Vireo::Error ControlMgr::ContinueButton(bool, bool constrain, bool extend)
{
    Vireo::ScriptRuntimeBase* rt = m_window.GetScriptRuntime();
    bool paused = rt && rt->IsPauseContinuable();
    bool find = m_window.GetUserMode() == Vireo::DataEntryView::kFindMode;
    Vireo::Error result(kErrNotAvailable);
    if (paused || find) {
        result = Vireo::Error();
        if (Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject())
            result = active->ExitNonDataEntry();
        // In find mode the three continue commands constrain, extend and perform the find.
        const unsigned findCommand = constrain ? cmd::kContinueAndCancel
            : extend                           ? cmd::kCancelScriptPause
                                               : cmd::kContinue;
        // A pause wins over find mode, so while a script waits this button resumes it and performs
        // no find itself.
        if (!result && paused) {
            // A script of another file goes on from its own window.
            if (IsScriptFile(*rt))
                rt->ResumeScript();
        } else if (!result && CustomizedActionPerformedInstead(m_window, findCommand)) {
            return result;
        } else if (!result) {
            result = m_window.GetDataEntryModel().FindRecords();
            Note("FindRecords");
            // The file user is told of a find that matched nothing as well as of a successful one,
            // but not of other errors.
            if (auto* file = dynamic_cast<TNAppFileUser*>(&m_window.GetFileUser());
                file && (!result || result.Code() == Vireo::DBErr::kNoRecordsMatch))
                file->OnFindPerformed(m_window);
        }
    }
    // The flags are captured so that ContinueButtonTrigger can repeat this call. A pending trigger
    // isn't shown as an error.
    if (result.Code() == kErrTrigger) {
        Capture(m_window, std::make_unique<ContinueButtonTrigger>(constrain, extend));
        return result;
    }
    TNError::HandleError(result);
    return result;
}

// Works only on a paused script that the user may abort and that belongs to this window's file. If
// the active object refuses to be left, the script stays paused.
void ControlMgr::CancelButton(bool)
{
    Vireo::ScriptRuntimeBase* rt = m_window.GetScriptRuntime();
    if (!rt || !rt->IsScriptPaused() || !rt->IsUserAbort() || !IsScriptFile(*rt))
        return;
    if (Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject())
        if (active->ExitNonDataEntry())
            return;
    rt->AbortScript();
    Note("AbortScript");
    // Sent only after the abort, through the application's own command handling, so the window
    // returns to browse mode by the usual route.
    CMacAPP_AppExecuteCommand(gCMacApp, &m_window, cmd::kBrowseMode, Scripted::Yes, Confirm::Yes);
}

bool ControlMgr::IsScriptFile(const Vireo::ScriptRuntimeBase& runtime) const
{
    const Vireo::TNWindowModel* scriptWindow = runtime.GetWindow(false);
    // Compares the file user objects by address, so another window on the same file also counts. A
    // runtime without a window never does.
    return scriptWindow && &scriptWindow->GetFileUser() == &m_window.GetFileUser();
}
