#pragma once

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// The options of one export: the fields that go out, in order, and the
// character set of a text file.
struct TNExportOptions {
    std::vector<uint64_t> fields;
    int16_t characterSet = 5; // UTF-8
};

}
