/*
 * Holds the state shared by simple clickable controls: the tracking, disabled and highlighted
 * flags, and the list of actions to run. Changing the disabled state asks for a redraw, and
 * InvokeActions passes the view and a value to each action in turn.
 */
#include "docwindow/CrudeActionControlView.h"

void CrudeActionControlView::Init()
{
    m_tracking = false;
    m_disabled = false;
    m_highlighted = false;
}

void CrudeActionControlView::InitWithPositionAndSize(const Vireo::CoordPoint& position, const Vireo::CoordSize& size)
{
    Init();
    SetFrame({ position.x, position.y, size.width, size.height });
}

void CrudeActionControlView::SetDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    // A view without a parent is not on show, so it needs no redraw.
    if (GetParent())
        NeedsDisplay();
}

void CrudeActionControlView::Disable() { SetDisabled(true); }

void CrudeActionControlView::Enable() { SetDisabled(false); }

void CrudeActionControlView::InvokeActions(int32_t value)
{
    // An action may drop the last other reference to the view.
    IViewReference keep(this);
    // Works on a copy, since an action may change the list. One added during the loop first runs
    // at the next invocation.
    const std::vector<Action> actions = m_actions;
    for (const Action& action : actions)
        action(*this, value);
}
