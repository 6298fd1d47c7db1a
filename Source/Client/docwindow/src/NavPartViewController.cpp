/*
 * Serves both navigation areas of a multi-row view; m_top, fixed at construction, selects the
 * layout part, the display test and the spacer's line.
 */
#include "docwindow/NavPartViewController.h"

#include "docwindow/CVGutterSpacer.h"
#include "CVNavPartView.h"
#include "docwindow/TNDocWindow.h"

#include <algorithm>

NavPartViewController::NavPartViewController(TNDocWindowProxy& window, bool top)
    : ListAreaViewController(window, Vireo::MakeRefCounted<CVNavPartView>(top).get(),
          top ? Vireo::LayoutPart::kTopNavigation : Vireo::LayoutPart::kBottomNavigation),
      m_top(top)
{
}

bool NavPartViewController::ShouldDisplay() const
{
    const TNDocWindow* window = GetDocWindow();
    if (!window)
        return false;
    return m_top ? window->ShouldDisplayMultiRowViewTopNavigation() : window->ShouldDisplayMultiRowViewBottomNavigation();
}

double NavPartViewController::AreaHeight(const TNDocWindow& window, double partHeight) const
{
    // Unlike the base class this doesn't apply the window's scale, and it caps the area at the
    // available content height: a part of 900 in a frame of 700 gives 700.
    return std::min(partHeight, window.GetAvailableContentFrame().height);
}

void NavPartViewController::ConfigureSpacer(CVGutterSpacer& spacer) const
{
    // Only the bottom area's spacer gets a top line, and only when no footer is displayed.
    const TNDocWindow* window = GetDocWindow();
    if (!m_top && window && window->ShouldDisplayMultiRowViewBottomNavigation() && !window->ShouldDisplayMultiRowViewFooter())
        spacer.SetTopLine(true);
}
