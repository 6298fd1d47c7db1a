#pragma once

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IScriptView;
class NativeScript;
class NativeScriptStepParameter;

// A step of a script as the workspace shows it: its name, colour and
// indentation, over the step at its index of the owner's step list.
class NativeScriptStep {
public:
    // The colours of the scripting preferences a step is shown in.
    enum ColorIndex : int { kFlowColor = 0, kCommentColor = 1, kDisabledColor = 2, kIncompatibleColor = 3,
        kPlainColor = 5 };

    NativeScriptStep(int indent, int index, NativeScript& owner, IScriptView* view);
    ~NativeScriptStep();
    NativeScriptStep(const NativeScriptStep&) = delete;
    NativeScriptStep& operator=(const NativeScriptStep&) = delete;

    Vireo::unistring GetName() const;
    int GetID() const;
    // The engine's texts of the step: it has none, so both are empty.
    Vireo::unistring GetDescription() const;
    Vireo::unistring GetCategory() const;
    int GetIndent() const { return m_indent; }
    int GetIndex() const { return m_index; }
    int GetColorIndex() const;
    Vireo::TNStyle::Color GetColor() const;
    bool IsEnabled() const;
    // Against the view's compatibility type; without a view, true.
    bool IsCompatible() const;
    // Type 0 always; 1 to 6 by the step's options; any other type never.
    bool IsCompatible(int type) const;
    bool IsObsolete() const;
    // The options of the step, read from the engine when first asked for;
    // the step keeps them.
    std::vector<NativeScriptStepParameter*> GetVisibleParameters();
    // The optional ones; empty (and asked again next time) when there are none.
    std::vector<NativeScriptStepParameter*> GetOptionalParameters();
    bool HasParameters() const { return m_parameterCount > 0; }
    // An option had a problem when the options were last read (with a view
    // that shows problems).
    bool HasProblemParameters() const { return m_hasProblem; }
    // Drops what was read of the step's options and has the owner rebuild
    // its steps.
    void InvalidateParameters();
    int GetInvalidationCount() const { return m_invalidations; }
    // Opens the owner for editing.
    bool OpenScript();
    // The option dialogs; each answers true when it changed the step. The
    // calculation dialog edits the option's formula (an invalid one the
    // option holds first); OK stores it, Cancel keeps the step.
    bool LaunchCalcUI(NativeScriptStepParameter& parameter);
    // The field picker over the step's field (or the default window's table
    // occurrence); OK stores the field and sets the given option bits.
    bool LaunchFieldPicker(uint32_t flags);
    // The list of paths a file step tries, with the step's open and mail
    // options; OK stores them.
    bool LaunchFilePicker();
    // The export steps' translation profile, after the file dialog chose
    // the type: the export step then writes that type (kept as is when the
    // type stays); the workbook step's profile stays. False for other steps.
    bool SaveProfile(Vireo::QuadChar fileType);
    // The script picker over the script the step calls and its parameter;
    // OK stores both.
    bool LaunchScriptDialog();
    // An Import Records step's source of a type with options of its own
    // (XML, ODBC, a folder): its options dialog in script-step mode; OK
    // stores the source, its paths and type. False for other steps.
    bool LaunchImportSourceDialog(Vireo::QuadChar fileType);
    // Execute SQL's statement: the Specify SQL dialog in definition mode,
    // over the file's default window; OK stores the data source and the
    // statement.
    bool LaunchSpecifySQL();
    // The add-account dialog over a copy of the step; true after OK.
    bool LaunchAddAccountDialog();
    NativeScript& GetOwner() const { return m_owner; }
    IScriptView* GetView() const { return m_view; }

private:
    // Null when the index is outside the owner's list.
    const Vireo::TNScriptStep* EngineStep() const;
    // Runs a dialog over a copy of the step, whose settings come back on OK.
    bool EditCopy(const std::function<bool(Vireo::TNScriptStep&)>& dialog);

    int m_indent;
    int m_index;
    NativeScript& m_owner;
    IScriptView* m_view;
    int m_invalidations = 0;
    std::vector<std::unique_ptr<NativeScriptStepParameter>> m_visible;
    std::vector<std::unique_ptr<NativeScriptStepParameter>> m_optional;
    bool m_buildingVisible = false;
    bool m_buildingOptional = false;
    int m_parameterCount = 0;
    bool m_hasProblem = false;
};
