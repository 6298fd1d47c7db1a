/*
 * Exports, saves as a workbook and imports records, for menu commands and for script steps alike.
 * IMPEXP_Install hooks the steps into the script runtime. An export settles file, type, fields and
 * options in turn, then goes through IMPEXP_ExportFoundSet, which commits the record being edited
 * and lets TNExportManager write. Save as Excel takes its own way through DoSaveAsExcel, with the
 * columns of the layout. Steps return their errors to the runtime, while the menu commands show
 * them. The menu export keeps its last choices in statics for as long as the program runs.
 */
#include "importexport/IMPEXP.h"

#include "importexport/CExportMapDialog.h"
#include "docwindow/StepPathCheck.h"
#include "dialogs/TNError.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "files/CExportAccViewModel.h"
#include "files/CSaveExcelAccViewModel.h"
#include "files/OpenMgr.h"
#include "importexport/CExcelOptionsRuntime.h"
#include "importexport/CXMLExportDefinition.h"
#include "importexport/TNExportXMLUI.h"
#include "framework/XResString.h"
#include "framework/XURL.h"
#include "docwindow/TNDocWindow.h"

#include "AppKit/NSSavePanel.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNEngineRowSet.h"
#include "importexport/TNImportManagerUI.h"
#include "layoutmode/LayoutGeneration.h"
#include "Trellis/ExcelOptions.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNExportManager.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRecordsXML.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <map>
#include <cctype>
#include <string>
#include <utility>

using Vireo::TNTranslationData;

