/*
 * Stands for one step of a script in the view: its parameters, name and colour, and the dialogs
 * that edit its options. It holds an index and not the step, and asks the owning script for the
 * engine step whenever it needs it. A typical dialog method opens the script, reads the stored
 * settings, runs the dialog, fetches the step again because the list may have been reread
 * meanwhile, and then writes the result. Changes raise the step's kStateChanged flag, which
 * NativeScript::IsDirty later carries over to the script. EditCopy serves dialogs that work on a
 * whole step.
 */
#include "scripts/NativeScriptStep.h"

#include "cocoa/ModalDialogUIWrapperMac.h"
#include "schema/TNAddAccountControllerMac.h"
#include "schema/TNAddAccountModel.h"

#include "DesignSurface/DSFileUser.h"
#include "scripts/ScriptingPreferencesModel.h"
#include "calc/LaunchCalcDialog.h"
#include "calc/ScriptingCalcModel.h"
#include "importexport/CExcelOptionsVovozeVidid.h"
#include "importexport/CXMLExportDefinition.h"
#include "importexport/IMPEXP.h"
#include "importexport/SpecifySQLUI.h"
#include "importexport/TNImportManagerUI.h"
#include "docwindow/TNDocWindow.h"
#include "scripts/CSpecifyFieldForScriptDlog.h"
#include "scripts/CSpecifyFileDlog.h"
#include "scripts/IScriptView.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStepParameter.h"
#include "scripts/ScriptPickerManager.h"
#include "scripts/SCRIPTS.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/ScriptingManager.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNTranslationData.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr int kCommentStep = 89;
constexpr int kSetFieldByNameStep = 147;
// Steps whose field picker asks a whole-number repetition, and none.
constexpr int kWholeRepetitionStep = 87;
constexpr int kNoRepetitionStep = 154;
// Option bits: the step names its field; Set Field By Name names it by a
// formula; bits of a dialog's option that say only that it was edited.
constexpr uint32_t kTargetsField = 0x1;
constexpr uint32_t kTargetByName = 0x8000000;
constexpr uint32_t kEditedOnly = 0x4000;
constexpr int16_t kTextList = 129;
constexpr int16_t kTextResultType = 1;
constexpr int16_t kNoStepText = 562;
constexpr int16_t kObsoletePrefix = 207;
constexpr int kLastCompatibilityType = 6;
// Control steps and the steps that steer the run.
constexpr int kFlowSteps[] = { 1, 62, 68, 69, 70, 71, 72, 73, 85, 86, 90, 103, 125, 164 };

// The import and export steps keep the file type they read or write.
constexpr int kImportStep = 35, kExportStep = 36, kImportFolderStep = 139, kSaveExcelStep = 143, kInsertFileStep = 131;
// The container steps (insert picture, file, PDF, audio or video, export
// field contents) keep their paths at 1 and name them with a bit.
constexpr uint16_t kContainerPathSetting = 1;
constexpr uint32_t kNamesFileBit = 0x20;
bool IsContainerStep(int id) { return id == 56 || id == kInsertFileStep || id == 132 || id == 158 || id == 159; }

// The compression settings an Insert File step keeps: the panel's user
// choice, and always.
constexpr int64_t kUsersCompression = 0, kAlwaysCompress = 2;

// An Insert File step compresses always when its filter settings say so.
bool StepCompresses(const Vireo::TNScriptStep& step)
{
    int64_t value = 0;
    return (step.optionBits & Vireo::TNScriptStep::kHasFileFilter)
        && step.GetNumericData(Vireo::TNScriptStep::kFileCompression, value) && value == kAlwaysCompress;
}
constexpr int kExecuteSQLStep = 130, kAddAccountStep = 134;

// The import sources whose options are their own dialog's.
bool HasSourceOptions(Vireo::QuadChar type)
{
    return type == Vireo::TNTranslationData::FTXML || type == Vireo::TNTranslationData::FTODBC
        || type == Vireo::TNTranslationData::FTBatchFile;
}
constexpr uint16_t kFileTypeSetting = 44;
constexpr uint32_t kHasFileTypeBit = 0x20;

