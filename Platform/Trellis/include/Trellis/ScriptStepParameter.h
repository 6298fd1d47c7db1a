#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Trellis/ScriptStepList.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Vireo {

class DBSchema;

// One option of a step as an editor shows and changes it, over a setting
// of the step at its index in a step list. The parameters of a step are
// made by ScriptStep::GetParameters.
class ScriptStepParameter {
public:
    enum Type : int32_t { kCalculation = 2, kDialog = 3, kList = 4, kComment = 7 };
    enum Importance : int16_t { kRequired = 1, kOptional = 2 };
    // The id of the comment's text.
    static constexpr int32_t kCommentID = 89;

    virtual ~ScriptStepParameter() = default;

    Type GetParameterType() const { return m_type; }
    const unistring& GetLabel() const { return m_label; }
    // The label the step's popover shows: its own text, else the label.
    unistring GetPopoverLabel() const { return m_popoverLabel.empty() ? m_label : m_popoverLabel; }
    unistring GetPopoverValue() const { return GetValue(); }
    int16_t GetImportance() const { return m_importance; }
    bool IsCompatible() const { return true; }
    bool IsEnabled() const;
    bool IsVisible() const { return true; }
    int32_t GetID() const { return m_id; }
    // The data type of a calculation's result; 0 for other kinds.
    int16_t GetDataType() const { return m_dataType; }
    // An optional option has its default: none given.
    bool HasDefaultValue() const { return m_importance == kOptional; }
    // The position of the chosen item of a list; 0 for other kinds.
    virtual uint16_t GetListIndex() const { return 0; }
    // The setting of the step the parameter reads and writes.
    uint16_t GetSetting() const { return m_setting; }

    virtual unistring GetValue() const = 0;
    bool IsSpecified() const { return !GetValue().empty(); }
    // What is wrong with the option as it stands (a formula that no longer
    // reads in the file); 0 when nothing is.
    virtual Error GetProblem() const { return {}; }
    // Puts the default (nothing given) in place.
    void ResetToDefault();
    // Reads and writes the same step of another list (the working copy of
    // a script opened for editing).
    void Rebind(ScriptStepListIter list) { m_list = std::move(list); }

protected:
    ScriptStepParameter(Type type, ScriptStepListIter list, int16_t index, uint16_t setting, int32_t id,
        unistring label, int16_t importance, int16_t dataType = 0);
    // Null once the step is gone from the list.
    TNScriptStep* Step() const { return m_list ? m_list->Get(m_index) : nullptr; }

private:
    Type m_type;
    ScriptStepListIter m_list;
    int16_t m_index;
    uint16_t m_setting;
    int32_t m_id;
    unistring m_label;
    unistring m_popoverLabel;
    int16_t m_importance;
    int16_t m_dataType;
};

// A formula of the step, checked against the file's schema when one is given.
class CalcParameter : public ScriptStepParameter {
public:
    CalcParameter(ScriptStepListIter list, int16_t index, uint16_t setting, int32_t id, unistring label,
        int16_t importance, int16_t dataType, const DBSchema* schema);
    unistring GetValue() const override;
    Error GetProblem() const override;
    // The formula's check; 0 when it reads (an empty formula reads).
    Error ValidateCalcValue(const unistring& text) const;
    // Stores a formula that reads, in its normalised form; false otherwise.
    bool SetCalcValue(const unistring& text);

private:
    const DBSchema* m_schema;
};

// An option set through a dialog: the field picker (0), the file-path
// picker (1), the calculation dialog (2), the script picker (3), none (4),
// the SQL statement dialog (5) or the add-account dialog (6).
class DialogParameter : public ScriptStepParameter {
public:
    enum DialogType : int32_t {
        kFieldPicker = 0,
        kFilePicker = 1,
        kCalculationDialog = 2,
        kScriptPicker = 3,
        kNone = 4,
        kSQLDialog = 5,
        kAddAccountDialog = 6,
    };
    enum Role : int16_t { kMain = 1, kAlternate = 2 };

    DialogParameter(ScriptStepListIter list, int16_t index, uint16_t setting, int32_t id, unistring label,
        int16_t importance, DialogType dialogType, Role role, uint32_t stepFlags, int16_t dataType = 0);
    unistring GetValue() const override;
    DialogType GetDialogType() const { return m_dialogType; }
    Role GetRole() const { return m_role; }
    // The step's option bits to set after its dialog.
    uint32_t GetStepFlags() const { return m_stepFlags; }

private:
    DialogType m_dialogType;
    Role m_role;
    uint32_t m_stepFlags;
};

// A choice among named items, stored as the step's main option (the
// first item is option 1). The custom item is the one whose value the
// step reads from a formula.
class ListParameter : public ScriptStepParameter {
public:
    ListParameter(ScriptStepListIter list, int16_t index, int32_t id, unistring label, std::vector<unistring> items,
        uint16_t customOption);
    const std::vector<unistring>& GetItems() const { return m_items; }
    // The chosen item's name; empty when the option names none.
    unistring GetValue() const override;
    uint16_t GetListIndex() const override;
    bool IsCustom() const;

private:
    std::vector<unistring> m_items;
    uint16_t m_customOption;
};

// The text of a comment step.
class CommentParameter : public ScriptStepParameter {
public:
    CommentParameter(ScriptStepListIter list, int16_t index, uint16_t setting, unistring label);
    unistring GetValue() const override;
    void SetValue(const unistring& text);
};

using ScriptStepParameters = std::vector<std::unique_ptr<ScriptStepParameter>>;

}
