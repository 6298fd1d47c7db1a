/*
 * Puts a document window's questions to the user through modal dialogs and closes a file's script
 * workspaces through the scripting manager.
 */
#include "ProgramDocWindowShell.h"

#include "docwindow/TNDocWindow.h"
#include "scripts/CSortDialog.h"
#include "scripts/CSpecifyRecordNumberDlog.h"
#include "scripts/ScriptingManager.h"

#include "app/TNAppFileUser.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

SortAnswer ProgramDocWindowShell::AskSortOrder(TNDocWindow& window, Vireo::DBSortSpec& spec)
{
    const Vireo::TNLayout* layout = window.GetLayout().get();
    Vireo::TNFileUser& file = window.GetFileUser();
    // A window without a layout gives the dialog alias 0.
    const uint64_t alias = layout ? file.GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
    return static_cast<SortAnswer>(CSortDialog(file, alias, spec, CSortDialog::kOfferLayoutFields, &window).DoModal());
}

bool ProgramDocWindowShell::AskRecordNumber(TNDocWindow& window, long long& number, long long maximum)
{
    return CSpecifyRecordNumberDlog(window, number, maximum).DoModal() == 1;
}

bool ProgramDocWindowShell::AskOmitCount(TNDocWindow& window, long long& count)
{
    // The same dialog as for a record number, here built without a maximum.
    return CSpecifyRecordNumberDlog(window, count).DoModal() == 1;
}

Vireo::Error ProgramDocWindowShell::CloseScriptWorkspaces(Vireo::TNFileUser& file)
{
    // A file user that is not the program's own type has no workspaces to close here, which counts
    // as success.
    auto* app = dynamic_cast<TNAppFileUser*>(&file);
    return app ? ScriptingManager::TheManager().CloseAllWindows(*app) : Vireo::Error();
}