bool TakesFileType(int id)
{
    return id == kImportStep || id == kExportStep || id == kImportFolderStep || id == kSaveExcelStep;
}

// The export step's type as the export reads it: by name. Its stored
// export options keep the character set of a text file.
constexpr uint16_t kExportTypeSetting = 7;
constexpr uint16_t kExportCharsetSetting = 9;
constexpr uint32_t kHasExportOptionsBit = 0x8000;
constexpr std::pair<Vireo::QuadChar, const char*> kExportTypeNames[] = {
    { Vireo::TNTranslationData::FTTabSep, "tab" }, { Vireo::TNTranslationData::FTCommaSep, "csv" },
    { Vireo::TNTranslationData::FTMerge, "mer" }, { Vireo::TNTranslationData::FTHTML, "htm" },
    { Vireo::TNTranslationData::FTDBase, "dbf" }, { Vireo::TNTranslationData::FTExcel2007, "xlsx" },
    { Vireo::TNTranslationData::FTXML, "xml" },
};

// Types outside the table give an empty name, which SaveProfile stores as it is.
std::string ExportTypeName(Vireo::QuadChar type)
{
    for (const auto& [t, name] : kExportTypeNames)
        if (t == type)
            return name;
    return {};
}

// The type the step keeps, else the one it starts with.
Vireo::QuadChar StoredFileType(const Vireo::TNScriptStep& step, int id)
{
    int64_t stored = 0;
    // The number counts only while its bit is set. The file picker clears the bit when no path is
    // left and leaves the number behind, so both must be tested.
    if (TakesFileType(id) && (step.optionBits & kHasFileTypeBit) && step.GetNumericData(kFileTypeSetting, stored))
        return Vireo::QuadChar(uint32_t(stored));
    if (id == kSaveExcelStep)
        return Vireo::TNTranslationData::FTExcel2007;
    if (id == kExportStep)
        return Vireo::TNTranslationData::FTTabSep;
    return Vireo::TNTranslationData::FTAllAvailable;
}

// The occurrence of the layout of the file's default window; 0 without one.
uint64_t DefaultWindowAlias(Vireo::TNFileUser& file)
{
    // Each link may be missing: no default window, or a layout key that finds no layout. Both end
    // in 0.
    Vireo::TNWindowModel* window = file.GetDefaultWindow();
    auto layout = window ? file.GetLayoutCatalog().GetLayout(window->GetLayoutKey()) : nullptr;
    return layout ? file.GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
}

// The step's stored field as keys of the file; the default window's
// occurrence alone when the step names no field.
Vireo::DBFieldSpec StoredField(Vireo::TNFileUser& file, const Vireo::TNScriptStep& step)
{
    Vireo::DBFieldSpec spec;
    spec.alias = DefaultWindowAlias(file);
    // The step stores its field by names, which are looked up here at each use, so a renamed table
    // or field is simply not found.
    const Vireo::ScriptFieldSpec stored = step.GetFieldSpec(Vireo::TNScriptStep::kField);
    if (!(step.optionBits & kTargetsField) || stored.IsUnknown())
        return spec;
    Vireo::DBSchema& schema = file.GetSchema();
    // A field stored without a table is taken from the default window's occurrence set above.
    if (!stored.table.empty())
        spec.alias = schema.FindTableAlias(stored.table);
    // Without an occurrence the field is 0 too, so callers need to test only spec.field.
    spec.field = spec.alias ? schema.FindField(schema.GetAliasTable(spec.alias), stored.field) : 0;
    spec.repetition = stored.repetition;
    return spec;
}

// The data type of the field the step targets; 0 when it names none that
// exists.
int TargetFieldType(Vireo::TNFileUser& file, const Vireo::TNScriptStep& step)
{
    const Vireo::DBFieldSpec spec = StoredField(file, step);
    Vireo::DBSchema& schema = file.GetSchema();
    const uint64_t table = spec.field ? schema.GetAliasTable(spec.alias) : 0;
    Vireo::DBFieldDefinition def;
    // A field whose definition cannot be read counts as having no type, and LaunchCalcUI then
    // keeps the type of the parameter.
    if (!table || schema.GetFieldDefinition(table, spec.field, def))
        return 0;
    return int(def.dataType);
}

}

