#pragma once

#include "Trellis/CommandManagerBase.h"

#include <memory>

class ScriptView;

// Makes the command that records a script's steps after its newest change,
// when the view's history first undoes it.
class SMU_CommandFactory : public Vireo::IUndoCommmandFactory {
public:
    explicit SMU_CommandFactory(ScriptView& view) : m_view(view) {}

    std::unique_ptr<Vireo::IUndoCommand> CreateFinalSnapshotCommand(Vireo::UndoOperations op,
        Vireo::SnapshotOption option) override;

private:
    ScriptView& m_view;
};
