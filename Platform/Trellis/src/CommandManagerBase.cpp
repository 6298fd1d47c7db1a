#include "Trellis/CommandManagerBase.h"

namespace Vireo {

Error CommandManagerBase::Execute(std::unique_ptr<UndoCommand> cmd)
{
    if (!cmd)
        return Error(3);
    Error e = cmd->Do();
    if (e)
        return e;
    m_redo.clear();
    m_undo.push_back(std::move(cmd));
    if (m_undo.size() > m_limit)
        m_undo.erase(m_undo.begin());
    return {};
}

Error CommandManagerBase::ExecuteID(int commandID)
{
    if (!m_factory)
        return Error(3);
    return Execute(m_factory(commandID));
}

void CommandManagerBase::Undo()
{
    if (m_undo.empty())
        return;
    auto cmd = std::move(m_undo.back());
    m_undo.pop_back();
    cmd->Undo();
    m_redo.push_back(std::move(cmd));
}

void CommandManagerBase::Redo()
{
    if (m_redo.empty())
        return;
    auto cmd = std::move(m_redo.back());
    m_redo.pop_back();
    cmd->Redo();
    m_undo.push_back(std::move(cmd));
}

void CommandManagerBase::Clear()
{
    m_undo.clear();
    m_redo.clear();
}

void CommandManagerBase::SetLimit(size_t n)
{
    m_limit = n == 0 ? 1 : n;
    while (m_undo.size() > m_limit)
        m_undo.erase(m_undo.begin());
}

}
