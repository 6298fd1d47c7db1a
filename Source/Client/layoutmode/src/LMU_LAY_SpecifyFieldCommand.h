#pragma once

#include "layoutmode/LMU_Command.h"

#include "Trellis/LayoutObject.h"

// Specifying a field object's field, undoably; a cancelled dialog leaves
// no undo step.
class LMU_LAY_SpecifyFieldCommand : public LMU_Command {
public:
    LMU_LAY_SpecifyFieldCommand(
        TNDocWindow& window, Vireo::LayoutObject::Key field, bool isNew, uint8_t toolMode, bool duplicate);
    static Vireo::Error LAY_SpecifyField(
        TNDocWindow& window, Vireo::LayoutObject::Key field, bool isNew, uint8_t toolMode, bool duplicate);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    Vireo::LayoutObject::Key m_field;
    bool m_new;
    uint8_t m_toolMode;
    bool m_duplicate;
};
