/*
 * Wraps one engine parameter of a script step so the script view can colour it, read it and edit
 * it. Edits pass through the owning step: its script has to open before the engine parameter is
 * bound to the owner's step list and changed, and the owner is then marked dirty. Dialog launches
 * add an undo snapshot around that path and take it back when the dialog is not confirmed. The
 * step pointer may be null, and the queries then fall back to neutral answers while edits return
 * without effect.
 */
#include "scripts/NativeScriptStepParameter.h"

#include "DesignSurface/DSFileUser.h"
#include "scripts/ScriptingPreferencesModel.h"
#include "calc/ScriptingCalcModel.h"
#include "scripts/IScriptView.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/ScriptView.h"
#include "scripts/ScriptingManager.h"

#include <utility>

namespace {

using Vireo::ScriptStepParameter;

// The type tag is tested before the static_cast, so a parameter of another type gives null and
// callers need only test the pointer.
const Vireo::DialogParameter* AsDialog(const ScriptStepParameter& p)
{
    return p.GetParameterType() == ScriptStepParameter::kDialog ? static_cast<const Vireo::DialogParameter*>(&p)
                                                                 : nullptr;
}

}

NativeScriptStepParameter::NativeScriptStepParameter(
    std::unique_ptr<ScriptStepParameter> engine, NativeScriptStep* step)
    : m_engine(std::move(engine))
    , m_step(step)
{
}

NativeScriptStepParameter::~NativeScriptStepParameter() = default;

int NativeScriptStepParameter::GetDataType() const
{
    const int type = GetParameterType();
    // Other parameter types, such as comments, report 0 without asking the engine.
    const bool typed = type == ScriptStepParameter::kDialog || type == ScriptStepParameter::kCalculation;
    return typed ? m_engine->GetDataType() : 0;
}

// The first matching test wins, so order is priority. A parameter with a problem shows the problem
// colour even in a disabled step, but only if the view shows problems; without one, a disabled
// step hides any incompatibility.
int NativeScriptStepParameter::GetColorIndex() const
{
    IScriptView* view = m_step ? m_step->GetView() : nullptr;
    if (view && view->ShowsProblems() && HasProblem())
        return kProblemColor;
    if (m_step) {
        if (!m_step->IsEnabled())
            return NativeScriptStep::kDisabledColor;
        if (!m_step->IsCompatible())
            return NativeScriptStep::kIncompatibleColor;
    }
    if (!IsCompatible())
        return NativeScriptStep::kIncompatibleColor;
    if (GetParameterDialogType() == Vireo::DialogParameter::kFieldPicker)
        return kFieldColor;
    return GetID() == ScriptStepParameter::kCommentID ? NativeScriptStep::kCommentColor : NativeScriptStep::kPlainColor;
}

Vireo::TNStyle::Color NativeScriptStepParameter::GetColor() const
{
    return ScriptingManager::TheManager().GetPreferences().GetColor(GetColorIndex());
}

bool NativeScriptStepParameter::IsMainDialog() const
{
    const auto* dialog = AsDialog(*m_engine);
    return dialog && dialog->GetRole() == Vireo::DialogParameter::kMain;
}

bool NativeScriptStepParameter::IsAlternateDialog() const
{
    const auto* dialog = AsDialog(*m_engine);
    return dialog && dialog->GetRole() == Vireo::DialogParameter::kAlternate;
}

int32_t NativeScriptStepParameter::GetParameterDialogType() const
{
    const auto* dialog = AsDialog(*m_engine);
    // A parameter without a step also answers -1, so it never gets the field picker colour.
    return dialog && m_step ? int32_t(dialog->GetDialogType()) : -1;
}

// Gate for the editing methods. On false the engine parameter has not been touched and the caller
// must stop; on true m_step is known to be non-null.
bool NativeScriptStepParameter::OpenForEditing()
{
    if (!m_step || !m_step->OpenScript())
        return false;
    m_engine->Rebind(m_step->GetOwner().GetStepList());
    return true;
}

// False means either that the script could not be opened or that nothing changed.
bool NativeScriptStepParameter::SetValue(Vireo::unistring& text, bool markDirty)
{
    if (!OpenForEditing())
        return false;
    bool changed = false;
    switch (GetParameterType()) {
    case ScriptStepParameter::kCalculation:
        changed = static_cast<Vireo::CalcParameter&>(*m_engine).SetCalcValue(text);
        break;
    case ScriptStepParameter::kComment:
        static_cast<Vireo::CommentParameter&>(*m_engine).SetValue(text);
        // A comment counts as changed even if the text is the same, whereas a calculation reports
        // its own result.
        changed = true;
        break;
    default:
        break;
    }
    // With markDirty false, the caller takes on marking the script dirty.
    if (changed && markDirty)
        m_step->GetOwner().SetDirty();
    return changed;
}

