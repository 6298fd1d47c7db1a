#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class DBTableProxy;
}

// The rows of a field's index in the index's order: its whole values, or
// the words in them. Numbers, dates and times read in the file's locale
// (useFileLocale), else in the system's. The last error of reading the
// index is kept; the rows are then empty.
class IndexListData {
public:
    IndexListData(const Vireo::DBTableProxy* proxy, uint64_t field, int16_t repetition, bool useFileLocale);

    int32_t GetCount() const { return int32_t(m_rows.size()); }
    // The row's value as stored; an empty text for a row beyond the list.
    void GetItemData(int32_t row, Vireo::DBData& out) const;
    // The row's value written in the list's locale.
    Vireo::unistring GetItemText(int32_t row) const;
    bool IsByValue() const { return m_byValue; }
    // Switches between whole values (true) and words when that differs,
    // dropping a re-sort.
    Vireo::Error SetByValue(bool byValue);
    // Sorts the rows by the order of the language (an engine locale type)
    // until the next switch between values and words.
    Vireo::Error Resort(int32_t language);
    const Vireo::Error& GetError() const { return m_error; }

private:
    void Load();
    void Sort();

    const Vireo::DBTableProxy* m_proxy;
    uint64_t m_field;
    int16_t m_repetition;
    bool m_byValue = true;
    int32_t m_resort = 0;
    Vireo::DBLocale m_locale;
    std::vector<Vireo::DBData> m_rows;
    Vireo::Error m_error;
};
