#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

// A script set to run on an event of a layout or a layout object.
struct ScriptTrigger {
    uint32_t script = 0;
    unistring parameter;
    bool IsSet() const { return script != 0; }
    friend bool operator==(const ScriptTrigger&, const ScriptTrigger&) = default;
};

}
