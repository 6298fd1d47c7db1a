#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <functional>
#include <memory>
#include <vector>

namespace Vireo {

// An undoable edit. Do runs it the first time; Undo and Redo swap it back
// and forth.
class UndoCommand {
public:
    virtual ~UndoCommand() = default;
    virtual Error Do() = 0;
    virtual void Undo() = 0;
    virtual void Redo() { Do(); }
    virtual unistring GetName() const { return {}; }
};

// The undo and redo stacks of a window.
class CommandManagerBase {
public:
    using Factory = std::function<std::unique_ptr<UndoCommand>(int commandID)>;
    static constexpr size_t kDefaultLimit = 100;

    virtual ~CommandManagerBase() = default;

    // Runs a command and keeps it for undo unless it failed. Clears redo.
    Error Execute(std::unique_ptr<UndoCommand> cmd);
    // Makes the command of an id through the factory and executes it;
    // error 3 when there is no factory or it makes none.
    Error ExecuteID(int commandID);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    unistring GetUndoName() const { return m_undo.empty() ? unistring() : m_undo.back()->GetName(); }
    unistring GetRedoName() const { return m_redo.empty() ? unistring() : m_redo.back()->GetName(); }
    void Undo();
    void Redo();
    void Clear();
    void SetUndoCommandFactory(Factory f) { m_factory = std::move(f); }
    void SetLimit(size_t n);
    size_t UndoCount() const { return m_undo.size(); }

private:
    std::vector<std::unique_ptr<UndoCommand>> m_undo;
    std::vector<std::unique_ptr<UndoCommand>> m_redo;
    Factory m_factory;
    size_t m_limit = kDefaultLimit;
};

}
