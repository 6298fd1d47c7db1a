#pragma once

#include "Carbon/AppleEvents.h"

#include <set>
#include <utility>
#include <vector>

// An event keeps its parameters, and every record kind its items, in
// parameters; a list keeps its items in items.
struct AEDescData {
    std::vector<uint8_t> bytes;
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    std::vector<std::pair<AEKeyword, AEDesc>> parameters;
    std::vector<std::pair<AEKeyword, AEDesc>> attributes;
    std::vector<AEDesc> items;
    // The parameters a handler has read, for the "miss" attribute.
    std::set<AEKeyword> read;
};
