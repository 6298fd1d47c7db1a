/*
 * Shows one panel of a tab control: its tab with the label, its body, and the objects that lie on
 * it. The tab control view, m_tab, decides which panel is active, and this view asks it each time
 * instead of keeping a flag. SetTabGeometry supplies the strip height and the tab's left edge and
 * width, from which the blocks, the label frame and the hit areas are worked out.
 * InstallComponentViews builds the blocks and child views, and AddChild calls it early if an
 * object arrives first. Clicks, messages and model updates lead to MakePanelActive, which records
 * the choice before it changes the view.
 */
#include "DesignSurface/TabPanelLayoutObjectView.h"

#include "DesignSurface/BasicBlockPositionSource.h"
#include "DesignSurface/TabBlockView.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PanelLabelView.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/SwitchPanelByKeyDownAction.h"
#include "DesignSurface/TabPanelBlockView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IEvent.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

namespace {

// Holds the objects of a panel at the panel's own bounds.
class PanelObjectsView : public IView {
public:
    // The holder never claims a point for itself, however large its frame is.
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PanelObjectsView"; }
};

// The right and bottom edges lie outside, so rectangles that share an edge never both claim a
// point. With left 0 and width 10, x = 0 is inside and x = 10 is not.
bool Within(const Vireo::CoordRect& r, const Vireo::CoordPoint& p)
{
    return p.x >= r.left && p.y >= r.top && p.x < r.Right() && p.y < r.Bottom();
}

}

TabPanelLayoutObjectView::TabPanelLayoutObjectView() = default;

TabPanelLayoutObjectView::~TabPanelLayoutObjectView() = default;

Vireo::RefCountedObjPtr<CSSBlockView> TabPanelLayoutObjectView::CreateSelfBlock() const
{
    return Vireo::MakeRefCounted<TabPanelBlockView>();
}

// A panel whose label shows no text falls back to the base class's title.
std::string TabPanelLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    const std::string shown = Automation_GetDisplayingText().ToUTF8();
    return shown.empty() ? LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() : shown;
}

// A panel without a tab control is never active.
bool TabPanelLayoutObjectView::IsPanelActive() const
{
    return m_tab && m_tab->GetActivePanel() == this;
}

// Repeated calls are cheap, as an active panel returns at once; HandleMessage and UpdateFromModel
// rely on this. The quiet flag only spares the redraw of the whole tab control, while the panel's
// own objects are redrawn either way.
void TabPanelLayoutObjectView::MakePanelActive(bool quiet)
{
    if (IsPanelActive() || !m_tab)
        return;
    // The choice is stored first. If that fails, the view keeps its old active panel and does not
    // run ahead of the stored state.
    if (!SwitchPanelByKeyDownAction::StoreActivePanel(*this))
        return;
    m_tab->SetActivePanel(this);
    if (!quiet)
        m_tab->NeedsDisplay();
    if (m_objects)
        m_objects->NeedsDisplay();
}

void TabPanelLayoutObjectView::SetTabGeometry(Vireo::Coord stripHeight, Vireo::Coord left, Vireo::Coord width)
{
    // The comparison has to come before the three assignments, which overwrite the old values.
    const bool changed = stripHeight != m_stripHeight || left != m_tabLeft || width != m_tabWidth;
    m_stripHeight = stripHeight;
    m_tabLeft = left;
    m_tabWidth = width;
    // Before the blocks exist the numbers are only kept, and InstallComponentViews applies them
    // later. The panel block and its position source are created in the same step as the tab's, so
    // testing the tab's pair covers both.
    if (changed && m_tabPlace && m_tabBlock) {
        PlaceTabBlock();
        m_tabBlock->SetNeedsLayout(true, true);
        m_panelBlock->SetNeedsLayout(true, true);
        ScheduleComponentLayout(true, false);
    }
    // This runs even when the geometry is the same, because the label also depends on the text
    // block's layout and the objects on the model's bounds.
    AdjustContentViewsBasedOnSelfComponent();
}

