#include "scripts/ScriptView.h"

#include "SMU_CommandFactory.h"

ScriptView::ScriptView(EditWorkspaceModel* model) : m_model(model)
{
    m_commands.SetUndoCommandFactory(std::make_shared<SMU_CommandFactory>(*this));
}

// The history's commands give their snapshots back to it as they go.
ScriptView::~ScriptView()
{
    m_commands.Clear();
}
