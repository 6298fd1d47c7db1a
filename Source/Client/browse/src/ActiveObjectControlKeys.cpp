/*
 * Turns key presses into actions for buttons, segmented bars, tab and slide controls, containers,
 * menus and option sets. In controls with several parts, arrow keys move the focus, while Return
 * or Space acts on the focused part. For option sets the focus is m_controlSetItem, counted from 1
 * with 0 or less for none; for tab and slide controls it is the selected panel key. ActiveView
 * finds the view to work on and may return null, which the handlers allow for. Segmented bar and
 * tab handlers keep the window in a local reference and look up the active object again before
 * scrolling, since the action may have ended this one.
 */
#include "browse/ActiveObject.h"

#include "browse/ActiveObjectView.h"
#include "browse/BRWS.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/OptionFieldLayoutObjectView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "DesignSurface/SwitchPanelByKeyDownAction.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/CocoaAssists.h"
#include "framework/XKeyState.h"
#include "text/XInteractiveText.h"

#include "Trellis/DBValueListIter.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/SlideLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <optional>

namespace {

using LO = Vireo::LayoutObject;

constexpr int32_t kPressedOn = 10013, kPressedOff = 10014;
// Passed with the second message, so that the button shows as pressed for a moment even when its
// action ends at once.
constexpr double kPressedSeconds = 0.1;

// Relies on the four arrow codes being consecutive, with left first and down last.
bool IsArrow(unsigned type) { return type >= kXKeyLeftArrow && type <= kXKeyDownArrow; }

// The panel kind that goes with a tab or slide control.
uint8_t PanelKindOf(const LO& control)
{
    return control.GetKind() == LO::kSlideControl ? LO::kSlidePanel : LO::kTabPanel;
}

bool IsDotlessSlide(const LO* control)
{
    // The cast gives null for a null pointer and for a control that is not a slide control, so
    // both count as not dotless.
    const auto* slide = dynamic_cast<const Vireo::SlideLayoutObject*>(control);
    return slide && !slide->ShowsDots();
}

// The view of an object under the view: the first shown one, else the first.
IView* FindObjectView(IView* root, LO::Key key)
{
    IView* found = nullptr;
    IView* shown = nullptr;
    // The walk is not stopped at a match, so the tests on found and shown are what keep the first
    // hit. The result is null when no view shows the object.
    IView::TraverseViewAndDescendants(root, [&](IView* v) {
        auto* o = dynamic_cast<LayoutObjectView*>(v);
        if (!o || !o->GetLayoutObject() || o->GetLayoutObject()->GetKey() != key)
            return;
        if (!found)
            found = o;
        if (!shown && o->IsVisibleInHierarchy())
            shown = o;
    });
    return shown ? shown : found;
}

}

LayoutObjectView* ActiveObject::ActiveView() const
{
    auto* view = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView());
    if (LayoutObjectView* original = view ? view->GetOriginalView() : nullptr)
        return original;
    // Buttons and panels take the keyboard without an edited copy of their view.
    const LayoutViewController* controller = m_window.GetLayoutViewController();
    IView* layoutView = controller ? controller->GetView() : nullptr;
    return layoutView ? dynamic_cast<LayoutObjectView*>(FindObjectView(layoutView, GetObjectKey())) : nullptr;
}

bool ActiveObject::ButtonInBar() const
{
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(ActiveView());
    return button && button->GetSegmentedBarView();
}

void ActiveObject::DoButtonKeyDown(const CMacKeyDownEvent& event)
{
    // Keys other than Return and Space only beep. If there is no view, DoButtonDown gets null and
    // does nothing.
    const unsigned type = XGetKeyDownType(event);
    if (type == kXKeyReturn || type == kXKeySpace)
        DoButtonDown(ActiveView());
    else
        Beep();
}

