/*
 * Runs imports with their dialogs, progress and results. Run serves the user at a window,
 * PerformOpenFileImport turns a foreign file into a new one, and PerformScriptImport carries out a
 * stored step; all go through ImportWithProgress. The import options carry the target occurrence
 * and the field map from stage to stage. When the user asks for a linked import, Run hands over to
 * DoLinkToImport, which imports, marks the fields, shows a layout, writes a script and then gives
 * the layout its trigger and button, in that order. The other methods mostly name tables and
 * fields or move profiles between steps and dialogs.
 */
#include "importexport/TNImportManagerUI.h"

#include <cctype>

#include "importexport/AutoImportModel.h"
#include "importexport/AutoImportUI.h"
#include "importexport/CImportFirstRowOptionDlg.h"
#include "importexport/CImportSummaryDlog.h"
#include "importexport/ItemExchange.h"
#include "importexport/TNImportBatch.h"
#include "importexport/TNImportExcel2007UI.h"
#include "importexport/TNImportExcelUI.h"
#include "importexport/TNImportODBCUI.h"
#include "importexport/TNImportXMLUI.h"
#include "importexport/TNImportMapDialog.h"
#include "docwindow/StepPathCheck.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "Plinth/Task.h"
#include "dialogs/TNTaskHandler.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LayoutGeneration.h"
#include "layoutmode/PART.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TSelectionAttrs.h"
#include "scripts/ScanScript.h"
#include "text/XBasicFontMetric.h"
#include "text/XGraphicsTextStyle.h"
#include "docwindow/TNDocWindow.h"
#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "files/OpenMgr.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "Stratum/DBCalcScan.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNTextCharset.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNImportNativeTranslator.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

constexpr int32_t kImportTask = 2300;
constexpr int16_t kNoTranslator = 711;
constexpr int16_t kXMLNotOpened = 817;
constexpr int16_t kNoNewDatabases = 2022;
constexpr int16_t kNewFileTitle = 461;
constexpr int16_t kConvertedPattern = 470;

// The records' progress shows once they take long; Cancel stops the import.
// The window's found set becomes the records, when it is of their table.
void ShowStoredRecords(TNDocWindow& window, uint64_t alias, const std::vector<uint64_t>& records)
{
    // The cast gives null for no row set or one of another kind, and the alias test keeps records
    // of one occurrence from showing under another. In both cases the present found set stays.
    auto* found = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    if (!found || found->GetProxy().GetAlias() != alias)
        return;
    Vireo::DBRowSetPtr rows;
    Vireo::RefCountedObjPtr<Vireo::TNEngineRowSet> set;
    // The second call needs the rows made by the first. An error converts to true, so a failure in
    // either leaves the window's row set as it was.
    if (Vireo::DBRowSet::FromRecords(found->GetProxy(), records, rows) || Vireo::TNEngineRowSet::FromRows(rows, set))
        return;
    window.SetRowSet(set);
}

Vireo::Error ImportWithProgress(Vireo::TNImportManager& manager, const std::filesystem::path& path, Vireo::QuadChar type)
{
    const Vireo::unistring name = Vireo::unistring::FromUTF8(path.filename().string());
    Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kImportTask, true);
    manager.SetProgress([&](int64_t done, int64_t end) {
        task.SetRange(0, end);
        // The task begins with the first report, once its range is known; an import that reports
        // nothing never begins it.
        if (!task.IsBegun())
            task.Begin(&name);
        return task.Step(done);
    });
    Vireo::Error e = manager.PerformImport(path, type);
    // The lambda refers to the local task while the manager outlives this call, so the callback is
    // taken out before the task goes.
    manager.SetProgress({});
    task.End();
    return e;
}
constexpr uint16_t kImportPanelOptions = OpenMgr::kHideOtherFiles | OpenMgr::kShowForeign
    | OpenMgr::kForeignWithoutNew | OpenMgr::kImportPopup;

}

// For a file without a window, as PerformOpenFileImport has: the target starts as a new table and
// the mapping dialog is off.
TNImportManagerUI::TNImportManagerUI(Vireo::TNFileUser& file) : Vireo::TNImportManager(file), m_askMapping(false)
{
    GetImportOptions().table = Vireo::TNImportOptions::KNewTable;
}

TNImportManagerUI::TNImportManagerUI(TNDocWindow& window)
    : Vireo::TNImportManager(window.GetFileUser()), m_window(&window)
{
    // The target starts as the occurrence the shown layout is based on. Without a layout the
    // option keeps its default.
    if (const Vireo::TNLayout* layout = window.GetLayout().get())
        GetImportOptions().table = window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey());
}

// Success with chosen false means that no file was asked for and path is untouched, so callers
// must test chosen before they use path. A closed panel gives kCancelled.
Vireo::Error TNImportManagerUI::SpecifyImportFile(std::filesystem::path& path, Vireo::QuadChar& fileType, bool& chosen)
{
    chosen = false;
    // A folder is chosen in the folder import's options, an XML source in
    // the XML import's dialog, an ODBC source in the data-source chooser.
    if (fileType == Vireo::TNTranslationData::FTBatchFile || fileType == Vireo::TNTranslationData::FTXML
        || fileType == Vireo::TNTranslationData::FTODBC)
        return {};
    bool created = false;
    // Cleared first, so that a mark left by an earlier run cannot send Run into the linked import.
    // The panel gets m_link only when there is a window, because DoLinkToImport cannot work
    // without one.
    m_link.autoImport = false;
    if (!OpenMgr::AskOpenFilePath(path, fileType, created, kImportPanelOptions, 0, {}, m_window ? &m_link : nullptr))
        return Vireo::Error(kCancelled);
    chosen = true;
    // The catch-all type can be narrowed only now that there is a path to judge by.
    if (fileType == Vireo::TNTranslationData::FTAllAvailable)
        fileType = GuessFileType(path);
    return {};
}

// An error at any stage up to the import itself ends the run before the window is refreshed or the
// summary is shown.
Vireo::Error TNImportManagerUI::Run(Vireo::QuadChar fileType)
{
    if (!m_window)
        return Vireo::Error(Vireo::DBErr::kTableMissing);
    std::filesystem::path path;
    bool chosen = false;
    if (Vireo::Error e = SpecifyImportFile(path, fileType, chosen))
        return e;
    // The linked import takes over completely here: it runs its own import, makes its own layout
    // and shows no summary.
    if (chosen && m_link.autoImport) {
        m_link.source = path;
        return DoLinkToImport(fileType);
    }
    // When the source is chosen in its own dialog, path is still empty here and so is this name;
    // the translator's data source name then takes its place below.
    Vireo::unistring name = Vireo::unistring::FromUTF8(path.filename().string());
    Vireo::Error e = ImportWithProgress(*this, path, fileType);
    if (e)
        return e;
    if (Vireo::TNImportTranslator* translator = GetTranslator()) {
        if (!translator->GetDataSourceName().empty())
            name = translator->GetDataSourceName();
        translator->CloseTranslator();
    }
    // A new table gets its first layout, which the window then shows; into
    // the window's table, the records imported become the found set.
    if (GetImportOptions().madeNewTable) {
        // A zero key means that no layout was made, and the window then stays on the layout it
        // shows.
        if (Vireo::TNLayout::Key layout = LAY_CreateTableLayout(*m_window, GetImportOptions().table))
            m_window->GotoLayout(layout);
    } else {
        ShowStoredRecords(*m_window, GetImportOptions().table, GetStoredRecords());
    }
    m_window->UpdateWindow(true, false);
    // The record count shows the new records before the summary is read.
    m_window->MarkStatusArea();
    m_window->UpdateStatusAreaAsNeeded();
    DoSummary(name);
    return {};
}