namespace {

constexpr int16_t kImportRecordsStep = 35;
constexpr int16_t kExportRecordsStep = 36;
constexpr int16_t kSaveAsExcelStep = 143;
// Save panel kinds.
constexpr int16_t kExportPanel = 24000, kExcelPanel = 1;
constexpr int16_t kNoDataAccess = 3;
constexpr int16_t kCancelled = 1;
// The XML data cannot be read.
constexpr int16_t kBadXML = 721;
// Numbers under which a step stores its single file, its type name and its field names.
constexpr uint16_t kFileSetting = 1;
constexpr uint16_t kTypeSetting = 7;
constexpr uint16_t kFieldsSetting = 8;
// The export step's stored options: the character set of a text file.
constexpr uint32_t kExportOptionsGiven = 0x8000;
constexpr uint16_t kCharsetSetting = 9;
// Save as Excel's step: the options are given (calculations of the sheet's
// name, title, subject and author; numbers of omit field names and scope),
// and what follows the save.
constexpr uint32_t kExcelOptionsGiven = 0x02000000;
constexpr uint32_t kExcelOpenAutomatically = 0x20000000;
constexpr uint32_t kExcelCreateEmail = 0x40000000;
constexpr uint16_t kExcelWorksheetSetting = 50;
constexpr uint16_t kExcelOmitNamesSetting = 54;
constexpr uint16_t kExcelScopeSetting = 55;
// The workbook entry of list 330, as an extension id (entry + 1).
constexpr int16_t kWorkbookExtension = 23;

// Serves both file name extensions and the type names stored in steps. The entries are lower case
// and without a dot, as TypeOfName compares them with lowered text.
constexpr std::pair<const char*, Vireo::QuadChar> kTypes[] = {
    { "tab", TNTranslationData::FTTabSep }, { "txt", TNTranslationData::FTTabSep },
    { "csv", TNTranslationData::FTCommaSep }, { "mer", TNTranslationData::FTMerge },
    { "htm", TNTranslationData::FTHTML }, { "html", TNTranslationData::FTHTML }, { "dbf", TNTranslationData::FTDBase },
    { "xlsx", TNTranslationData::FTExcel2007 }, { "xml", TNTranslationData::FTXML },
};

std::string Lower(std::string text)
{
    // The unsigned char matters: tolower is undefined for the negative values a plain char can
    // have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool TypeOfName(const std::string& name, Vireo::QuadChar& type)
{
    // An unknown name leaves type untouched, so the caller's preset value stands as the default.
    for (const auto& [extension, t] : kTypes)
        if (Lower(name) == extension) {
            type = t;
            return true;
        }
    return false;
}

uint64_t LayoutTable(TNDocWindow& window)
{
    const Vireo::TNLayout* layout = window.GetLayout().get();
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    // 0 stands for a window without a layout.
    return layout ? schema.GetAliasTable(schema.FindTableAlias(layout->GetTableAliasKey())) : 0;
}

// The fields named in the text, in its order; false naming the first unknown one.
bool FieldsNamed(TNDocWindow& window, const Vireo::unistring& text, std::vector<uint64_t>& fields, Vireo::unistring& unknown)
{
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    uint64_t table = LayoutTable(window);
    // No names at all means every field that can be exported.
    if (text.empty()) {
        fields = IMPEXP_ExportableFields(schema, table);
        return true;
    }
    std::u16string_view rest(text.data(), text.size());
    while (!rest.empty()) {
        // Cuts one name off the front at each turn and skips empty ones: " Name, ,City " gives
        // Name and City. Without a further comma the rest becomes empty, which ends the loop. A
        // name given twice is added twice.
        size_t comma = rest.find(u',');
        std::u16string_view name = rest.substr(0, comma);
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
        while (!name.empty() && name.front() == u' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == u' ')
            name.remove_suffix(1);
        if (name.empty())
            continue;
        uint64_t field = schema.FindField(table, Vireo::unistring(name));
        if (!field) {
            unknown = Vireo::unistring(name);
            return false;
        }
        fields.push_back(field);
    }
    return true;
}

bool AskExportFile(std::filesystem::path& path)
{
    // The path goes in with the proposed name and comes back with the chosen file.
    return OpenMgr::PutFileDialog(Vireo::unistring::FromUTF8(path.filename().string()), 0, 0, path, nullptr);
}

// The step's file: relative to the database file's folder; asked for with
// a dialog or without a name. False when the panel was cancelled.
// The file a step names: the first path of its path list whose file
// exists, else the list's first, else the older single file setting;
// relative paths from the database file's folder. Empty when it names none.
// The first existing file of the list, else the first of it; relative
// paths from the database file's folder.
std::filesystem::path FirstFile(const std::vector<Vireo::UniversalPath>& list, const std::filesystem::path& base)
{
    // Paths are written "file:…" or plain; an existing file of either kind
    // wins over a missing one.
    const auto find = [&](bool acceptMissing, Vireo::UniversalPath& found) {
        return Vireo::FindFile(list, base.string(), found, acceptMissing, Vireo::UniversalPath::kType_File)
            || Vireo::FindFile(list, base.string(), found, acceptMissing, Vireo::unistring());
    };
    std::filesystem::path path;
    Vireo::UniversalPath found;
    if (!list.empty() && (find(false, found) || find(true, found)))
        path = found.GetPath();
    if (!path.empty() && path.is_relative())
        path = base.parent_path() / path;
    return path;
}

std::filesystem::path StepPath(TNDocWindow& window, const Vireo::TNScriptStep& step)
{
    const std::filesystem::path base = window.GetFileUser().GetFile().GetPath();
    std::filesystem::path path
        = FirstFile(Vireo::TextToUniversalPathList(step.GetTextData(Vireo::TNScriptStep::kPathList)), base);
    // The single file setting counts only when the path list gave nothing.
    if (path.empty())
        path = step.GetTextData(kFileSetting).ToUTF8();
    // Needed for the single file setting; a relative path from the list was already joined to the
    // folder in FirstFile.
    if (!path.empty() && path.is_relative())
        path = base.parent_path() / path;
    return path;
}

// The style sheet a location text names: an http or https address, fetched
// with a size limit and a time-out, or a path, plain or "file:", from the
// database file's folder. No other scheme is read.
bool LocationStyleSheet(const Vireo::unistring& text, const std::filesystem::path& base, Vireo::TNExportOptions& options)
{
    std::string location = text.ToUTF8();
    // For text of blanks only, the search gives npos and the erase empties the string. The next
    // line then gets npos + 1, which is 0, and erases nothing more.
    location.erase(0, location.find_first_not_of(" \t\r\n"));
    location.erase(location.find_last_not_of(" \t\r\n") + 1);
    if (location.empty())
        return false;
    // A fetched sheet travels as text in styleSheetText, while a file travels as a path in
    // styleSheet. Any result but kDone counts as no style sheet.
    if (Vireo::TNIsWebAddress(location))
        return Vireo::TNFetchStyleSheet(location, options.styleSheetText) == Vireo::TNFetchResult::kDone;
    if (Lower(location.substr(0, 7)) == "file://")
        location.erase(0, 7);
    else if (Lower(location.substr(0, 5)) == "file:")
        location.erase(0, 5);
    else if (const size_t colon = location.find(':'); colon != std::string::npos && colon > 1
             && location.find('/') > colon)
        return false;
    std::filesystem::path sheet = location;
    if (sheet.is_relative())
        sheet = base.parent_path() / sheet;
    options.styleSheet = sheet;
    return true;
}

// The style sheet an XML export's profile names, into the options; false
// when it names one that cannot be had. A calculation needs the running
// step.
bool ProfileStyleSheet(const Vireo::TNXMLExportProfile& profile, const std::filesystem::path& base,
    DSScriptRuntimeBase* runtime, Vireo::TNExportOptions& options)
{
    using Profile = Vireo::TNXMLExportProfile;
    switch (profile.styleSheetSource) {
    case Profile::kFile:
        options.styleSheet = FirstFile(profile.styleSheetFiles, base);
        // A profile set to a file but with an empty list fails here, instead of exporting without
        // a style sheet.
        return !options.styleSheet.empty();
    case Profile::kLocation: return LocationStyleSheet(profile.locationText, base, options);
    // SolveCalculation returns an error, so the negation means success; its result is then taken
    // from the runtime's scratch data. The menu export passes no runtime, so a calculated sheet
    // fails there.
    case Profile::kCalculation:
        return runtime && !runtime->SolveCalculation(IMPEXP_kXMLCalculationSetting)
            && LocationStyleSheet(runtime->GetScratchData().GetAsText(), base, options);
    // A profile that names no style sheet is fine as it is.
    default: return true;
    }
}

// A style sheet that cannot be had or used: the XML alert, naming it.
void ReportBadStyleSheet(const Vireo::TNXMLExportProfile& profile)
{
    using Profile = Vireo::TNXMLExportProfile;
    Vireo::unistring name = profile.locationText;
    if (profile.styleSheetSource == Profile::kFile)
        name = Vireo::UniversalPathListToUnistring(profile.styleSheetFiles);
    // The name is set before the alert that shows it.
    TNError::ErrorParamText(name);
    TNError::HandleError(TNError(kBadXML));
}

// The file an export step writes: the one it names, or the one the user
// picks in the panel (cancelled: 1).
Vireo::Error StepFile(TNDocWindow& window, const Vireo::TNScriptStep& step, std::filesystem::path& path)
{
    path = StepPath(window, step);
    const bool dialog = !(step.optionBits & Vireo::TNScriptStep::kWithoutDialog);
    // The panel also appears for a step without a dialog when it names no file. Only a path taken
    // straight from the step goes through FLTR_CheckStepPath; one picked by the user does not.
    if (dialog || path.filename().empty())
        return AskExportFile(path) ? Vireo::Error() : Vireo::Error(kCancelled);
    return FLTR_CheckStepPath(window, path);
}

// The layout's field objects of its own table, each field once, with the
// repetitions the object shows.
void LayoutColumns(TNDocWindow& window, std::vector<uint64_t>& fields, std::vector<int16_t>* repetitions)
{
    const Vireo::TNLayout* layout = window.GetLayout().get();
    if (!layout)
        return;
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t table = LayoutTable(window);
    // Field names on the layout carry their alias in front. With the alias Orders, "Orders::Total"
    // yields the field Total and "Lines::Qty" is passed over.
    const Vireo::unistring own = layout->GetTableAliasKey() + u"::";
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto* object = dynamic_cast<const Vireo::FieldLayoutObject*>(&store.GetObjectAt(i));
        if (!object || !object->GetFieldName().starts_with(own))
            continue;
        uint64_t field = schema.FindField(table, object->GetFieldName().substr(own.size()));
        // For a field placed twice the first object wins, and its repetition count is the one
        // used.
        if (!field || std::find(fields.begin(), fields.end(), field) != fields.end())
            continue;
        fields.push_back(field);
        // Grows together with fields, so both vectors must start out empty to match index by
        // index. The count is used without its sign and is at least 1: -3 gives 3 and 0 gives 1.
        if (repetitions)
            repetitions->push_back(int16_t(std::max(1, std::abs(int(object->GetRepetitionCount())))));
    }
}

// Writes the window's records as the options say. 736: not all fitted, the
// workbook holds what did.
Vireo::Error SaveAsExcel(TNDocWindow& window, const std::filesystem::path& path, const Vireo::ExcelOptions& excel)
{
    // The export needs the engine's own row set; a window with another kind, or none, has no
    // records to write.
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    if (!rows)
        return Vireo::Error(kNoDataAccess);
    // Edits still open in the window are committed first so that the workbook contains them. If
    // that fails, nothing is written.
    if (Vireo::Error e = window.GetDataEntryModel().CommitRecord())
        return e;
    Vireo::TNExportManager manager;
    Vireo::TNExportOptions& options = manager.GetExportOptions();
    std::vector<uint64_t> fields;
    LayoutColumns(window, fields, &options.repetitions);
    options.SetFields(fields);
    options.fieldNamesRow = !excel.omitFieldNames;
    options.sheetName = excel.worksheetName;
    // A sheet without a name of its own takes the layout's.
    if (const Vireo::TNLayout* layout = window.GetLayout().get(); layout && options.sheetName.empty())
        options.sheetName = layout->GetName();
    options.title = excel.title;
    options.subject = excel.subject;
    options.author = excel.author;
    if (excel.scope == Vireo::ExcelOptions::kCurrentRecord) {
        // The cursor counts from 0; a negative one, with no current record, is taken as the first.
        options.firstRecord = std::max<int64_t>(0, window.GetCursor());
        options.recordCount = 1;
    }
    Vireo::Error e = manager.PerformExport(rows->GetDBRowSet(), path, TNTranslationData::FTExcel2007);
    // kOverLimits still leaves a workbook, so mailing and opening go ahead and the code is
    // returned at the end.
    if (e && e != Vireo::TNExportManager::kOverLimits)
        return e;
    // Only a written workbook is mailed or opened; their failures are not the save's.
    if (excel.createEmail)
        XURLRunMailer(path.string());
    if (excel.openAutomatically)
        XURLRunOpener(path.string());
    return e;
}

// The workbook options a step holds: its four calculations solved, and
// whether the names row is left out.
Vireo::Error StepExcelOptions(const Vireo::TNScriptStep& step, DSScriptRuntimeBase& runtime, Vireo::ExcelOptions& options)
{
    // The order must follow the setting numbers: 50 is the worksheet name, 51 the title, 52 the
    // subject and 53 the author.
    Vireo::unistring* texts[] = { &options.worksheetName, &options.title, &options.subject, &options.author };
    for (uint16_t i = 0; i < 4; ++i) {
        const uint16_t setting = uint16_t(kExcelWorksheetSetting + i);
        // A calculation left empty in the options dialog gives no text.
        const Vireo::ScriptCalculation* calc = step.GetCalculation(setting);
        if (!calc || calc->formula.empty())
            continue;
        // Each result lies in the runtime's scratch data, so it is read before the next
        // calculation is solved.
        if (Vireo::Error e = runtime.SolveCalculation(setting))
            return e;
        *texts[i] = runtime.GetScratchData().GetAsText();
    }
    // Starts at 0, which keeps the row of field names unless the step's setting says otherwise.
    int64_t number = 0;
    step.GetNumericData(kExcelOmitNamesSetting, number);
    options.omitFieldNames = number != 0;
    return {};
}

// The options and the file of Save as Excel; go is false when the user
// cancelled.
Vireo::Error GetExcelOptions(TNDocWindow& window, const Vireo::TNScriptStep* step, DSScriptRuntimeBase* runtime,
    Vireo::ExcelOptions& options, std::filesystem::path& path, bool& go)
{
    // Cleared first, so that each early return, with an error or after a cancel, tells the caller
    // not to write.
    go = false;
    options = {};
    const uint32_t bits = step ? step->optionBits : 0;
    if (step && runtime && (bits & kExcelOptionsGiven)) {
        if (Vireo::Error e = StepExcelOptions(*step, *runtime, options))
            return e;
        int64_t number = 0;
        step->GetNumericData(kExcelScopeSetting, number);
        // Any number other than that of the current record means the found set.
        options.scope = number == Vireo::ExcelOptions::kCurrentRecord ? Vireo::ExcelOptions::kCurrentRecord
                                                                       : Vireo::ExcelOptions::kFoundSet;
    }
    const bool withoutDialog = bits & Vireo::TNScriptStep::kWithoutDialog;
    // A step that names its file gets no save panel. What follows the save comes from the step's
    // bits, and the options dialog appears only if the step allows dialogs.
    if (const std::filesystem::path named = step ? StepPath(window, *step) : std::filesystem::path(); !named.empty()) {
        if (Vireo::Error e = FLTR_CheckStepPath(window, named))
            return e;
        options.openAutomatically = (bits & kExcelOpenAutomatically) ? 1 : 0;
        options.createEmail = (bits & kExcelCreateEmail) ? 1 : 0;
        path = named;
        // With dialogs off the options dialog is not even built, as the left side is already true.
        go = withoutDialog || CExcelOptionsRuntime_WithPopup(options).DoModal() == 1;
        return {};
    }
    // Without a named file the panel proposes one in the database file's folder, with the workbook
    // extension.
    path = window.GetFileUser().GetFile().GetPath().parent_path()
        / CExportAccViewModel::FilenameWithReplacedExtensionID(XGetResString(129, 108).ToUTF8(), kWorkbookExtension);
    // The panel appears even for a step without a dialog, as a file is still needed; its model is
    // then built without the step's options.
    std::unique_ptr<CSaveExcelAccViewModel> model = step && withoutDialog
        ? std::make_unique<CSaveExcelAccViewModel>()
        : std::make_unique<CSaveExcelAccViewModel>(options);
    model->SetSpecifyOptions([](Vireo::ExcelOptions& o) { CExcelOptionsRuntime(o, false).DoModal(); });
    go = OpenMgr::PutFileDialog(Vireo::unistring::FromUTF8(path.filename().string()), 477, kExcelPanel, path, model.get());
    if (!go)
        return {};
    // Must come before the two statics are read, as they carry the panel's choices for this save.
    model->ReadChoices();
    options.openAutomatically = CSaveExcelAccViewModel::s_autoOpen ? 1 : 0;
    options.createEmail = CSaveExcelAccViewModel::s_createEmail ? 1 : 0;
    return {};
}

Vireo::Error DoSaveAsExcel(TNDocWindow& window, const Vireo::TNScriptStep* step, DSScriptRuntimeBase* runtime)
{
    Vireo::ExcelOptions options;
    std::filesystem::path path;
    bool go = false;
    if (Vireo::Error e = GetExcelOptions(window, step, runtime, options, path, go))
        return e;
    // Turns a cancel into a code. The menu command keeps silent about it, while a step returns it
    // to its script.
    if (!go)
        return Vireo::Error(kCancelled);
    return SaveAsExcel(window, path, options);
}

}

bool ChooseExportFile(std::filesystem::path& path, Vireo::QuadChar& type)
{
    // The panel works on a copy of the type, so a cancel leaves the caller's as it was.
    Vireo::QuadChar working = type;
    CExportAccViewModel model(working);
    if (!OpenMgr::PutFileDialog(Vireo::unistring::FromUTF8(path.filename().string()), 472, kExportPanel, path, &model))
        return false;
    type = working;
    // Takes over the panel's choices; IMPEXP_ExportRecords looks at the model's statics for
    // mailing and opening after the export.
    model.ReadChoices();
    return true;
}

void IMPEXP_ExportRecords(TNDocWindow& window)
{
    // One last type for all files, unlike the XML profile and the field options below, which are
    // kept for each database file.
    static Vireo::QuadChar lastType = TNTranslationData::FTTabSep;
    std::filesystem::path path = window.GetFileUser().GetFile().GetPath().parent_path()
        / (XGetResString(129, 108).ToUTF8() + ".tab");
    Vireo::QuadChar type = lastType;
    if (!ChooseExportFile(path, type))
        return;
    lastType = type;
    const std::filesystem::path file = window.GetFileUser().GetFile().GetPath();
    // The XML options and the order chosen last in this file are offered again.
    static std::map<std::filesystem::path, Vireo::TNXMLExportProfile> lastProfiles;
    TNExportXMLUI xml;
    const bool isXML = type == TNTranslationData::FTXML;
    // The first export of a file creates a default entry. A reference into a std::map stays valid
    // when other entries are added, so it can be held across the dialogs.
    Vireo::TNXMLExportProfile& profile = lastProfiles[file];
    if (isXML && !xml.SpecifyXMLOptions(profile, window.GetFileUser()))
        return;
    static std::map<std::filesystem::path, Vireo::TNExportOptions> lastOptions;
    Vireo::TNExportOptions& options = lastOptions[file];
    CExportMapDialog fields(window, options, type, false, window.GetLayout().get(), false);
    if (fields.DoModal() != 1)
        return;
    // The export runs on a copy, so the style sheet found for this run does not stay in the
    // remembered options. Both sheet fields are cleared, as at most one of them is filled again.
    Vireo::TNExportOptions chosen = options;
    chosen.styleSheet.clear();
    chosen.styleSheetText.clear();
    if (isXML && !ProfileStyleSheet(profile, file, nullptr, chosen)) {
        ReportBadStyleSheet(profile);
        return;
    }
    // PushWait and PopWait must stay paired, so no return may come between them.
    if (isXML)
        xml.PushWait();
    Vireo::Error e = IMPEXP_ExportFoundSet(window, path, type, chosen);
    if (isXML)
        xml.PopWait();
    // A sheet that was found but could not be used gets the same alert as a missing one, with its
    // name.
    if (e == Vireo::TNExportManager::kBadStyleSheet) {
        ReportBadStyleSheet(profile);
        return;
    }
    if (e) {
        TNError::HandleError(TNError(e));
        return;
    }
    // Only a written file is mailed or opened; their failures are not the export's.
    if (CExportAccViewModel::s_createEmailValue)
        XURLRunMailer(path.string());
    if (CExportAccViewModel::s_openAutomaticallyValue)
        XURLRunOpener(path.string());
}

std::vector<uint64_t> IMPEXP_ExportableFields(Vireo::DBSchema& schema, uint64_t table)
{
    std::vector<uint64_t> fields;
    for (uint64_t field : schema.GetFields(table)) {
        Vireo::DBFieldDefinition definition;
        // GetFieldDefinition returns an error, so the negation means it was read; a field whose
        // definition cannot be read is left out, as are summary fields.
        if (!schema.GetFieldDefinition(table, field, definition) && definition.kind != Vireo::DBFieldDefinition::kSummary)
            fields.push_back(field);
    }
    return fields;
}

void IMPEXP_Install()
{
    // Until these handlers are set, the runtime cannot reach the three steps here.
    DSScriptRuntimeBase::SetStepHandler(kImportRecordsStep, &IMPEXP_ImportRecordsStep);
    DSScriptRuntimeBase::SetStepHandler(kExportRecordsStep, &IMPEXP_ExportRecordsStep);
    DSScriptRuntimeBase::SetStepHandler(kSaveAsExcelStep, &IMPEXP_SaveAsExcelStep);
    OpenMgr::sOpenForeignFile = [](const std::filesystem::path& path, Vireo::QuadChar type) {
        // A foreign file opened through OpenMgr is handed to the import, in the type it was opened
        // as.
        return TNImportManagerUI::PerformOpenFileImport(path, type, nullptr, false);
    };
}

Vireo::QuadChar IMPEXP_ExportTypeOf(const std::filesystem::path& path)
{
    // A missing or unknown extension falls back to tab-separated text. "list.CSV" is cut to "CSV",
    // lowered to "csv" and gives FTCommaSep.
    Vireo::QuadChar type = TNTranslationData::FTTabSep;
    std::string extension = path.extension().string();
    if (!extension.empty())
        TypeOfName(extension.substr(1), type);
    return type;
}

Vireo::Error IMPEXP_ExportFoundSet(TNDocWindow& window, const std::filesystem::path& path, Vireo::QuadChar type,
    const Vireo::TNExportOptions& options)
{
    // The same two conditions as in SaveAsExcel: an engine row set, and edits committed before
    // anything is written.
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    if (!rows)
        return Vireo::Error(kNoDataAccess);
    if (Vireo::Error e = window.GetDataEntryModel().CommitRecord())
        return e;
    Vireo::TNExportManager manager;
    manager.GetExportOptions() = options;
    manager.SetFormatLayout(window.GetLayout().get());
    // A new database file starts with a layout of its table.
    manager.SetNewFileSetUp([](Vireo::TNFileUser& file, uint64_t alias) {
        // LAY_CreateTableLayout only tells whether it worked, so a failure is passed on as
        // kDiskIO.
        return LAY_CreateTableLayout(file, alias) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kDiskIO);
    });
    return manager.PerformExport(rows->GetDBRowSet(), path, type);
}

