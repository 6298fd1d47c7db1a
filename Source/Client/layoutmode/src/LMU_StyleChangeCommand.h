#pragma once

#include "layoutmode/LMU_Command.h"

#include <functional>

// A style command as one undo step: the operation runs on the window, and
// when it left the layout as it was no undo step stays.
class LMU_StyleChangeCommand : public LMU_Command {
public:
    using Operation = std::function<Vireo::Error(TNDocWindow&)>;
    LMU_StyleChangeCommand(TNDocWindow& window, Operation operation);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    Operation m_operation;
};
