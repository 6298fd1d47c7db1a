/*
 * Holds the values of a value list or of a field's index, with optional labels, and answers
 * requests for them by position. The factory functions fill it and leave out alone when they fail.
 * FindSubset narrows the list by a prefix, keeping positions and not copies, and GetValue and
 * GetShownText then count within that subset until the next call replaces it.
 */
#include "Trellis/DBValueListIter.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBValueList.h"
#include "Stratum/DBError.h"

namespace Vireo {

Error DBValueListIter::FromIndex(const DBTableProxy& proxy, uint64_t field, int16_t repetition,
    std::unique_ptr<DBValueListIter>& out)
{
    std::vector<unistring> values;
    if (Error e = proxy.GetIndexValues(field, repetition, values))
        return e;
    out = std::make_unique<DBValueListIter>(std::move(values));
    return {};
}

Error DBValueListIter::FromValueList(const DBSchema& schema, const unistring& name, std::unique_ptr<DBValueListIter>& out)
{
    // The cast gets at the catalog from a const schema; nothing but a lookup by name follows.
    const uint64_t key = const_cast<DBSchema&>(schema).GetValueListCatalog().FindByName(name).GetSerialKeyValue();
    // A key of 0 means that no list has this name.
    if (!key)
        return Error(DBErr::kUnsupported);
    std::vector<unistring> values;
    if (Error e = schema.GetValueListValues(key, values))
        return e;
    out = std::make_unique<DBValueListIter>(std::move(values), key);
    return {};
}

Error DBValueListIter::FromValueList(DBFileUser& user, const unistring& name, uint64_t contextAlias, uint64_t rid,
    std::unique_ptr<DBValueListIter>& out)
{
    DBSchema& schema = user.GetSchema();
    const uint64_t key = schema.GetValueListCatalog().FindByName(name).GetSerialKeyValue();
    if (!key)
        return Error(DBErr::kUnsupported);
    const DBValueList list(schema, key);
    std::vector<DBValueList::Item> items;
    if (Error e = list.ReadItems(user, contextAlias, rid, items))
        return e;
    // The two vectors run in parallel: the label at a position belongs to the value at the same
    // position.
    std::vector<unistring> values, labels;
    for (DBValueList::Item& item : items) {
        values.push_back(std::move(item.value));
        labels.push_back(std::move(item.label));
    }
    out = std::make_unique<DBValueListIter>(std::move(values), key);
    out->m_editable = list.GetType() == DBValueList::kCustomValues;
    // A list of custom values is marked editable and gets no labels; the other types keep theirs.
    if (!out->m_editable)
        out->SetLabels(std::move(labels));
    return {};
}

bool DBValueListIter::GetValue(size_t index, DBData& out) const
{
    // An empty subset means no narrowing, also after a FindSubset that matched nothing, so the
    // caller has to heed what FindSubset returned.
    if (!m_subset.empty())
        return GetSubsetItem(index, out);
    if (index >= m_items.size())
        return false;
    out = DBData::Text(m_items[index]);
    return true;
}

bool DBValueListIter::GetShownText(size_t index, unistring& out) const
{
    if (!m_subset.empty()) {
        if (index >= m_subset.size())
            return false;
        // Turned from a place in the subset into a place in the whole list, where labels are kept.
        // With a subset of 3 and 7, index 1 becomes 7.
        index = m_subset[index];
    }
    if (index >= m_items.size())
        return false;
    out = GetLabel(index);
    return true;
}

int DBValueListIter::GetPosition(const unistring& value) const
{
    // Counts in the whole list even while a subset is set. The comparison is exact, and the first
    // of equal values wins.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == value)
            return int(i);
    return -1;
}

size_t DBValueListIter::GetPrefixMatchLength(const unistring& typed, const unistring& item)
{
    // The answer is the full typed length or 0, not a partial length: "ap" against "Apple" gives
    // 2, "apx" gives 0. An empty typed text gives 0 too, which is why FindSubset tests for an
    // empty prefix itself.
    if (typed.size() > item.size())
        return 0;
    if (item.substr(0, typed.size()).Lowercase() != typed.Lowercase())
        return 0;
    return typed.size();
}

bool DBValueListIter::FindSubset(const unistring& prefix, size_t cap, bool* overflow)
{
    m_subset.clear();
    if (overflow)
        *overflow = false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!prefix.empty() && GetPrefixMatchLength(prefix, m_items[i]) == 0)
            continue;
        // A cap of 0 means no limit. The test comes after the match test, so overflow is set when
        // there is one match too many: with a cap of 5 and exactly 5 matches it stays false.
        if (cap && m_subset.size() == cap) {
            if (overflow)
                *overflow = true;
            break;
        }
        // Positions are kept in list order.
        m_subset.push_back(i);
    }
    return !m_subset.empty();
}

bool DBValueListIter::GetSubsetItem(size_t index, DBData& out) const
{
    if (index >= m_subset.size())
        return false;
    out = DBData::Text(m_items[m_subset[index]]);
    return true;
}

}
