#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Vireo {

class DBFileUser;
class DBSchema;
class DBTableProxy;

// The values a field may choose from, in list order: a value list's own
// values or the values of the field's index. A subset holds the items that
// begin with a typed prefix (compared without regard to case).
class DBValueListIter {
public:
    explicit DBValueListIter(std::vector<unistring> items, uint64_t listKey = 0)
        : m_items(std::move(items))
        , m_listKey(listKey)
    {
    }

    // The field's index values in the table of the proxy.
    static Error FromIndex(const DBTableProxy& proxy, uint64_t field, int16_t repetition,
        std::unique_ptr<DBValueListIter>& out);
    // The values of the file's value list of that name; error 3 without one.
    static Error FromValueList(const DBSchema& schema, const unistring& name, std::unique_ptr<DBValueListIter>& out);
    // The same as a record sees them (a list of field values may show only
    // the values related to it).
    static Error FromValueList(DBFileUser& user, const unistring& name, uint64_t contextAlias, uint64_t rid,
        std::unique_ptr<DBValueListIter>& out);

    size_t GetCount() const { return m_items.size(); }
    const unistring& GetItem(size_t index) const { return m_items[index]; }
    // What is shown for the item: the item itself unless a second field
    // labels it.
    const unistring& GetLabel(size_t index) const { return index < m_labels.size() ? m_labels[index] : m_items[index]; }
    void SetLabels(std::vector<unistring> labels) { m_labels = std::move(labels); }
    // The value at a position of the subset while there is one, else of the
    // whole list; false past the end.
    bool GetValue(size_t index, DBData& out) const;
    // What is shown at that position (of the subset while there is one).
    bool GetShownText(size_t index, unistring& out) const;
    // The position of a value in the whole list, -1 when it does not hold it.
    int GetPosition(const unistring& value) const;
    // A value list's own custom values can be edited; index values cannot.
    bool IsEditable() const { return m_listKey != 0 && m_editable; }
    uint64_t GetValueListKey() const { return m_listKey; }

    // Restricts the subset to the items that begin with the prefix, at most
    // cap of them (0: no cap); overflow tells that the search stopped at the cap.
    bool FindSubset(const unistring& prefix, size_t cap = 0, bool* overflow = nullptr);
    size_t GetSubsetCount() const { return m_subset.size(); }
    bool GetSubsetItem(size_t index, DBData& out) const;
    void ClearSubset() { m_subset.clear(); }
    // How many leading characters of the item the typed text matches.
    static size_t GetPrefixMatchLength(const unistring& typed, const unistring& item);

private:
    std::vector<unistring> m_items;
    std::vector<unistring> m_labels;
    std::vector<size_t> m_subset;
    bool m_editable = true;
    uint64_t m_listKey = 0;
};

}
