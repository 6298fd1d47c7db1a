/*
 * Keeps the order of a catalog's members as a flat list in which marker entries open and close
 * folders, so nesting shows only in the sequence. Members are found by key with a linear search.
 */
#include "Trellis/TNCatalogOrder.h"

#include <algorithm>
#include <set>

namespace Vireo {

void TNCatalogOrder::RemoveMember(uint32_t key)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.kind == kMember && e.key == key; });
}

int TNCatalogOrder::IndexOf(uint32_t key) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].kind == kMember && m_entries[i].key == key)
            return int(i);
    return -1;
}

std::vector<uint32_t> TNCatalogOrder::MemberKeys() const
{
    std::vector<uint32_t> out;
    for (const auto& e : m_entries)
        if (e.kind == kMember)
            out.push_back(e.key);
    return out;
}

bool TNCatalogOrder::IsHidden(uint32_t key) const
{
    int i = IndexOf(key);
    return i >= 0 && m_entries[i].hidden;
}

void TNCatalogOrder::SetHidden(uint32_t key, bool hidden)
{
    if (int i = IndexOf(key); i >= 0)
        m_entries[i].hidden = hidden;
}

// The target counts all entries, after the member has been taken out: in A B C D, moving A to 2
// gives B C A D. A target past the end means last.
void TNCatalogOrder::MoveMember(uint32_t key, size_t to)
{
    int i = IndexOf(key);
    if (i < 0)
        return;
    Entry e = m_entries[i];
    m_entries.erase(m_entries.begin() + i);
    m_entries.insert(m_entries.begin() + std::min(to, m_entries.size()), e);
}

// An end marker needs an open folder before it, member keys must be nonzero and unique, and no
// folder may be left open at the end.
bool TNCatalogOrder::IsWellFormed() const
{
    int depth = 0;
    std::set<uint32_t> seen;
    for (const auto& e : m_entries) {
        if (e.kind == kFolder)
            ++depth;
        else if (e.kind == kEndFolder && --depth < 0)
            return false;
        else if (e.kind == kMember && (e.key == 0 || !seen.insert(e.key).second))
            return false;
        else if (e.kind > kSeparator)
            return false;
    }
    return depth == 0;
}

}
