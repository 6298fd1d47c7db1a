// The gradient handles of the selection manager: which object's gradient
// they show, where they stand, and what dragging one writes.
#include "layoutmode/SelectionViewManager.h"

#include "dialogs/CTNAlertDialog.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/GradientAngleKnobView.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/Prop.h"
#include "layoutmode/PropBase.h"
#include "layoutmode/PropObjectFormatter.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionPropMgr.h"

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/StyleConverter.h"
#include "DesignSurface/StyleValues.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

namespace {

using LO = Vireo::LayoutObject;

constexpr int16_t kAllLockedError = 3312;
// Inspector sub-objects that have no gradient of their own to edit.
constexpr int32_t kSubObjectNoGradientA = 36, kSubObjectNoGradientB = 41;

Vireo::CoordPoint Centre(const Vireo::CoordRect& r) { return { r.left + r.width / 2, r.top + r.height / 2 }; }

}

// Picks one view to speak for the selection: the first that has a layout object, in the order of
// m_selected. In a pair, a leading tab control gives way to its tab panel and a leading slide
// panel to the slide control. If the second view is of another kind, the result is null.
LayoutObjectView* SelectionViewManager::GetLayoutObjectView() const
{
    std::vector<LayoutObjectView*> views;
    for (LO::Key key : m_selected)
        if (LayoutObjectView* view = ViewOf(key); view && view->GetLayoutObject())
            views.push_back(view);
    if (views.empty())
        return nullptr;
    if (views.size() == 2) {
        const uint8_t first = views[0]->GetObjectKind(), second = views[1]->GetObjectKind();
        if (first == LO::kTabControl)
            return second == LO::kTabPanel ? views[1] : nullptr;
        if (first == LO::kSlidePanel)
            return second == LO::kSlideControl ? views[1] : nullptr;
    }
    return views[0];
}

// Returns the view whose gradient the handles edit, or null when no handles should show. The other
// gradient methods each ask it again, so they all agree on the object.
LayoutObjectView* SelectionViewManager::GetGradientKnobLayoutObjView() const
{
    LayoutObjectView* view = GetLayoutObjectView();
    if (!view || IsSubObjectSelected(kSubObjectNoGradientA) || IsSubObjectSelected(kSubObjectNoGradientB))
        return nullptr;
    size_t count = 0;
    for (LO::Key key : m_selected)
        count += ViewOf(key) != nullptr;
    const uint8_t kind = view->GetObjectKind();
    // Several views pass only as a pair whose chosen view is one of these panel or control kinds.
    // Two plain shapes therefore get no handles.
    if (count > 1) {
        const bool panelOrContainer = kind == LO::kTabPanel || kind == LO::kSlidePanel || kind == LO::kTabControl
            || kind == LO::kSlideControl || kind == LO::kSegmentedBar;
        if (count != 2 || !panelOrContainer)
            return nullptr;
    }
    // A group with exactly one member stands for that member, whose fill is then tested below. An
    // empty group or one with more members has no handles.
    if (kind == LO::kGroup) {
        const Vireo::LayoutObjectStore* store = GetStore();
        const std::vector<LO::Key> members = store ? store->GetChildren(view->GetLayoutObject()->GetKey()) : std::vector<LO::Key> {};
        view = members.size() == 1 ? ViewOf(members.front()) : nullptr;
        if (!view)
            return nullptr;
    } else if (kind == LO::kPopover && !view->IsVisible()) {
        return nullptr;
    }
    constexpr int32_t kGradientFill = 2;
    const std::shared_ptr<RenderStyle> style = view->GetRenderStyle();
    return style && style->GraphicFillType() == kGradientFill ? view : nullptr;
}

void SelectionViewManager::SetupGradientAngleKnobs()
{
    // Cleared before any test, so each early return leaves rectangles of zero size.
    // UpdateGradientAngleKnobs reads that as not set up and tries again.
    m_startKnob = m_endKnob = {};
    LayoutObjectView* view = GetGradientKnobLayoutObjView();
    LayoutView* lv = GetLayoutView();
    const auto& layout = m_window.GetLayout();
    const LO* object = view ? view->GetLayoutObject() : nullptr;
    // m_knobs must not be empty, since the handles take their size from its first entry.
    if (!object || !lv || !layout || m_knobs.empty())
        return;
    // The component and state picked in the inspector decide which style values are read, so the
    // handles follow the gradient being edited there.
    const StyleValues values = StyleValues::FromStyle(object->GetStyle(), layout->GetTheme(), object->GetKind(),
        GetComponentOfSelection(), GetStateOfSelection(object->GetKey()));
    if (values.backgroundImages.empty() || values.backgroundImages[0].kind != StyleValues::Image::kGradient)
        return;
    const GradientData gradient = StyleConverter(view->GetBounds(), values).GetValueGradient(0);
    const Vireo::CoordRect& size = m_knobs.front().rect;
    // Takes a point in the object's view and returns a rectangle around it in the layout view. A
    // converted point of (50, 30) and a size of 8 by 8 give left 46, top 26.
    auto centred = [&](const Vireo::CoordPoint& p) -> Vireo::CoordRect {
        const Vireo::CoordPoint c = view->ConvertPointToView(p, lv);
        return { c.x - size.width / 2, c.y - size.height / 2, size.width, size.height };
    };
    m_startKnob = centred(gradient.start);
    m_endKnob = centred(gradient.end);
}