Vireo::Error IMPEXP_ExportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNoDataAccess);
    std::filesystem::path path;
    // The file comes first because its extension sets the default type; a cancelled panel ends the
    // step here.
    if (Vireo::Error e = StepFile(*window, step, path))
        return e;
    Vireo::QuadChar type = IMPEXP_ExportTypeOf(path);
    Vireo::unistring typeName = step.GetTextData(kTypeSetting);
    // A type named in the step wins over the extension. An unknown name is an error, whereas an
    // unknown extension is not.
    if (!typeName.empty() && !TypeOfName(typeName.ToUTF8(), type))
        return Vireo::Error(Vireo::TNExportManager::kUnknownType);
    std::vector<uint64_t> fields;
    Vireo::unistring unknown;
    if (!FieldsNamed(*window, step.GetTextData(kFieldsSetting), fields, unknown))
        return Vireo::Error(Vireo::DBErr::kFieldMissing);
    Vireo::TNExportOptions options;
    options.SetFields(fields);
    int64_t charset = 0;
    // The character set counts only if the step says its options are given and the setting is
    // there.
    if ((step.optionBits & kExportOptionsGiven) && step.GetNumericData(kCharsetSetting, charset))
        options.characterSet = int16_t(charset);
    // Of the workbook options only the four texts and the names row are taken over; the scope and
    // what follows the save belong to Save as Excel.
    if (type == TNTranslationData::FTExcel2007 && (step.optionBits & kExcelOptionsGiven)) {
        Vireo::ExcelOptions excel;
        if (Vireo::Error e = StepExcelOptions(step, runtime, excel))
            return e;
        options.fieldNamesRow = !excel.omitFieldNames;
        options.sheetName = excel.worksheetName;
        options.title = excel.title;
        options.subject = excel.subject;
        options.author = excel.author;
    }
    if (type == TNTranslationData::FTXML) {
        // With a dialog the options are asked for as an export from the menu does.
        Vireo::TNXMLExportProfile profile = IMPEXP_GetStepXMLExportProfile(step);
        if (!(step.optionBits & Vireo::TNScriptStep::kWithoutDialog)
            && CXMLExportExecution(profile, window->GetFileUser(), &runtime).DoModal() != 1)
            return Vireo::Error(kCancelled);
        // Unlike the menu export, the running step can solve a calculated style sheet. A failure
        // goes back to the script as a code, without an alert.
        if (!ProfileStyleSheet(profile, window->GetFileUser().GetFile().GetPath(), &runtime, options))
            return Vireo::Error(Vireo::TNExportManager::kBadStyleSheet);
        // Covers a style sheet read from a file; a fetched one leaves this path empty and has its
        // text already.
        if (!options.styleSheet.empty())
            if (Vireo::Error e = FLTR_CheckStepPath(*window, options.styleSheet))
                return e;
    }
    return IMPEXP_ExportFoundSet(*window, path, type, options);
}

