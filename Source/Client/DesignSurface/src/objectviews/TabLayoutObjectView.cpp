/*
 * Manages the panels of a tab control: which one is active, how they are stacked, where their tabs
 * sit and how the whole is cached as an image. AddChild registers panels by object key in
 * m_panels, and layout, cache keys and automation walk that map. SetActivePanel hides the old
 * panel, shows the new one and brings it to the front. LayoutTabPanels then gives each panel its
 * place in the tab strip, and runs again after every component layout.
 */
#include "DesignSurface/TabLayoutObjectView.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DSPanelTextMetric.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/PanelLabelView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "TabImageCacheEntryDelegate.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TabLayoutObject.h"

#include <algorithm>
#include <cmath>

TabLayoutObjectView::TabLayoutObjectView() = default;

TabLayoutObjectView::~TabLayoutObjectView() = default;

// A child that is no panel, or a panel without a layout object, is added as a plain child and
// never enters m_panels. The other methods can therefore count on an object having been there at
// registration. A second panel with the same key replaces the first in the map.
void TabLayoutObjectView::AddChild(IView* child)
{
    auto* panel = dynamic_cast<TabPanelLayoutObjectView*>(child);
    const Vireo::LayoutObject* object = panel ? panel->GetLayoutObject() : nullptr;
    if (!object) {
        LayoutObjectView::AddChild(child);
        return;
    }
    panel->SetTabView(this);
    m_panels[object->GetKey()] = Vireo::RefCountedObjPtr<TabPanelLayoutObjectView>(panel);
    LayoutObjectView::AddChild(child);
    if (panel->IsActiveInModel()) {
        SetActivePanel(panel);
    } else {
        panel->ShowContents(false);
        // The active panel stays above the panels added after it.
        if (m_active)
            BringPanelToFront(*m_active);
    }
    LayoutTabPanels();
}

TabPanelLayoutObjectView* TabLayoutObjectView::GetPanel(uint32_t key) const
{
    auto it = m_panels.find(key);
    return it == m_panels.end() ? nullptr : it->second.get();
}

TabPanelLayoutObjectView* TabLayoutObjectView::GetFocusedPanel() const
{
    for (const auto& [key, panel] : m_panels)
        if (panel->IsLabelFocused())
            return panel.get();
    return nullptr;
}

void TabLayoutObjectView::BringPanelToFront(TabPanelLayoutObjectView& panel)
{
    if (panel.GetParent() != this)
        return;
    // Removing a view from its parent may drop the last reference to it, so one is held until it
    // is added again.
    Vireo::RefCountedObjPtr<TabPanelLayoutObjectView> keep(&panel);
    if (IView* shadow = panel.GetShadowView(); shadow && shadow->GetParent() == this) {
        Vireo::RefCountedObjPtr<IView> keepShadow(shadow);
        shadow->RemoveFromParent();
        // The shadow goes in before its panel and so ends up beneath it. Both calls name a base
        // class on purpose: this class's own AddChild would activate the panel again, which leads
        // back here without end.
        IView::AddChild(shadow);
    }
    panel.RemoveFromParent();
    LayoutObjectView::AddChild(&panel);
}

void TabLayoutObjectView::SetActivePanel(TabPanelLayoutObjectView* panel)
{
    // The old panel is put away only if it really changes; setting the same panel again just
    // refreshes its state and stacking. Null is allowed and leaves no panel active.
    if (m_active && m_active != panel) {
        // In layout mode a popover opened from a button on the panel going
        // away closes with it.
        if (LayoutView* lv = IsLayoutMode() ? GetLayoutView() : nullptr)
            if (auto* popover = dynamic_cast<PopoverLayoutObjectView*>(lv->GetActivePopoverView()))
                if (IView* button = popover->GetTargetView(); button && button->IsDescendantOf(m_active))
                    popover->DismissPopover();
        if (LayoutObjectBehavior* b = m_active->GetBehavior())
            b->SetState(Vireo::TNStyle::kChecked, false);
        m_active->ShowContents(false);
    }
    m_active = panel;
    if (panel) {
        if (LayoutObjectBehavior* b = panel->GetBehavior()) {
            b->SetState(Vireo::TNStyle::kChecked, true);
            // Focus is read anew from the label, since the state may be out of date from when the
            // panel was last in front.
            b->SetState(Vireo::TNStyle::kFocus, panel->IsLabelFocused());
        }
        panel->ShowContents(true);
        // The active panel lies above the others, which show only their tabs.
        BringPanelToFront(*panel);
    }
    ViewSystem::PostAutomationNotification(*this, 12);
    NeedsDisplay();
}

void TabLayoutObjectView::LayoutComponentsIfNeeded(bool force)
{
    LayoutObjectView::LayoutComponentsIfNeeded(force);
    if (!m_panels.empty())
        LayoutTabPanels();
}

Vireo::Coord TabLayoutObjectView::GetTabStripHeight() const
{
    // The panels begin below the row of tabs.
    const Vireo::LayoutObject* tab = GetLayoutObject();
    Vireo::Coord height = 0;
    // The largest distance wins: a tab control at top 100 with panels at 128 and 130 gives 30.
    for (const auto& [key, panel] : m_panels)
        if (const Vireo::LayoutObject* p = panel->GetLayoutObject(); p && tab)
            height = std::max<Vireo::Coord>(height, p->GetBounds().top - tab->GetBounds().top);
    if (height > 0)
        return height;
    const LayoutView* lv = GetLayoutView();
    const IGraphicsTextStyle* style = lv ? lv->GetPlainTextStyle() : nullptr;
    // Used when no panel lies below the top of the control. At 12 points this is 12 * 1.2 + 8 =
    // 22.4, rounded up to 23.
    return std::ceil((style ? style->GetPointSize() : 12) * 1.2 + 8);
}

