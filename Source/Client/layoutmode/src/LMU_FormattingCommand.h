#pragma once

#include "layoutmode/LMU_Command.h"

namespace Vireo {
class LayoutObject;
}

// A formatting command over the selection, undoably; a run that changes
// nothing leaves no undo step.
class LMU_FormattingCommand : public LMU_Command {
public:
    LMU_FormattingCommand(TNDocWindow& window, uint8_t code, bool formatting, const Vireo::LayoutObject* only,
        bool leaveTextEditing);
    static Vireo::Error FormatSelection(TNDocWindow& window, uint8_t code, bool formatting,
        const Vireo::LayoutObject* only, bool leaveTextEditing);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    uint8_t m_code;
    bool m_formatting;
    const Vireo::LayoutObject* m_only;
    bool m_leaveTextEditing;
};