void ActiveObject::DoButtonDown(LayoutObjectView* view)
{
    // A group with a script is pressed as one button.
    if (auto* group = dynamic_cast<GroupLayoutObjectView*>(view); group && group->IsButtonGroup()) {
        IView::PostMessage(group->GetViewID(), {}, kPressedOn, 0);
        group->Automation_Invoke();
        IView::PostMessage(group->GetViewID(), {}, kPressedOff, kPressedSeconds);
        return;
    }
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(view);
    if (!button)
        return;
    // The id is taken before the action, which may change the layout. The closing message then
    // needs only the id and not the view.
    const IView::ViewID id = button->GetViewID();
    IView::PostMessage(id, {}, kPressedOn, 0);
    // A popover button without a step of its own opens its popover (a
    // trigger that runs first defers the opening to this layout); any other
    // button runs its step or script as a click would.
    const LO* object = button->GetLayoutObject();
    PopoverLayoutObjectView* popover = object && object->GetKind() == LO::kPopoverButton && !object->HasButtonStep()
        ? button->GetPopoverView(true)
        : nullptr;
    if (popover)
        popover->MakePopoverActive(true);
    else
        button->Automation_Invoke();
    IView::PostMessage(id, {}, kPressedOff, kPressedSeconds);
}

void ActiveObject::DoSegmentedBarControlKeyDown(const CMacKeyDownEvent& event)
{
    // Moving to another segment, or the pressed segment's script, may end this object.
    TNDocWindow& window = m_window;
    const unsigned type = XGetKeyDownType(event);
    if (IsArrow(type)) {
        // An arrow with the Control key moves nothing, but the object is still scrolled into view
        // below.
        if (!event.IsControlKeyDown())
            DoSegmentedBarControlArrowKeyDown(type);
    } else {
        DoButtonKeyDown(event);
    }
    // Asks the saved window for whichever object is active now; there may be none.
    if (ActiveObject* active = BRWS_GetActive(window))
        active->ScrollIntoView(false, false);
}

void ActiveObject::DoSegmentedBarControlArrowKeyDown(unsigned type)
{
    const SegmentedBarLayoutObjectView* bar = SegmentedBarLayoutObjectView::GetSegmentedBarLOVFromDescendent(ActiveView());
    if (!bar)
        return;
    // Only arrows along the bar move the focus: Down and Up in a vertical bar, Right and Left in a
    // horizontal one. The others leave the key at kNoObjectKey, as does a bar without a matching
    // segment, and nothing is entered.
    const bool vertical = bar->IsVertical();
    LO::Key key = LO::kNoObjectKey;
    if (type == (vertical ? kXKeyDownArrow : kXKeyRightArrow))
        key = bar->GetNextFocusSegment();
    else if (type == (vertical ? kXKeyUpArrow : kXKeyLeftArrow))
        key = bar->GetPrevFocusSegment();
    if (key != LO::kNoObjectKey)
        (void)m_window.GetDataEntryModel().GotoObject(key, 1, 0, std::nullopt, nullptr, Vireo::TNStyle::kNormal);
}

void ActiveObject::DoTabControlKeyDown(const CMacKeyDownEvent& event)
{
    TNDocWindow& window = m_window;
    const unsigned type = XGetKeyDownType(event);
    // Up and Down have no effect here except for the scrolling at the end.
    if ((type == kXKeyLeftArrow || type == kXKeyRightArrow) && !event.IsControlKeyDown())
        DoTabControlArrowKeyDown(type);
    else if (type == kXKeyReturn || type == kXKeySpace)
        DoTabControlToggleCurrentSelection();
    if (ActiveObject* active = BRWS_GetActive(window))
        active->ScrollIntoView(false, false);
}

