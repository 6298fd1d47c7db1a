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
    const auto& layout = window.GetLayout();
    if (!layout) {
        m_phase = kDone;
        return;
    }
    m_body = layout->GetPartList().FindPart(LayoutPart::kBody);
    const auto& rows = window.GetRowSet();
    if (window.GetViewStyle() == DataEntryView::kFormView)
        m_rowCount = window.GetCursor() >= 0 ? 1 : 0;
    else
        m_rowCount = rows ? rows->GetRowCount() : 0;
}

int MultiPartIter::FindFrom(int from, bool leading) const
{
    const auto& parts = m_window.GetLayout()->GetPartList();
    for (int i = from; i < int(parts.Count()); ++i) {
        auto t = parts.GetPart(size_t(i)).GetType();
        if (leading ? IsLeading(t) : IsTrailing(t))
            return i;
    }
    return -1;
}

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
    if (m_phase == kBody && m_window.GetViewStyle() == DataEntryView::kFormView)
        m_row = m_window.GetCursor();
    m_top = m_nextTop;
    m_nextTop += m_window.GetLayout()->GetPartList().GetPart(size_t(m_part)).GetHeight();
    return true;
}

}
