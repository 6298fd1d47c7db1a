#pragma once

#include "Plinth/Error.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Vireo {

// A field a step names: its table occurrence (empty: the one of the
// window's layout), the field and its repetition. Unknown without a field.
struct ScriptFieldSpec {
    unistring table;
    unistring field;
    int16_t repetition = 1;
    bool IsUnknown() const { return field.empty(); }
    friend bool operator==(const ScriptFieldSpec&, const ScriptFieldSpec&) = default;
};

// A calculation of a step: the formula, the table occurrence it is
// evaluated from (empty: the one of the window's layout) and the type its
// result is converted to (0: kept as evaluated).
struct ScriptCalculation {
    unistring formula;
    unistring context;
    int16_t resultType = 0;
    friend bool operator==(const ScriptCalculation&, const ScriptCalculation&) = default;
};

// One setting of a step.
struct ScriptStepSetting {
    enum Kind : uint8_t { kNumber = 1, kText = 2, kField = 3, kCalculation = 4 };
    Kind kind = kNumber;
    int64_t number = 0;
    unistring text;
    ScriptFieldSpec field;
    ScriptCalculation calculation;
    friend bool operator==(const ScriptStepSetting&, const ScriptStepSetting&) = default;
};

// One step of a script: its step id, whether it is enabled, its main option
// number and option bits, its state flags and its settings by number.
struct TNScriptStep {
    // Setting numbers the engine's steps read.
    enum Setting : uint16_t {
        // Number written by the control-structure scan: the End If of an
        // Else If, the End Loop of a go-to step (-1 outside every loop).
        kLink = 0,
        // Text: the layout, script or variable the step names.
        kTarget = 1,
        // Field reference: the field the step sets or enters.
        kField = 2,
        // Calculation: the condition, the value, the script parameter, the
        // script result, or the name of an object.
        kValue = 3,
        // Calculation: a repetition or a record number.
        kRepetition = 4,
        // Text: stored find requests, one a line, criteria "Field=text"
        // separated by ';'; a line starting with '!' omits.
        kRequests = 5,
        // Text: a stored sort order, fields separated by ';', each
        // followed by " descending" to sort down.
        kSortOrder = 6,
        // Numbers of Perform Find/Replace: direction, scope (0 all records,
        // 1 the current one) and within (0 all fields, 1 the current one).
        kDirection = 7,
        kScope = 8,
        kWithin = 9,
        // Calculation: the replace text of Perform Find/Replace (the find
        // text is the value).
        kReplaceText = 10,
        // Calculations of the window steps: the window's name (empty for
        // the script's window), and its height, width, top and left.
        kWindowName = 11,
        kWindowHeight = 12,
        kWindowWidth = 13,
        kWindowTop = 14,
        kWindowLeft = 15,
        // Text: the file paths a step tries, one a line.
        kPathList = 43,
        // The file panel of Insert File: its filters, one a line, the name,
        // a tab and the extensions separated by spaces; its storage,
        // compression and display settings (numbers, see FileFilterSpec)
        // and its title (text).
        kFileFilters = 60,
        kFileStorage = 61,
        kFileCompression = 62,
        kFileDisplay = 63,
        kFileDialogTitle = 64,
    };
    // Option bit: the step carries a file panel's settings.
    static constexpr uint32_t kHasFileFilter = 0x200;
    // Option bit: the step shows no dialog.
    static constexpr uint32_t kWithoutDialog = 0x80;
    // Option bits of Perform Find/Replace.
    static constexpr uint32_t kMatchCase = 0x02;
    static constexpr uint32_t kWholeWord = 0x04;
    // Option bit of Go to Record: leave the loop past the last record.
    static constexpr uint32_t kExitAfterLast = 0x01;
    // State flag: the step turns its state on (error capture, user abort).
    static constexpr uint32_t kStateOn = 0x01;
    // Option bit: the script stops before the step while it is debugged.
    static constexpr uint32_t kBreakpoint = 0x100000;
    // What an editor and the control-structure scan keep on a step, by
    // number (not stored with the step): linked by the scan, changed since
    // the script was opened.
    enum EditState : int { kStateLinked = 1, kStateChanged = 2 };

    TNScriptStep() = default;
    TNScriptStep(int16_t stepID, bool isEnabled = true) : id(stepID), enabled(isEnabled) {}