// Gives the types with a dialog of their own a UI translator and leaves the rest to Construct. A
// profile kept from a script step both fills the translator's options and turns on its execution
// mode, so PerformScriptImport must set the profile before the import starts.
std::unique_ptr<Vireo::TNImportTranslator> TNImportManagerUI::CreateTranslator(Vireo::QuadChar fileType)
{
    if (fileType == Vireo::TNTranslationData::FTBatchFile) {
        auto batch = std::make_unique<TNImportBatch>(m_stepBatchProfile.value_or(Vireo::TNBatchFileProfile()));
        batch->SetExecutionMode(m_stepBatchProfile.has_value());
        return batch;
    }
    if (fileType == Vireo::TNTranslationData::FTXML) {
        auto xml = std::make_unique<TNImportXMLUI>(m_stepXMLProfile.value_or(Vireo::TNXMLImportProfile()));
        xml->SetExecutionMode(m_stepXMLProfile.has_value());
        return xml;
    }
    if (fileType == Vireo::TNTranslationData::FTODBC) {
        auto odbc = std::make_unique<TNImportODBCUI>();
        if (m_stepODBCProfile) {
            // The ODBC translator already holds a profile, so the step's is copied into it instead
            // of being passed to the constructor.
            odbc->GetProfile().CopyFrom(*m_stepODBCProfile);
            odbc->SetExecutionMode(true);
        }
        return odbc;
    }
    if (fileType == Vireo::TNTranslationData::FTExcel2007)
        return std::make_unique<TNImportExcel2007UI>();
    if (fileType == Vireo::TNTranslationData::FTExcel2003)
        return std::make_unique<TNImportExcelUI>();
    return Construct(fileType);
}

// names is the preset as well as the answer. The dialog asks whether the first row is data, the
// opposite, so the value is negated on the way in and out: names true opens it with false, and an
// answer of "data" gives names false. Cancel leaves names unchanged.
bool TNImportManagerUI::SpecifyFirstRowIsNames(bool& names)
{
    Vireo::unistring question = XGetResString(329, 377);
    Vireo::Unicode::ParamText(question, Vireo::unistring::FromUTF8(GetSource().filename().string()), {}, {}, {});
    CImportFirstRowOptionDlg dialog(question, !names);
    if (dialog.DoModal() != 1)
        return false;
    names = !dialog.IsFirstRowData();
    return true;
}

// The default mapping is built even when nobody is asked, so that the import has a map either way.
// With m_askMapping set, leaving the dialog other than by its confirming button returns
// kCancelled.
Vireo::Error TNImportManagerUI::SpecifyMapping()
{
    if (Vireo::Error e = GenerateDefaultMapping())
        return e;
    if (!m_askMapping)
        return {};
    TNImportMapDialog dialog(*this);
    return dialog.DoModal() == 1 ? Vireo::Error() : Vireo::Error(kCancelled);
}

void TNImportManagerUI::DoSummary(const Vireo::unistring& sourceText)
{
    CImportSummaryDlog(sourceText, GetAddedCount(), GetUpdatedCount(), GetLongRecordCount()).DoModal();
}

namespace {

// Counted in UTF-16 units, since names are measured and cut as char16_t text.
constexpr size_t kMaxNameLength = 100;
// Limits for CreateNewField: a taken name gets "_" in front through attempt 99, after that the
// numbered default name is used, and after attempt 999 the last error is returned.
constexpr unsigned kMaxAttempts = 999, kMaxPrefixes = 99;

// In ASCII, letters, digits and "_" pass. Beyond ASCII everything passes except the no-break space
// and the line and paragraph separators. The test for 0x80 comes first because isalnum is defined
// only for values that fit an unsigned char.
bool IsNameChar(char16_t c)
{
    return c == u'_' || (c < 0x80 ? std::isalnum(int(c)) != 0 : c != 0x00A0 && c != 0x2028 && c != 0x2029);
}

// The first layout that shows the occurrence's table, 0 when none does.
Vireo::TNLayout::Key LayoutOfTable(Vireo::TNFileUser& file, uint64_t alias)
{
    Vireo::DBSchema& schema = file.GetSchema();
    const uint64_t table = schema.GetAliasTable(alias);
    Vireo::TNLayoutCatalog& layouts = file.GetLayoutCatalog();
    // Catalog positions start at 1. Tables are compared, not occurrences, so a layout of another
    // occurrence of the same table counts too. An alias without a table gives 0 and the loop does
    // not run.
    for (int i = 1; table && i <= int(layouts.Count()); ++i) {
        auto layout = layouts.GetLayout(layouts.GetLayoutKey(i));
        if (layout && schema.GetAliasTable(schema.FindTableAlias(layout->GetTableAliasKey())) == table)
            return layout->GetKey();
    }
    return 0;
}

// A formula reads a function's name as a call only before "(": alone it
// names the field.
bool IsFunctionName(const std::u16string& name)
{
    for (const Vireo::unistring& function : Vireo::DBCalcScan::GetBuiltInFunctionNames())
        if (Vireo::StringCaseCompare(function.str(), name) == 0)
            return true;
    return false;
}

}

// attempt says how far to go from the given name: 0 keeps the cleaned name if it will do, 1 puts
// "_" in front in any case, and 2 or more drops the text for a bare "_". CreateNewField passes its
// retry number, so its first call here uses 1.
void TNImportManagerUI::ConvertToValidAndCalcFriendlyName(Vireo::unistring& name, unsigned attempt)
{
    if (attempt >= 2) {
        name = Vireo::unistring(u"_");
        return;
    }
    // Each line break is one space, CR LF as well.
    std::u16string text;
    const std::u16string& given = name.str();
    for (size_t i = 0; i < given.size(); ++i) {
        const char16_t c = given[i];
        if (c == u'\r' && i + 1 < given.size() && given[i + 1] == u'\n')
            continue;
        text.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
    }
    // Leading and trailing spaces go before the rest become "_".
    const size_t first = text.find_first_not_of(u' ');
    // Text of nothing but spaces becomes empty. Without the npos test substr would throw, as its
    // start would lie past the end.
    text = first == std::u16string::npos ? std::u16string() : text.substr(first, text.find_last_not_of(u' ') - first + 1);
    // For example " Unit price", CR LF, "(net) " has become "Unit price (net)" by now, and this
    // loop makes it "Unit_price__net_".
    for (char16_t& c : text)
        if (!IsNameChar(c))
            c = u'_';
    if (text.size() > kMaxNameLength)
        text.resize(kMaxNameLength);
    Vireo::DBCalcScan scan;
    // The text was cut to length before this check, so what is tested is what is returned. A
    // function's name is let through even if ValidFieldName refuses it.
    if (attempt == 0 && (scan.ValidFieldName(Vireo::unistring(text)) || IsFunctionName(text)))
        return void(name = Vireo::unistring(text));
    text.insert(text.begin(), u'_');
    // The "_" can bring a full name of 100 units to 101, so it is cut again and loses its last
    // character, not the prefix.
    if (text.size() > kMaxNameLength)
        text.resize(kMaxNameLength);
    name = Vireo::unistring(text);
}

Vireo::unistring TNImportManagerUI::DefaultFieldName(int column)
{
    // Columns count from 0 but the names from 1: column 0 gets the resource text followed by 1.
    return XGetResString(329, 1303) + std::u16string_view(Vireo::unistring::FromUTF8(std::to_string(column + 1)).str());
}

// Outside a native source the name is sought in turn from the data source, the source file's stem
// and a resource text, so that an empty one falls through to the next. With unique false the
// result may already be in use.
Vireo::unistring TNImportManagerUI::GetNameForNewTargetTable(bool unique)
{
    Vireo::unistring name;
    // A table of a file of this program keeps its occurrence's name.
    auto* native = dynamic_cast<Vireo::TNImportNativeTranslator*>(GetTranslator());
    if (native && native->GetSourceFileUser() && native->GetSourceAlias()) {
        native->GetSourceFileUser()->GetSchema().GetTableAliasCatalog().GetMemberName(
            Vireo::HBAbstractKey::Serial(native->GetSourceAlias()), name);
    } else {
        name = GetTranslator() ? GetTranslator()->GetDataSourceName() : Vireo::unistring();
        if (name.empty())
            name = Vireo::unistring::FromUTF8(GetSource().stem().string());
        if (name.empty())
            name = XGetResString(329, 1310);
        // Names from outside are made fit for formulas; the name of a native occurrence is taken
        // over uncleaned.
        ConvertToValidAndCalcFriendlyName(name, 0);
    }
    if (!unique)
        return name;
    Vireo::DBSchema& schema = GetFileUser().GetSchema();
    Vireo::unistring candidate = name;
    // Tables and occurrences are both checked, because the new table and its occurrence share the
    // name. The number is added to the first name, not to the last candidate: with "Orders" and
    // "Orders_2" taken the result is "Orders_3".
    for (int n = 2; schema.FindTable(candidate) || schema.FindTableAlias(candidate); ++n)
        candidate = name + std::u16string_view(Vireo::unistring::FromUTF8("_" + std::to_string(n)).str());
    return candidate;
}

