#pragma once

#include "Trellis/CommandManagerBase.h"

#include <memory>
#include <string>
#include <vector>

class DSDocWindow;

// Makes the undoable layout commands of a window by id. None are built yet:
// every id makes no command, so the manager answers error 3.
class LMU_CommandFactory {
public:
    explicit LMU_CommandFactory(DSDocWindow& window);
    ~LMU_CommandFactory();
    LMU_CommandFactory(const LMU_CommandFactory&) = delete;
    LMU_CommandFactory& operator=(const LMU_CommandFactory&) = delete;

    std::unique_ptr<Vireo::UndoCommand> MakeCommand(int commandID);
    const std::vector<int>& Requested() const { return m_requested; }

    static std::vector<std::string>* sLifeLog;

private:
    DSDocWindow& m_window;
    std::vector<int> m_requested;
};