// Lengths count from inside the self block's border; the tab and the body
// count from the view, the body below the tabs.
void TabPanelLayoutObjectView::PlaceTabBlock()
{
    const CSSBlockView* self = GetSelfComponent();
    const Vireo::Coord x = self ? self->BorderLeft() : 0, y = self ? self->BorderTop() : 0;
    // With borders of 1, a strip 20 high, a tab at 30 that is 80 wide and a view of 200 by 150,
    // the tab gets { 29, -1, 80, 20 } and the body { -1, 19, 200, 130 }. A strip taller than the
    // view leaves the body a height of 0, not a negative one.
    m_tabPlace->SetRect({ m_tabLeft - x, -y, m_tabWidth, m_stripHeight });
    const Vireo::CoordRect b = GetBounds();
    m_panelPlace->SetRect({ -x, m_stripHeight - y, b.width, std::max<Vireo::Coord>(0, b.height - m_stripHeight) });
}

Vireo::RefCountedObjPtr<CSSBlockView> TabPanelLayoutObjectView::AddBlock(
    CSSBlockView& parent, Component component, const Vireo::CoordRect& rect)
{
    auto block = Vireo::MakeRefCounted<CSSBlockView>();
    block->Init(this, component, rect, nullptr, true);
    parent.AddChild(block.get());
    return block;
}

// The area starts one unit inside the tab's left edge, keeps its right edge and reaches one unit
// below the strip. A tab at 30 that is 80 wide under a strip of 20 covers x from 31 to 110 and 21
// units of height.
Vireo::CoordRect TabPanelLayoutObjectView::GetTabRect() const
{
    return { m_tabLeft + 1, GetBounds().top, m_tabWidth - 1, m_stripHeight + 1 };
}

// The tab counts for every panel, the body only for the active one and only when tabsOnly is
// false. Inactive panels have the same frame as the active one, so they must not claim its body.
bool TabPanelLayoutObjectView::HitTestPanel(const Vireo::CoordPoint& p, bool tabsOnly) const
{
    const Vireo::CoordRect b = GetBounds();
    if (!tabsOnly && IsPanelActive() && Within({ b.left, b.top + m_stripHeight, b.width, b.height - m_stripHeight }, p))
        return true;
    return Within(GetTabRect(), p);
}

// The static cast relies on InstallComponentViews putting a PanelLabelView into m_label. Until
// then the result is null, and callers check for it.
PanelLabelView* TabPanelLayoutObjectView::GetLabelView() const
{
    return static_cast<PanelLabelView*>(m_label.get());
}

bool TabPanelLayoutObjectView::IsLabelFocused() const
{
    const PanelLabelView* label = GetLabelView();
    return label && label->IsFocused();
}

// While the tab control is drawn from its image cache, the panel does not draw its content as
// well.
bool TabPanelLayoutObjectView::DrawContent() const
{
    return LayoutObjectView::DrawContent() && !(m_tab && m_tab->IsDrawnFromImageCache());
}

// Only the objects and the body are shown or hidden; the tab and its label keep their state.
void TabPanelLayoutObjectView::ShowContents(bool show)
{
    if (m_objects)
        m_objects->SetVisible(show);
    if (m_panelBlock)
        m_panelBlock->SetVisible(show);
    NeedsDisplay();
}

// Each group of parts is created only if it is missing, so a second call adds no duplicates. The
// caller receives the base class's inner block, not m_contentsBlock.
CSSBlockView* TabPanelLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    if (CSSBlockView* self = GetSelfComponent(); self && !m_tabBlock) {
        // The tab holds its inner border, which holds the label's block.
        m_tabBlock = Vireo::MakeRefCounted<TabBlockView>();
        m_tabBlock->Init(this, Vireo::TNStyle::kTab, {}, nullptr, true);
        m_tabPlace = new BasicBlockPositionSource;
        m_tabBlock->SetPositionSource(m_tabPlace, true);
        self->AddChild(m_tabBlock.get());
        m_tabInnerBlock = AddBlock(*m_tabBlock, Vireo::TNStyle::kTabInnerBorder, GetBounds());
        m_textBlock = AddBlock(*m_tabInnerBlock, Vireo::TNStyle::kText, {});
        auto* fill = new BasicBlockPositionSource;
        // All four sides are fixed at 0, so the text block follows the size of the tab's inner
        // border instead of the empty rectangle it was created with.
        for (auto set : { &BasicBlockPositionSource::SetLeft, &BasicBlockPositionSource::SetTop,
                 &BasicBlockPositionSource::SetRight, &BasicBlockPositionSource::SetBottom })
            (fill->*set)(BasicBlockPositionSource::Fixed(0));
        m_textBlock->SetPositionSource(fill, true);
        // The body holds its inner border, which holds the contents; shown on the active panel.
        m_panelBlock = AddBlock(*self, Vireo::TNStyle::kPanel, GetBounds());
        m_panelPlace = new BasicBlockPositionSource;
        m_panelBlock->SetPositionSource(m_panelPlace, true);
        m_panelBlock->SetVisible(IsPanelActive());
        m_panelInnerBlock = AddBlock(*m_panelBlock, Vireo::TNStyle::kPanelInnerBorder, GetBounds());
        m_contentsBlock = AddBlock(*m_panelInnerBlock, Vireo::TNStyle::kContents, {});
        // This has to wait until both position sources exist, since PlaceTabBlock writes to both
        // without a check.
        PlaceTabBlock();
    }
    if (!m_label) {
        auto label = Vireo::MakeRefCounted<PanelLabelView>(*this);
        m_label = label;
        // The qualified call bypasses this class's AddChild and its routing, so the label becomes
        // a direct child of the panel. The object holder below is added the same way.
        IView::AddChild(label.get());
        SetAccessibilityIView(label.get());
    }
    if (!m_objects) {
        auto objects = Vireo::MakeRefCounted<PanelObjectsView>();
        m_objects = objects;
        IView::AddChild(objects.get());
        objects->SetVisible(IsPanelActive());
    }
    AdjustContentViewsBasedOnSelfComponent();
    return inner;
}