// name is passed by value because it is rewritten between tries; the name the field ends up with
// is not handed back. Callers go on with the key in field.
Vireo::Error TNImportManagerUI::CreateNewField(uint64_t table, int column, Vireo::unistring name,
    const Vireo::DBFieldDefinition& def, uint64_t& field)
{
    Vireo::DBSchema& schema = GetFileUser().GetSchema();
    Vireo::Error e = schema.CreateField(table, name, def, field);
    // A refused name is made valid, a taken one gets "_" in front, then
    // the column's default name.
    for (unsigned attempt = 1; e && attempt <= kMaxAttempts; ++attempt) {
        // The error of the last try picks the next name. If "City" is taken, the tries are
        // "_City", then "__City". If a name is refused as invalid, attempt 1 cleans it and adds
        // "_", and later attempts begin again from a bare "_".
        if (e == Vireo::DBErr::kNameInvalid)
            ConvertToValidAndCalcFriendlyName(name, attempt);
        else if (e == Vireo::DBErr::kNotUnique && attempt <= kMaxPrefixes)
            name = Vireo::unistring(u"_") + std::u16string_view(name.str());
        else
            name = DefaultFieldName(column) + std::u16string_view(Vireo::unistring::FromUTF8("_" + std::to_string(attempt)).str());
        // Prefixes lengthen the name at the front, so a name at the limit gives up characters at
        // its end.
        if (name.size() > kMaxNameLength)
            name = Vireo::unistring(name.str().substr(0, kMaxNameLength));
        e = schema.CreateField(table, name, def, field);
    }
    return e;
}

// Makes the target table for the import with one field for each source column. It leaves the
// occurrence, the map and madeNewTable in the options, where Run and DoLinkToImport find them
// afterwards.
Vireo::Error TNImportManagerUI::ImportAsNewTable()
{
    Vireo::TNImportTranslator* translator = GetTranslator();
    if (!translator)
        return Vireo::Error(Vireo::DBErr::kTableMissing);
    // A native source has field definitions of its own, so its schema is copied rather than built
    // from column names and types.
    if (auto* native = dynamic_cast<Vireo::TNImportNativeTranslator*>(translator))
        return ImportNativeSchema(*native);
    Vireo::DBSchema& schema = GetFileUser().GetSchema();
    uint64_t table = 0, alias = 0;
    if (Vireo::Error e = schema.CreateTable(GetNameForNewTargetTable(true), table, &alias))
        return e;
    Vireo::TNImportOptions& options = GetImportOptions();
    const std::vector<Vireo::unistring>& names = translator->GetColumnNames();
    const std::vector<Vireo::DBDataType> types = translator->GetColumnTypes();
    // The map is filled in column order, entry i for column i, so entries left from an earlier
    // mapping must go first.
    options.map.clear();
    for (size_t i = 0; i < translator->GetColumnCount(); ++i) {
        // Column names count only when the first row holds names. The lists of names and types may
        // be shorter than the column count: a column past their end gets the default name or the
        // definition's default type.
        Vireo::unistring name = i < names.size() && translator->GetFirstRowIsNames() ? names[i] : Vireo::unistring();
        if (!name.empty())
            ConvertToValidAndCalcFriendlyName(name, 0);
        if (name.empty())
            name = DefaultFieldName(int(i));
        Vireo::DBFieldDefinition def;
        if (i < types.size())
            def.dataType = types[i];
        uint64_t field = 0;
        if (Vireo::Error e = CreateNewField(table, int(i), name, def, field))
            return e;
        options.map.push_back({ field, Vireo::TNImportFieldMapEntry::kImport, false });
    }
    // This option holds an occurrence's key, not a table's; ShowStoredRecords and
    // LinkToModifyTable read it as such.
    options.table = alias;
    options.madeNewTable = true;
    return {};
}

// A table of another file of this program comes over with its fields as
// they are defined there (a formula that does not hold in the new file is
// left out), then takes the name of the new target table.
Vireo::Error TNImportManagerUI::ImportNativeSchema(Vireo::TNImportNativeTranslator& source)
{
    constexpr int16_t kNoFullAccess = 9;
    Vireo::DBFileUser* from = source.GetSourceFileUser();
    if (!from)
        return Vireo::Error(Vireo::DBErr::kTableMissing);
    // The refusal is shown to the user here as well as returned to the caller.
    if (!from->HasGlobalAccess()) {
        TNError::HandleError(TNError(Vireo::Error(kNoFullAccess)));
        return Vireo::Error(kNoFullAccess);
    }
    Vireo::DBSchema& schema = GetFileUser().GetSchema();
    // Chosen before ImportTables adds its table, so that the copy's own name cannot count as taken
    // and force a number onto it.
    const Vireo::unistring name = GetNameForNewTargetTable(true);
    ItemKeyList made;
    Vireo::Error e = ImportTables(*from, { Vireo::HBSerialKey<7>(source.GetSourceTable()) }, GetFileUser(), &made,
        false, false);
    // An error counts only when no table came over; a table that was made is used even if the call
    // also reported an error. No table and no error gives kTableMissing.
    if (made.empty())
        return e ? e : Vireo::Error(Vireo::DBErr::kTableMissing);
    const uint64_t table = made.front().Value();
    uint64_t alias = 0;
    // ImportTables yields the key of the table, but the options need an occurrence, so the catalog
    // is walked in order of creation up to the first occurrence of that table.
    auto it = schema.GetTableAliasCatalog().MakeIterator(Vireo::DBCatalog::kByCreation);
    for (Vireo::HBAbstractKey key; !alias && it->Next(key);)
        if (schema.GetAliasTable(key.GetSerialKeyValue()) == table)
            alias = key.GetSerialKeyValue();
    if (!alias)
        return Vireo::Error(Vireo::DBErr::kTableMissing);
    // Table and occurrence take the same name, the one GetNameForNewTargetTable found free in both
    // catalogs.
    if ((e = schema.GetTableCatalog().SetMemberName(Vireo::HBAbstractKey::Serial(table), name)))
        return e;
    if ((e = schema.GetTableAliasCatalog().SetMemberName(Vireo::HBAbstractKey::Serial(alias), name)))
        return e;
    Vireo::TNImportOptions& options = GetImportOptions();
    options.map.clear();
    const Vireo::DBFieldCatalog fromFields = from->GetSchema().GetFieldCatalog(source.GetSourceTable());
    // Field keys belong to their own file, so the copies are found by name. A source field without
    // a copy ends the import, since leaving it out would shift the later map entries against the
    // source columns.
    for (uint64_t field : source.GetSourceFields()) {
        Vireo::unistring fieldName;
        fromFields.GetMemberName(Vireo::HBAbstractKey::Serial(field), fieldName);
        const uint64_t to = schema.FindField(table, fieldName);
        if (!to)
            return Vireo::Error(Vireo::DBErr::kFieldMissing);
        options.map.push_back({ to, Vireo::TNImportFieldMapEntry::kImport, false });
    }
    options.table = alias;
    options.madeNewTable = true;
    return {};
}

