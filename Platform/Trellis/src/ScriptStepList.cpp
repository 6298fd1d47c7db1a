/*
 * Holds a script's steps in order and edits them by int16_t index. Positions are checked before
 * any change, so a failed call leaves the list as it was. Edits can move steps in memory, so fetch
 * a pointer from Get again afterwards.
 */
#include "Trellis/ScriptStepList.h"

namespace Vireo {

const HBAbstractKey KStepList = HBAbstractKey::Byte(1);

TNScriptStep* ScriptStepList::Get(int16_t index)
{
    return index < 0 || index >= Count() ? nullptr : &m_steps[size_t(index)];
}

const TNScriptStep* ScriptStepList::Get(int16_t index) const
{
    return index < 0 || index >= Count() ? nullptr : &m_steps[size_t(index)];
}

// Returns the new step's index, or -1 when the list is full.
int16_t ScriptStepList::Add(int16_t id, bool markChanged)
{
    if (m_steps.size() >= size_t(kMaxSteps))
        return -1;
    m_steps.emplace_back(id).SetStateFlag(TNScriptStep::kStateChanged, markChanged);
    return int16_t(m_steps.size() - 1);
}

// The target index counts after the moved steps are taken out. With A B C D E, moving 2 steps from
// 1 to 3 leaves A D E, then gives A D E B C.
Error ScriptStepList::Reorder(int16_t from, int16_t count, int16_t to)
{
    const int n = Count();
    if (from < 0 || count < 0 || from + count > n || to < 0 || to > n - count)
        return Error(14);
    std::vector<TNScriptStep> moved(m_steps.begin() + from, m_steps.begin() + from + count);
    m_steps.erase(m_steps.begin() + from, m_steps.begin() + from + count);
    m_steps.insert(m_steps.begin() + to, moved.begin(), moved.end());
    return {};
}

Error ScriptStepList::Replace(int16_t index, int16_t id)
{
    TNScriptStep* step = Get(index);
    if (!step)
        return Error(14);
    *step = TNScriptStep(id);
    // Set after the assignment, which replaces the whole step, settings and flags included.
    step->SetStateFlag(TNScriptStep::kStateChanged, true);
    return {};
}

Error ScriptStepList::Delete(int16_t index)
{
    if (!Get(index))
        return Error(14);
    m_steps.erase(m_steps.begin() + index);
    return {};
}

// The copy goes to the end of the list, not beside its original.
int16_t ScriptStepList::Duplicate(int16_t index)
{
    const TNScriptStep* step = Get(index);
    if (!step || m_steps.size() >= size_t(kMaxSteps))
        return -1;
    TNScriptStep copy = *step;
    m_steps.push_back(std::move(copy));
    return int16_t(m_steps.size() - 1);
}

}