// The index is fixed for the life of the object. It marks a position and not a certain step, so
// the owner makes new wrappers after steps are moved, added or removed.
NativeScriptStep::NativeScriptStep(int indent, int index, NativeScript& owner, IScriptView* view)
    : m_indent(indent), m_index(index), m_owner(owner), m_view(view)
{
}

NativeScriptStep::~NativeScriptStep() = default;

// The wrappers are built at the first request and kept until InvalidateParameters, which also ends
// the life of the pointers returned.
std::vector<NativeScriptStepParameter*> NativeScriptStep::GetVisibleParameters()
{
    // The building flag stops a call that comes back here during the build from starting a second
    // one; it gets whatever exists so far.
    if (m_visible.empty() && !m_buildingVisible && EngineStep()) {
        m_buildingVisible = true;
        Vireo::DBSchema& schema = m_owner.GetFile().GetSchema();
        Vireo::ScriptStepParameters all
            = Vireo::ScriptStep::GetParameters(m_owner.GetStepList(), int16_t(m_index), &schema);
        // Counts hidden parameters as well: with 5 parameters of which 2 are hidden this is 5,
        // while m_visible holds 3.
        m_parameterCount = int(all.size());
        for (auto& parameter : all)
            if (parameter->IsVisible())
                m_visible.push_back(std::make_unique<NativeScriptStepParameter>(std::move(parameter), this));
        // The check is made only for a view that shows problems; otherwise m_hasProblem keeps its
        // value.
        if (m_view && m_view->ShowsProblems())
            m_hasProblem = Vireo::ScriptStep::HasProblemInOptions(m_owner.GetStepList(), int16_t(m_index), &schema);
        m_buildingVisible = false;
    }
    std::vector<NativeScriptStepParameter*> out;
    for (auto& parameter : m_visible)
        out.push_back(parameter.get());
    return out;
}

// These are wrappers of their own, apart from the visible ones, even where both describe the same
// parameter. Hidden parameters are included, since only their importance is asked.
std::vector<NativeScriptStepParameter*> NativeScriptStep::GetOptionalParameters()
{
    if (m_optional.empty() && !m_buildingOptional && EngineStep()) {
        m_buildingOptional = true;
        Vireo::DBSchema& schema = m_owner.GetFile().GetSchema();
        for (auto& parameter : Vireo::ScriptStep::GetParameters(m_owner.GetStepList(), int16_t(m_index), &schema))
            if (parameter->GetImportance() == Vireo::ScriptStepParameter::kOptional)
                m_optional.push_back(std::make_unique<NativeScriptStepParameter>(std::move(parameter), this));
        m_buildingOptional = false;
    }
    std::vector<NativeScriptStepParameter*> out;
    for (auto& parameter : m_optional)
        out.push_back(parameter.get());
    return out;
}

// Pointers from the two getters above are dead after this. The counter lets a holder notice it,
// and the owner is asked to rebuild, which can replace this wrapper as well.
void NativeScriptStep::InvalidateParameters()
{
    ++m_invalidations;
    m_visible.clear();
    m_optional.clear();
    m_hasProblem = false;
    m_owner.ForceRebuild();
}

const Vireo::TNScriptStep* NativeScriptStep::EngineStep() const
{
    return m_owner.GetVireoScriptStep(int16_t(m_index));
}

// Step ids can be negative in the list, so the sign is dropped before comparing; 0 stands for a
// missing step.
int NativeScriptStep::GetID() const
{
    const Vireo::TNScriptStep* step = EngineStep();
    return step ? std::abs(int(step->id)) : 0;
}

// The solution-model library carries no descriptions or categories of its
// steps.
Vireo::unistring NativeScriptStep::GetDescription() const
{
    return {};
}

