#pragma once

#include "Trellis/ScriptStepItemEx.h"
#include "Trellis/ScriptStepList.h"

namespace Vireo {

// A step of a script's step list. As a source it is the step at its index;
// as a destination, Read puts a copy of the source step at its index
// (negative: after the last step) and the item is that step from then on.
class TNScriptStepEx : public ScriptStepItemEx {
public:
    TNScriptStepEx(ScriptStepListIter steps, int16_t index) : m_steps(std::move(steps)), m_index(index) {}

    bool IsValid() const override { return m_steps && m_steps->Get(m_index); }
    // Error 1630 for a source that is not a step, 14 when the list is full.
    Error Read(const ItemEx& source) override;
    Error Delete() override;
    bool GetStep(TNScriptStep& out) const override;
    int16_t GetIndex() const { return m_index; }

private:
    ScriptStepListIter m_steps;
    int16_t m_index;
};

}