// Views of layout objects go into the holder, so their positions count from the panel's own bounds
// and they are shown or hidden together. Other children stay with the base class.
void TabPanelLayoutObjectView::AddChild(IView* child)
{
    if (dynamic_cast<LayoutObjectView*>(child)) {
        // An object may arrive before the components are installed. The install always leaves a
        // holder behind, so the next line can use it.
        if (!m_objects)
            InstallComponentViews();
        m_objects->AddChild(child);
        return;
    }
    LayoutObjectView::AddChild(child);
}

// Inside a tab control the panel's frame covers the whole control from its origin, not just the
// panel's bounds in the model. Those bounds are used for the object holder instead.
void TabPanelLayoutObjectView::UpdateFrame()
{
    if (!m_tab) {
        LayoutObjectView::UpdateFrame();
        return;
    }
    const Vireo::CoordRect control = m_tab->GetBounds();
    SetFrame({ 0, 0, control.width, control.height });
    AdjustContentViewsBasedOnSelfComponent();
}

void TabPanelLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    // The label lies on its block once the block is laid out, until then on the tab.
    if (PanelLabelView* label = GetLabelView()) {
        // A block that waits for layout still has its old rectangle, so it counts as not placed
        // and the tab's geometry is used.
        const bool placed = m_textBlock && m_textBlock->EverLaidOut() && !m_textBlock->NeedsLayout();
        label->SetFrame(placed ? m_textBlock->ConvertRectToView(m_textBlock->GetBounds(), this)
                               : Vireo::CoordRect { m_tabLeft, 0, m_tabWidth, m_stripHeight });
        label->RecalcLayout(label->GetBounds());
    }
    // The panel's objects are placed from the panel's own bounds.
    const Vireo::LayoutObject* object = GetLayoutObject();
    const Vireo::LayoutObject* tab = m_tab ? m_tab->GetLayoutObject() : nullptr;
    if (m_objects && object && tab) {
        const Vireo::XRect& pb = object->GetBounds();
        const Vireo::XRect& tb = tab->GetBounds();
        // With the tab control at left 100, top 50 and the panel from 100, 74 to 300, 200, the
        // frame is { 0, 24, 200, 126 }.
        m_objects->SetFrame({ double(pb.left - tb.left), double(pb.top - tb.top), double(pb.right - pb.left),
            double(pb.bottom - pb.top) });
    }
}

bool TabPanelLayoutObjectView::HitTest(const Vireo::CoordPoint& point) const
{
    return IsVisible() && HitTestPanel(point, false);
}

// Lets an inactive panel claim events on its tab, although the active panel covers the same area.
// The active panel needs no priority, and button 1 never gets it.
bool TabPanelLayoutObjectView::HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const
{
    if (IsPanelActive())
        return false;
    if (const auto* mouse = dynamic_cast<const IMouseEvent*>(event); mouse && mouse->button == 1)
        return false;
    // An open popover over the tab keeps its own events.
    if (const LayoutView* lv = event && IsLayoutMode() ? GetLayoutView() : nullptr)
        if (const IView* popover = lv->GetActivePopoverView(); popover && !IsDescendantOf(popover))
            if (const IView* hit = GetEventView(*event); hit && (hit == popover || hit->IsDescendantOf(popover)))
                return false;
    // The point { -1, -1 } is accepted without a hit test, even with a null event. For other
    // points a null event gives false.
    if (point == Vireo::CoordPoint { -1, -1 })
        return true;
    return event && HitTestPanel(point, true);
}