Vireo::unistring NativeScriptStep::GetCategory() const
{
    return {};
}

Vireo::unistring NativeScriptStep::GetName() const
{
    const int id = GetID();
    Vireo::unistring name = id ? Vireo::ScriptStep::GetName(int16_t(id), 1) : Vireo::unistring();
    // A missing step and one without a name share the same substitute text, so the list does not
    // show an empty row.
    if (name.empty())
        name = Vireo::DBResource::GetResourceString(kTextList, kNoStepText);
    if (id == kCommentStep)
        name = Vireo::unistring(u"# (") + name + Vireo::unistring(u")");
    // Added last, so that the prefix stands before the whole name, including the brackets of a
    // comment step.
    if (IsObsolete())
        name = Vireo::DBResource::GetResourceString(kTextList, kObsoletePrefix) + name;
    return name;
}

bool NativeScriptStep::IsObsolete() const
{
    return EngineStep() && Vireo::ScriptStep::IsObsolete(int16_t(GetID()));
}

bool NativeScriptStep::IsCompatible() const
{
    return !m_view || IsCompatible(m_view->GetCompatibilityType());
}

// Type 0 accepts any step. Types 1 to 6 each have a bit in the step's options, so type 3 tests 1
// << 3 = 8. Other numbers are refused before the shift, and options that are not filled in stay 0
// and mean incompatible.
bool NativeScriptStep::IsCompatible(int type) const
{
    if (type == 0)
        return true;
    if (type < 0 || type > kLastCompatibilityType)
        return false;
    uint32_t options = 0;
    Vireo::ScriptStep::GetUnstoredStepOptions(int16_t(GetID()), options);
    return (options & (1u << type)) != 0;
}

bool NativeScriptStep::IsEnabled() const
{
    const Vireo::TNScriptStep* step = EngineStep();
    return step && step->IsStepEnabled();
}

// The first match wins, so a disabled step that is also obsolete has the disabled colour, and an
// incompatible control step the incompatible one. Without a view, compatibility plays no part.
int NativeScriptStep::GetColorIndex() const
{
    const Vireo::TNScriptStep* step = EngineStep();
    if (!step)
        return kPlainColor;
    if (!step->IsStepEnabled())
        return kDisabledColor;
    if (m_view && (IsObsolete() || !IsCompatible()))
        return kIncompatibleColor;
    const int id = GetID();
    if (std::find(std::begin(kFlowSteps), std::end(kFlowSteps), id) != std::end(kFlowSteps))
        return kFlowColor;
    return id == kCommentStep ? kCommentColor : kPlainColor;
}

Vireo::TNStyle::Color NativeScriptStep::GetColor() const
{
    return ScriptingManager::TheManager().GetPreferences().GetColor(GetColorIndex());
}

bool NativeScriptStep::OpenScript()
{
    return m_owner.Open();
}

