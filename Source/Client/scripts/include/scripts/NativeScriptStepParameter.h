#pragma once

#include "Plinth/unistring.h"
#include "Trellis/ScriptStepParameter.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <memory>

class EditWorkspaceModel;
class NativeScriptStep;
class ScriptingCalcModel;

// An option of a step as the workspace lists it: its label, value, colour
// and state, changed through the step's owner.
class NativeScriptStepParameter {
public:
    // The colour of an option that names a field, and of one with a problem.
    enum ColorIndex : int { kFieldColor = 4, kProblemColor = 6 };

    NativeScriptStepParameter(std::unique_ptr<Vireo::ScriptStepParameter> engine, NativeScriptStep* step);
    ~NativeScriptStepParameter();
    NativeScriptStepParameter(const NativeScriptStepParameter&) = delete;
    NativeScriptStepParameter& operator=(const NativeScriptStepParameter&) = delete;

    int GetParameterType() const { return m_engine->GetParameterType(); }
    // The result type of a calculation or of a dialog's option; 0 else.
    int GetDataType() const;
    bool IsRequired() const { return m_engine->GetImportance() == Vireo::ScriptStepParameter::kRequired; }
    bool IsOptional() const { return m_engine->GetImportance() == Vireo::ScriptStepParameter::kOptional; }
    bool IsVisible() const { return m_engine->IsVisible(); }
    bool IsSpecified() const { return m_engine->IsSpecified(); }
    bool IsCompatible() const { return m_engine->IsCompatible(); }
    bool IsEnabled() const { return m_engine->IsEnabled(); }
    bool HasProblem() const { return bool(m_engine->GetProblem()); }
    int GetColorIndex() const;
    Vireo::TNStyle::Color GetColor() const;
    const Vireo::unistring& GetLabel() const { return m_engine->GetLabel(); }
    Vireo::unistring GetValue() const { return m_engine->GetValue(); }
    Vireo::unistring GetPopoverLabel() const { return m_engine->GetPopoverLabel(); }
    Vireo::unistring GetPopoverValue() const { return m_engine->GetPopoverValue(); }
    int32_t GetID() const { return m_engine->GetID(); }
    uint16_t GetListIndex() const { return m_engine->GetListIndex(); }
    bool SetListIndex(uint16_t) { return true; }
    // A list's custom item is chosen.
    bool IsCustom() const;
    bool Toggle() { return false; }

    bool IsMainDialog() const;
    bool IsAlternateDialog() const;
    // The dialog type of a dialog option; -1 for other kinds or without a step.
    int32_t GetParameterDialogType() const;

    // The last formula that did not check, and whether the calculation
    // dialog opens with its error for it.
    const Vireo::unistring& GetInvalidString() const { return m_invalid; }
    void SetInvalidString(const Vireo::unistring& text, bool showDialog)
    {
        m_invalid = text;
        m_showErrorDialog = showDialog;
    }
    bool ShouldShowCalcErrorDialog() const { return m_showErrorDialog; }

    // Opens the script; a formula is stored when it checks, a comment's
    // text always. markDirty marks the script changed.
    bool SetValue(Vireo::unistring& text, bool markDirty);
    bool SetValueWithoutDirty(Vireo::unistring& text) { return SetValue(text, false); }
    // Whether a formula checks; false for other kinds.
    bool ValidateValue(Vireo::unistring& text) const;
    bool CanResetToDefault() const { return m_engine->HasDefaultValue(); }
    void ResetToDefault();
    // Runs the option's dialog; true when the step changed. A dialog that
    // changes nothing leaves the script as it was, undo history included.
    bool LaunchDialog();
    // The calculation dialog over a formula typed for the option that did
    // not check (it opens with its error); on OK value is the option's new
    // value. The dialog's answer.
    bool LaunchCalcUI(const Vireo::unistring& text, Vireo::unistring& value, bool);
    bool StartEditing();
    EditWorkspaceModel* GetEditWorkspaceModel() const;
    // The calculation model of the option's value (a text result), made on
    // first use and kept; null without a step.
    ScriptingCalcModel* GetCalcModel();

    const Vireo::ScriptStepParameter& GetEngineParameter() const { return *m_engine; }

private:
    // Opens the step's script and points the option at the steps being edited.
    bool OpenForEditing();
    // The dialog of the option's kind; true when it changed the step.
    bool RunDialog();

    std::unique_ptr<Vireo::ScriptStepParameter> m_engine;
    NativeScriptStep* m_step;
    std::unique_ptr<ScriptingCalcModel> m_calcModel;
    Vireo::unistring m_invalid;
    bool m_showErrorDialog = false;
};