// Takes the wider of the two looks, so a label's width does not depend on whether its panel is in
// front.
double TabLayoutObjectView::CalculateLabelWidth(const TabPanelLayoutObjectView& panel) const
{
    const double normal = ObjectLabelView::Measure(panel, Vireo::TNStyle::kNormal).width;
    const double checked = ObjectLabelView::Measure(panel, Vireo::TNStyle::kChecked).width;
    return std::max(normal, checked);
}

void TabLayoutObjectView::LayoutTabPanels()
{
    const auto* tab = dynamic_cast<const Vireo::TabLayoutObject*>(GetLayoutObject());
    if (!tab || m_panels.empty())
        return;
    std::vector<const Vireo::LayoutObject*> panels;
    // Positions are matched to panels by index, so this loop and the one below must walk the map
    // in the same order.
    for (const auto& [key, panel] : m_panels)
        panels.push_back(panel->GetLayoutObject());
    const std::vector<Vireo::TabLayoutObject::TabPosition> positions
        = tab->LayoutPanels(panels, DSPanelTextMetric(*this), kTabPadding);
    const Vireo::Coord strip = GetTabStripHeight();
    size_t i = 0;
    for (const auto& [key, panel] : m_panels) {
        // A panel beyond the end of the list gets a default position instead of reading past it.
        const auto& p = i < positions.size() ? positions[i] : Vireo::TabLayoutObject::TabPosition {};
        panel->SetTabGeometry(strip, p.left, p.width);
        panel->UpdateFrame();
        ++i;
    }
}

std::unique_ptr<IImageCacheEntryDelegate> TabLayoutObjectView::CreateCacheEntryDelegate()
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // The delegate draws its style and state from the active panel, so without one there is
    // nothing to describe.
    if (!object || !m_active)
        return nullptr;
    return std::make_unique<TabImageCacheEntryDelegate>(*object, *this);
}

void TabLayoutObjectView::SendSizeChangedNotification()
{
    LayoutObjectView::SendSizeChangedNotification();
    // The views are collected first and notified afterwards, because a notification may change the
    // tree being walked. The references keep them alive until their turn. Unlocked panels are told
    // in any case, other unlocked objects only if selected.
    std::vector<Vireo::RefCountedObjPtr<LayoutObjectView>> inside;
    IView::TraverseViewAndDescendants(this, [&](IView* v) {
        auto* o = dynamic_cast<LayoutObjectView*>(v);
        if (o && o != this && !o->IsLocked()
            && (dynamic_cast<TabPanelLayoutObjectView*>(o) || (o->GetLayoutObject() && o->IsSelected())))
            inside.emplace_back(o);
    });
    for (const auto& o : inside)
        o->SendSizeChangedNotification();
}

bool TabLayoutObjectView::IsAllPanelTextConstant() const
{
    // A single panel with a calculated label rules out the cache key, as its text can change
    // without the layout changing. With no panels the answer is true.
    return std::all_of(m_panels.begin(), m_panels.end(), [](const auto& entry) {
        const auto* panel = dynamic_cast<const Vireo::PanelLayoutObject*>(entry.second->GetLayoutObject());
        return panel && panel->GetLabelCalc().empty();
    });
}

bool TabLayoutObjectView::ShouldProvideImageCacheKey() const
{
    return LayoutObjectView::ShouldProvideImageCacheKey() && IsAllPanelTextConstant();
}

std::string TabLayoutObjectView::CreateImageCacheKey() const
{
    if (m_panels.empty())
        return {};
    // The first panel's key; which panel is in front decides the tabs' looks too.
    std::string key = m_panels.begin()->second->CreateImageCacheKey();
    // If object 7 is in front, " front:7" is appended, so the same control with another panel in
    // front gets a different key.
    if (m_active && m_active->GetBehavior())
        key += " front:" + std::to_string(m_active->GetBehavior()->GetObjectKey());
    return key;
}

std::vector<uint32_t> TabLayoutObjectView::GetImageCacheObjectKeys() const
{
    std::vector<uint32_t> keys = LayoutObjectView::GetImageCacheObjectKeys();
    // Adds the panels to the base class's keys, since the cached image shows them too.
    for (const auto& [key, panel] : m_panels)
        keys.push_back(key);
    return keys;
}

void TabLayoutObjectView::RenderImageCacheContent(IGraphics& graphics)
{
    LayoutObjectView::RenderImageCacheContent(graphics);
    // The panels' tabs and boxes, in their stacking order.
    for (const auto& child : GetChildren()) {
        auto* panel = dynamic_cast<TabPanelLayoutObjectView*>(child.get());
        if (!panel || !panel->IsVisible())
            continue;
        // Each matrix is relative to this view, so the state is restored before the next panel;
        // otherwise the offsets would add up.
        graphics.SaveState();
        graphics.ConcatCTM(panel->GetLocalToParentMatrix());
        DrawBlockViews(*panel, graphics);
        graphics.RestoreState();
    }
}

int32_t TabLayoutObjectView::Automation_GetTabLabels(std::vector<IView*>& labels) const
{
    int32_t active = -1;
    for (const auto& [key, panel] : m_panels) {
        // The index is taken before the label is pushed, so it points at the active panel's own
        // entry. Starting from an empty vector, the second of three panels gives 1; with none
        // active the result is -1. Entries already in the vector are counted in.
        if (panel.get() == m_active)
            active = int32_t(labels.size());
        labels.push_back(panel->GetLabelView());
    }
    return active;
}

std::string TabLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Tab Control: " + std::to_string(GetViewID());
}

std::string TabLayoutObjectView::DebugStr() const { return "TabLayoutObjectView " + LayoutObjectView::DebugStr(); }