// Edits the formula behind a dialog or calculation parameter. True means that a formula was
// written; Cancel, an obsolete step or a script that does not open give false.
bool NativeScriptStep::LaunchCalcUI(NativeScriptStepParameter& parameter)
{
    using Vireo::ScriptStepParameter;
    const int kind = parameter.GetParameterType();
    if (kind != ScriptStepParameter::kDialog && kind != ScriptStepParameter::kCalculation)
        return false;
    if (IsObsolete() || !m_owner.Open())
        return false;
    Vireo::TNScriptStep* step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step)
        return false;
    const ScriptStepParameter& engine = parameter.GetEngineParameter();
    const uint16_t setting = engine.GetSetting();
    int dataType = parameter.GetDataType();
    // The result has to fit the field the step writes to, so that field's type takes precedence
    // when it can be found.
    if (const int fieldType = TargetFieldType(m_owner.GetFile(), *step))
        dataType = fieldType;

    const Vireo::ScriptCalculation* stored = step->GetCalculation(setting);
    Vireo::unistring formula = stored ? stored->formula : Vireo::unistring();
    // Text rejected earlier is kept on the parameter and not in the step. It is offered again here
    // in place of the stored formula, so that the user can correct it.
    const bool invalid = kind == ScriptStepParameter::kCalculation && !parameter.GetInvalidString().empty();
    if (invalid)
        formula = parameter.GetInvalidString();
    const bool showError = parameter.ShouldShowCalcErrorDialog();
    // Cleared before the dialog runs, so after a Cancel the next launch starts from the stored
    // formula. The choice about the error dialog is passed back unchanged.
    parameter.SetInvalidString({}, showError);

    ScriptingCalcModel model(m_owner.GetFile(), formula, dataType);
    model.SetShowErrorDialogOnOpen(invalid && showError);
    const bool confirmed = LaunchCalcDialog(formula, model);
    // The dialog may have read the steps again.
    step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!confirmed || !step)
        return false;
    // An emptied target means that the field is no longer named by formula: the bit goes and no
    // formula is written.
    if (std::abs(int(step->id)) == kSetFieldByNameStep && setting == Vireo::TNScriptStep::kTarget && formula.empty()) {
        step->optionBits &= ~kTargetByName;
        return false;
    }
    if (kind == ScriptStepParameter::kCalculation) {
        // A new parameter object is made on the list as it is now, since the one passed in was
        // built from an earlier reading.
        Vireo::CalcParameter copy(m_owner.GetStepList(), int16_t(m_index), setting, engine.GetID(), engine.GetLabel(),
            0, int16_t(dataType), &m_owner.GetFile().GetSchema());
        copy.SetCalcValue(formula);
    } else {
        step->SetCalculation(setting, { formula, {}, int16_t(dataType) });
        step->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
        const uint32_t flags = static_cast<const Vireo::DialogParameter&>(engine).GetStepFlags();
        // The edited mark alone is not stored in the step, but it goes along with other bits:
        // 0x4000 changes nothing, 0x4001 sets both.
        if (flags & ~kEditedOnly)
            step->optionBits |= flags;
    }
    return true;
}

// The dialog changes spec in place. The caller's flags say what the choice means and are added
// only after a field was really chosen.
bool NativeScriptStep::LaunchFieldPicker(uint32_t flags)
{
    Vireo::TNScriptStep* step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (IsObsolete() || !m_view || !step)
        return false;
    DSFileUser& file = m_owner.GetFile();
    Vireo::DBFieldSpec spec = StoredField(file, *step);
    const int id = GetID();
    // Step 87 passes false and true, step 154 passes false twice, and the other steps pass true
    // twice.
    CSpecifyFieldForScriptDlog dialog(file, spec, id != kWholeRepetitionStep && id != kNoRepetitionStep,
        id != kNoRepetitionStep);
    dialog.SetCalcRepInfo(m_owner.GetStepList(), int16_t(m_index));
    if (dialog.DoModal() != 1)
        return false;
    step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step || !spec.field)
        return false;
    Vireo::DBSchema& schema = file.GetSchema();
    // The chosen keys are turned back into names, the form that StoredField reads.
    Vireo::ScriptFieldSpec chosen;
    chosen.repetition = spec.repetition;
    schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(spec.alias), chosen.table);
    schema.GetFieldCatalog(schema.GetAliasTable(spec.alias))
        .GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), chosen.field);
    step->SetFieldSpec(Vireo::TNScriptStep::kField, std::move(chosen));
    // StoredField ignores a stored field unless the kTargetsField bit is set, so the flags matter
    // as much as the names.
    step->optionBits |= flags;
    step->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
    return true;
}

