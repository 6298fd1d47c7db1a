/*
 * Keeps undo and redo as two stacks of action groups. A registered action goes to the stack that
 * target() picks by state, or into the open group while there is one. undo() and redo() run the
 * newest group of their stack, and what its actions register becomes the opposite step.
 */
#include "AppKit/NSUndoManager.h"

std::vector<NSUndoManager::Group>& NSUndoManager::target()
{
    return m_state == State::kUndoing ? m_redo : m_undo;
}

void NSUndoManager::registerUndo(std::function<void()> action)
{
    if (m_depth > 0) {
        m_open.push_back(std::move(action));
        return;
    }
    if (m_state == State::kIdle)
        m_redo.clear();
    target().push_back(Group { std::move(action) });
}

void NSUndoManager::beginUndoGrouping()
{
    ++m_depth;
}

void NSUndoManager::endUndoGrouping()
{
    // Only the outermost end closes the group: begin, A, begin, B, end, end gives one group of A
    // and B.
    if (m_depth == 0 || --m_depth > 0)
        return;
    Group group = std::move(m_open);
    m_open.clear();
    if (group.empty())
        return;
    if (m_state == State::kIdle)
        m_redo.clear();
    target().push_back(std::move(group));
}

void NSUndoManager::run(std::vector<Group>& from, State state)
{
    if (from.empty() || m_state != State::kIdle || m_depth > 0)
        return;
    Group group = std::move(from.back());
    from.pop_back();
    // What the actions register while they run is one group: the step back.
    m_state = state;
    beginUndoGrouping();
    // The last action goes first: A then B is taken back as B then A. The state is reset only
    // after endUndoGrouping(), which needs it to pick the stack.
    for (auto it = group.rbegin(); it != group.rend(); ++it)
        (*it)();
    endUndoGrouping();
    m_state = State::kIdle;
}

void NSUndoManager::undo()
{
    run(m_undo, State::kUndoing);
}

void NSUndoManager::redo()
{
    run(m_redo, State::kRedoing);
}

void NSUndoManager::removeAllActions()
{
    m_undo.clear();
    m_redo.clear();
    m_open.clear();
}
