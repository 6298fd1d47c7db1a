#include "importexport/IMPEXP.h"

#include "importexport/CExportMapDialog.h"
#include "dialogs/TNError.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "files/CExportAccViewModel.h"
#include "framework/XResString.h"
#include "framework/XURL.h"
#include "docwindow/TNDocWindow.h"

#include "AppKit/NSSavePanel.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNEngineRowSet.h"
#include "importexport/TNImportManagerUI.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNExportManager.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

using Vireo::TNTranslationData;

namespace {

constexpr int16_t kImportRecordsStep = 35;
constexpr int16_t kExportRecordsStep = 36;
constexpr int16_t kSaveAsExcelStep = 143;
constexpr int16_t kNoDataAccess = 3;
constexpr int16_t kCancelled = 1;
constexpr uint16_t kFileSetting = 1;
constexpr uint16_t kTypeSetting = 7;
constexpr uint16_t kFieldsSetting = 8;

constexpr std::pair<const char*, Vireo::QuadChar> kTypes[] = {
    { "tab", TNTranslationData::FTTabSep }, { "txt", TNTranslationData::FTTabSep },
    { "csv", TNTranslationData::FTCommaSep }, { "mer", TNTranslationData::FTMerge },
    { "htm", TNTranslationData::FTHTML }, { "html", TNTranslationData::FTHTML }, { "dbf", TNTranslationData::FTDBase },
    { "xlsx", TNTranslationData::FTExcel2007 }, { "xml", TNTranslationData::FTXML },
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool TypeOfName(const std::string& name, Vireo::QuadChar& type)
{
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
    return layout ? schema.GetAliasTable(schema.FindTableAlias(layout->GetTableAliasKey())) : 0;
}

// The fields named in the text, in its order; false naming the first unknown one.
bool FieldsNamed(TNDocWindow& window, const Vireo::unistring& text, std::vector<uint64_t>& fields, Vireo::unistring& unknown)
{
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    uint64_t table = LayoutTable(window);
    if (text.empty()) {
        fields = IMPEXP_ExportableFields(schema, table);
        return true;
    }
    std::u16string_view rest(text.data(), text.size());
    while (!rest.empty()) {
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
    NSRef<NSSavePanel> panel = NSMake<NSSavePanel>();
    panel->setDirectoryURL(path.parent_path());
    panel->setNameFieldStringValue(path.filename().string());
    if (path.has_extension())
        panel->setAllowedFileTypes({ path.extension().string().substr(1) });
    if (panel->runModal() != NSModalResponseOK)
        return false;
    path = panel->URL();
    return true;
}

// The step's file: relative to the database file's folder; asked for with
// a dialog or without a name. False when the panel was cancelled.
bool StepFile(TNDocWindow& window, const Vireo::TNScriptStep& step, std::filesystem::path& path)
{
    path = std::filesystem::path(step.GetTextData(kFileSetting).ToUTF8());
    if (path.is_relative())
        path = window.GetFileUser().GetFile().GetPath().parent_path() / path;
    const bool dialog = !(step.optionBits & Vireo::TNScriptStep::kWithoutDialog);
    return !(dialog || path.filename().empty()) || AskExportFile(path);
}

Vireo::Error SaveAsExcel(TNDocWindow& window, const std::filesystem::path& path)
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    if (!rows)
        return Vireo::Error(kNoDataAccess);
    if (Vireo::Error e = window.GetDataEntryModel().CommitRecord())
        return e;
    Vireo::TNExportManager manager;
    Vireo::TNExportOptions& options = manager.GetExportOptions();
    options.fields = IMPEXP_LayoutFields(window);
    options.fieldNamesRow = true;
    if (const Vireo::TNLayout* layout = window.GetLayout().get())
        options.sheetName = layout->GetName();
    return manager.PerformExport(rows->GetDBRowSet(), path, TNTranslationData::FTExcel2007);
}

}

bool ChooseExportFile(std::filesystem::path& path, Vireo::QuadChar& type)
{
    Vireo::QuadChar working = type;
    CExportAccViewModel model(working);
    NSRef<NSSavePanel> panel = NSMake<NSSavePanel>();
    panel->setTitle(XGetResString(329, 472).ToUTF8());
    panel->setDirectoryURL(path.parent_path());
    panel->setNameFieldStringValue(path.filename().string());
    if (NSRef<NSView> accessory = model.MakeAccessoryView(*panel))
        panel->setAccessoryView(std::move(accessory));
    bool ok = panel->runModal() == NSModalResponseOK;
    panel->setAccessoryView(nullptr);
    if (!ok)
        return false;
    path = panel->URL();
    type = working;
    model.ReadChoices();
    return true;
}

void IMPEXP_ExportRecords(TNDocWindow& window)
{
    static Vireo::QuadChar lastType = TNTranslationData::FTTabSep;
    std::filesystem::path path = window.GetFileUser().GetFile().GetPath().parent_path()
        / (XGetResString(129, 108).ToUTF8() + ".tab");
    Vireo::QuadChar type = lastType;
    if (!ChooseExportFile(path, type))
        return;
    lastType = type;
    CExportMapDialog fields(window, type);
    if (fields.DoModal() != 1)
        return;
    if (Vireo::Error e = IMPEXP_ExportFoundSet(window, path, type, fields.GetFields())) {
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
        if (!schema.GetFieldDefinition(table, field, definition) && definition.kind != Vireo::DBFieldDefinition::kSummary)
            fields.push_back(field);
    }
    return fields;
}

void IMPEXP_Install()
{
    DSScriptRuntimeBase::SetStepHandler(kImportRecordsStep, &IMPEXP_ImportRecordsStep);
    DSScriptRuntimeBase::SetStepHandler(kExportRecordsStep, &IMPEXP_ExportRecordsStep);
    DSScriptRuntimeBase::SetStepHandler(kSaveAsExcelStep, &IMPEXP_SaveAsExcelStep);
}

Vireo::QuadChar IMPEXP_ExportTypeOf(const std::filesystem::path& path)
{
    Vireo::QuadChar type = TNTranslationData::FTTabSep;
    std::string extension = path.extension().string();
    if (!extension.empty())
        TypeOfName(extension.substr(1), type);
    return type;
}

Vireo::Error IMPEXP_ExportFoundSet(TNDocWindow& window, const std::filesystem::path& path, Vireo::QuadChar type,
    const std::vector<uint64_t>& fields)
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    if (!rows)
        return Vireo::Error(kNoDataAccess);
    if (Vireo::Error e = window.GetDataEntryModel().CommitRecord())
        return e;
    Vireo::TNExportManager manager;
    manager.GetExportOptions().fields = fields;
    return manager.PerformExport(rows->GetDBRowSet(), path, type);
}

