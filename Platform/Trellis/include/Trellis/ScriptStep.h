#pragma once

#include "Plinth/unistring.h"
#include "Trellis/ScriptStepParameter.h"

#include <cstdint>

namespace Vireo {

class DBSchema;
class FileFilterSpec;
struct TNScriptStep;

// The names of the script steps, by step id (a negative id names the same
// step as its absolute value). The names are resource string list 180.
class ScriptStep {
public:
    static constexpr int16_t kNameList = 180;
    // The highest step id.
    static constexpr int16_t kLastStepID = 184;
    // Option bit 1: the name as the user reads it. Empty for an id that has
    // no name.
    static unistring GetName(int16_t id, uint32_t options = 0);
    // The step as a line of a script: its name and, in the full text, its
    // fields, texts and formulas in brackets ("Set Field [Visits::Fee; 12]");
    // a comment is its text after "# ".
    static unistring GetDisplayString(const TNScriptStep& step, bool full);
    // Whether the id names a step: 1 to kLastStepID, less the ids left
    // free.
    static bool IsStepIDValid(int16_t id);
    // Steps kept only so that old scripts still read: the object-linking
    // steps, which nothing here performs.
    static bool IsObsolete(int16_t id);
    // Options of the step that are not stored with it: bit n (1 to 6) set
    // when the step is compatible with compatibility type n.
    static void GetUnstoredStepOptions(int16_t id, uint32_t& options);
    // The options of the step at index, in the order an editor shows them;
    // formulas are checked against the schema when one is given. Labels
    // are list 129. Steps whose options no editor changes have none.
    static ScriptStepParameters GetParameters(const ScriptStepListIter& list, int16_t index, const DBSchema* schema);
    // Whether an option of the step has a problem.
    // The file panel settings the step stores, over those already in spec;
    // a line without a name or a tab is left out.
    static void GetFileFilterSpec(const TNScriptStep& step, FileFilterSpec& spec);
    static bool HasProblemInOptions(const ScriptStepListIter& list, int16_t index, const DBSchema* schema);
};

}
