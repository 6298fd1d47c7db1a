#pragma once

#include "Plinth/Error.h"
#include "Trellis/LayoutObject.h"

class TNDocWindow;

// The selection can be grouped: objects of one container, not one group alone.
constexpr int16_t kCannotGroup = 3418;

// Groups the selected objects of one container into a new group (its key
// in newGroup when asked), or dissolves the selected groups. Error 3418
// when the selection spans containers or holds nothing to group, 3312
// when a locked group was met, 1 when nothing changed; with showErrors
// 3418 and 3312 are shown.
Vireo::Error LAY_GroupSelection(TNDocWindow& window, bool group, bool showErrors, Vireo::LayoutObject::Key* newGroup);
// Whether grouping would make a group now.
bool LAY_CanGroupSelection(const TNDocWindow& window);
