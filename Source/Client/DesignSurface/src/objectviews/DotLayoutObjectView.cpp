/*
 * Shows one panel of a slide control at a time and, unless the layout object hides them, a row of
 * dots along the bottom edge for switching. Installing the component views makes the panel holder,
 * the dot row and one controller per slide panel in the layout's object store; panels added
 * afterwards are paired with those controllers in order of arrival. A switch request goes through
 * MakeActivePanel to the panel, which stores the choice and comes back to SetActivePanel to change
 * states, visibility and stacking. Layout passes then place the dots and give the panels the
 * height above the row.
 */
#include "DesignSurface/DotLayoutObjectView.h"

#include "DesignSurface/DotCSSBlockView.h"
#include "DesignSurface/DotContainerView.h"
#include "DesignSurface/DotController.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/AccessibilityObject.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBResource.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/SlideLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

namespace {

constexpr int16_t kStrings = 129, kSlideControlTitle = 1326, kShowingPanel = 1283;
// The view system's notice that a control shows another page.
constexpr int32_t kPageShownEvent = 12;

// Holds the panels; only they are hit, never the holder itself.
class PanelHolderView : public IView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PanelHolderView"; }
};

}

// Takes the row's offsets and margins and the control's side borders off the width, giving 2 back
// for the pair of offsets and 2 for the pair of margins. With width 300, offsets 4 and 4, margins
// 3 and 3 and borders 1 and 1 the result is 300 - 6 - 4 - 2 = 288.
Vireo::Coord DotLayoutObjectView::AvailableDotWidth(Vireo::Coord width, Vireo::Coord leftBorder, Vireo::Coord rightBorder,
    const DotMetrics& m)
{
    return width - (m.rowLeftOffset + m.rowRightOffset - 2) - (m.rowLeftMargin + m.rowRightMargin - 2) - leftBorder
        - rightBorder;
}

// Centres the dots as a group and returns one left offset for each. With 100 available, three
// dots, height 10 and left margin 6, the step is 16 and the group 48 wide, so the first offset is
// 52 / 2 - 6 = 20 and the others are 36 and 52.
std::vector<Vireo::Coord> DotLayoutObjectView::DotLeftOffsets(Vireo::Coord available, size_t count, const DotMetrics& m)
{
    // Dots step by their height (square dots make either reading the same).
    const Vireo::Coord step = m.dotHeight + m.dotLeftMargin;
    const Vireo::Coord all = Vireo::Coord(count) * step;
    // A group wider than the space is not centred but starts at minus the left margin, so it
    // overflows on the right. The same three dots with 30 available start at -6.
    const Vireo::Coord start = (available >= all ? (available - all) / 2 : 0) - m.dotLeftMargin;
    std::vector<Vireo::Coord> lefts;
    for (size_t i = 0; i < count; ++i)
        lefts.push_back(start + Vireo::Coord(i) * step);
    return lefts;
}

// Half of the height left inside the row's borders: row height 30, borders 1 and 1 and dot width
// 10 give (28 - 10) / 2 = 9. A dot that does not fit gets 0 rather than a negative offset.
Vireo::Coord DotLayoutObjectView::DotTopOffset(const DotMetrics& m)
{
    const Vireo::Coord inner = m.rowHeight - (m.rowTopBorder + m.rowBottomBorder);
    return inner >= m.dotWidth ? (inner - m.dotWidth) / 2 : 0;
}

DotLayoutObjectView::DotLayoutObjectView() = default;

// Panels are reference counted and can outlive this view, so their pointers to it and to their
// controllers are cleared before the controllers are destroyed. The row was built with a reference
// to this view and is detached for the same reason.
DotLayoutObjectView::~DotLayoutObjectView()
{
    for (auto& [key, panel] : m_panels) {
        panel->SetDotView(nullptr);
        panel->SetController(nullptr);
    }
    m_controllers.clear();
    if (auto* row = GetDotRow())
        row->Detach();
}

// A layout object that is missing or is not a slide object counts as showing its dots, so having a
// row is the default.
bool DotLayoutObjectView::DotsHidden() const
{
    const auto* slide = dynamic_cast<const Vireo::SlideLayoutObject*>(GetLayoutObject());
    return slide && !slide->ShowsDots();
}

bool DotLayoutObjectView::SwipeAllowed() const
{
    const auto* slide = dynamic_cast<const Vireo::SlideLayoutObject*>(GetLayoutObject());
    return !slide || slide->AllowsSwipe();
}

