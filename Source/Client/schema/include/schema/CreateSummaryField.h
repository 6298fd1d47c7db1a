#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {
class DBSchema;
}

// Creates a summary field of the table over the source field in the open
// schema, named from the source's name and the summary's sub-total
// function (a taken name gets a number); the caller commits the schema.
Vireo::Error CreateSummaryField(Vireo::DBSchema& schema, uint64_t table, uint64_t sourceField, uint8_t type,
    uint8_t options, const Vireo::unistring& comment, uint64_t& field);