// Moves the focus among the panels without switching to one; DoTabControlToggleCurrentSelection
// does the switching.
void ActiveObject::DoTabControlArrowKeyDown(unsigned type)
{
    const auto& layout = m_window.GetLayout();
    const LO* object = layout ? layout->GetObjectStore().GetObject(GetObjectKey()) : nullptr;
    if (!object)
        return;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // The active object may be the control itself or an object inside it, in which case its
    // container is taken.
    const LO* control = object->GetKind() == LO::kTabControl || object->GetKind() == LO::kSlideControl
        ? object : object->GetContainerObject();
    if (!control || IsDotlessSlide(control))
        return;
    // Only children of the matching panel kind count, in the order of the store, and that order
    // decides what is left and right.
    std::vector<LO::Key> panels;
    for (LO::Key k : store.GetChildren(control->GetKey()))
        if (const LO* p = store.GetObject(k); p && p->GetKind() == PanelKindOf(*control))
            panels.push_back(k);
    auto at = std::find(panels.begin(), panels.end(), GetSelectedPanelKey());
    // With no valid focus yet, the key press both sets the focus and moves it. If panels A, B and
    // C exist and B is shown, the first Right arrow sets B and then moves on to C.
    if (at == panels.end()) {
        // The focus starts on the panel shown; the control's first arrow
        // key runs its trigger.
        SetSelectedPanelKey(store.GetActivePanel(control->GetKey()));
        at = std::find(panels.begin(), panels.end(), GetSelectedPanelKey());
        if (at == panels.end())
            return;
        (void)m_window.CallScriptTrigger(Vireo::ScriptTrigger::kOnObjectEnter, 0, control);
    }
    const size_t index = size_t(at - panels.begin());
    // No wrap-around.
    if (type == kXKeyRightArrow && index + 1 < panels.size())
        SetSelectedPanelKey(panels[index + 1]);
    else if (type == kXKeyLeftArrow && index > 0)
        SetSelectedPanelKey(panels[index - 1]);
    if (LayoutObjectView* view = ActiveView())
        view->NeedsDisplay();
}

void ActiveObject::DoTabControlToggleCurrentSelection()
{
    // Shows the focused panel. Nothing happens before an arrow key has set a focus, or when the
    // panel is no longer in the layout.
    const LO::Key selected = GetSelectedPanelKey();
    if (selected == LO::kNoObjectKey)
        return;
    const auto& layout = m_window.GetLayout();
    const LO* panel = layout ? layout->GetObjectStore().GetObject(selected) : nullptr;
    const LO* control = panel ? panel->GetContainerObject() : nullptr;
    if (!panel || IsDotlessSlide(control))
        return;
    const LayoutViewController* controller = m_window.GetLayoutViewController();
    IView* layoutView = controller ? controller->GetView() : nullptr;
    // May be null when the panel has no view; the request then carries kNullViewID.
    IView* panelView = layoutView ? FindObjectView(layoutView, selected) : nullptr;
    // The panel in front is shown again without its switch trigger.
    if (control && layout->GetObjectStore().GetActivePanel(control->GetKey()) == selected) {
        SwitchPanelByKeyDownAction::ShowInView(panelView);
        return;
    }
    // The panel changes through the window's data entry; the focus stays
    // where it is. A trigger that runs first defers the switch.
    if (!SwitchPanelByKeyDownAction::Request(m_window, selected, panelView ? panelView->GetViewID() : IView::kNullViewID,
            m_window.GetScriptRuntime(), false))
        return;
    // Reached only if the request was carried out at once. A refused or deferred switch has
    // returned above.
    SwitchPanelByKeyDownAction::ShowInView(panelView);
}

void ActiveObject::DoContainerKeyDown(const CMacKeyDownEvent& event)
{
    ScrollIntoView(false, false);
    const unsigned type = XGetKeyDownType(event);
    // Delete clears the whole container through EditContainer, including its undo and redraw.
    // Space plays or opens the content, and other keys beep.
    if (XIsDeleteKey(type)) {
        (void)EditContainer(ContainerEdit::kClear);
        return;
    }
    if (type == kXKeySpace)
        (void)DoPlayAction(false, false);
    else
        Beep();
}

// Unlike in a container, keys other than Delete and Space are ignored without a beep.
void ActiveObject::DoMenuKeyDown(const CMacKeyDownEvent& event)
{
    const unsigned type = XGetKeyDownType(event);
    if (XIsDeleteKey(type))
        ClearChoiceField();
    else if (type == kXKeySpace)
        TrackPopupMenu();
}

