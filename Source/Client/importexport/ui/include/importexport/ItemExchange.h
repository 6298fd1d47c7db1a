#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/ScriptStepList.h"

#include <cstdint>
#include <vector>

class DBCatalogMemberExList;
class ItemExList;
class XMLItemExList;

namespace Vireo {
class DBCatalogMember;
class DBFileUser;
class TNFileUser;
}

using ItemKeyList = std::vector<Vireo::HBSerialKey<7>>;

// Schema items on the clipboard as one UTF-8 XML document, alone under
// its type.
void CopyItems(ItemExList& source, XMLItemExList& xml, uint32_t scrapType);
// Error 408 when the type is not on the clipboard; an empty entry pastes
// nothing. The text is outside input: see XMLItemExList::Load.
Vireo::Error PasteFromScrap(XMLItemExList& xml, ItemExList& destination, uint32_t scrapType);

// The steps at the indexes of a script's step list, copied.
void CopyScriptSteps(const Vireo::ScriptStepListIter& steps, const std::vector<int16_t>& indexes);
bool CanPasteScriptSteps();
// Pastes behind the step at the position (negative: at the end). With a
// file, the paste is logged in its item log, under the script's name when
// one is given.
Vireo::Error PasteScriptSteps(const Vireo::ScriptStepListIter& steps, int16_t position,
    const Vireo::DBFileUser* file = nullptr, const Vireo::unistring& script = {});

void CopyThemes(Vireo::TNFileUser& file, const ItemKeyList& themes);
bool CanPasteThemes();
// The keys of the themes made are appended to keys out.
Vireo::Error PasteThemes(Vireo::TNFileUser& file, ItemKeyList* keysOut);
// Themes of a file the user chooses.
void ImportThemes(Vireo::TNFileUser& file, ItemKeyList* keysOut);

// Makes the destination's members from the source's. With log, the lines
// go to the destination file's item log and, with show summary, the
// summary dialog tells the outcome. Ends a running task.
Vireo::Error ImportItems(ItemExList& source, DBCatalogMemberExList& destination, bool log, bool showSummary);
// The tables of the keys with their fields, made anew in the destination
// file; the keys of the new tables go to keys out in order.
Vireo::Error ImportTables(Vireo::DBFileUser& source, const ItemKeyList& tables, Vireo::DBFileUser& destination,
    ItemKeyList* keysOut, bool log, bool showSummary);
// A paste logged as one operation, under the member's name when one is given.
Vireo::Error PasteCatalogMembers(XMLItemExList& xml, DBCatalogMemberExList& destination, uint32_t scrapType,
    const Vireo::DBCatalogMember* member);

enum ItemImportOrPasteOperationsStatus : int { kItemOperationsStart = 0, kItemOperationsEnd = 1, kItemOperationsStopped = 2 };
// Brackets operations in the file's item log; with the flag, an end or stop
// also closes the log.
void LogItemImportOrPasteOperationsStatus(Vireo::DBFileUser& file, ItemImportOrPasteOperationsStatus status, bool flag);

// The table chooser over the file's tables: 1 OK (the checked tables' keys
// are in keys out), 2 Cancel.
long ChooseTablesToImport(Vireo::DBFileUser& file, ItemKeyList& keysOut);
// The same over the file's themes.
long ChooseThemesToImport(Vireo::TNFileUser& file, ItemKeyList& keysOut);
