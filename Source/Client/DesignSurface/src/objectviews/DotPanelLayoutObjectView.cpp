/*
 * One panel of a slide control: it holds the layout objects placed on it, and it is the slide view
 * that decides whether it shows. Clicks, swipes and position messages end in MakePanelActive,
 * which stores the choice first and then has the slide view switch. Outside layout mode, clicks
 * and swipes pass through SwitchToPanel, which can refuse. For accessibility the panel is
 * represented by the dot of its controller, and both the slide and the controller can be null.
 */
#include "DesignSurface/DotPanelLayoutObjectView.h"

#include "DesignSurface/DotCSSBlockView.h"
#include "DesignSurface/DotController.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/SwitchPanelByKeyDownAction.h"
#include "Lattice/AccessibilityObject.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBResource.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace {

// Gesture kinds of the view system: the two swipe directions.
constexpr int32_t kSwipeForward = 1, kSwipeBack = 2;
constexpr int16_t kStrings = 129, kSlidePanelTitle = 1327;
// The view system's notice that a selection changed.
constexpr int32_t kSelectedEvent = 2;

// Holds the objects of a panel at the panel's own bounds; never hit itself.
class LayoutObjectViewContainerView : public IView {
public:
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "LayoutObjectViewContainerView"; }
};

}

DotPanelLayoutObjectView::DotPanelLayoutObjectView() = default;

DotPanelLayoutObjectView::~DotPanelLayoutObjectView() = default;

// The slide view keeps the single answer, so panels cannot disagree about which one is active. A
// panel with no slide view is never active.
bool DotPanelLayoutObjectView::IsPanelActive() const
{
    return m_slide && m_slide->GetActivePanel() == this;
}

// Does nothing for a panel that is already active, so repeated calls send no further notice. The
// argument is not used.
void DotPanelLayoutObjectView::MakePanelActive(bool)
{
    if (IsPanelActive() || !m_slide)
        return;
    // Storing comes before showing: if it fails, the slide view keeps its old panel and the view
    // still agrees with the stored choice.
    if (!SwitchPanelByKeyDownAction::StoreActivePanel(*this))
        return;
    m_slide->SetActivePanel(this);
    if (m_controller)
        AccessibilityObject::notifyEvent(*m_controller->GetDot(), kSelectedEvent);
}

// An already active panel counts as success without a new request. False means that the request
// was refused and nothing changed; the event is not used.
bool DotPanelLayoutObjectView::SwitchToPanel(const IEvent*)
{
    if (IsPanelActive())
        return true;
    if (!SwitchPanelByKeyDownAction::RequestForView(*this, GetScriptRuntime()))
        return false;
    MakePanelActive(false);
    return true;
}

// Focused in either of two ways: as the active object of the current record, or, in layout mode,
// as a selected object.
bool DotPanelLayoutObjectView::IsFocused() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!behavior || !object)
        return false;
    if (behavior->IsCurrentRecord() && behavior->IsActiveObject(false))
        return true;
    return IsLayoutMode() && object->HasFlag(Vireo::LayoutObject::kSelected);
}

// Stricter than IsFocused: never true in layout mode, and the active object must also name this
// panel as its selected one. Take a control with key 10 and panels 11 and 12, with 12 selected.
// Panel 12 has the focus while the active object is 10, 11 or 12, but not while it is a field
// inside panel 12, whose container is 12 and not 10.
bool DotPanelLayoutObjectView::HasKeyboardFocus() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!behavior || !object || IsLayoutMode() || !behavior->IsCurrentRecord())
        return false;
    const Vireo::ActiveObjectBase* active = behavior->GetWindow().GetDataEntryModel().GetActiveObject();
    if (!active || active->GetSelectedPanelKey() != object->GetKey())
        return false;
    // On the control itself or on one of its panels.
    const Vireo::LayoutObject::Key at = active->GetObjectKey();
    if (at == object->GetContainer())
        return true;
    const auto& layout = behavior->GetWindow().GetLayout();
    const Vireo::LayoutObject* under = layout ? layout->GetObjectStore().GetObject(at) : nullptr;
    return under && under->GetContainer() == object->GetContainer();
}

void DotPanelLayoutObjectView::AddedToLayoutView(bool newObject, bool forceComponents)
{
    LayoutObjectView::AddedToLayoutView(newObject, forceComponents);
    // Only the active panel shows.
    if (!IsPanelActive())
        SetVisible(false);
}

// The container is made once, but its frame is set on each call so that it matches the present
// bounds.
CSSBlockView* DotPanelLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    if (!m_container) {
        auto container = Vireo::MakeRefCounted<LayoutObjectViewContainerView>();
        m_container = container;
        IView::AddChild(container.get());
    }
    const Vireo::CoordRect bounds = GetBounds();
    m_container->SetFrame({ 0, 0, bounds.width, bounds.height });
    return inner;
}

