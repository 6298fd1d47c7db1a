#pragma once

#include "Trellis/CommandManagerBase.h"

#include <memory>
#include <string>
#include <vector>

class TNDocWindow;

// Makes the command that records a window's layout after its newest
// change, when the undo stack first undoes it.
class LMU_CommandFactory : public Vireo::IUndoCommmandFactory {
public:
    explicit LMU_CommandFactory(TNDocWindow& window);
    ~LMU_CommandFactory() override;
    LMU_CommandFactory(const LMU_CommandFactory&) = delete;
    LMU_CommandFactory& operator=(const LMU_CommandFactory&) = delete;

    std::unique_ptr<Vireo::IUndoCommand> CreateFinalSnapshotCommand(Vireo::UndoOperations op,
        Vireo::SnapshotOption option) override;

    static std::vector<std::string>* sLifeLog;

private:
    TNDocWindow& m_window;
};
