#pragma once

#include "layoutmode/LMU_Command.h"

// Duplicate in layout mode. Its snapshots also keep the selection
// manager's last duplicated rectangle, so that undo gives back the
// cascading offset too.
class LMU_DuplicateSelectionCommand : public LMU_Command {
public:
    explicit LMU_DuplicateSelectionCommand(TNDocWindow& window);
    static Vireo::Error DuplicateSelection(TNDocWindow& window);

    Vireo::Error SaveSnapShot(uint32_t id) override;

protected:
    Vireo::Error ExecuteCommand() override;
    void RestoreSnapShot(uint32_t id) override;

private:
    Vireo::CoordRect m_lastDuplicateRect;
};