// Handles the file list of many kinds of step: the id decides where the paths are kept, whether a
// file type is stored and whether compression is offered.
bool NativeScriptStep::LaunchFilePicker()
{
    if (IsObsolete() || !m_view || !OpenScript())
        return false;
    Vireo::TNScriptStep* step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step)
        return false;
    const int id = GetID();
    const uint16_t pathSetting = IsContainerStep(id) ? kContainerPathSetting : ScriptRuntime::kPathList;
    std::vector<Vireo::UniversalPath> paths = Vireo::TextToUniversalPathList(step->GetTextData(pathSetting));
    Vireo::QuadChar fileType = StoredFileType(*step, id);
    CSpecifyFileDlog dialog(paths, int16_t(id), &m_owner.GetFile(), &fileType);
    dialog.SetOptions(step->optionBits & ScriptRuntime::kOpenCopyBit, step->optionBits & ScriptRuntime::kMailCopyBit);
    // The old choice is kept beside the one the dialog changes, so that only a real change is
    // written.
    const bool compressed = id == kInsertFileStep && StepCompresses(*step);
    bool compress = compressed;
    if (id == kInsertFileStep)
        dialog.SetCompressChoice(&compress);
    const bool confirmed = dialog.DoModal() == 1;
    step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step)
        return false;
    if (!confirmed) {
        step->SetStateFlag(Vireo::TNScriptStep::kStateChanged, false);
        return false;
    }
    step->SetTextData(pathSetting, Vireo::UniversalPathListToUnistring(paths));
    // Works on whatever step points to at the time of the call, so step has to be current.
    const auto set = [&](uint32_t bit, bool on) { step->optionBits = on ? step->optionBits | bit : step->optionBits & ~bit; };
    if (IsContainerStep(id))
        set(kNamesFileBit, !paths.empty());
    set(ScriptRuntime::kOpenCopyBit, dialog.GetFirstOption());
    set(ScriptRuntime::kMailCopyBit, dialog.GetSecondOption());
    // A step whose choice was not touched gets no filter settings. Switching compression off
    // stores the user's-choice value and leaves the bit set.
    if (compress != compressed) {
        step->optionBits |= Vireo::TNScriptStep::kHasFileFilter;
        step->SetNumericData(Vireo::TNScriptStep::kFileCompression, compress ? kAlwaysCompress : kUsersCompression);
    }
    // A source with options of its own is given them next; its Cancel
    // keeps the step as it was.
    if (id == kImportStep && HasSourceOptions(fileType))
        return LaunchImportSourceDialog(fileType);
    if (TakesFileType(id)) {
        const bool kept = !paths.empty();
        if (kept) {
            // Has to come before the new type is stored, because it compares that type with the
            // stored one to see whether a new profile is needed.
            SaveProfile(fileType);
            step->SetNumericData(kFileTypeSetting, int64_t(fileType.Value()));
        }
        set(kHasFileTypeBit, kept);
    }
    step->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
    return true;
}

// True says that the step is one with an export profile, not that the dialogs below were
// confirmed; cancelling them still gives true.
bool NativeScriptStep::SaveProfile(Vireo::QuadChar fileType)
{
    const int id = GetID();
    Vireo::TNScriptStep* step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step || (id != kExportStep && id != kSaveExcelStep))
        return false;
    // The workbook step's type never changes.
    if (id == kSaveExcelStep)
        return true;
    // A new profile when the type changes: the export writes the type named
    // here (an unnamed one goes by the file's extension).
    if (!(step->optionBits & kHasFileTypeBit) || StoredFileType(*step, id) != fileType) {
        step->SetTextData(kExportTypeSetting, Vireo::unistring::FromUTF8(ExportTypeName(fileType)));
        if ((step->optionBits & kHasExportOptionsBit) && fileType != Vireo::TNTranslationData::FTNone)
            step->SetNumericData(kExportCharsetSetting, GetDefaultCharacterSet(fileType));
    }
    // A workbook's sheet and properties are asked for with the type.
    if (fileType == Vireo::TNTranslationData::FTExcel2007)
        CExcelExportOptionsVovozeVidid(m_owner.GetFile(), m_owner.GetStepList(), int16_t(m_index)).DoModal();
    // So are an XML export's format and style sheet.
    if (fileType == Vireo::TNTranslationData::FTXML && step) {
        Vireo::TNXMLExportProfile profile = IMPEXP_GetStepXMLExportProfile(*step);
        if (CXMLExportDefinition(profile, m_owner.GetFile()).DoModal() == 1
            && (step = m_owner.GetVireoScriptStep(int16_t(m_index))))
            IMPEXP_SetStepXMLExportProfile(*step, profile);
    }
    if ((step = m_owner.GetVireoScriptStep(int16_t(m_index))))
        step->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
    return true;
}

