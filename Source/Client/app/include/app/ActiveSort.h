#pragma once

namespace Vireo {
class TNWindowModel;
}

// Sorts the window's found set by the field of its active object: command
// cmd::kSortAscendingByField ascending, cmd::kSortDescendingByField descending, 0x80090000 in the order of the
// object's value list. False when there is no active field to sort by.
bool ACTIVE_HandleSortCommand(Vireo::TNWindowModel& window, unsigned int command);