// Only the size of the tab control's knob frame is used; the origin is 0, 0 because the panel's
// frame starts at the control's origin.
Vireo::CoordRect TabPanelLayoutObjectView::GetSelectionGlowFrame() const
{
    if (!m_tab)
        return LayoutObjectView::GetSelectionGlowFrame();
    const Vireo::CoordRect knobs = m_tab->GetSelectionKnobFrame();
    return { 0, 0, knobs.width, knobs.height };
}

void TabPanelLayoutObjectView::InstallShadowView(IView* shadow, CSSBlockView* block)
{
    if (!shadow) {
        m_shadow = kNullViewID;
        return;
    }
    // Only the id is kept, not a reference, so GetShadowView looks the view up each time. The id
    // is stored even when the shadow is not inserted below.
    m_shadow = shadow->GetViewID();
    CSSBlockView* self = GetSelfComponent();
    if (!m_tab || block != self || self->GetParent() != this || !DrawBordersAndBackground(Vireo::TNStyle::kSelf))
        return;
    // The shadow belongs to the tab control, beneath this panel. Inserting it below the panel
    // requires the panel to be a direct child of the control; otherwise it is simply added.
    if (GetParent() == m_tab)
        m_tab->InsertChildViewBelowChildView(shadow, this);
    else
        m_tab->AddChild(shadow);
}

IView* TabPanelLayoutObjectView::GetShadowView() const
{
    return IView::ViewByIDIfExists(m_shadow);
}

Vireo::CoordPoint TabPanelLayoutObjectView::GetLabelRightBottomOffset() const
{
    const IView* label = GetLabelView();
    if (!label || !m_tabBlock)
        return {};
    // Both rectangles are converted to this view's coordinates before they are subtracted. A tab
    // ending at x = 110 with a label ending at 100 gives an offset of 10.
    const Vireo::CoordRect tab = m_tabBlock->ConvertRectToView(m_tabBlock->GetBounds(), this);
    const Vireo::CoordRect text = label->ConvertRectToView(label->GetBounds(), this);
    return { tab.Right() - text.Right(), tab.Bottom() - text.Bottom() };
}

void TabPanelLayoutObjectView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // The null test comes before the button is read. The active panel, and buttons other than 0,
    // get the base class's handling.
    if (IsPanelActive() || !event || event->button != 0) {
        LayoutObjectView::OnMouseDown(event);
        return;
    }
    if (!IsLayoutMode()) {
        SwitchToPanel();
        return;
    }
    // A click on an inactive tab only switches panels; Shift keeps the selection.
    if (auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(GetBehavior()))
        design->SuppressDrag();
    // In layout mode the panel switches directly, without the RequestForView step that
    // SwitchToPanel takes.
    MakePanelActive(false);
    if (ILayoutObjectViewDelegate* delegate = GetDelegate(); delegate && !(event->modifiers & IEvent::kShiftKey))
        delegate->ClearSelection();
}

// False means the request was refused and the active panel is unchanged. A panel that is already
// active answers true without making a request.
bool TabPanelLayoutObjectView::SwitchToPanel()
{
    if (IsPanelActive())
        return true;
    if (!SwitchPanelByKeyDownAction::RequestForView(*this, GetScriptRuntime()))
        return false;
    MakePanelActive(false);
    return true;
}

void TabPanelLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    if (message == kFieldDataChanged || message == kRefresh) {
        // A label from a formula may change its width: the tabs are laid out again.
        const auto* panel = dynamic_cast<const Vireo::PanelLayoutObject*>(GetLayoutObject());
        if (m_tab && panel && !panel->GetLabelCalc().empty())
            m_tab->LayoutTabPanels();
        if (m_label)
            m_label->NeedsDisplay();
        return;
    }
    // A panel only ever activates itself here; the one losing its place does nothing, because
    // m_tab holds a single active panel.
    if (message == kPositionChanged && IsActiveInModel())
        MakePanelActive(false);
}