// The cast relies on m_dotRow holding a DotContainerView, which is what InstallComponentViews puts
// there. The result is null before that and when the dots are hidden, so callers have to check it.
DotContainerView* DotLayoutObjectView::GetDotRow() const
{
    return static_cast<DotContainerView*>(m_dotRow.get());
}

// Can run repeatedly: the holder, the row and the controllers are each made just when still
// absent. The helper views go in through IView::AddChild, which bypasses this class's own AddChild
// and its sorting of panels.
CSSBlockView* DotLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    if (!m_holder) {
        auto holder = Vireo::MakeRefCounted<PanelHolderView>();
        m_holder = holder;
        IView::AddChild(holder.get());
    }
    if (!m_dotRow && !DotsHidden()) {
        auto row = Vireo::MakeRefCounted<DotContainerView>(*this);
        m_dotRow = row;
        IView::AddChild(row.get());
    }
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (m_controllers.empty() && layout && object) {
        const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
        // Controllers follow the order of the slide's children in the store, leaving out other
        // kinds: a panel, something else and a panel give two controllers. AddChild hands them out
        // by position.
        for (Vireo::LayoutObject::Key key : store.GetChildren(object->GetKey())) {
            const Vireo::LayoutObject* child = store.GetObject(key);
            if (!child || child->GetKind() != Vireo::LayoutObject::kSlidePanel)
                continue;
            auto controller = std::make_unique<DotController>(*this, m_metrics.dotWidth, m_metrics.dotHeight);
            // With the dots hidden the dots exist without a row.
            if (m_dotRow)
                m_dotRow->AddChild(controller->GetDot());
            m_controllers.push_back(std::move(controller));
        }
    }
    return inner;
}

// Takes over panels that have a layout object and leaves other children to the base class. The
// pairing with a controller has to come before the active check, because SetActivePanel sets the
// checked state on whatever controller the panel has at that moment.
void DotLayoutObjectView::AddChild(IView* child)
{
    auto* panel = dynamic_cast<DotPanelLayoutObjectView*>(child);
    const Vireo::LayoutObject* object = panel ? panel->GetLayoutObject() : nullptr;
    if (!object) {
        LayoutObjectView::AddChild(child);
        return;
    }
    // The holder and the controllers used below come into being here, and children can arrive
    // before the first layout.
    InstallComponentViewsIfNeeded();
    m_panels[object->GetKey()] = Vireo::RefCountedObjPtr<DotPanelLayoutObjectView>(panel);
    panel->SetDotView(this);
    // A panel added after every dot was paired stays without one.
    if (size_t(m_nextController) < m_controllers.size()) {
        DotController* controller = m_controllers[size_t(m_nextController)].get();
        panel->SetController(controller);
        controller->SetPanel(panel);
    }
    // Counts each panel, paired or not. With two controllers the first panels get 0 and 1, and a
    // third finds 2 and gets none.
    ++m_nextController;
    m_holder->AddChild(panel);
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* slide = GetLayoutObject();
    // The store decides which panel is active; the others are hidden on arrival so that they do
    // not cover it.
    if (layout && slide && layout->GetObjectStore().GetActivePanel(slide->GetKey()) == object->GetKey())
        SetActivePanel(panel);
    else
        panel->SetVisible(false);
    LayoutDots();
}

void DotLayoutObjectView::LayoutComponentsIfNeeded(bool force)
{
    LayoutObjectView::LayoutComponentsIfNeeded(force);
    LayoutDots();
    LayoutPanels();
}

// Puts the row across the bottom edge: a control 300 wide and 200 high with row height 30 gives
// the frame { 0, 170, 300, 30 }. Without a row there is nothing to place, even though controllers
// exist.
void DotLayoutObjectView::LayoutDots()
{
    DotContainerView* row = GetDotRow();
    if (!row)
        return;
    const Vireo::CoordRect bounds = GetBounds();
    row->SetFrame({ 0, bounds.height - m_metrics.rowHeight, bounds.width, m_metrics.rowHeight });
    Vireo::Coord leftBorder = 0, rightBorder = 0;
    if (auto style = GetRenderStyle()) {
        leftBorder = style->Borders().BorderLeftWidth();
        rightBorder = style->Borders().BorderRightWidth();
    }
    const std::vector<Vireo::Coord> lefts = DotLeftOffsets(AvailableDotWidth(bounds.width, leftBorder, rightBorder, m_metrics),
        m_controllers.size(), m_metrics);
    const Vireo::Coord top = DotTopOffset(m_metrics);
    // lefts has one entry per controller, so the index fits both. A dot being dragged is left out,
    // or a layout pass in the middle of the drag would move it away from the pointer.
    for (size_t i = 0; i < m_controllers.size(); ++i)
        if (!m_controllers[i]->IsDragging())
            m_controllers[i]->SetOffsets(lefts[i], top);
}

