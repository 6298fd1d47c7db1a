/*
 * Ends a window's open popover: the data entry model leaves it first, committing if asked, and
 * only when that succeeds is the popover view hidden.
 */
#include "docwindow/PopoverExit.h"

#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Trellis/DataEntryModel.h"

Vireo::Error ExitOpenPopover(TNDocWindow& window, bool commit)
{
    DocViewController* controller = window.GetDocViewController();
    LayoutView* lv = controller ? controller->GetLayoutView() : nullptr;
    // Leaving may end the active object: the view is held here.
    IViewReference shown(lv ? lv->GetActivePopoverView() : nullptr);
    // On an error the popover stays visible and the caller gets the error.
    if (Vireo::Error e = window.GetDataEntryModel().ExitPopover(commit))
        return e;
    if (auto* popover = dynamic_cast<PopoverLayoutObjectView*>(shown.get()))
        popover->MakePopoverVisible(false);
    return {};
}
