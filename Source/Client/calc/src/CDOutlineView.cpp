/*
 * Offers each key press to the handler first; NSOutlineView gets what the handler declines.
 */
#include "calc/CDOutlineView.h"

#include "calc/CDBaseOutlineViewController.h"

NS_DEFINE_CLASS_FACTORY(CDOutlineView, NSOutlineView, nullptr)

void CDOutlineView::keyDown(NSEvent& event)
{
    if (m_handler && m_handler->outlineViewKeyDown(event))
        return;
    NSOutlineView::keyDown(event);
}
