#pragma once

#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class DBSchema;
class TNLayout;
}

// Lists of fields gathered from a layout, as the field lists of dialogs
// show them.

// Appends the field of every field object of the layout, in drawing
// order; fields in portals only with withPortals, one entry a shown
// repetition with eachRepetition (else repetition 1). A field that names
// nothing of the file gets unknown keys.
void AppendToFieldList(const Vireo::TNLayout& layout, Vireo::DBSchema& schema, bool withPortals, bool eachRepetition,
    std::vector<Vireo::DBFieldSpec>& list);
// The context occurrence's fields first, then the other occurrences by
// name; within one occurrence by field name, then repetition.
void SortFieldSpecList(std::vector<Vireo::DBFieldSpec>& list, Vireo::DBSchema& schema, uint64_t context);
// Drops the entries that name no field and the repeats of a sorted list.
void CleanSortedFieldSpecList(std::vector<Vireo::DBFieldSpec>& list);