void ActiveObject::ClearChoiceField()
{
    XInteractiveText* text = GetText();
    if (!text || HasFlag(kFlagNoModify))
        return;
    // The error is shown here because the method returns nothing to its callers. Refusal comes
    // before the undo state and the text are changed.
    if (Vireo::Error e = GrabWriteAccess(false, true)) {
        ShowError(e);
        return;
    }
    ResetUndo(kUndoDelete);
    MakeUndoDirty(true);
    text->Set(Vireo::unistring());
    SetTypedSinceEntry();
    RedrawControlSet();
}

// Items are numbered from 1 down each column. With 3 per column and 2 columns, 1 to 3 fill the
// first column and 4 to 6 the second. Arrows wrap within their own row or column: Right from 5
// gives 2, and Down from 3 gives 1. Places that itemAt does not accept are stepped over in the
// same direction.
int ActiveObject::ControlSetArrowItem(int from, int perColumn, int columns, unsigned type,
    const std::function<SetItem(int)>& itemAt)
{
    // Without a focus, the first item is the result for any key.
    if (from <= 0)
        return 1;
    if (perColumn <= 0 || columns <= 0)
        return from;
    int item = from;
    // Every place of the grid is tried at most once.
    for (int guard = perColumn * columns + 1; guard > 0; --guard) {
        int q = (item - 1) / perColumn;
        int r = item - perColumn * q;
        switch (type) {
        case kXKeyLeftArrow: q = q == 0 ? columns - 1 : q - 1; break;
        case kXKeyRightArrow: q = q >= columns - 1 ? 0 : q + 1; break;
        case kXKeyUpArrow: r = r <= 1 ? perColumn : r - 1; break;
        case kXKeyDownArrow: r = r >= perColumn ? 1 : r + 1; break;
        default: return from;
        }
        item = perColumn * q + r;
        // With 5 items in that 3 by 2 grid, Right from 3 meets the missing 6, wraps to 3 and stays
        // there.
        if (item == from || itemAt(item) == SetItem::kAccepted)
            return item;
    }
    return from;
}

// Takes a number counted from 1. Empty items and separators are skipped, numbers past the end are
// missing. With 4 list items and the Other entry, 5 is accepted and 6 is missing.
ActiveObject::SetItem ActiveObject::ControlSetItemAt(int item)
{
    if (item < 1 || !EnsureValueList())
        return SetItem::kMissing;
    const Vireo::DBValueListIter* list = GetValueListIter();
    const size_t index = size_t(item - 1);
    if (index < list->GetCount()) {
        const Vireo::unistring& text = list->GetItem(index);
        return text.empty() || text == u"-" ? SetItem::kSkipped : SetItem::kAccepted;
    }
    // The Other entry follows the list's items.
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    const bool other = field && (field->GetFieldFlags() & Vireo::FieldLayoutObject::kOtherItem);
    return other && index == list->GetCount() ? SetItem::kAccepted : SetItem::kMissing;
}

void ActiveObject::RedrawControlSet()
{
    if (NovaLayoutObjectRenderProxyManager* proxies = m_window.GetLayoutObjectRenderProxyManager())
        proxies->NotifyChangeInLayoutObjectModel(GetObjectKey(), m_window.GetCurrentRowKey());
}