// Panels get the height above the dots: 200 - 30 = 170, or the full 200 without a row. A control
// lower than its row yields height 0, not a negative one.
Vireo::CoordRect DotLayoutObjectView::CalculatePanelFrame() const
{
    const Vireo::CoordRect bounds = GetBounds();
    const Vireo::Coord dots = GetDotRow() ? m_metrics.rowHeight : 0;
    return { 0, 0, bounds.width, std::max<Vireo::Coord>(0, bounds.height - dots) };
}

void DotLayoutObjectView::LayoutPanels()
{
    if (!m_holder)
        return;
    m_holder->SetFrame(CalculatePanelFrame());
    for (auto& [key, panel] : m_panels)
        panel->UpdateFrame();
}

// Selection is passed on to the active panel; without one nothing is selected and the result is
// false.
bool DotLayoutObjectView::SelectObject(bool select, bool extend)
{
    return m_active ? m_active->SelectObject(select, extend) : false;
}

// Changes the views only; MakePanelActive stores the choice before it calls this. Null leaves no
// panel active. Passing the panel that is already active skips the switching off, but sets its
// states, raises it and notifies again.
void DotLayoutObjectView::SetActivePanel(DotPanelLayoutObjectView* panel)
{
    DotPanelLayoutObjectView* previous = m_active;
    if (previous && previous != panel) {
        // The checked state goes to the dot's controller if the panel has one, otherwise to the
        // panel's own behavior. The old dot becomes a mouse target again so that it can be clicked
        // to come back.
        if (DotController* c = previous->GetController()) {
            c->SetState(Vireo::TNStyle::kChecked, false);
            c->GetDot()->SetMouseTarget(true);
        } else if (LayoutObjectBehavior* b = previous->GetBehavior()) {
            b->SetState(Vireo::TNStyle::kChecked, false);
        }
        previous->SetVisible(false);
    }
    m_active = panel;
    if (panel) {
        if (DotController* c = panel->GetController()) {
            // Hover is cleared by hand because the dot stops being a mouse target two lines
            // further down.
            c->SetState(Vireo::TNStyle::kHover, false);
            c->SetState(Vireo::TNStyle::kChecked, true);
            c->GetDot()->SetMouseTarget(false);
        } else if (LayoutObjectBehavior* b = panel->GetBehavior()) {
            b->SetState(Vireo::TNStyle::kChecked, true);
        }
        if (LayoutObjectBehavior* b = panel->GetBehavior())
            b->SetState(Vireo::TNStyle::kFocus, panel->IsFocused());
        panel->SetVisible(true);
        // The active panel lies above the others.
        if (m_holder && panel->GetParent() == m_holder.get()) {
            // Removing the panel and adding it again puts it last among the holder's children. The
            // extra reference keeps it alive in between, when the holder has let go of it.
            Vireo::RefCountedObjPtr<IView> keep(panel);
            panel->RemoveFromParent();
            m_holder->AddChild(panel);
        }
    }
    if (DotContainerView* row = GetDotRow())
        row->NeedsDisplay();
    NeedsDisplay();
    AccessibilityObject::notifyEvent(*this, kPageShownEvent);
}

// In layout mode the panel is made active directly; otherwise SwitchToPanel first asks whether the
// switch may happen.
void DotLayoutObjectView::MakeActivePanel(DotPanelLayoutObjectView* panel, const IEvent* event)
{
    if (!panel)
        return;
    if (IsLayoutMode())
        panel->MakePanelActive(false);
    else
        panel->SwitchToPanel(event);
}

int32_t DotLayoutObjectView::IndexOfController(const DotController* controller) const
{
    for (size_t i = 0; i < m_controllers.size(); ++i)
        if (m_controllers[i].get() == controller)
            return int32_t(i);
    return -1;
}

DotController* DotLayoutObjectView::ControllerOfPanel(const DotPanelLayoutObjectView* panel) const
{
    return panel ? panel->GetController() : nullptr;
}

