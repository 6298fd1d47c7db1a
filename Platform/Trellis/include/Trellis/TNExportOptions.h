#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vireo {

// The options of one export: the fields that go out, in order, the
// character set of a text file, and a workbook's sheet and properties.
struct TNExportOptions {
    // A field that goes out. A summary field with a summary-by field gives
    // its value over each group of records sharing that field's value, in
    // the group's first record; without one, over the whole set, in the
    // first record.
    struct Entry {
        DBFieldSpec field;
        DBFieldSpec summaryBy;
        // A field of another occurrence than the set's is read through a relationship.
        bool IsOfAnotherOccurrence(uint64_t alias) const { return field.alias && field.alias != alias; }
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // A sort field offered for grouping, and whether it groups.
    struct GroupByEntry {
        DBFieldSpec field;
        bool groups = false;
        friend bool operator==(const GroupByEntry&, const GroupByEntry&) = default;
    };

    std::vector<Entry> entries;
    std::vector<GroupByEntry> groupBy;
    // Values as the layout's field objects format them.
    bool layoutFormat = false;
    int16_t characterSet = 5; // UTF-8
    bool fieldNamesRow = false;
    unistring sheetName;
    unistring title;
    unistring subject;
    unistring author;
    // Applied to an XML export: the style sheet's file, or its text when
    // it was fetched (both empty: none).
    std::filesystem::path styleSheet;
    std::string styleSheetText;
    // A workbook holds the set's records from firstRecord (counted from 0),
    // recordCount of them (-1: to the end).
    int64_t firstRecord = 0;
    int64_t recordCount = -1;
    // How many repetitions each field's cell holds (missing or 1: the
    // first only); more are joined by a group separator (0x1D) as text.
    std::vector<int16_t> repetitions;
    // The workbook writer's limits, names row included.
    int64_t maxRows = 1048576;
    size_t maxColumns = 16384;

    // Plain entries of these fields.
    void SetFields(const std::vector<uint64_t>& fields);
    std::vector<uint64_t> FieldIds() const;
};

}