void SelectionViewManager::UpdateGradientAngleKnobs()
{
    // Handles that already have a size are left alone. CalcBoundingRectAndUpdateKnobModel empties
    // them when the model is dirty, which is what lets them be placed anew.
    if ((m_startKnob.width <= 0 || m_startKnob.height <= 0) && ShouldShowGradientAngleKnobView())
        SetupGradientAngleKnobs();
}

// Gives the handle's centre as a fraction of the object's bounds: (50, 75) in a view of 200 by 100
// is (0.25, 0.75). Values below 0 or above 1 are possible, as a handle may stand outside the
// object. A side of zero length gives 0 instead of a division by zero.
Vireo::CoordPoint SelectionViewManager::GetGradientKnobPointInTermsOfLayoutObjectView(
    const GradientAngleKnobView& knob) const
{
    LayoutObjectView* view = GetGradientKnobLayoutObjView();
    if (!view)
        return {};
    const Vireo::CoordPoint p = knob.ConvertPointToView(Centre(knob.GetBounds()), view);
    const Vireo::CoordRect b = view->GetBounds();
    return { b.width > 0 ? (p.x - b.left) / b.width : 0, b.height > 0 ? (p.y - b.top) / b.height : 0 };
}

void SelectionViewManager::UpdateGradientProperty(const GradientAngleKnobView& knob)
{
    LayoutObjectView* view = GetGradientKnobLayoutObjView();
    const auto& layout = m_window.GetLayout();
    const LO* shown = view ? view->GetLayoutObject() : nullptr;
    // The view hands out a const object, so the one to change is looked up in the layout's store
    // by its key.
    LO* object = shown && layout ? layout->GetObjectStore().GetObject(shown->GetKey()) : nullptr;
    Prop* prop = m_window.GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kGraphicFillGradient);
    if (!object || !prop)
        return;
    const Vireo::CoordPoint at = GetGradientKnobPointInTermsOfLayoutObjectView(knob);
    // Starts from the object's present gradient, so that only the dragged end changes and the rest
    // is written back as it was.
    Vireo::TNStyle::Gradient gradient = Vireo::BaseStyleConverter(object->GetStyle(), layout->GetTheme(),
        object->GetKind(), GetComponentOfSelection(), GetStateOfSelection(object->GetKey()))
                                            .GetGradient(Vireo::TNStyle::kBackgroundGradient);
    (knob.IsRound() ? gradient.start : gradient.end)
        = { float(at.x * 100), float(at.y * 100), Vireo::TNStyle::Length::kPercent, true };
    // The inspector shows the value; the object takes it here, inside the
    // drag's one undo step.
    prop->SetValueGradient(gradient, true);
    if (!PropObjectFormatter::GetFormatter().ApplyFormat(*prop, object, &m_window))
        return;
    if (auto* proxies = m_window.GetLayoutObjectRenderProxyManager()) {
        // The cached style is marked dirty before the change is announced, so that whoever reacts
        // doesn't read the old one.
        proxies->GetRenderStyleManager().ObjectStyleDirtyFor(object->GetKey());
        proxies->NotifyChangeInLayoutObjectRenderStyle(object->GetKey());
    }
}

void SelectionViewManager::DraggingGradientKnob(GradientAngleKnobView& knob, const Vireo::CoordPoint& delta)
{
    if (AllObjectsLocked()) {
        // Each step of the drag comes through here, so the alert is raised only while no other is
        // open.
        if (CTNAlertDialog::m_nAlertCount < 1)
            TNError::HandleError(TNError(kAllLockedError));
        return;
    }
    if (knob.IsFirstDragStep()) {
        // One undo step for the whole drag; the views stay as they are
        // while the handle is tracked.
        auto command = std::make_unique<LMU_Command>(m_window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, false);
        command->SetRebuildViewFirst(false);
        // If WillModifyLayout refuses, the command is never run. A zero result from DoCommand
        // means success. The outcome is kept for the later steps, which do nothing if the first
        // one failed.
        m_gradientDragTaken = WillModifyLayout() && !m_window.GetCommandManager().DoCommand(std::move(command));
    }
    if (!m_gradientDragTaken)
        return;
    // The line between the handles leaves where it was.
    m_selectionLayer->NeedsDisplayInRect(m_startKnob.Union(m_endKnob));
    Vireo::CoordRect& rect = knob.IsRound() ? m_startKnob : m_endKnob;
    rect.left += delta.x;
    rect.top += delta.y;
    // The point written is the handle's own centre: it goes there first,
    // or the gradient would lag one step behind the mouse.
    knob.SetFrame(rect);
    UpdateGradientProperty(knob);
    // Only the layer is refreshed. The manager's own UpdateKnobs would mark the model dirty, and
    // the handles would be cleared and derived again in the middle of the drag.
    m_selectionLayer->UpdateKnobs();
}
