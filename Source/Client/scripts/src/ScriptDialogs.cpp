/*
 * Gives the document window code its sort, record-number and omit-count dialogs and a way to close
 * the script workspace. Both functions only register callbacks, so they must run before a window
 * needs one; the dialogs themselves are built when a callback is called.
 */
#include "scripts/ScriptDialogs.h"

#include "docwindow/DocWindowDialogs.h"
#include "docwindow/TNDocWindow.h"
#include "scripts/CSortDialog.h"
#include "scripts/CSpecifyRecordNumberDlog.h"
#include "scripts/ScriptingManager.h"

#include "app/TNAppFileUser.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <utility>

void SCRIPTS_InstallDialogs()
{
    DocWindowDialogs dialogs;
    dialogs.sort = [](TNDocWindow& window, Vireo::DBSortSpec& spec) {
        const Vireo::TNLayout* layout = window.GetLayout().get();
        Vireo::TNFileUser& file = window.GetFileUser();
        // A window with no layout sorts with table alias 0.
        const uint64_t alias = layout ? file.GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
        // The dialog's result is cast as it is, so its values must stay equal to those of
        // SortAnswer.
        return static_cast<SortAnswer>(CSortDialog(file, alias, spec, CSortDialog::kOfferLayoutFields, &window).DoModal());
    };
    dialogs.recordNumber = [](TNDocWindow& window, long long& number, long long maximum) {
        return CSpecifyRecordNumberDlog(window, number, maximum).DoModal() == 1;
    };
    dialogs.omitCount = [](TNDocWindow& window, long long& count) {
        return CSpecifyRecordNumberDlog(window, count).DoModal() == 1;
    };
    DOCWINDOW_SetDialogs(std::move(dialogs));
}

void SCRIPTS_InstallWindowHooks()
{
    TNDocWindow::SetScriptWorkspaceCloser([](Vireo::TNFileUser& file) -> Vireo::Error {
        auto* app = dynamic_cast<TNAppFileUser*>(&file);
        // A file that is not a TNAppFileUser has nothing closed here and reports success, so
        // closing it can go on.
        return app ? ScriptingManager::TheManager().CloseAllWindows(*app) : Vireo::Error();
    });
}