bool NativeScriptStepParameter::ValidateValue(Vireo::unistring& text) const
{
    if (!m_step || GetParameterType() != ScriptStepParameter::kCalculation)
        return false;
    // The engine's answer is inverted here. False is also returned when there was no calculation
    // to check.
    return !static_cast<const Vireo::CalcParameter&>(*m_engine).ValidateCalcValue(text);
}

void NativeScriptStepParameter::ResetToDefault()
{
    if (!OpenForEditing())
        return;
    m_engine->ResetToDefault();
    // This must precede the invalidation, because m_step is read from this wrapper.
    m_step->GetOwner().SetDirty();
    // The step's options are read again; this wrapper goes with them.
    m_step->InvalidateParameters();
}

bool NativeScriptStepParameter::IsCustom() const
{
    const auto* list = dynamic_cast<const Vireo::ListParameter*>(m_engine.get());
    return list && list->IsCustom();
}

bool NativeScriptStepParameter::LaunchDialog()
{
    if (!m_step || m_step->IsObsolete() || !OpenForEditing())
        return false;
    NativeScript& owner = m_step->GetOwner();
    const bool wasDirty = owner.IsDirty();
    const bool snapshot = owner.SMU_IsSnapshotEnabled();
    // Taken before the dialog runs, so the undo record holds the step as it was.
    if (snapshot)
        owner.SMU_SnapShotCommand({ int16_t(m_step->GetIndex()) });
    if (RunDialog()) {
        owner.SetDirty();
        owner.SMU_SetWasCommandModified(true);
        return true;
    }
    // The snapshot goes first: dropping it puts its steps back, which
    // opens the script again.
    if (snapshot)
        owner.SMU_DeleteLastCommand(true);
    // Abort is limited to a script that was clean beforehand; otherwise cancelling a dialog would
    // also throw away earlier unsaved edits.
    if (!wasDirty)
        owner.Abort();
    return false;
}

// Relies on LaunchDialog having checked m_step. A type with no dialog returns false, which the
// caller handles just like a cancel.
bool NativeScriptStepParameter::RunDialog()
{
    if (GetParameterType() == ScriptStepParameter::kCalculation)
        return m_step->LaunchCalcUI(*this);
    const auto* dialog = AsDialog(*m_engine);
    if (!dialog)
        return false;
    switch (dialog->GetDialogType()) {
    case Vireo::DialogParameter::kFieldPicker:
        return m_step->LaunchFieldPicker(dialog->GetStepFlags());
    case Vireo::DialogParameter::kCalculationDialog:
        return m_step->LaunchCalcUI(*this);
    case Vireo::DialogParameter::kFilePicker:
        return m_step->LaunchFilePicker();
    case Vireo::DialogParameter::kScriptPicker:
        return m_step->LaunchScriptDialog();
    case Vireo::DialogParameter::kSQLDialog:
        return m_step->LaunchSpecifySQL();
    case Vireo::DialogParameter::kAddAccountDialog:
        return m_step->LaunchAddAccountDialog();
    default:
        return false;
    }
}

bool NativeScriptStepParameter::LaunchCalcUI(const Vireo::unistring& text, Vireo::unistring& value, bool)
{
    // Cleared first, so a failed or cancelled launch leaves the caller with an empty value.
    value = {};
    SetInvalidString(text, true);
    if (!m_step || !m_step->LaunchCalcUI(*this))
        return false;
    // The parameter is bound to the owner's step list again before GetValue reads the result.
    m_engine->Rebind(m_step->GetOwner().GetStepList());
    value = GetValue();
    return true;
}

bool NativeScriptStepParameter::StartEditing()
{
    return m_step && m_step->OpenScript();
}

EditWorkspaceModel* NativeScriptStepParameter::GetEditWorkspaceModel() const
{
    auto* view = m_step ? dynamic_cast<ScriptView*>(m_step->GetView()) : nullptr;
    return view ? view->GetWorkspaceModel() : nullptr;
}

// Built from the current value on the first call, then kept and owned by this wrapper, so callers
// must not delete it. Null without a step.
ScriptingCalcModel* NativeScriptStepParameter::GetCalcModel()
{
    constexpr int kTextResult = 1;
    if (!m_calcModel && m_step)
        m_calcModel = std::make_unique<ScriptingCalcModel>(m_step->GetOwner().GetFile(), GetValue(), kTextResult);
    return m_calcModel.get();
}
