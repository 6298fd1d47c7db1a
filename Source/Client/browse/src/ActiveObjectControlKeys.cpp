#include "browse/ActiveObject.h"

#include "browse/ActiveObjectView.h"
#include "browse/BRWS.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "DesignSurface/SwitchPanelByKeyDownAction.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XKeyState.h"

#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/SlideLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <optional>

namespace {

using LO = Vireo::LayoutObject;

constexpr int32_t kPressedOn = 10013, kPressedOff = 10014;
constexpr double kPressedSeconds = 0.1;

bool IsArrow(unsigned type) { return type >= kXKeyLeftArrow && type <= kXKeyDownArrow; }

// The panel kind that goes with a tab or slide control.
uint8_t PanelKindOf(const LO& control)
{
    return control.GetKind() == LO::kSlideControl ? LO::kSlidePanel : LO::kTabPanel;
}

bool IsDotlessSlide(const LO* control)
{
    const auto* slide = dynamic_cast<const Vireo::SlideLayoutObject*>(control);
    return slide && !slide->ShowsDots();
}

// The view of an object under the view: the first shown one, else the first.
IView* FindObjectView(IView* root, LO::Key key)
{
    IView* found = nullptr;
    IView* shown = nullptr;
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
    const unsigned type = XGetKeyDownType(event);
    if (type == kXKeyReturn || type == kXKeySpace)
        DoButtonDown(ActiveView());
    else
        Beep();
}

void ActiveObject::DoButtonDown(LayoutObjectView* view)
{
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(view);
    if (!button)
        return;
    const IView::ViewID id = button->GetViewID();
    IView::PostMessage(id, {}, kPressedOn, 0);
    // As a click: the button's script runs, a popover button opens its
    // popover (a trigger that runs first defers the opening).
    button->Automation_Invoke();
    IView::PostMessage(id, {}, kPressedOff, kPressedSeconds);
}

void ActiveObject::DoSegmentedBarControlKeyDown(const CMacKeyDownEvent& event)
{
    // Moving to another segment, or the pressed segment's script, may end this object.
    TNDocWindow& window = m_window;
    const unsigned type = XGetKeyDownType(event);
    if (IsArrow(type)) {
        if (!event.IsControlKeyDown())
            DoSegmentedBarControlArrowKeyDown(type);
    } else {
        DoButtonKeyDown(event);
    }
    if (ActiveObject* active = BRWS_GetActive(window))
        active->ScrollIntoView(false, false);
}

void ActiveObject::DoSegmentedBarControlArrowKeyDown(unsigned type)
{
    const SegmentedBarLayoutObjectView* bar = SegmentedBarLayoutObjectView::GetSegmentedBarLOVFromDescendent(ActiveView());
    if (!bar)
        return;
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
    if ((type == kXKeyLeftArrow || type == kXKeyRightArrow) && !event.IsControlKeyDown())
        DoTabControlArrowKeyDown(type);
    else if (type == kXKeyReturn || type == kXKeySpace)
        DoTabControlToggleCurrentSelection();
    if (ActiveObject* active = BRWS_GetActive(window))
        active->ScrollIntoView(false, false);
}

void ActiveObject::DoTabControlArrowKeyDown(unsigned type)
{
    const auto& layout = m_window.GetLayout();
    const LO* object = layout ? layout->GetObjectStore().GetObject(GetObjectKey()) : nullptr;
    if (!object)
        return;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const LO* control = object->GetKind() == LO::kTabControl || object->GetKind() == LO::kSlideControl
        ? object : object->GetContainerObject();
    if (!control || IsDotlessSlide(control))
        return;
    std::vector<LO::Key> panels;
    for (LO::Key k : store.GetChildren(control->GetKey()))
        if (const LO* p = store.GetObject(k); p && p->GetKind() == PanelKindOf(*control))
            panels.push_back(k);
    auto at = std::find(panels.begin(), panels.end(), m_selectedPanel);
    if (at == panels.end()) {
        // The focus starts on the panel shown.
        m_selectedPanel = store.GetActivePanel(control->GetKey());
        at = std::find(panels.begin(), panels.end(), m_selectedPanel);
        if (at == panels.end())
            return;
    }
    const size_t index = size_t(at - panels.begin());
    // No wrap-around.
    if (type == kXKeyRightArrow && index + 1 < panels.size())
        m_selectedPanel = panels[index + 1];
    else if (type == kXKeyLeftArrow && index > 0)
        m_selectedPanel = panels[index - 1];
    if (LayoutObjectView* view = ActiveView())
        view->NeedsDisplay();
}

void ActiveObject::DoTabControlToggleCurrentSelection()
{
    if (m_selectedPanel == LO::kNoObjectKey)
        return;
    const auto& layout = m_window.GetLayout();
    const LO* panel = layout ? layout->GetObjectStore().GetObject(m_selectedPanel) : nullptr;
    const LO* control = panel ? panel->GetContainerObject() : nullptr;
    if (!panel || IsDotlessSlide(control))
        return;
    const LayoutViewController* controller = m_window.GetLayoutViewController();
    IView* layoutView = controller ? controller->GetView() : nullptr;
    IView* panelView = layoutView ? FindObjectView(layoutView, m_selectedPanel) : nullptr;
    // The panel changes through the window's data entry; the focus stays
    // where it is. A trigger that runs first defers the switch.
    if (!SwitchPanelByKeyDownAction::Request(m_window, m_selectedPanel, panelView ? panelView->GetViewID() : IView::kNullViewID,
            m_window.GetScriptRuntime(), false))
        return;
    SwitchPanelByKeyDownAction::ShowInView(panelView);
}

void ActiveObject::DoContainerKeyDown(const CMacKeyDownEvent& event)
{
    ScrollIntoView(false, false);
    const unsigned type = XGetKeyDownType(event);
    if (XIsDeleteKey(type)) {
        (void)EditContainer(ContainerEdit::kClear);
        return;
    }
    // Space would play a sound or movie; this window plays none, so it does nothing.
    if (type != kXKeySpace)
        Beep();
}

void ActiveObject::DoMenuKeyDown(const CMacKeyDownEvent& event)
{
    if (XGetKeyDownType(event) == kXKeySpace)
        TrackPopupMenu();
}
