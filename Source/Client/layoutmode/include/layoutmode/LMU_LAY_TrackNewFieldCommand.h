#pragma once

#include "layoutmode/LMU_Command.h"

#include "Plinth/CoordGeometry.h"

// A new field placed where the pointer is let go after a press at point, as
// one undo step; nothing placed leaves no step.
class LMU_LAY_TrackNewFieldCommand : public LMU_Command {
public:
    LMU_LAY_TrackNewFieldCommand(TNDocWindow& window, const Vireo::CoordPoint& point);
    static Vireo::Error LAY_TrackNewField(TNDocWindow& window, const Vireo::CoordPoint& point);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    Vireo::CoordPoint m_point;
};

// A new part dragged from the part tool and let go over the layout, as one
// undo step; nothing added leaves no step.
class LMU_TrackNewPartCommand : public LMU_Command {
public:
    LMU_TrackNewPartCommand(TNDocWindow& window, const Vireo::CoordPoint& point);
    static Vireo::Error TrackNewPart(TNDocWindow& window, const Vireo::CoordPoint& point);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    Vireo::CoordPoint m_point;
};