// Works out where the converted file goes. For /in/list.csv it is /in/list.tnp12 without a target,
// /out/list.tnp12 with the folder /out as target, and /out/a.tnp12 with the target /out/a.db. The
// result is true on both ways out; what counts is newFile.
bool TNImportManagerUI::CreateConversionFileSpec(const std::filesystem::path& source, std::filesystem::path& newFile,
    const std::filesystem::path* target)
{
    const std::string extension = ".tnp12";
    const std::filesystem::path folder = target ? (std::filesystem::is_directory(*target) ? *target : target->parent_path())
                                                : source.parent_path();
    const std::string stem = target && !std::filesystem::is_directory(*target) ? target->stem().string() : source.stem().string();
    newFile = folder / (stem + extension);
    std::error_code ec;
    if (!std::filesystem::exists(newFile, ec))
        return true;
    // The name is in use, so another is made from it with the duplicate-name pattern instead of
    // pointing at the existing file.
    MakeDupFileName(newFile, 329, kConvertedPattern);
    return true;
}

// Converts a foreign file into a new database and opens it in a window. The type is settled and
// refused where needed before anything is created; from then on a failed import or layout removes
// the new file again.
Vireo::Error TNImportManagerUI::PerformOpenFileImport(const std::filesystem::path& source, Vireo::QuadChar type,
    const std::filesystem::path* target, bool closeWhenDone)
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    if (!session || app->GetNoNewDatabases())
        return Vireo::Error(kNoNewDatabases);
    // Guessed first, so that the tests for HTML, XML and native files below see the real type.
    if (type == Vireo::TNTranslationData::FTAllAvailable || type == Vireo::TNTranslationData::FTNone)
        type = GuessFileType(source);
    if (type == Vireo::TNTranslationData::FTHTML)
        type = Vireo::TNTranslationData::FTTabSep;
    if (type == Vireo::TNTranslationData::FTXML)
        return Vireo::Error(kXMLNotOpened);
    // The translator made here is only a probe and is dropped at once; the import creates its own.
    // Testing now means that a type without a translator is refused before the user is asked for a
    // file name.
    if (type == Vireo::TNTranslationData::FTTNNova || !Construct(type))
        return Vireo::Error(kNoTranslator);
    std::filesystem::path path;
    CreateConversionFileSpec(source, path, target);
    // A caller that gives a target is not asked anything; the path built above is used as it is.
    if (!target) {
        if (!OpenMgr::AskNewFilePath(path, Vireo::unistring::FromUTF8(path.filename().string()), kNewFileTitle))
            return Vireo::Error(kCancelled);
        // The extension is appended, not exchanged, so that "sales.v2" becomes "sales.v2.tnp12"
        // and keeps its ending.
        if (path.extension() != ".tnp12")
            path += ".tnp12";
    }
    Vireo::DBFileUserPtr created;
    if (Vireo::Error e = session->CreateFileUser(created, path, {}))
        return e;
    auto* file = dynamic_cast<Vireo::TNFileUser*>(created.get());
    Vireo::Error e;
    Vireo::TNLayout::Key list = 0;
    if (!file) {
        e = Vireo::Error(Vireo::DBErr::kTableMissing);
    } else {
        // A manager of its own, built without a window, so its target is a new table. It goes out
        // of scope before the error branch closes the file it works on.
        TNImportManagerUI import(*file);
        e = ImportWithProgress(import, source, type);
        const uint64_t alias = import.GetImportOptions().table;
        // Both layouts must be made. The list layout's key is kept, because the window is sent to
        // that one.
        if (!e && (!LAY_CreateTableLayout(*file, alias) || !(list = LAY_CreateListLayout(*file, alias))))
            e = Vireo::Error(Vireo::DBErr::kDiskIO);
    }
    if (e) {
        // Nothing half made is left behind.
        session->CloseFileUser(created);
        std::error_code ec;
        // The side files go along with the main file. Passing ec keeps a failed removal from
        // throwing, and the caller still gets the error that stopped the import.
        for (const char* suffix : { "", "-wal", "-shm" })
            std::filesystem::remove(path.string() + suffix, ec);
        return e;
    }
    // file is not null here: a failed cast set the error and returned above.
    Vireo::TNWindowModel* window = CTNNovaApp::OpenDatabaseWindow(*file, closeWhenDone);
    if (auto* doc = dynamic_cast<TNDocWindow*>(window))
        doc->GotoLayout(list);
    // After this call window may no longer exist, so below it is only compared with null and never
    // used.
    if (window && closeWhenDone)
        session->CloseWindow(*window, true);
    return window ? Vireo::Error() : Vireo::Error(kCancelled);
}

namespace {

constexpr uint32_t kLinkedImportField = 0x100;
// Returned while the window still shows the layout the linked import began on, so that the user's
// own layout gets neither trigger nor button.
constexpr int16_t kStartingLayoutShown = 1;
constexpr int16_t kImportRecordsStep = 35;
constexpr int16_t kFreezeWindowStep = 79;
constexpr uint16_t kGoToNamedLayout = 5;
constexpr uint32_t kLinkedLayoutFlag = 0x40000;
constexpr int16_t kTableView = 2;
// The Get parameter a script's caller passes (list 131, its formula).
constexpr int16_t kGetFunctions = 131, kScriptParameterRow = 8, kFormulaColumn = 2;

using Step = Vireo::ScriptRuntimeBase;

// A folder source's options as a step keeps them; an empty text is the
// defaults, a damaged one is refused.
std::string WriteSourceOptions(const Vireo::TNBatchFileProfile& p)
{
    // Folders on and the rest off reads "enclosed=1;pictures=0;reference=0". Each flag is one
    // digit, so the text is 33 characters whatever the settings, and ReadSourceOptions relies on
    // that.
    return std::string("enclosed=") + (p.includeEnclosedFolders ? "1" : "0") + ";pictures="
        + (p.picturesAndMovies ? "1" : "0") + ";reference=" + (p.importByReference ? "1" : "0");
}

bool ReadSourceOptions(const std::string& text, Vireo::TNBatchFileProfile& p)
{
    if (text.empty())
        return true;
    if (text.size() != WriteSourceOptions(p).size())
        return false;
    const auto flag = [&](const char* name, bool& out) {
        const size_t at = text.find(name);
        // The name must be there with at least one character after it, or reading the digit would
        // run past the end.
        if (at == std::string::npos || at + std::strlen(name) >= text.size())
            return false;
        const char c = text[at + std::strlen(name)];
        out = c == '1';
        return c == '0' || c == '1';
    };
    // The flags go into a copy, because one may be read before the next proves damaged. p changes
    // only when all three are good.
    Vireo::TNBatchFileProfile read = p;
    if (!flag("enclosed=", read.includeEnclosedFolders) || !flag(";pictures=", read.picturesAndMovies)
        || !flag(";reference=", read.importByReference))
        return false;
    p = read;
    return true;
}

void ActivateTopDocumentWindow()
{
    if (auto* top = dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true)))
        top->SelectWindow(true);
}

Vireo::ScriptCalculation Calculation(const Vireo::unistring& formula, const Vireo::unistring& context)
{
    return { formula, context, 0 };
}

}

Vireo::unistring TNImportManagerUI::LinkToVariableName(uint64_t occurrence)
{
    // Each linked occurrence has its own variable: occurrence 12 gives "$$tnauto_12". The script
    // built in LinkToScriptSteps tests it and sets it to 1.
    return Vireo::unistring::FromUTF8("$$tnauto_" + std::to_string(occurrence));
}

