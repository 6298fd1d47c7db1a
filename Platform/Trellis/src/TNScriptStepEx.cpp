/*
 * Copies script steps between script items and a step list: Read inserts an item's step at
 * m_index, Delete removes the one there and GetStep copies it out.
 */
#include "Trellis/TNScriptStepEx.h"

#include <algorithm>
#include <vector>

namespace Vireo {

Error TNScriptStepEx::Read(const ItemEx& source)
{
    const auto* item = dynamic_cast<const ScriptStepItemEx*>(&source);
    TNScriptStep step;
    if (!m_steps || !item || !item->GetStep(step))
        return Error(1630);
    if (m_steps->Count() >= ScriptStepList::kMaxSteps)
        return Error(14);
    std::vector<TNScriptStep> steps = m_steps->TakeSteps();
    // A negative index appends, and one past the end is held to the end: with 3 steps, -1 and 9
    // both give 3.
    const int16_t at = m_index < 0 ? int16_t(steps.size()) : std::min<int16_t>(m_index, int16_t(steps.size()));
    step.linkIndex = -1;
    step.SetStateFlag(TNScriptStep::kStateChanged, true);
    steps.insert(steps.begin() + at, std::move(step));
    m_steps->SetSteps(std::move(steps));
    m_index = at;
    return {};
}

Error TNScriptStepEx::Delete()
{
    if (!IsValid())
        return {};
    return m_steps->Delete(m_index);
}

bool TNScriptStepEx::GetStep(TNScriptStep& out) const
{
    const TNScriptStep* step = m_steps ? m_steps->Get(m_index) : nullptr;
    if (!step)
        return false;
    out = *step;
    return true;
}

}
