#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class TNDocWindow;
class XMenu;
namespace Vireo {
class FieldLayoutObject;
}

// The context menu of a layout part or of the table view's rows, columns
// and gutter: copy, the record (or request) commands, sorting and the
// table view's part commands. partOut becomes the part whose menu it is
// (-1 when none). The caller destroys the menu.
XMenu* BRWS_CreateContextMenu(TNDocWindow& window, int16_t part, bool flag, int16_t& partOut);
// Shows the part menu at the point (layout coordinates) and runs the chosen command.
void BRWS_TrackContextMenu(TNDocWindow& window, const Vireo::CoordPoint& point, int16_t partType, int16_t part,
    bool flag);
// The active field's menu for a field that is not active: built, and
// shown at the point. The caller destroys a built menu.
XMenu* CreateFieldContextMenu(TNDocWindow& window, const Vireo::FieldLayoutObject& object);
void DisplayActiveContextMenu(TNDocWindow& window, const Vireo::FieldLayoutObject& object,
    const Vireo::CoordPoint& point);
// The menu of the selected column's header, shown at the point.
void BRWS_TrackColumnMenu(TNDocWindow& window, const Vireo::CoordPoint& point);
// Appends the items of the container the field shows in the current record.
void AppendContainerItems(XMenu& menu, TNDocWindow& window, const Vireo::FieldLayoutObject& object);