Vireo::TNXMLExportProfile IMPEXP_GetStepXMLExportProfile(const Vireo::TNScriptStep& step)
{
    using Profile = Vireo::TNXMLExportProfile;
    Profile profile;
    int64_t number = 0;
    // Values outside the range leave the profile's default. The upper bound keeps the cast from
    // wrapping: 70000 is refused instead of turning into 4464.
    if (step.GetNumericData(IMPEXP_kXMLFormatSetting, number) && number >= 1 && number <= INT16_MAX)
        profile.format = int16_t(number);
    // Accepts only the range from kFile to kCalculation; anything else keeps the default source.
    if (step.GetNumericData(IMPEXP_kXMLSourceSetting, number) && number >= Profile::kFile
        && number <= Profile::kCalculation)
        profile.styleSheetSource = int16_t(number);
    profile.styleSheetFiles = Vireo::TextToUniversalPathList(step.GetTextData(IMPEXP_kXMLFilesSetting));
    profile.locationText = step.GetTextData(IMPEXP_kXMLLocationSetting);
    if (const Vireo::ScriptCalculation* calc = step.GetCalculation(IMPEXP_kXMLCalculationSetting))
        profile.calculation = calc->formula;
    return profile;
}

// The counterpart of IMPEXP_GetStepXMLExportProfile: both must use the same setting numbers for a
// profile to come back as it was stored.
void IMPEXP_SetStepXMLExportProfile(Vireo::TNScriptStep& step, const Vireo::TNXMLExportProfile& profile)
{
    step.SetNumericData(IMPEXP_kXMLFormatSetting, profile.format);
    step.SetNumericData(IMPEXP_kXMLSourceSetting, profile.styleSheetSource);
    step.SetTextData(IMPEXP_kXMLFilesSetting, Vireo::UniversalPathListToUnistring(profile.styleSheetFiles));
    step.SetTextData(IMPEXP_kXMLLocationSetting, profile.locationText);
    // An empty formula removes the setting, so that an earlier calculation does not stay in the
    // step.
    if (profile.calculation.empty())
        step.settings.erase(IMPEXP_kXMLCalculationSetting);
    else
        step.SetCalculation(IMPEXP_kXMLCalculationSetting, { profile.calculation, {}, 1 });
}

