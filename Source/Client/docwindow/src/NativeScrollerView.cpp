/*
 * Gives the scroll bar the theme of the window's current layout, or null without a window or
 * layout, and asks for a redraw.
 */
#include "NativeScrollerView.h"

#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

NativeScrollerView::NativeScrollerView(Vireo::TNWindowModel& window) : TNThemedScrollBar(nullptr, &window) {}

void NativeScrollerView::TakeLayoutTheme()
{
    Vireo::TNWindowModel* window = GetWindow();
    const Vireo::TNLayout* layout = window ? window->GetLayout().get() : nullptr;
    SetTheme(layout ? &layout->GetTheme() : nullptr);
    NeedsDisplay();
}