// Asks the model's object store, whereas IsPanelActive asks the view. The two can differ until
// MakePanelActive runs.
bool TabPanelLayoutObjectView::IsActiveInModel() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function.
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* object = GetLayoutObject();
    return m_tab && layout && object
        && layout->GetObjectStore().GetActivePanel(object->GetContainer()) == object->GetKey();
}

void TabPanelLayoutObjectView::UpdateFromModel()
{
    LayoutObjectView::UpdateFromModel();
    if (!m_tab || IsInOrphanedHierarchy())
        return;
    if (IsActiveInModel())
        MakePanelActive(false);
    // The focus state is written before the early return, so a label that lost the focus clears it
    // too.
    const bool focused = IsLabelFocused();
    if (LayoutObjectBehavior* b = GetBehavior())
        b->SetState(Vireo::TNStyle::kFocus, focused);
    if (!focused)
        return;
    // A focused tab behind the active panel lies above the other inactive tabs.
    m_tab->BringPanelToFront(*this);
    // The active panel is raised last, so it ends up above the focused one.
    if (TabPanelLayoutObjectView* active = m_tab->GetActivePanel(); active && active != this)
        m_tab->BringPanelToFront(*active);
}

bool TabPanelLayoutObjectView::UsesDefaultAppearance() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!layout || !object)
        return false;
    const Vireo::BaseStyleConverter c(object->GetStyle(), layout->GetTheme(), object->GetKind(), Vireo::TNStyle::kSelf,
        Vireo::TNStyle::kNormal);
    return c.GetText(Vireo::TNStyle::kUseDefaultAppearance) == "true";
}

bool TabPanelLayoutObjectView::HasBackgroundColorOverride(Component component, State state, igColor* color) const
{
    if (LayoutObjectView::HasBackgroundColorOverride(component, state, color))
        return true;
    const CSSBlockView* self = GetSelfComponent();
    const RenderStyle* style = self ? self->GetStyle() : nullptr;
    // The checked state keeps its own colour, as do components other than the self block.
    if (component != Vireo::TNStyle::kSelf || state == Vireo::TNStyle::kChecked || !style || !UsesDefaultAppearance())
        return false;
    // Only a plain colour: gradients and images stay as they are.
    if (!style->Background().GetFillLayers().empty())
        return false;
    // A caller may pass null just to ask whether an override applies. Otherwise each channel is
    // darkened by 8 percent, 0.5 becoming 0.46, and alpha is kept.
    if (color) {
        const igColor& fill = style->Background().color;
        *color = { fill.red * 0.92f, fill.green * 0.92f, fill.blue * 0.92f, fill.alpha };
    }
    return true;
}

// Narrower than the background override: the border colour changes in the normal state only.
bool TabPanelLayoutObjectView::HasBorderColorOverride(Component component, State state) const
{
    return component == Vireo::TNStyle::kSelf && state == Vireo::TNStyle::kNormal && GetSelfComponent()
        && GetSelfComponent()->GetStyle() && UsesDefaultAppearance();
}

igColor TabPanelLayoutObjectView::GetBorderColor(Component component, State state) const
{
    const CSSBlockView* self = GetSelfComponent();
    const RenderStyle* style = self ? self->GetStyle() : nullptr;
    if (!style)
        return igColor::kWhite;
    // The top border's colour stands for all sides.
    igColor c = style->Borders().top.color;
    // A channel at 0 becomes 0.3, one at 0.5 becomes 0.65, and one at 1 stays as it is, so no
    // channel passes 1.
    if (HasBorderColorOverride(component, state)) {
        // Thirty percent nearer to white.
        c.red = (c.red - 1) * 0.7f + 1;
        c.green = (c.green - 1) * 0.7f + 1;
        c.blue = (c.blue - 1) * 0.7f + 1;
    }
    return c;
}

bool TabPanelLayoutObjectView::IsClassicTheme() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    return layout && layout->GetTheme().IsClassic();
}

// Without a layout the theme does not count as classic, so the corner is rounded by 4.
Vireo::CoordSize TabPanelLayoutObjectView::TabTopLeftRadius() const
{
    return IsClassicTheme() ? Vireo::CoordSize { 0, 0 } : Vireo::CoordSize { 4, 4 };
}

std::string TabPanelLayoutObjectView::DebugStr() const
{
    return "TabPanelLayoutObjectView " + LayoutObjectView::DebugStr() + (IsPanelActive() ? " active" : "")
        + (IsLabelFocused() ? " focused" : "");
}
