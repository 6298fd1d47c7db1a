#pragma once

#include "Plinth/Error.h"
#include "Plinth/RefCountedObj.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNScript.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// Below a script's record (or a copy of it): its steps as step XML.
extern const HBAbstractKey KStepList;

// The steps of a script as an editor changes them: indices are 16-bit, and
// a list holds at most kMaxSteps steps.
class ScriptStepList : public RefCountedObj {
public:
    static constexpr int16_t kMaxSteps = 0x7FFF;

    ScriptStepList() = default;
    explicit ScriptStepList(std::vector<TNScriptStep> steps) : m_steps(std::move(steps)) {}

    int16_t Count() const { return int16_t(m_steps.size()); }
    // Null outside the list.
    TNScriptStep* Get(int16_t index);
    const TNScriptStep* Get(int16_t index) const;
    const std::vector<TNScriptStep>& Steps() const { return m_steps; }
    void SetSteps(std::vector<TNScriptStep> steps) { m_steps = std::move(steps); }
    std::vector<TNScriptStep> TakeSteps() { return std::move(m_steps); }

    // Appends a new enabled step, marked changed when asked; its index, or
    // -1 when the list is full.
    int16_t Add(int16_t id, bool markChanged);
    // Moves count steps from `from` so that the first of them lands at
    // index `to` of the resulting list; error 14 for a range outside it.
    Error Reorder(int16_t from, int16_t count, int16_t to);
    // Puts a new step of the id in place of the one at index; error 14
    // outside the list.
    Error Replace(int16_t index, int16_t id);
    Error Delete(int16_t index);
    // Appends a copy of the step at index; its index, or -1 when the list
    // is full or the index outside it.
    int16_t Duplicate(int16_t index);

    // The display strings of the steps follow the system's formats.
    bool GetUseSystemFormats() const { return m_useSystemFormats; }
    void SetUseSystemFormats(bool b) { m_useSystemFormats = b; }

private:
    std::vector<TNScriptStep> m_steps;
    bool m_useSystemFormats = false;
};

using ScriptStepListIter = RefCountedObjPtr<ScriptStepList>;

}
