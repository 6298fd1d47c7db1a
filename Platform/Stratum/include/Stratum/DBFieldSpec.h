#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

class DBSchema;

// A field named by its table occurrence, field and repetition.
struct DBFieldSpec {
    uint64_t alias = 0;
    uint64_t field = 0;
    int16_t repetition = 1;

    // The name as a formula writes it: "Occurrence::Field", quoted where
    // needed, with "[n]" for a repetition above 1. Option bit 1 leaves the
    // occurrence out when it is the context one; bit 4 gives the names as
    // lists and menus show them, never quoted.
    enum Option : uint32_t { kUnqualifiedInContext = 1, kPlainNames = 4 };
    unistring GetName(const DBSchema& schema, uint32_t options = 0, uint64_t context = 0) const;
    bool IsValid(const DBSchema& schema) const;
    friend bool operator==(const DBFieldSpec&, const DBFieldSpec&) = default;
};

}