    bool IsStepEnabled() const { return enabled; }
    // False (and 0) when the step has no number of that setting.
    bool GetNumericData(uint16_t setting, int64_t& out) const;
    // Empty when absent.
    unistring GetTextData(uint16_t setting) const;
    // The unknown field reference when absent.
    ScriptFieldSpec GetFieldSpec(uint16_t setting) const;
    // Null when absent.
    const ScriptCalculation* GetCalculation(uint16_t setting) const;

    TNScriptStep& SetNumericData(uint16_t setting, int64_t value);
    TNScriptStep& SetTextData(uint16_t setting, unistring text);
    TNScriptStep& SetFieldSpec(uint16_t setting, ScriptFieldSpec spec);
    TNScriptStep& SetCalculation(uint16_t setting, ScriptCalculation calculation);

    void SetStateFlag(int flag, bool on)
    {
        editState = on ? editState | (1u << flag) : editState & ~(1u << flag);
    }
    bool GetStateFlag(int flag) const { return (editState & (1u << flag)) != 0; }

    int16_t id = 0;
    bool enabled = true;
    // The main option (for Go to Record which record, for Scroll Window
    // the scroll command).
    uint16_t option = 0;
    uint32_t optionBits = 0;
    uint32_t stateFlags = 0;
    std::map<uint16_t, ScriptStepSetting> settings;
    // The step a linked control step goes to; -1 until the scan links it.
    int16_t linkIndex = -1;
    uint32_t editState = 0;

    // The same stored step; links and editing state aside.
    friend bool operator==(const TNScriptStep& a, const TNScriptStep& b)
    {
        return a.id == b.id && a.enabled == b.enabled && a.option == b.option && a.optionBits == b.optionBits
            && a.stateFlags == b.stateFlags && a.settings == b.settings;
    }
};

class ScriptStepList;

class TNScript : public RefCountedObj {
public:
    using Key = uint32_t;
    // Bit of the folder state: the script stays out of the scripts menu.
    static constexpr uint32_t kNotInMenu = 8;

    TNScript();
    // A copy is not open for editing.
    TNScript(const TNScript& other);
    TNScript& operator=(const TNScript& other);
    ~TNScript() override;

    Key GetKey() const { return m_key; }
    void SetKey(Key k) { m_key = k; }
    const unistring& GetName() const { return m_name; }
    void SetName(unistring n) { m_name = std::move(n); }
    bool RunsWithFullAccess() const { return m_fullAccess; }
    void SetRunsWithFullAccess(bool b) { m_fullAccess = b; }
    // What the account may do with the script: 1 run it only, 3 modify it.
    int16_t GetScriptAccess() const { return m_access; }
    void SetScriptAccess(int16_t access) { m_access = access; }
    const std::vector<TNScriptStep>& GetSteps() const { return m_steps; }
    std::vector<TNScriptStep>& GetSteps() { return m_steps; }

    // Editing: Open takes a working copy of the steps, Commit stores it and
    // counts a modification, Abort drops it. A script the account may only
    // run opens only for full access (else error 9).
    Error Open(bool fullAccess, bool wait);
    bool IsOpen() const;
    // Error 3 when the script is not open.
    Error Commit();
    void Abort();
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    uint32_t GetModificationCount() const { return m_modifications; }
    // The working copy while open, else a new list of the stored steps.
    RefCountedObjPtr<ScriptStepList> GetStepList() const;
    // The system version the script is checked against, 0 to 6.
    int32_t GetCompatibility() const { return m_compatibility; }
    void SetCompatibility(int32_t c) { m_compatibility = c; }
    uint32_t GetFolderState() const { return m_folderState; }
    void SetFolderState(uint32_t state) { m_folderState = state; }

    bool SameAs(const TNScript& o) const
    {
        return m_key == o.m_key && m_name == o.m_name && m_fullAccess == o.m_fullAccess && m_steps == o.m_steps;
    }

private:
    Key m_key = 0;
    unistring m_name;
    bool m_fullAccess = false;
    int16_t m_access = 3;
    std::vector<TNScriptStep> m_steps;
    RefCountedObjPtr<ScriptStepList> m_editing;
    uint32_t m_modifications = 0;
    bool m_modified = false;
    int32_t m_compatibility = 0;
    uint32_t m_folderState = 0;
};

}