int16_t TNImportManagerUI::GetRecommendedCharacterSet(Vireo::QuadChar fileType)
{
    // This is the answer for types other than the three kinds of delimited text, and for text
    // without a known byte order mark.
    const int16_t current = int16_t(GetImportOptions().characterSet);
    if (fileType != Vireo::TNTranslationData::FTCommaSep && fileType != Vireo::TNTranslationData::FTTabSep
        && fileType != Vireo::TNTranslationData::FTMerge)
        return current;
    std::ifstream in(m_link.source, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    // Only the bytes really read are examined. A file shorter than four bytes is fine, and one
    // that cannot be opened gives an empty view.
    const int mark = Vireo::TNTextCharset::CheckForUnicodeHeader(std::string_view(head, size_t(in.gcount())));
    if (mark == Vireo::TNTextCharset::kMarkUTF8 || mark == Vireo::TNTextCharset::kMarkUTF16
        || mark == Vireo::TNTextCharset::kMarkUTF16Swapped)
        return Vireo::TNTextCharset::CodeOfMark(mark);
    return current;
}

// Imports the file into a new table and sets up a layout that can refresh itself from it. Each
// stage uses what the one before left behind: the import yields the occurrence, the layout gives
// the script its context, and the script's key goes into the layout's trigger.
Vireo::Error TNImportManagerUI::DoLinkToImport(Vireo::QuadChar fileType)
{
    if (!m_window)
        return Vireo::Error(Vireo::DBErr::kTableMissing);
    m_link.displayName = Vireo::unistring::FromUTF8(m_link.source.filename().string());
    m_link.scriptName = m_link.displayName;
    m_link.occurrence = 0;
    // Noted before anything moves the window, since CreateLinkToScript and LinkToModifyLayout
    // compare the layout shown then with this one.
    const uint32_t startingLayout = m_window->GetLayoutKey();
    AutoImportModel model(m_link);
    std::unique_ptr<AutoImportUI> dialog = AutoImportUI::Create(model);
    // Leaving the dialog is not an error: nothing has been imported yet, and the caller gets
    // success.
    if (!dialog || dialog->DoModal() != 1) {
        ActivateTopDocumentWindow();
        return {};
    }
    if (fileType == Vireo::TNTranslationData::FTAllAvailable || fileType == Vireo::TNTranslationData::FTNone)
        fileType = GuessFileType(m_link.source);
    // Kept for LinkToScriptSteps, so that the script's import step names its type.
    m_linkType = fileType;
    Vireo::TNImportOptions& options = GetImportOptions();
    options.characterSet = GetRecommendedCharacterSet(fileType);
    // A new table with an empty map, whatever the window's layout suggested when the manager was
    // built. LinkToScriptSteps later copies these options into the script, so the flags set here
    // apply to its refreshes too.
    options.table = Vireo::TNImportOptions::KNewTable;
    options.map.clear();
    options.flags = (options.flags | Vireo::TNImportOptions::kAddRemaining)
        & ~uint32_t(Vireo::TNImportOptions::kAutoEnter | Vireo::TNImportOptions::kContainers
            | Vireo::TNImportOptions::kRepetitions);
    SetFirstRowIsNames(m_link.firstRowNames);
    m_askMapping = false;
    if (Vireo::Error e = ImportWithProgress(*this, m_link.source, fileType))
        return e;
    if (Vireo::TNImportTranslator* translator = GetTranslator())
        translator->CloseTranslator();
    // The import has replaced KNewTable with the new occurrence. It must be stored before the next
    // calls, which find the table and name the variable by it.
    m_link.occurrence = options.table;
    LinkToModifyTable();
    // The script and its button go on a layout of the new table: the one
    // made for it, one it has already, or (its name taken) a list of it.
    Vireo::TNLayout::Key layout = LAY_CreateTableLayout(*m_window, options.table);
    if (!layout)
        layout = LayoutOfTable(m_window->GetFileUser(), options.table);
    if (!layout)
        layout = LAY_CreateListLayout(m_window->GetFileUser(), options.table);
    // The move must come before the script is written: CreateLinkToScript reads its context from
    // the layout shown and refuses the starting one.
    Vireo::Error e = layout ? m_window->GotoLayout(layout) : Vireo::Error(Vireo::DBErr::kDiskIO);
    m_window->UpdateWindow(true, false);
    if (e) {
        ActivateTopDocumentWindow();
        return e;
    }
    uint32_t script = 0;
    e = CreateLinkToScript(startingLayout, script);
    // The trigger stores the script's key, so the layout is changed only once the script exists.
    if (!e)
        e = LinkToModifyLayout(script, startingLayout);
    ActivateTopDocumentWindow();
    return e;
}

// Marks the fields of the linked table. It needs m_link.occurrence, and a field whose definition
// cannot be read or stored is passed over, so the result is success in any case.
Vireo::Error TNImportManagerUI::LinkToModifyTable()
{
    Vireo::DBSchema& schema = GetFileUser().GetSchema();
    const uint64_t table = schema.GetAliasTable(m_link.occurrence);
    for (uint64_t field : schema.GetFields(table)) {
        Vireo::DBFieldDefinition def;
        if (schema.GetFieldDefinition(table, field, def))
            continue;
        // The whole definition was read first and goes back with one bit added, so the field's
        // other settings stay.
        def.options |= kLinkedImportField;
        (void)schema.SetFieldDefinition(table, field, def);
    }
    return {};
}

// Builds the refresh script: when a refresh is due, go to the linked layout, empty the table,
// import the file again, note that it is done and return to the original layout.
std::vector<Vireo::TNScriptStep> TNImportManagerUI::LinkToScriptSteps(const Vireo::unistring& context)
{
    const Vireo::unistring variable = LinkToVariableName(m_link.occurrence);
    // On first entry the variable is not yet 1, so the data is refreshed; later entries find 1 and
    // skip the body. The button passes the parameter "1", which makes the second half true, so a
    // click refreshes again.
    const Vireo::unistring condition = variable + std::u16string_view(u" <> 1 or ")
        + std::u16string_view(Vireo::DBResource::GetResourceString(kGetFunctions, kScriptParameterRow, kFormulaColumn).str());
    std::vector<Vireo::TNScriptStep> steps;
    steps.emplace_back(Step::kStepIf).SetCalculation(Vireo::TNScriptStep::kValue, Calculation(condition, context));
    Vireo::TNScriptStep& show = steps.emplace_back(Step::kStepGoToLayout);
    show.SetTextData(Vireo::TNScriptStep::kTarget, m_link.displayName);
    show.option = kGoToNamedLayout;
    show.stateFlags = Vireo::TNScriptStep::kStateOn;
    steps.emplace_back(kFreezeWindowStep);
    steps.emplace_back(Step::kStepShowAllRecords);
    // The old records go before the import step, so a refresh replaces the data and does not add
    // to it. No dialog is shown, because the script can run on merely entering the layout.
    steps.emplace_back(Step::kStepDeleteAllRecords).optionBits = Vireo::TNScriptStep::kWithoutDialog;
    Vireo::TNScriptStep& import = steps.emplace_back(kImportRecordsStep);
    import.optionBits = Vireo::TNScriptStep::kWithoutDialog | kStepHasFileType;
    import.option = 1;
    import.stateFlags = Vireo::TNScriptStep::kStateOn;
    import.SetTextData(Vireo::TNScriptStep::kPathList, Vireo::unistring::FromUTF8(m_link.source.string()));
    import.SetNumericData(kStepFileType, int64_t(m_linkType.Value()));
    // A copy is stored, with the existing occurrence as its target, so that a later run fills this
    // table again and does not make another.
    Vireo::TNImportOptions options = GetImportOptions();
    options.table = m_link.occurrence;
    import.SetTextData(kStepImportOptions, Vireo::unistring::FromUTF8(options.Write()));
    import.SetNumericData(kStepFirstRowNames, m_link.firstRowNames ? 1 : 0);
    // Set after the import step, so the variable marks a refresh whose import step has been
    // passed.
    Vireo::TNScriptStep& set = steps.emplace_back(Step::kStepSetVariable);
    set.SetTextData(Vireo::TNScriptStep::kTarget, variable);
    set.SetCalculation(Vireo::TNScriptStep::kValue, Calculation(Vireo::unistring(u"1"), context));
    Vireo::TNScriptStep& back = steps.emplace_back(Step::kStepGoToLayout);
    back.option = Step::kOriginalLayout;
    back.stateFlags = Vireo::TNScriptStep::kStateOn;
    steps.emplace_back(Step::kStepEndIf);
    return steps;
}

// Stores the refresh script in the window's file. newScript is 0 unless the script was both
// committed and saved.
Vireo::Error TNImportManagerUI::CreateLinkToScript(uint32_t startingLayout, uint32_t& newScript)
{
    newScript = 0;
    if (!m_window || m_window->GetLayoutKey() == startingLayout || !m_window->GetLayout())
        return Vireo::Error(kStartingLayoutShown);
    Vireo::TNFileUser& file = m_window->GetFileUser();
    // The calculations are evaluated from the occurrence of the layout now shown, which must
    // therefore be the linked table's.
    Vireo::unistring context;
    file.GetSchema().GetTableAliasCatalog().GetMemberName(
        Vireo::HBAbstractKey::Serial(file.GetSchema().FindTableAlias(m_window->GetLayout()->GetTableAliasKey())), context);
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(m_link.scriptName);
    // It runs with the rights of whoever enters the layout.
    script->SetFolderState(script->GetFolderState() | Vireo::TNScript::kNotInMenu);
    Vireo::TNScriptCatalog& scripts = file.GetScriptCatalog();
    // From here on the catalog holds the script, so a failure further down has to delete it again.
    if (Vireo::Error e = scripts.AddScript(script))
        return e;
    std::vector<Vireo::TNScriptStep> steps = LinkToScriptSteps(context);
    Vireo::Error e = script->Open(true, false);
    if (!e) {
        Vireo::RefCountedObjPtr<Vireo::ScriptStepList> list = script->GetStepList();
        list->SetSteps(std::move(steps));
        // An opened script must be closed one way or the other: a failed scan aborts the edit, a
        // good one commits it.
        e = ScanScript(list);
        if (e)
            script->Abort();
        else
            e = script->Commit();
    }
    // The commit alone is not enough; if saving the solution fails, the script is removed as well.
    if (!e)
        e = file.SaveSolution();
    if (e) {
        (void)scripts.DeleteScript(script->GetKey());
        return e;
    }
    newScript = script->GetKey();
    return {};
}

// Measures a label in the given text style with the default font metric. The result gives the size
// only; LinkToModifyLayout_ButtonRect places it.
Vireo::XRect TNImportManagerUI::LinkToModifyLayout_TextRect(const TSelectionAttrs& attrs, const Vireo::unistring& text)
{
    const Vireo::CharacterStyle character = attrs.GetTextStyle(Vireo::TNStyle::kNormal);
    const Vireo::DBFontMapper mapper(GetFileUser().GetFile());
    const XGraphicsTextStyle style(character, mapper, false);
    const int16_t width = int16_t(XBasicFontMetric::GetXDefaultBasicFontMetric(1).GraphemeWidth(
        style, text.c_str(), 0, uint32_t(text.size())));
    const int size = int(character.size);
    Vireo::XRect extent;
    // One average character is added to the width and a quarter of the font size to the height: 12
    // characters 60 wide at size 12 give 65 by 15. The test for empty text avoids a division by
    // zero.
    extent.right = int16_t(width + (text.empty() ? 0 : width / int(text.size())));
    extent.bottom = int16_t(size + size / 4);
    return extent;
}

// Changes rect in place and returns the same values. Only the size of the incoming rectangle
// counts; its position is replaced by the grid point for the origin.
Vireo::XRect TNImportManagerUI::LinkToModifyLayout_ButtonRect(Vireo::XRect& rect) const
{
    Vireo::CoordPoint origin {};
    if (m_window)
        LAY_GridifyPt(*m_window, {}, origin);
    const int16_t width = int16_t(rect.right - rect.left), height = int16_t(rect.bottom - rect.top);
    rect.left = int16_t(origin.x);
    rect.top = int16_t(origin.y);
    rect.right = int16_t(rect.left + width);
    rect.bottom = int16_t(rect.top + height);
    // The order is top, left, bottom, right. The button ends up 20 wider and 1 higher than the
    // text: 65 by 15 at origin 0, 0 becomes left 16, top 5, right 101, bottom 21.
    rect = { int16_t(rect.top + 5), int16_t(rect.left + 16), int16_t(rect.bottom + 6), int16_t(rect.right + 36) };
    return rect;
}

void TNImportManagerUI::LinkToModifyLayout_AddButton(Vireo::TNLayout& layout, uint32_t script,
    const Vireo::XRect& button, const TSelectionAttrs& attrs)
{
    // Null without a window or when the script is not found; the name from m_link is then used
    // instead.
    auto performed = m_window ? m_window->GetFileUser().GetScriptCatalog().GetScript(script) : nullptr;
    auto object = std::make_unique<Vireo::ButtonLayoutObject>();
    if (m_window) {
        // LAY_InitObject gets a copy, since the caller's attributes are const.
        TSelectionAttrs taken = attrs;
        LAY_InitObject(*m_window, Vireo::LayoutObject::kButton,
            { double(button.left), double(button.top), double(button.right - button.left),
                double(button.bottom - button.top) },
            *object, taken);
    }
    object->SetLabel(m_link.scriptName);
    object->GetStyle().local.SetTextVerticalAlign(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
        Vireo::TNStyle::kAlignMiddle);
    // Set outside the window branch, so the button has its place even when LAY_InitObject was
    // skipped.
    object->SetBounds(button);
    object->SetScriptName(performed ? performed->GetName() : m_link.scriptName);
    // This parameter is what LinkToScriptSteps tests for, so that a click refreshes although the
    // variable is already 1.
    object->SetScriptParameter(Vireo::unistring(u"1"));
    (void)layout.GetObjectStore().AddObject(std::move(object), Vireo::LayoutObject::kNoObjectKey, nullptr);
}

// Gives the linked layout its name, entry trigger and refresh button, then makes the table view
// its default. The window must already show that layout and the script must exist.
Vireo::Error TNImportManagerUI::LinkToModifyLayout(uint32_t script, uint32_t startingLayout)
{
    if (!m_window || m_window->GetLayoutKey() == startingLayout)
        return Vireo::Error(kStartingLayoutShown);
    if (!m_window->GetLayout())
        return Vireo::Error(Vireo::DBErr::kTableMissing);
    // A layout that cannot be opened gets no button: the user is told why.
    if (Vireo::Error e = m_window->OpenTableLayout())
        return e;
    // The reference is taken after the layout was opened, and a new one is taken after it is
    // opened again below, instead of being kept across the commit.
    Vireo::TNLayout& layout = *m_window->GetLayout();
    layout.SetName(m_link.displayName);
    Vireo::ScriptTrigger trigger(Vireo::ScriptTrigger::kOnLayoutEnter);
    trigger.SetScriptNumber(script);
    layout.SetScriptTrigger(trigger);
    SelectionPropMgr& properties = m_window->GetSelectionPropMgr();
    // The attributes are prepared before anything is measured, because the size of the label
    // depends on their text style.
    properties.LoadDefaultSelectionAttrs();
    TSelectionAttrs attrs = properties.GetSelectionAttrs();
    LAY_InitObjectAttrs(layout, m_window->GetFileUser().GetFile(), attrs);
    Vireo::XRect button = LinkToModifyLayout_TextRect(attrs, m_link.scriptName);
    LinkToModifyLayout_ButtonRect(button);
    Vireo::LayoutPartList& parts = layout.GetPartList();
    // The header needs the button's bottom plus twice its top margin: with top 5 and bottom 21
    // that is 31, which leaves 10 below the button. A header of 20 would grow by 11.
    const int needed = button.bottom + 2 * button.top;
    // Only the first header is considered. A layout without one keeps its parts and still gets the
    // button.
    for (int16_t i = 0; i < int16_t(parts.Count()); ++i) {
        if (parts.GetPart(size_t(i)).GetType() != Vireo::LayoutPart::kHeader)
            continue;
        const int height = parts.GetPart(size_t(i)).GetHeight();
        if (height < needed) {
            // Anchored objects keep still while the header grows.
            const Vireo::CoordSize viewSize = layout.GetAutoresizeViewSize();
            layout.SetAutoresizeViewSize({ 0, 0 }, 1);
            int amount = needed - height;
            PART_Resize(*m_window, layout, i, amount, false);
            // Whatever lies below the old header edge moves down by the growth, so objects stay in
            // the parts they were in. 32767, the largest int16_t, serves as the lower end.
            LAY_OffsetObjects(layout, height, 32767, needed - height);
            layout.SetAutoresizeViewSize(viewSize, 1);
            layout.SetTableHeaderSize(int16_t(needed));
        }
        break;
    }
    LinkToModifyLayout_AddButton(layout, script, button, attrs);
    layout.SetLayoutFlags(layout.GetEffectiveLayoutFlags() | kLinkedLayoutFlag, true);
    Vireo::Error e = m_window->CommitTableLayout();
    (void)m_window->SetViewStyle(kTableView);
    // An error is false on success, so this branch runs when the layout could be opened a second
    // time. The flag for the table view is then stored with a commit of its own; otherwise the
    // first commit's result stands.
    if (!m_window->OpenTableLayout()) {
        Vireo::TNLayout& reopened = *m_window->GetLayout();
        reopened.SetLayoutFlags(reopened.GetEffectiveLayoutFlags() | Vireo::TNLayout::kDefaultViewTable, true);
        e = m_window->CommitTableLayout();
    }
    return e;
}

// Carries out a stored import step. It checks the sources first, then loads the step's settings
// into a manager of its own, and all of them must be in place before ImportWithProgress, because
// CreateTranslator reads the profiles then.
Vireo::Error TNImportManagerUI::PerformScriptImport(TNDocWindow& window, const Vireo::TNScriptStep& step,
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& styleSheet)
{
    constexpr int16_t kFileMissing = 100;
    int64_t type = 0;
    Vireo::QuadChar fileType = Vireo::TNTranslationData::FTAllAvailable;
    // The type counts only when the flag and the number are both present; otherwise it is left for
    // the import to find out.
    if ((step.optionBits & kStepHasFileType) && step.GetNumericData(kStepFileType, type))
        fileType = Vireo::QuadChar(uint32_t(type));
    const bool folder = fileType == Vireo::TNTranslationData::FTBatchFile;
    const bool odbc = fileType == Vireo::TNTranslationData::FTODBC;
    const bool xml = fileType == Vireo::TNTranslationData::FTXML;
    Vireo::TNXMLImportProfile xmlProfile = xml ? GetStepXMLProfile(step) : Vireo::TNXMLImportProfile();
    // A web source is no file; its address is read as the step keeps it.
    const bool web = xml && xmlProfile.xmlIndex == Vireo::TNXMLImportProfile::kHttpRequest;
    const bool webSheet = xml && xmlProfile.xslIndex == Vireo::TNXMLImportProfile::kHttpRequest;
    std::error_code ec;
    // The first path of the right kind wins: a folder for a folder import, a regular file for the
    // rest. With ec, a path that cannot be examined counts as no match instead of throwing.
    const auto found = std::find_if(files.begin(), files.end(), [&](const std::filesystem::path& p) {
        return folder ? std::filesystem::is_directory(p, ec) : std::filesystem::is_regular_file(p, ec);
    });
    // ODBC and web sources need no file, so found may be the end iterator for them. It is
    // dereferenced further down only where neither applies.
    if (found == files.end() && !odbc && !web)
        return Vireo::Error(kFileMissing);
    if (!odbc && !web)
        if (Vireo::Error e = FLTR_CheckStepPath(window, *found))
            return e;
    if (!styleSheet.empty() && !webSheet)
        if (Vireo::Error e = FLTR_CheckStepPath(window, styleSheet))
            return e;
    TNImportManagerUI import(window);
    if (odbc) {
        auto profile = std::make_unique<Vireo::TNODBCConnProfile>();
        GetStepODBCProfile(step, *profile);
        // The query is solved here, while the step is still the runtime's current one, and then
        // handed on as plain text, so the translator gets no calculation to evaluate.
        if (profile->queryKind == Vireo::TNODBCConnProfile::kCalculation) {
            profile->SetQuery(SolveStepQuery());
            profile->queryKind = Vireo::TNODBCConnProfile::kText;
        }
        import.m_stepODBCProfile = std::move(profile);
    }
    if (folder) {
        Vireo::TNBatchFileProfile profile;
        // A step without stored options gets the defaults, while a damaged text stops the import
        // before any record is read.
        if (!ReadSourceOptions(step.GetTextData(kStepSourceOptions).ToUTF8(), profile))
            return Vireo::Error(Vireo::TNImportTranslator::kBadSource);
        import.m_stepBatchProfile = profile;
    }
    if (xml) {
        Vireo::TNXMLImportProfile& profile = xmlProfile;
        // Except for a web source, the file found above replaces the kind of source the step has
        // stored.
        if (!web) {
            profile.xmlIndex = Vireo::TNXMLImportProfile::kFile;
            profile.xmlFile = *found;
        }
        if (!webSheet) {
            // An empty style sheet path means none, whatever kind was stored.
            profile.xslIndex = styleSheet.empty() ? Vireo::TNXMLImportProfile::kNone : Vireo::TNXMLImportProfile::kFile;
            profile.xslFile = styleSheet;
        }
        import.m_stepXMLProfile = profile;
    }
    Vireo::TNExcelProfile worksheet;
    // With no valid worksheet stored, no choice is set. Otherwise the second argument tells
    // whether the step allows dialogs.
    if (GetStepWorksheet(step, worksheet))
        import.SetWorksheetChoice(worksheet, !(step.optionBits & Vireo::TNScriptStep::kWithoutDialog));
    import.m_askMapping = !(step.optionBits & Vireo::TNScriptStep::kWithoutDialog);
    Vireo::TNImportOptions& options = import.GetImportOptions();
    const Vireo::unistring stored = step.GetTextData(kStepImportOptions);
    // Stored options replace those the constructor took from the window's layout; an empty text
    // leaves them in force.
    if (!stored.empty() && !options.Read(stored.ToUTF8()))
        return Vireo::Error(Vireo::TNImportTranslator::kBadSource);
    int64_t names = 0;
    // A step without this setting leaves the manager's own choice alone, which is different from
    // storing 0.
    if (step.GetNumericData(kStepFirstRowNames, names))
        import.SetFirstRowIsNames(names != 0);
    Vireo::Error e = ImportWithProgress(import, odbc || web ? std::filesystem::path() : *found, fileType);
    if (Vireo::TNImportTranslator* translator = import.GetTranslator())
        translator->CloseTranslator();
    // Done after a failed import as well, before its error is returned.
    window.UpdateWindow(true, false);
    window.MarkStatusArea();
    return e;
}

// Reads back what StoreXMLProfile writes, so a setting added to one belongs in the other too.
Vireo::TNXMLImportProfile TNImportManagerUI::GetStepXMLProfile(const Vireo::TNScriptStep& step)
{
    Vireo::TNXMLImportProfile profile;
    int64_t kind = 0;
    using Profile = Vireo::TNXMLImportProfile;
    // Only the kinds listed are accepted; a missing or other number leaves the profile's default.
    if (step.GetNumericData(kStepXMLSource, kind) && (kind == Profile::kCalculation || kind == Profile::kHttpRequest))
        profile.xmlIndex = int16_t(kind);
    if (step.GetNumericData(kStepXSLSource, kind)
        && (kind == Profile::kFile || kind == Profile::kHttpRequest || kind == Profile::kCalculation))
        profile.xslIndex = int16_t(kind);
    profile.xmlHttp = step.GetTextData(kStepXMLAddress);
    profile.xslHttp = step.GetTextData(kStepXSLAddress);
    profile.xslPaths = Vireo::TextToUniversalPathList(step.GetTextData(kStepXSLPaths));
    if (const Vireo::ScriptCalculation* calc = step.GetCalculation(kStepXMLCalc))
        profile.xmlCalculation = calc->formula;
    if (const Vireo::ScriptCalculation* calc = step.GetCalculation(kStepXSLCalc))
        profile.xslCalculation = calc->formula;
    return profile;
}

namespace {

constexpr int16_t kTextResultType = 1;

void StoreCalculation(Vireo::TNScriptStep& step, uint16_t setting, const Vireo::unistring& formula)
{
    // An empty formula removes the setting, so that no earlier formula stays in the step and
    // GetStepXMLProfile finds none to copy.
    if (formula.empty())
        step.settings.erase(setting);
    else
        step.SetCalculation(setting, { formula, {}, kTextResultType });
}

void StoreXMLProfile(Vireo::TNScriptStep& step, const Vireo::TNXMLImportProfile& profile)
{
    step.SetNumericData(TNImportManagerUI::kStepXMLSource, profile.xmlIndex);
    step.SetNumericData(TNImportManagerUI::kStepXSLSource, profile.xslIndex);
    step.SetTextData(TNImportManagerUI::kStepXSLPaths, Vireo::UniversalPathListToUnistring(profile.xslPaths));
    StoreCalculation(step, TNImportManagerUI::kStepXMLCalc, profile.xmlCalculation);
    StoreCalculation(step, TNImportManagerUI::kStepXSLCalc, profile.xslCalculation);
    // The pairs hold pointers to the profile's addresses, not copies. As with formulas, an empty
    // address clears the setting.
    for (auto [setting, address] : { std::pair { TNImportManagerUI::kStepXMLAddress, &profile.xmlHttp },
             std::pair { TNImportManagerUI::kStepXSLAddress, &profile.xslHttp } }) {
        if (address->empty())
            step.settings.erase(setting);
        else
            step.SetTextData(setting, *address);
    }
}

}

// Returns false and leaves profile alone unless the step is marked as an ODBC import by both its
// flag and its stored type.
bool TNImportManagerUI::GetStepODBCProfile(const Vireo::TNScriptStep& step, Vireo::TNODBCConnProfile& profile)
{
    int64_t type = 0;
    if (!(step.optionBits & kStepHasFileType) || !step.GetNumericData(kStepFileType, type)
        || Vireo::QuadChar(uint32_t(type)) != Vireo::TNTranslationData::FTODBC)
        return false;
    // Starts from a fresh profile, so that nothing the caller had in it shows through where the
    // step has no setting.
    profile.CopyFrom(Vireo::TNODBCConnProfile());
    profile.SetDsn(step.GetTextData(kStepDataSource));
    profile.SetQuery(step.GetTextData(kStepQuery));
    int64_t kind = 0;
    // A missing or unknown kind is read as plain text; the calculation kind must be stored as
    // such.
    profile.queryKind = step.GetNumericData(kStepQueryKind, kind) && kind == Vireo::TNODBCConnProfile::kCalculation
        ? Vireo::TNODBCConnProfile::kCalculation
        : Vireo::TNODBCConnProfile::kText;
    if (const Vireo::ScriptCalculation* calc = step.GetCalculation(kStepQueryCalc))
        profile.calcText = calc->formula;
    return true;
}

bool TNImportManagerUI::GetStepWorksheet(const Vireo::TNScriptStep& step, Vireo::TNExcelProfile& profile)
{
    int64_t index = -1;
    // The profile takes the index as int16_t, so larger values are refused: 40000 would turn into
    // -25536. On false, profile is unchanged.
    if (!step.GetNumericData(kStepWorksheetIndex, index) || index < 0 || index > INT16_MAX)
        return false;
    profile.SetWorksheetIndex(int16_t(index));
    profile.SetWorksheetName(step.GetTextData(kStepWorksheetName));
    return true;
}

void TNImportManagerUI::SetStepWorksheet(Vireo::TNScriptStep& step, const Vireo::TNExcelProfile& profile)
{
    // Both settings are erased together, so that GetStepWorksheet then reports no worksheet.
    if (!profile.HasWorksheet()) {
        step.settings.erase(kStepWorksheetIndex);
        step.settings.erase(kStepWorksheetName);
        return;
    }
    step.SetNumericData(kStepWorksheetIndex, profile.GetWorksheetIndex());
    step.SetTextData(kStepWorksheetName, profile.GetWorksheetName());
}

void TNImportManagerUI::SetStepODBCProfile(Vireo::TNScriptStep& step, const Vireo::TNODBCConnProfile& profile)
{
    // Type and flag are written together, since GetStepODBCProfile accepts the step only with
    // both.
    step.SetNumericData(kStepFileType, int64_t(Vireo::TNTranslationData::FTODBC.Value()));
    step.optionBits |= kStepHasFileType;
    step.SetTextData(kStepDataSource, profile.GetDsn());
    step.SetTextData(kStepQuery, profile.GetQuery());
    step.SetNumericData(kStepQueryKind, profile.queryKind);
    StoreCalculation(step, kStepQueryCalc, profile.calcText);
}

// Evaluates the query of the step now running, so it gives a result only while a script runs.
// Without a runtime or current step, or when the calculation fails, the query is empty.
Vireo::unistring TNImportManagerUI::SolveStepQuery()
{
    if (!gpScriptRuntime || !gpScriptRuntime->GetCurrentStep() || gpScriptRuntime->SolveCalculation(kStepQueryCalc))
        return {};
    std::u16string text = gpScriptRuntime->GetScratchData().GetAsText().str();
    // Paragraph separators in the solved text become carriage returns before it is used as a
    // query.
    std::replace(text.begin(), text.end(), u'\u2029', u'\r');
    return Vireo::unistring(text);
}

// Lets the user edit the source options of an import step. The step is written only after the
// dialog has succeeded, so a cancelled edit leaves it as it was. Types other than folder, XML and
// ODBC give kNoProfile.
Vireo::Error TNImportManagerUI::EditProfile(Vireo::DBFileUser& file, Vireo::QuadChar fileType,
    Vireo::TNScriptStep& step, uint16_t profileFlags)
{
    constexpr int16_t kNoProfile = 700;
    // An XML step's main option once its source is given.
    constexpr int16_t kStepXMLSourceOption = 4;
    const bool xml = fileType == Vireo::TNTranslationData::FTXML;
    const bool odbc = fileType == Vireo::TNTranslationData::FTODBC;
    if (fileType != Vireo::TNTranslationData::FTBatchFile && !xml && !odbc)
        return Vireo::Error(kNoProfile);
    int64_t stored = 0;
    // Stored settings are offered for editing only if they were made for this type; after a change
    // of type the dialog starts from defaults.
    const bool sameType = (step.optionBits & kStepHasFileType) && step.GetNumericData(kStepFileType, stored)
        && Vireo::QuadChar(uint32_t(stored)) == fileType;
    std::vector<Vireo::UniversalPath> paths
        = Vireo::TextToUniversalPathList(step.GetTextData(Vireo::TNScriptStep::kPathList));
    if (odbc) {
        TNImportODBCUI source;
        if (sameType)
            GetStepODBCProfile(step, source.GetProfile());
        source.GetProfile().SetFlag(profileFlags, true);
        if (Vireo::Error e = source.EditOptions(file))
            return e;
        SetStepODBCProfile(step, source.GetProfile());
    } else if (xml) {
        TNImportXMLUI source(sameType ? GetStepXMLProfile(step) : Vireo::TNXMLImportProfile());
        if (Vireo::Error e = source.EditOptions(paths, file))
            return e;
        StoreXMLProfile(step, source.GetProfile());
        step.option = kStepXMLSourceOption;
        step.stateFlags |= Vireo::TNScriptStep::kStateOn;
    } else {
        Vireo::TNBatchFileProfile profile;
        // The result may be ignored: on a damaged text ReadSourceOptions changes nothing, and the
        // dialog opens with the defaults.
        if (sameType)
            (void)ReadSourceOptions(step.GetTextData(kStepSourceOptions).ToUTF8(), profile);
        TNImportBatch batch(profile);
        if (Vireo::Error e = batch.EditOptions(paths, file))
            return e;
        step.SetTextData(kStepSourceOptions, Vireo::unistring::FromUTF8(WriteSourceOptions(batch.GetProfile())));
    }
    // Shared by the three types. The XML and folder dialogs were given the path list to edit; for
    // ODBC it is the list read above.
    step.SetTextData(Vireo::TNScriptStep::kPathList, Vireo::UniversalPathListToUnistring(paths));
    step.SetNumericData(kStepFileType, int64_t(fileType.Value()));
    step.optionBits |= kStepHasFileType;
    return {};
}
