/*
 * Copies, pastes and imports themes and tables between files. Each operation pairs a source list
 * with a destination list, and the destination's CreateFrom does the transfer. Imports go through
 * ImportItems, which adds logging, ends the task and may show a summary, while pastes read the
 * scrap through PasteCatalogMembers. The last functions log the state of a larger run and let the
 * user choose which items to import.
 */
#include "importexport/ItemExchange.h"

#include "ItemCopy.h"

#include "importexport/CImportItemSummaryDlog.h"
#include "importexport/CSpecifyTablesDialog.h"
#include "layoutmode/ThemePicker.h"
#include "importexport/DBTableExList.h"
#include "importexport/DBThemeExList.h"
#include "importexport/TNCheckableCatalogListData.h"
#include "importexport/XMLItemExListType.h"

#include "text/XScrap.h"

#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ItemImportEventLogger.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNThemeCatalog.h"

#include <memory>

namespace {

using itemcopy::KindName;
using itemcopy::kStrings;
constexpr int16_t kStarted = 1215, kFinished = 1216, kStopped = 1217, kImporting = 1218, kLogEnds = 1223;

}

void CopyThemes(Vireo::TNFileUser& file, const ItemKeyList& themes)
{
    // The theme list is passed as a function, so it is built when CopyInOwnTask asks for it and
    // not before the call.
    itemcopy::CopyInOwnTask<XMLThemeExList>(ItemExList::kThemes, XScrap::kType_XMTH,
        [&] { return std::make_unique<DBThemeExList>(file, themes); });
}

bool CanPasteThemes() { return XScrap::TestScrap(XScrap::kType_XMTH); }

Vireo::Error PasteThemes(Vireo::TNFileUser& file, ItemKeyList* keysOut)
{
    XMLThemeExList xml(itemcopy::NewDocument());
    DBThemeExList destination(file, keysOut);
    return PasteCatalogMembers(xml, destination, XScrap::kType_XMTH, nullptr);
}

void ImportThemes(Vireo::TNFileUser& file, ItemKeyList* keysOut)
{
    DBThemeExList source;
    // If nothing is selected, the function returns before a destination list or log entry exists.
    if (!source.Select(nullptr))
        return;
    DBThemeExList destination(file, keysOut);
    ImportItems(source, destination, true, false);
}

// Runs one import and returns the result of CreateFrom. The logger is null when log is false,
// which skips every logging step and the summary as well. The outcome is logged on failure too,
// and the task is ended in both cases.
Vireo::Error ImportItems(ItemExList& source, DBCatalogMemberExList& destination, bool log, bool showSummary)
{
    Vireo::ItemImportEventLogger* logger = log ? destination.GetItemImportEventLogger() : nullptr;
    if (logger) {
        logger->SetItemName(destination.GetFileUser()->GetName());
        // Only a source that is itself a catalog list with a file user has a name to log. Any
        // other source, such as an XML list, is logged with an empty one.
        auto* from = dynamic_cast<DBCatalogMemberExList*>(&source);
        const Vireo::unistring sourceName = from && from->GetFileUser() ? from->GetFileUser()->GetName() : Vireo::unistring();
        logger->LogText(Vireo::DBResource::SetParamText(kStrings, kImporting, 1, KindName(destination), sourceName));
    }
    const Vireo::Error result = destination.CreateFrom(source);
    if (logger) {
        itemcopy::LogOutcome(*logger, result);
        // Flushed before the summary opens, since that dialog is built from the same logger.
        logger->Flush();
    }
    ItemExList::EndTask();
    if (logger && showSummary) {
        CImportItemSummaryDlog summary(*logger);
        summary.DoModal();
    }
    return result;
}

Vireo::Error ImportTables(Vireo::DBFileUser& source, const ItemKeyList& tables, Vireo::DBFileUser& destination,
    ItemKeyList* keysOut, bool log, bool showSummary)
{
    // The task begins before either list is built, and ImportItems ends it. The flag is shared by
    // all lists and is on for an unlogged import, so it too is set before they are constructed.
    ItemExList::BeginTask(ItemExList::kImportTask, ItemExList::kTables);
    ItemExList::mForImportMapDlg = !log;
    DBTableExList from(source, tables);
    DBTableExList to(destination, keysOut);
    return ImportItems(from, to, log, showSummary);
}

Vireo::Error PasteCatalogMembers(XMLItemExList& xml, DBCatalogMemberExList& destination, uint32_t scrapType,
    const Vireo::DBCatalogMember* member)
{
    // The destination may have no logger, and LoggedPaste then gets a null file user along with
    // it. A null member gives an empty name.
    Vireo::ItemImportEventLogger* logger = destination.GetItemImportEventLogger();
    return itemcopy::LoggedPaste(logger, logger ? destination.GetFileUser() : nullptr, destination,
        member ? member->GetName() : Vireo::unistring(), [&] { return PasteFromScrap(xml, destination, scrapType); });
}

void LogItemImportOrPasteOperationsStatus(Vireo::DBFileUser& file, ItemImportOrPasteOperationsStatus status, bool flag)
{
    Vireo::ItemImportEventLogger logger(file);
    logger.SetItemName(file.GetName());
    // Any status that is neither start nor end is logged as stopped. The closing line is added
    // only when the run is over and flag is set.
    logger.LogMessage(status == kItemOperationsStart ? kStarted : status == kItemOperationsEnd ? kFinished : kStopped);
    if (status != kItemOperationsStart && flag)
        logger.LogMessage(kLogEnds);
}

long ChooseTablesToImport(Vireo::DBFileUser& file, ItemKeyList& keysOut)
{
    // The list is sorted by name and has to outlive the dialog, which works on it while it is
    // open.
    TNCheckableCatalogListData tables(&file.GetSchema().GetTableCatalog(), nullptr, Vireo::DBCatalog::kByName);
    CSpecifyTablesDialog dialog(CSpecifyTablesDialog::kTemplate, tables, keysOut);
    return dialog.DoModal();
}

long ChooseThemesToImport(Vireo::TNFileUser& file, ItemKeyList& keysOut)
{
    ThemePickerModel model(keysOut, file.GetThemeCatalog(), file);
    return ThemePickerUI::Create(model)->DoModal();
}
