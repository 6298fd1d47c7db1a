/*
 * Walks the part instances of a window's document from top to bottom: leading parts, the body once
 * per row, then trailing parts. Next steps through them in phases, while SetAbsolute, SetPosition
 * and SkipToBodyPartOfRow jump straight to one, and Next can carry on from there. Reset fixes the
 * row count, the body's index and the part lists, so it must run again after the window's rows or
 * layout change. Heights are asked of the window each time. Form view has just the body, for the
 * current record.
 */
#include "Trellis/MultiPartIter.h"

#include "Trellis/TNWindowModel.h"

namespace Vireo {

namespace {

bool IsLeading(LayoutPart::PartType t)
{
    return t == LayoutPart::kTitleHeader || t == LayoutPart::kHeader || t == LayoutPart::kLeadingGrandSummary
        || t == LayoutPart::kLeadingSubSummary;
}

bool IsTrailing(LayoutPart::PartType t)
{
    return t == LayoutPart::kTrailingSubSummary || t == LayoutPart::kTrailingGrandSummary;
}

}

MultiPartIter::MultiPartIter(const TNWindowModel& window) : m_window(window)
{
    Reset();
}

void MultiPartIter::Reset()
{
    m_phase = kStart;
    m_part = -1;
    m_body = -1;
    m_row = -1;
    m_rowCount = 0;
    m_emptyRow = false;
    m_top = 0;
    m_nextTop = 0;
    m_absolute = -1;
    m_leadingParts.clear();
    m_trailingParts.clear();
    const auto& layout = m_window.GetLayout();
    // Without a layout the phase is done from the start, which keeps Next away from FindFrom,
    // where the layout is used unchecked.
    if (!layout) {
        m_phase = kDone;
        return;
    }
    m_body = layout->GetPartList().FindPart(LayoutPart::kBody);
    // Find mode lists its requests, not the records found before.
    if (m_window.GetViewStyle() == DataEntryView::kFormView)
        m_rowCount = m_window.GetCursor() >= 0 ? 1 : 0;
    else
        m_rowCount = m_window.GetRowCount();
    m_emptyRow = m_body >= 0 && m_window.GetViewStyle() == DataEntryView::kTableView
        && m_window.TableViewShouldShowEmptyRow();
    // The extra row counts like a real one, so it has an index, a height and a position of its own
    // after the last record.
    if (m_emptyRow)
        ++m_rowCount;
    IndexParts();
}

void MultiPartIter::IndexParts()
{
    if (m_window.GetViewStyle() == DataEntryView::kFormView)
        return;
    // Each search resumes one past the last hit, and -1 ends the loop. The lists hold indexes into
    // the part list, not the parts.
    for (int i = FindFrom(0, true); i >= 0; i = FindFrom(i + 1, true))
        m_leadingParts.push_back(i);
    for (int i = FindFrom(0, false); i >= 0; i = FindFrom(i + 1, false))
        m_trailingParts.push_back(i);
}

int MultiPartIter::HeightOf(int part) const
{
    return part < 0 ? 0 : m_window.GetShownPartHeight(size_t(part));
}

int64_t MultiPartIter::LeadingHeight() const
{
    int64_t h = 0;
    for (int p : m_leadingParts)
        h += HeightOf(p);
    return h;
}

int64_t MultiPartIter::GetInstanceCount() const
{
    if (!m_window.GetLayout())
        return 0;
    return int64_t(m_leadingParts.size()) + (m_body >= 0 ? m_rowCount : 0) + int64_t(m_trailingParts.size());
}

int MultiPartIter::GetPartHeight() const
{
    return m_phase == kDone || m_phase == kStart ? 0 : HeightOf(m_part);
}

int64_t MultiPartIter::GetDocumentHeight() const
{
    if (!m_window.GetLayout())
        return 0;
    int64_t h = LeadingHeight() + (m_body >= 0 ? m_rowCount * HeightOf(m_body) : 0);
    for (int p : m_trailingParts)
        h += HeightOf(p);
    return h;
}

// Instances are numbered through all three groups. With 2 leading parts and 10 rows, 0 and 1 are
// leading, 2 to 11 are rows 0 to 9, and trailing parts start at 12. A refused index leaves the
// position unchanged.
bool MultiPartIter::SetAbsolute(int64_t index)
{
    if (index < 0 || index >= GetInstanceCount())
        return false;
    const int64_t leading = int64_t(m_leadingParts.size());
    const int64_t bodies = m_body >= 0 ? m_rowCount : 0;
    m_absolute = index;
    if (index < leading) {
        m_phase = kLeading;
        m_part = m_leadingParts[size_t(index)];
        m_row = -1;
        m_top = 0;
        for (int64_t i = 0; i < index; ++i)
            m_top += HeightOf(m_leadingParts[size_t(i)]);
    } else if (index < leading + bodies) {
        m_phase = kBody;
        m_part = m_body;
        m_row = index - leading;
        m_top = LeadingHeight() + m_row * HeightOf(m_body);
    } else {
        const size_t t = size_t(index - leading - bodies);
        m_phase = kTrailing;
        m_part = m_trailingParts[t];
        m_row = -1;
        m_top = LeadingHeight() + bodies * HeightOf(m_body);
        for (size_t i = 0; i < t; ++i)
            m_top += HeightOf(m_trailingParts[i]);
    }
    // Next takes its top from here, so stepping on after a jump stays aligned.
    m_nextTop = m_top + HeightOf(m_part);
    return true;
}

// Finds the instance that covers y without walking the rows. With one leading part of 40 and rows
// of 20, y 95 gives index 1 + (95 - 40) / 20 = 3, which is row 2 with its top at 80.
bool MultiPartIter::SetPosition(int64_t y)
{
    if (y < 0 || y >= GetDocumentHeight())
        return false;
    int64_t index = 0, top = 0;
    for (int p : m_leadingParts) {
        if (y < top + HeightOf(p))
            return SetAbsolute(index);
        top += HeightOf(p);
        ++index;
    }
    const int body = m_body >= 0 ? HeightOf(m_body) : 0;
    const int64_t bodies = m_body >= 0 ? m_rowCount : 0;
    // The test for a positive height also guards the division; rows without height are passed over
    // by the additions below.
    if (body > 0 && y < top + bodies * body)
        return SetAbsolute(index + (y - top) / body);
    top += bodies * body;
    index += bodies;
    for (int p : m_trailingParts) {
        if (y < top + HeightOf(p))
            return SetAbsolute(index);
        top += HeightOf(p);
        ++index;
    }
    return false;
}

bool MultiPartIter::SkipToBodyPartOfRow(int64_t row)
{
    if (m_body < 0 || row < 0 || row >= m_rowCount || m_window.GetViewStyle() == DataEntryView::kFormView)
        return false;
    return SetAbsolute(int64_t(m_leadingParts.size()) + row);
}

int MultiPartIter::FindFrom(int from, bool leading) const
{
    const auto& parts = m_window.GetLayout()->GetPartList();
    for (int i = from; i < int(parts.Count()); ++i) {
        auto t = parts.GetPart(size_t(i)).GetType();
        // The header area above the rows shows them.
        if ((t == LayoutPart::kHeader || t == LayoutPart::kTitleHeader) && m_window.IsHeaderShownApart())
            continue;
        // A table's column headers stand in for its headers.
        if ((t == LayoutPart::kHeader || t == LayoutPart::kTitleHeader) && m_window.ShowsTableLayout())
            continue;
        if (leading ? IsLeading(t) : IsTrailing(t))
            return i;
    }
    return -1;
}

// Moves to the next instance and returns false when there is none. A phase with nothing left falls
// through to the following one, so missing leading parts or rows cost the caller no extra call.
bool MultiPartIter::Advance()
{
    const bool form = m_window.GetViewStyle() == DataEntryView::kFormView;
    switch (m_phase) {
    case kStart:
        m_phase = kLeading;
        m_part = form ? -1 : FindFrom(0, true);
        if (m_part >= 0)
            return true;
        [[fallthrough]];
    case kLeading:
        // After falling through from kStart with no leading part, m_part is -1 and must not start
        // another search.
        if (m_phase == kLeading && m_part >= 0 && !form) {
            m_part = FindFrom(m_part + 1, true);
            if (m_part >= 0)
                return true;
        }
        m_phase = kBody;
        m_row = -1;
        [[fallthrough]];
    case kBody:
        if (m_body >= 0 && m_row + 1 < m_rowCount) {
            ++m_row;
            m_part = m_body;
            return true;
        }
        m_row = -1;
        m_phase = kTrailing;
        m_part = form ? -1 : FindFrom(0, false);
        return m_part >= 0;
    case kTrailing:
        m_part = FindFrom(m_part + 1, false);
        return m_part >= 0;
    case kDone:
        return false;
    }
    return false;
}

bool MultiPartIter::Next()
{
    if (m_phase == kDone)
        return false;
    if (!Advance()) {
        m_phase = kDone;
        return false;
    }
    // Advance counts the single form record as row 0, and the caller is given the cursor instead.
    // With the cursor at 7, the next Advance compares 8 with a count of 1 and leaves the body.
    if (m_phase == kBody && m_window.GetViewStyle() == DataEntryView::kFormView)
        m_row = m_window.GetCursor();
    ++m_absolute;
    m_top = m_nextTop;
    m_nextTop += m_window.GetShownPartHeight(size_t(m_part));
    return true;
}

}
