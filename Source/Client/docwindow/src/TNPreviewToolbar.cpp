/*
 * Fills the preview mode toolbar with page navigation and items for saving, printing, import and
 * export. The base class calls setupToolbar on first demand and runs the navigation controls.
 */
#include "TNPreviewToolbar.h"

#include "AppKit/NSWindow.h"
#include "Plinth/CommandIds.h"

TNPreviewToolbar::TNPreviewToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller)
    : TNStatusToolbar("PreviewToolbar", model, controller, { "prevPage:", "nextPage:", "allowPrevPage", "allowNextPage", 707, 706 })
{
}

NSRef<TNToolbar> TNPreviewToolbar::setupToolbar()
{
    TNToolbarManager& m = toolbarManager();
    addNavigationItem("PageNavigationIdentifier", 11079);
    addImageItem("SaveAsExcelToolbarItemIdentifier", cmd::kSaveRecordsAsExcel, "SaveAsXLSTemplate",
        "saveAsExcel:", true, 0);
    m.addToolbarSpace();
    addImageItem("PrintToolbarItemIdentifier", cmd::kPrint, "PrintTemplate", "print:", true, 0);
    addImageItem("PageSetupToolbarItemIdentifier", cmd::kPageSetup, "PageSetupTemplate", "pageSetup:", true, 0);
    // From here on the items pass false for isDefault: they are on offer but not part of the
    // default set.
    addMenuButtonItem("ImportToolbarItemIdentifier", 1115, "ImportTemplate", "import:", false, 0);
    addImageItem("ExportToolbarItemIdentifier", cmd::kExportRecords, "ExportTemplate", "export:", false, 0);
    addImageItem("NewWindowToolbarItemIdentifier", cmd::kNewWindow, "NewWindowTemplate", "newWindow:", false, 0);
    allowSpaces();
    return m.createToolbarWithIdentifier("previewToolbar", true);
}

void TNPreviewToolbar::navigationControlAction()
{
    TNStatusToolbar::navigationControlAction();
    // Once the page number is applied, a null first responder ends editing in the field and
    // returns the keyboard to the window.
    if (NSWindow* w = navigationField()->window())
        w->makeFirstResponder(nullptr);
}