void ActiveObject::DoControlSetKeyDown(const CMacKeyDownEvent& event)
{
    const unsigned type = XGetKeyDownType(event);
    if (XIsDeleteKey(type)) {
        ClearChoiceField();
        ScrollIntoView(false, true);
        return;
    }
    switch (type) {
    case kXKeyOrdinary:
        // Text that extends the search starts at the focused item, which may still match the
        // longer prefix. A new search starts one item later, so typing the same letter again after
        // a pause moves on to the next match.
        if (DoControlSetAddSearchText(event)) {
            DoControlSetSearch(m_controlSetItem);
        } else {
            m_searchText = event.GetInputText();
            DoControlSetSearch(m_controlSetItem + 1);
        }
        break;
    case kXKeyLeftArrow: case kXKeyUpArrow: case kXKeyRightArrow: case kXKeyDownArrow:
        DoControlSetArrowKeyDown(type);
        break;
    case kXKeyEscape:
        // Escape hides the focus ring, or shows it again on the first item.
        m_controlSetItem = m_controlSetItem > 0 ? 0 : 1;
        RedrawControlSet();
        break;
    case kXKeyReturn:
        DoControlSetToggleCurrentSelection();
        break;
    case kXKeySpace:
        // A space typed quickly after other characters belongs to the search text, so items with
        // several words can be found. Otherwise it acts as a key press on the focused item.
        if (DoControlSetAddSearchText(event)) {
            DoControlSetSearch(m_controlSetItem);
            break;
        }
        m_searchText.clear();
        // Without a focus, Space only puts it on the first item and selects nothing.
        if (m_controlSetItem <= 0) {
            m_controlSetItem = 1;
            RedrawControlSet();
        } else {
            DoControlSetToggleCurrentSelection();
        }
        break;
    default: break;
    }
    ScrollIntoView(false, true);
}

void ActiveObject::DoControlSetArrowKeyDown(unsigned type)
{
    // The first arrow key only brings up the focus on item 1, whatever its direction.
    if (m_controlSetItem <= 0) {
        m_controlSetItem = 1;
        RedrawControlSet();
        return;
    }
    const auto* view = dynamic_cast<const OptionFieldLayoutObjectView*>(ActiveView());
    // If the view is not an option field, both counts are 0 and ControlSetArrowItem returns the
    // item unchanged.
    const int perColumn = view ? view->GetRowCount() : 0;
    const int columns = view ? view->GetColumnCount() : 0;
    m_controlSetItem = int16_t(ControlSetArrowItem(m_controlSetItem, perColumn, columns, type,
        [this](int item) { return ControlSetItemAt(item); }));
    RedrawControlSet();
}

void ActiveObject::DoControlSetToggleCurrentSelection()
{
    if (m_controlSetItem <= 0)
        return;
    bool changed = false;
    // DoCtrlSelection is given an index counted from 0, hence the subtraction. The changed result
    // is not used, and the control is redrawn either way.
    DoCtrlSelection(m_controlSetItem - 1, changed);
    RedrawControlSet();
}

bool ActiveObject::DoControlSetAddSearchText(const CMacKeyDownEvent& event)
{
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 it
    // gives 10.
    const uint32_t now = XEvt::TickCount();
    const bool extends = uint32_t(now - m_lastSearchTick) < XEvt::GetDblTime() && !m_searchText.empty();
    if (extends)
        m_searchText += event.GetInputText();
    // The time is noted even when nothing was added, so the next character is measured from this
    // one. On false the caller has to set or clear the search text itself.
    m_lastSearchTick = now;
    return extends;
}

// The start is an item number counted from 1, and 0 is treated like 1. Only list items are
// searched, not the Other entry. Without a match the focus stays where it is.
void ActiveObject::DoControlSetSearch(int start)
{
    if (m_searchText.empty() || !EnsureValueList())
        return;
    const Vireo::DBValueListIter* list = GetValueListIter();
    const size_t count = list->GetCount();
    const size_t first = size_t(std::max(0, start - 1));
    // From the start onwards and round again; separators are passed over.
    for (size_t step = 0; step < count; ++step) {
        // With 4 items and start 4 the indexes tried are 3, 0, 1 and 2. An empty list never enters
        // the loop, so there is no division by zero.
        const size_t index = (first + step) % count;
        const Vireo::unistring& text = list->GetItem(index);
        if (text == u"-" || Vireo::DBValueListIter::GetPrefixMatchLength(m_searchText, text) < m_searchText.size())
            continue;
        m_controlSetItem = int16_t(index + 1);
        RedrawControlSet();
        return;
    }
}