// True means that a neighbour was found and asked, not that it became active, since
// MakeActivePanel returns nothing. There is no wrap-around: with three controllers and index 2
// active, 3 >= 3 gives false. No active panel, or one without a dot, gives index -1 and also
// false.
bool DotLayoutObjectView::MakeNextPanelActive(const IEvent* event)
{
    const int32_t i = IndexOfController(ControllerOfPanel(m_active));
    if (i < 0 || size_t(i + 1) >= m_controllers.size() || !m_controllers[size_t(i + 1)]->GetPanel())
        return false;
    MakeActivePanel(m_controllers[size_t(i + 1)]->GetPanel(), event);
    return true;
}

bool DotLayoutObjectView::MakePreviousPanelActive(const IEvent* event)
{
    const int32_t i = IndexOfController(ControllerOfPanel(m_active));
    // Index 0 has no predecessor and -1 means no active dot. A controller whose panel has not been
    // added yet cannot be switched to either.
    if (i <= 0 || !m_controllers[size_t(i - 1)]->GetPanel())
        return false;
    MakeActivePanel(m_controllers[size_t(i - 1)]->GetPanel(), event);
    return true;
}

DotPanelLayoutObjectView* DotLayoutObjectView::GetFocusedPanel() const
{
    for (const auto& [key, panel] : m_panels)
        if (panel->IsFocused())
            return panel.get();
    return nullptr;
}

DotPanelLayoutObjectView* DotLayoutObjectView::GetPanel(uint32_t key) const
{
    auto it = m_panels.find(key);
    return it == m_panels.end() ? nullptr : it->second.get();
}

// Zero-based position among the slide's children in the store, or -1 if the layout or an object is
// missing or the panel is not among them.
int32_t DotLayoutObjectView::PanelIndex(const DotPanelLayoutObjectView& panel) const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* slide = GetLayoutObject();
    const Vireo::LayoutObject* object = panel.GetLayoutObject();
    if (!layout || !slide || !object)
        return -1;
    const std::vector<Vireo::LayoutObject::Key> panels = layout->GetObjectStore().GetChildren(slide->GetKey());
    auto it = std::find(panels.begin(), panels.end(), object->GetKey());
    return it == panels.end() ? -1 : int32_t(it - panels.begin());
}

// Each dot goes to the slot of its panel's store position, so the order in which m_panels is
// walked does not matter. Slots of panels without a dot stay null and callers must expect that.
// The result is the active panel's index, or -1.
int32_t DotLayoutObjectView::Automation_GetTabLabels(std::vector<IView*>& labels) const
{
    labels.assign(m_panels.size(), nullptr);
    for (const auto& [key, panel] : m_panels) {
        const int32_t index = PanelIndex(*panel);
        if (index >= 0 && size_t(index) < labels.size() && panel->GetController())
            labels[size_t(index)] = panel->GetController()->GetDot();
    }
    return m_active ? PanelIndex(*m_active) : -1;
}

std::string DotLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Slide Control: " + std::to_string(GetViewID());
}

std::string DotLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, kSlideControlTitle).ToUTF8();
}

// Fills the active panel's title into the first parameter of the resource text and puts a space in
// front. Without an active panel the description is empty.
std::string DotLayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    if (!m_active)
        return {};
    Vireo::unistring text = Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, kShowingPanel);
    Vireo::Unicode::ParamText(text, Vireo::unistring::FromUTF8(m_active->Automation_GetMeaningfulTitleForUserAsUTF8String()),
        {}, {}, {});
    return " " + text.ToUTF8();
}

std::string DotLayoutObjectView::Automation_GetLocalisedHelpTextAsUTF8String() const
{
    return m_active ? m_active->Automation_GetLocalisedHelpTextAsUTF8String() : std::string();
}

// Accessibility sees a panel as its dot, so a focused panel without a controller reports no focus.
IView* DotLayoutObjectView::Automation_GetFocus() const
{
    const DotPanelLayoutObjectView* panel = GetFocusedPanel();
    return panel && panel->GetController() ? panel->GetController()->GetDot() : nullptr;
}

IView* DotLayoutObjectView::Automation_GetSelectedView() const
{
    return m_active && m_active->GetController() ? m_active->GetController()->GetDot() : nullptr;
}

std::string DotLayoutObjectView::DebugStr() const
{
    return "DotLayoutObjectView " + LayoutObjectView::DebugStr();
}
