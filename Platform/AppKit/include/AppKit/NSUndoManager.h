#pragma once

#include <functional>
#include <vector>

// Undo groups of actions. An action registered while undoing goes onto the
// redo stack, while redoing onto the undo stack; one registered at any other
// time goes onto the undo stack and clears what could be redone. Outside
// an open group each registration is a group of its own. Undoing a group
// runs its actions last registered first.
class NSUndoManager {
public:
    void registerUndo(std::function<void()> action);
    void beginUndoGrouping();
    void endUndoGrouping();
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    bool isUndoing() const { return m_state == State::kUndoing; }
    bool isRedoing() const { return m_state == State::kRedoing; }
    void undo();
    void redo();
    void removeAllActions();

private:
    using Group = std::vector<std::function<void()>>;
    enum class State { kIdle, kUndoing, kRedoing };

    void run(std::vector<Group>& from, State state);
    std::vector<Group>& target();

    std::vector<Group> m_undo, m_redo;
    Group m_open;
    int m_depth = 0;
    State m_state = State::kIdle;
};
