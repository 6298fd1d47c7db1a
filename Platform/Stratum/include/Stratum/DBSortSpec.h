#pragma once

#include "Stratum/DBError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {

class DBTableProxy;

// How a row set is ordered: entries from the most significant.
class DBSortSpec {
public:
    enum Order : int16_t { kAscending = 1, kDescending = 2, kByValueList = 3 };
    struct Entry {
        Entry(uint64_t f = 0, int16_t o = kAscending, uint64_t list = 0) : field(f), order(o), valueList(list) {}
        uint64_t field = 0;
        // The field's occurrence when it is not the set's own (0): such a
        // level sorts by the field of the first related record, reached
        // through the shortest chain of relationships taking each step's
        // first record by creation; a record with none sorts as empty.
        uint64_t alias = 0;
        int16_t order = kAscending;
        uint64_t valueList = 0;   // for kByValueList
        uint64_t summaryField = 0; // sort by a summary's value (not supported: refused by Validate)
        std::string language;      // ICU locale of the collation; empty: the engine's root order
    };

    void AddEntry(Entry e) { m_entries.push_back(std::move(e)); }
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    size_t GetEntryCount() const { return m_entries.size(); }
    // Level (from 1) of a field's entry, 0 when it has none; alias 0 is the
    // set's own occurrence.
    int FindEntryLevel(uint64_t field, uint64_t alias = 0) const;
    // Bit 0: records are not kept sorted after changes.
    uint32_t GetOptions() const { return m_options; }
    void SetOptions(uint32_t o) { m_options = o; }
    // Error 102 for a field the table lacks, 500 for an entry that cannot
    // be sorted on (containers, summary entries, a missing value list, an
    // occurrence no chain of relationships reaches), 106 for an occurrence
    // that does not exist.
    DBError Validate(const DBTableProxy& proxy) const;

private:
    std::vector<Entry> m_entries;
    uint32_t m_options = 0;
};

}
