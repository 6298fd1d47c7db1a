/*
 * Runs a button from mouse down to mouse up. The press shows the pressed state, tries to make the
 * button active and records in m_armed whether the release may act. The release opens the popover
 * or performs the button press if it is armed and the pointer is still over the view. SetState
 * also keeps a focus ring on the view under classic themes.
 */
#include "BrowseButtonLayoutObjectBehavior.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/FocusRingView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <stdexcept>

BrowseButtonLayoutObjectBehavior::BrowseButtonLayoutObjectBehavior(LayoutObjectView& view,
    Vireo::TNWindowModel& window, const Vireo::LayoutObject& object)
    : BrowseLayoutObjectBehavior(view, window, object)
{
}

// Never returns null: a missing view or one of another class throws std::bad_cast.
ButtonLayoutObjectView* BrowseButtonLayoutObjectBehavior::GetButtonView() const
{
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(GetLayoutObjectView());
    if (!button)
        throw std::bad_cast();
    return button;
}

void BrowseButtonLayoutObjectBehavior::SetState(State state, bool on, LayoutObjectView* view)
{
    const auto& layout = GetWindow().GetLayout();
    if (state == Vireo::TNStyle::kFocus && layout && layout->GetTheme().IsClassic()) {
        LayoutObjectView* target = view ? view : GetLayoutObjectView();
        // The m_focusRing tests keep repeated calls harmless: a second "on" adds no second ring,
        // and "off" without a ring does nothing.
        if (on && !m_focusRing && target) {
            auto ring = Vireo::MakeRefCounted<FocusRingView>();
            ring->SetFrame(target->GetBounds());
            target->AddChild(ring.get());
            m_focusRing = ring.get();
        } else if (!on && m_focusRing) {
            m_focusRing->RemoveFromParent();
            m_focusRing = nullptr;
        }
    }
    BrowseLayoutObjectBehavior::SetState(state, on, view);
}

void BrowseButtonLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // A null event falls through and is handled as an ordinary press.
    if (event && event->button != 0 && event->button != 1) {
        BrowseLayoutObjectBehavior::OnMouseDown(event);
        return;
    }
    if (HasStateOn(Vireo::TNStyle::kDisabled))
        return;
    SetState(Vireo::TNStyle::kPressed, true);
    // Has to be read before BecomeActive, which can change the current record.
    const bool wasCurrent = IsCurrentRecord();
    m_armed = BecomeActive(event);
    // A press that made its row the current record acts even when the
    // button could not become active.
    if (!m_armed && !wasCurrent && IsCurrentRecord())
        m_armed = true;
}

void BrowseButtonLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (event && event->button != 0 && event->button != 1) {
        BrowseLayoutObjectBehavior::OnMouseUp(event);
        return;
    }
    bool acted = false;
    ButtonLayoutObjectView* view = GetButtonView();
    const Vireo::LayoutObject* object = GetLayoutObject();
    // A null event never acts, as there is no location to test.
    if (m_armed && object && event && view->HitTest(event->location)) {
        // A popover button with a step of its own runs it in place of opening.
        if (object->GetKind() == Vireo::LayoutObject::kPopoverButton && !object->HasButtonStep()) {
            // A popover button that itself sits in a popover opens nothing, and acted stays false.
            if (!object->GetOwningPopover())
                if (PopoverLayoutObjectView* popover = view->GetPopoverView(true)) {
                    popover->MakePopoverActive();
                    acted = true;
                }
        } else if (IActiveObjectView* active = GetActiveObjectView()) {
            active->DoButtonPress(*object);
            acted = true;
        }
    }
    // The cleanup follows every release of button 0 or 1, whether or not it acted. Clearing
    // m_armed means the next release needs a press of its own.
    SetState(Vireo::TNStyle::kPressed, false);
    UpdateDisplayState(acted);
    m_armed = false;
}