std::vector<uint64_t> IMPEXP_LayoutFields(TNDocWindow& window)
{
    std::vector<uint64_t> fields;
    // The same fields, in the same order, that Save as Excel writes as columns.
    LayoutColumns(window, fields, nullptr);
    return fields;
}

void IMPEXP_SaveAsExcel(TNDocWindow& window)
{
    Vireo::Error e = DoSaveAsExcel(window, nullptr, nullptr);
    // A cancel is the user's own choice and brings no alert.
    if (e && e != kCancelled)
        TNError::HandleError(TNError(e));
}

Vireo::Error IMPEXP_SaveAsExcelStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNoDataAccess);
    // With a step and a runtime given, the options come from the step and its calculations can be
    // solved.
    return DoSaveAsExcel(*window, &step, &runtime);
}

Vireo::Error IMPEXP_ImportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNoDataAccess);
    // Without a type name the import is not limited to one type.
    Vireo::QuadChar type = TNTranslationData::FTAllAvailable;
    Vireo::unistring typeName = step.GetTextData(kTypeSetting);
    if (!typeName.empty() && !TypeOfName(typeName.ToUTF8(), type))
        return Vireo::Error(Vireo::TNImportTranslator::kBadSource);
    // With a dialog the import manager's interface takes over, and of the step's settings only the
    // type is passed on.
    if (!(step.optionBits & Vireo::TNScriptStep::kWithoutDialog)) {
        TNImportManagerUI manager(*window);
        return manager.Run(type);
    }
    const std::filesystem::path path = StepPath(*window, step);
    if (Vireo::Error e = FLTR_CheckStepPath(*window, path))
        return e;
    Vireo::TNImportManager manager(window->GetFileUser());
    const Vireo::TNLayout* layout = window->GetLayout().get();
    // Takes the table alias that the layout shows, not the table behind it as LayoutTable does; 0
    // when there is no layout.
    manager.GetImportOptions().table
        = layout ? window->GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
    Vireo::Error e = manager.PerformImport(path, type);
    // The window is updated whatever the outcome, before the error goes back to the script.
    window->UpdateWindow(true, false);
    return e;
}
