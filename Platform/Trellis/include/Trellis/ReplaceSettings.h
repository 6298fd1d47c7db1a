#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

// What Replace Field Contents puts into the field of every record found.
struct ReplaceSettings {
    enum Kind : int16_t { kCurrentContents = 0, kSerialNumbers = 1, kCalculation = 2 };
    int16_t kind = kCurrentContents;
    double initialValue = 1;
    double increment = 1;
    bool updateSerialEntryOptions = false;
    unistring formula;
};

}
