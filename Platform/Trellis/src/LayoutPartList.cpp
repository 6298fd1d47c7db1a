/*
 * Keeps a layout's parts in one vector, from top to bottom, and finds them by type or by vertical
 * position. A part's top is derived from the heights above it, so the methods that add, remove,
 * move or resize a part end in RecomputeTops, and PartAt relies on that. Both AddPart forms go by
 * the rank from OrderOf and refuse bad input with kCancelled, leaving the list as it was.
 */
#include "Trellis/LayoutPartList.h"
#include "Stratum/DBError.h"

namespace Vireo {

int LayoutPartList::OrderOf(LayoutPart::PartType t)
{
    switch (t) {
    case LayoutPart::kTopNavigation: return 0;
    case LayoutPart::kBottomNavigation: return 100;
    default: return 1 + int(t);
    }
}

int LayoutPartList::FindPart(LayoutPart::PartType type) const
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].GetType() == type)
            return int(i);
    return -1;
}

// The lower edge belongs to the next part: with heights 50 and 30, y 49 gives 0, y 50 gives 1 and
// y 80 gives -1.
int LayoutPartList::PartAt(int y) const
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (y >= m_parts[i].m_top && y < m_parts[i].m_top + m_parts[i].m_height)
            return int(i);
    return -1;
}

Error LayoutPartList::AddPart(LayoutPart part)
{
    auto t = part.GetType();
    if (!LayoutPart::IsValidType(t) || part.GetHeight() < 0)
        return Error(DBErr::kCancelled);
    // Only sub-summaries may occur more than once.
    if (t != LayoutPart::kLeadingSubSummary && t != LayoutPart::kTrailingSubSummary && FindPart(t) >= 0)
        return Error(DBErr::kCancelled);
    size_t at = 0;
    // Stepping over equal ranks puts a repeated type last among its like: with ranks 0, 4, 9 a new
    // 4 goes in at index 2.
    while (at < m_parts.size() && OrderOf(m_parts[at].GetType()) <= OrderOf(t))
        ++at;
    m_parts.insert(m_parts.begin() + at, std::move(part));
    RecomputeTops();
    return {};
}

Error LayoutPartList::AddPart(LayoutPart part, int index)
{
    const auto t = part.GetType();
    const size_t at = index < 0 ? m_parts.size() : size_t(index);
    if (!LayoutPart::IsValidType(t) || part.GetHeight() < 0 || at > m_parts.size())
        return Error(DBErr::kCancelled);
    if (t != LayoutPart::kLeadingSubSummary && t != LayoutPart::kTrailingSubSummary && FindPart(t) >= 0)
        return Error(DBErr::kCancelled);
    // Equal ranks pass on both sides, so the caller chooses the order among sub-summaries of one
    // type.
    if ((at > 0 && OrderOf(m_parts[at - 1].GetType()) > OrderOf(t))
        || (at < m_parts.size() && OrderOf(m_parts[at].GetType()) < OrderOf(t)))
        return Error(DBErr::kCancelled);
    m_parts.insert(m_parts.begin() + std::ptrdiff_t(at), std::move(part));
    RecomputeTops();
    return {};
}

void LayoutPartList::RemovePart(size_t i)
{
    if (i >= m_parts.size())
        return;
    m_parts.erase(m_parts.begin() + i);
    RecomputeTops();
}

void LayoutPartList::SetPartHeight(size_t i, int16_t h)
{
    if (i >= m_parts.size() || h < 0)
        return;
    m_parts[i].m_height = h;
    RecomputeTops();
}

// The target is an index in the finished list: moving 0 to 2 in A, B, C gives B, C, A.
void LayoutPartList::MovePart(size_t from, size_t to)
{
    if (from >= m_parts.size() || to >= m_parts.size() || from == to)
        return;
    LayoutPart moved = std::move(m_parts[from]);
    m_parts.erase(m_parts.begin() + std::ptrdiff_t(from));
    m_parts.insert(m_parts.begin() + std::ptrdiff_t(to), std::move(moved));
    RecomputeTops();
}

int LayoutPartList::GetTotalHeight() const
{
    int total = 0;
    for (const auto& p : m_parts)
        total += p.m_height;
    return total;
}

int LayoutPartList::GetBodyHeight() const
{
    int i = FindPart(LayoutPart::kBody);
    return i < 0 ? 0 : m_parts[i].m_height;
}

void LayoutPartList::RecomputeTops()
{
    int top = 0;
    for (auto& p : m_parts) {
        p.m_top = int16_t(top);
        top += p.m_height;
    }
}

}