Vireo::Error IMPEXP_ExportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNoDataAccess);
    std::filesystem::path path;
    if (!StepFile(*window, step, path))
        return Vireo::Error(kCancelled);
    Vireo::QuadChar type = IMPEXP_ExportTypeOf(path);
    Vireo::unistring typeName = step.GetTextData(kTypeSetting);
    if (!typeName.empty() && !TypeOfName(typeName.ToUTF8(), type))
        return Vireo::Error(Vireo::TNExportManager::kUnknownType);
    std::vector<uint64_t> fields;
    Vireo::unistring unknown;
    if (!FieldsNamed(*window, step.GetTextData(kFieldsSetting), fields, unknown))
        return Vireo::Error(Vireo::DBErr::kFieldMissing);
    return IMPEXP_ExportFoundSet(*window, path, type, fields);
}

std::vector<uint64_t> IMPEXP_LayoutFields(TNDocWindow& window)
{
    std::vector<uint64_t> fields;
    const Vireo::TNLayout* layout = window.GetLayout().get();
    if (!layout)
        return fields;
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t table = LayoutTable(window);
    const Vireo::unistring own = layout->GetTableAliasKey() + u"::";
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto* object = dynamic_cast<const Vireo::FieldLayoutObject*>(&store.GetObjectAt(i));
        if (!object || !object->GetFieldName().starts_with(own))
            continue;
        uint64_t field = schema.FindField(table, object->GetFieldName().substr(own.size()));
        if (field && std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    return fields;
}

void IMPEXP_SaveAsExcel(TNDocWindow& window)
{
    std::filesystem::path path = window.GetFileUser().GetFile().GetPath().parent_path()
        / (XGetResString(129, 108).ToUTF8() + ".xlsx");
    if (!AskExportFile(path))
        return;
    if (Vireo::Error e = SaveAsExcel(window, path))
        TNError::HandleError(TNError(e));
}

Vireo::Error IMPEXP_SaveAsExcelStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNoDataAccess);
    std::filesystem::path path;
    if (!StepFile(*window, step, path))
        return Vireo::Error(kCancelled);
    return SaveAsExcel(*window, path);
}

Vireo::Error IMPEXP_ImportRecordsStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNoDataAccess);
    Vireo::QuadChar type = TNTranslationData::FTAllAvailable;
    Vireo::unistring typeName = step.GetTextData(kTypeSetting);
    if (!typeName.empty() && !TypeOfName(typeName.ToUTF8(), type))
        return Vireo::Error(Vireo::TNImportTranslator::kBadSource);
    if (!(step.optionBits & Vireo::TNScriptStep::kWithoutDialog)) {
        TNImportManagerUI manager(*window);
        return manager.Run(type);
    }
    std::filesystem::path path(step.GetTextData(kFileSetting).ToUTF8());
    if (path.is_relative())
        path = window->GetFileUser().GetFile().GetPath().parent_path() / path;
    Vireo::TNImportManager manager(window->GetFileUser());
    const Vireo::TNLayout* layout = window->GetLayout().get();
    manager.GetImportOptions().table
        = layout ? window->GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
    Vireo::Error e = manager.PerformImport(path, type);
    window->UpdateWindow(true, false);
    return e;
}