// Views of layout objects go into the container; other children, such as component views, go to
// the base class. Installing first makes sure that m_container exists.
void DotPanelLayoutObjectView::AddChild(IView* child)
{
    if (!dynamic_cast<LayoutObjectView*>(child)) {
        LayoutObjectView::AddChild(child);
        return;
    }
    InstallComponentViewsIfNeeded();
    m_container->AddChild(child);
}

// The base class runs first because the container copies the bounds that result from it.
void DotPanelLayoutObjectView::UpdateFrame()
{
    LayoutObjectView::UpdateFrame();
    if (m_container) {
        const Vireo::CoordRect bounds = GetBounds();
        m_container->SetFrame({ 0, 0, bounds.width, bounds.height });
    }
}

// An inactive panel is never hit, even if it is still marked visible, so it cannot take clicks
// meant for the active one.
bool DotPanelLayoutObjectView::HitTest(const Vireo::CoordPoint& point) const
{
    return IsVisible() && IsPanelActive() && LayoutObjectView::HitTest(point);
}

// Gives an inactive panel, which HitTest turns down, the events that fall on its dot. The active
// panel needs no priority, and presses of button 1 are left out.
bool DotPanelLayoutObjectView::HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const
{
    if (IsPanelActive())
        return false;
    if (const auto* mouse = dynamic_cast<const IMouseEvent*>(event); mouse && mouse->button == 1)
        return false;
    // The point (-1, -1) is accepted without looking at the dot, so it works for a panel that has
    // no controller too.
    if (point == Vireo::CoordPoint { -1, -1 })
        return true;
    const DotCSSBlockView* dot = m_controller ? m_controller->GetDot() : nullptr;
    return dot && dot->HitTest(ConvertPointToView(point, dot));
}

// Just a press of button 0 on an inactive panel switches. A press on the active panel is ordinary
// input for the base class, as are other buttons.
void DotPanelLayoutObjectView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (IsPanelActive() || !event || event->button != 0) {
        LayoutObjectView::OnMouseDown(event);
        return;
    }
    if (IsLayoutMode())
        MakePanelActive(false);
    else
        SwitchToPanel(event);
}

// A swipe past the first or last panel is used up without effect, because the result of the
// slide's methods is ignored. Other gestures, and swipes where the slide does not allow them, go
// to IView.
void DotPanelLayoutObjectView::OnGesture(const IGestureEvent* event)
{
    if (!event || !m_slide || !m_slide->SwipeAllowed()) {
        IView::OnGesture(event);
        return;
    }
    if (event->kind == kSwipeForward)
        m_slide->MakeNextPanelActive(event);
    else if (event->kind == kSwipeBack)
        m_slide->MakePreviousPanelActive(event);
    else
        IView::OnGesture(event);
}

void DotPanelLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    // Checked after the base class has handled the message, so an inactive panel ends up hidden
    // whatever that did to its visibility.
    if (!IsPanelActive())
        SetVisible(false);
    if (message == kFieldDataChanged) {
        NeedsDisplay();
        return;
    }
    if (message != kPositionChanged || !m_slide)
        return;
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* object = GetLayoutObject();
    // After a position change the stored active panel can be another one; the panel that finds its
    // own key there makes itself active.
    if (layout && object && layout->GetObjectStore().GetActivePanel(object->GetContainer()) == object->GetKey())
        MakePanelActive(false);
}

std::string DotPanelLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Slide: " + std::to_string(GetViewID());
}

// Adds the resource text to the title unless the object has an owning group button; the space goes
// in just when there is a title to separate.
std::string DotPanelLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    std::string title = LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (object && !object->GetOwningGroupButton()) {
        if (!title.empty())
            title += ' ';
        title += Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, kSlidePanelTitle).ToUTF8();
    }
    return title;
}

std::string DotPanelLayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    return Automation_GetLabelText().ToUTF8();
}

// The rectangle is that of the dot, not of the panel's area. It is empty without a dot, and
// otherwise in window coordinates or the dot's own.
Vireo::CoordRect DotPanelLayoutObjectView::Automation_GetBoundingRect(bool inWindow) const
{
    const DotCSSBlockView* dot = m_controller ? m_controller->GetDot() : nullptr;
    if (!dot)
        return {};
    return inWindow ? dot->ConvertRectToView(dot->GetBounds(), nullptr) : dot->GetBounds();
}

IView* DotPanelLayoutObjectView::Automation_GetFocus() const
{
    return IsFocused() && m_controller ? m_controller->GetDot() : nullptr;
}

// Selecting is left to the dot, so a panel without a controller reports false.
bool DotPanelLayoutObjectView::Automation_Select()
{
    return m_controller && m_controller->GetDot()->Automation_Select();
}

IView* DotPanelLayoutObjectView::Automation_GetParentViewByType(int32_t type) const
{
    return m_controller ? m_controller->GetDot()->Automation_GetParentViewByType(type) : nullptr;
}

std::string DotPanelLayoutObjectView::DebugStr() const
{
    return "DotPanelLayoutObjectView " + LayoutObjectView::DebugStr() + (IsPanelActive() ? " active" : "");
}
