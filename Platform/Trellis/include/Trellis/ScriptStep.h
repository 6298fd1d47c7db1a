#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

// The names of the script steps, by step id (a negative id names the same
// step as its absolute value). The names are resource string list 180.
class ScriptStep {
public:
    static constexpr int16_t kNameList = 180;
    // Option bit 1: the name as the user reads it. Empty for an id that has
    // no name.
    static unistring GetName(int16_t id, uint32_t options = 0);
};

}