// The script is kept by name as the target text, and its parameter as a formula under kValue.
bool NativeScriptStep::LaunchScriptDialog()
{
    if (IsObsolete() || !m_view || !OpenScript())
        return false;
    Vireo::TNScriptStep* step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step)
        return false;
    Vireo::unistring script = step->GetTextData(Vireo::TNScriptStep::kTarget);
    const Vireo::ScriptCalculation* stored = step->GetCalculation(Vireo::TNScriptStep::kValue);
    Vireo::unistring parameter = stored ? stored->formula : Vireo::unistring();
    if (!ScriptPickerManager::PickScriptByName(m_owner.GetFile(), script, parameter,
            m_owner.GetType() == NativeScript::kMenuItemStep))
        return false;
    step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step)
        return false;
    step->SetTextData(Vireo::TNScriptStep::kTarget, script);
    // An empty parameter removes the setting, so the step does not keep an empty calculation. The
    // next launch reads the missing one as empty text again.
    if (parameter.empty())
        step->settings.erase(Vireo::TNScriptStep::kValue);
    else
        step->SetCalculation(Vireo::TNScriptStep::kValue, { parameter, {}, kTextResultType });
    step->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
    return true;
}

// Runs a dialog on a copy, so Cancel leaves the real step untouched however much the dialog
// changed.
bool NativeScriptStep::EditCopy(const std::function<bool(Vireo::TNScriptStep&)>& dialog)
{
    if (IsObsolete() || !OpenScript())
        return false;
    const Vireo::TNScriptStep* step = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!step)
        return false;
    Vireo::TNScriptStep copy = *step;
    if (!dialog(copy))
        return false;
    // The dialog may have read the steps again.
    Vireo::TNScriptStep* edited = m_owner.GetVireoScriptStep(int16_t(m_index));
    if (!edited)
        return false;
    // Only settings and option bits are taken over. The id, the enabled state and the rest stay
    // those of the current step.
    edited->settings = std::move(copy.settings);
    edited->optionBits = copy.optionBits;
    edited->SetStateFlag(Vireo::TNScriptStep::kStateChanged, true);
    return true;
}

bool NativeScriptStep::LaunchImportSourceDialog(Vireo::QuadChar fileType)
{
    if (GetID() != kImportStep || !HasSourceOptions(fileType))
        return false;
    return EditCopy([&](Vireo::TNScriptStep& step) {
        // EditProfile returns an error, so an empty result is the one that counts as confirmed.
        return !TNImportManagerUI::EditProfile(m_owner.GetFile(), fileType, step);
    });
}

bool NativeScriptStep::LaunchAddAccountDialog()
{
    if (GetID() != kAddAccountStep)
        return false;
    return EditCopy([&](Vireo::TNScriptStep& step) {
        // The model points to the copy and lives only inside this function. That is enough because
        // the dialog is modal and has ended before the function returns.
        TNAddAccountModel model(m_owner.GetFile(), &step);
        ModalDialogUIWrapperMac ui("TNAddAccountControllerMac", "IDD_ADDACCOUNT", false);
        auto* controller = NSDynamicCast<TNAddAccountControllerMac>(ui.GetController());
        // A controller of another class counts as a Cancel, so the step stays as it was.
        if (!controller)
            return false;
        controller->setModel(&model);
        return ui.DoModal() == 1;
    });
}

bool NativeScriptStep::LaunchSpecifySQL()
{
    // The SQL dialog needs a document window. The cast gives null both for another kind of window
    // and for none, and the launch is then refused.
    auto* window = dynamic_cast<TNDocWindow*>(m_owner.GetFile().GetDefaultWindow());
    if (GetID() != kExecuteSQLStep || !window)
        return false;
    return EditCopy([&](Vireo::TNScriptStep& step) {
        return SpecifySQLUI::OpenSpecifySQLDialog(*window, step, nullptr, nullptr);
    });
}
