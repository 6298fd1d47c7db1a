/*
 * Builds the toolbar of find mode and handles its navigation field. The constructor passes the
 * base class the selectors, keys and numbers for stepping through find requests. setupToolbar then
 * adds the items one after another to the shared toolbar manager, which makes the finished toolbar
 * at the end, so the order of the calls matters.
 */
#include "TNFindToolbar.h"

#include "docwindow/TNDocWindowControllerCocoa.h"

#include "AppKit/NSWindow.h"
#include "Plinth/CommandIds.h"

TNFindToolbar::TNFindToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller)
    : TNStatusToolbar("FindToolbar", model, controller, { "prevRequest:", "nextRequest:", "allowPrevRequest", "allowNextRequest", 705, 704 })
{
}

NSRef<TNToolbar> TNFindToolbar::setupToolbar()
{
    TNToolbarManager& m = toolbarManager();
    addNavigationItem("RequestNavigationToolbarItemIdentifier", 11078);
    m.addToolbarSpace();
    addImageItem("NewRequestToolbarItemIdentifier", cmd::kNewRequest, "NewRequestTemplate", "newRequest:", true, 1095);
    addImageItem("DeleteRequestToolbarItemIdentifier", cmd::kDeleteRequest, "DeleteRequestTemplate",
        "deleteRequest:", true, 1095);
    m.addToolbarSpace();
    addImageItem("PerformFindToolbarItemIdentifier", cmd::kContinue, "PerformFindTemplate", "performFind:", true, 1098);
    // Cancelling the find returns to browse mode.
    addImageItem("CancelFindToolbarItemIdentifier", 1114, "CancelFindTemplate", "browse:", true, 1097);
    m.addToolbarFlexibleSpace();
    // This action opens a menu of saved finds, so it is added as a menu button and not as an image
    // item.
    addMenuButtonItem("SavedFindToolbarItemIdentifier", 1117, "SavedFindTemplate", "displaySavedFindsMenu:", true, 1096);
    addImageItem("PrintToolbarItemIdentifier", cmd::kPrint, "PrintTemplate", "print:", false, 0);
    addImageItem("NewWindowToolbarItemIdentifier", cmd::kNewWindow, "NewWindowTemplate", "newWindow:", false, 0);
    allowSpaces();
    return m.createToolbarWithIdentifier("findToolbar", true);
}

void TNFindToolbar::navigationControlAction()
{
    TNStatusToolbar::navigationControlAction();
    // The base action runs first, while the field still has the focus. Passing null then makes the
    // window itself first responder, so later keys no longer go to the field.
    if (NSWindow* w = navigationField()->window())
        w->makeFirstResponder(nullptr);
}
