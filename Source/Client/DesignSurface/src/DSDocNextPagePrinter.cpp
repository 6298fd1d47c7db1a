/*
 * Lays out one page as a header, the body-area parts that have room, and a footer. PrintNextPage
 * loops: FindNextPart picks a part, FitNextPart sends it on, breaks it or lets it stand, and
 * ImageWhole or ImageSubPart passes it to ImagePart, which caches a record with the controller.
 * What must outlive the page sits in the arranger's m_next, while column, page-full and slide
 * state end with the printer. SetupPageVars has to run before a printer is built, as the
 * constructor reads the body's bounds.
 */
#include "DesignSurface/DSDocPageArranger.h"
#include "DesignSurface/DSDocLayoutPartPool.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/DSDocPrintable.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/LayoutView.h"
#include "text/IPageBreakFunctor.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cstring>

using NPP = DSDocPageArranger::NextPagePrinter;

namespace {

constexpr double kMinBodyHeight = 18;
// Lines starting this close above the body's bottom may be held back.
constexpr int kTextBreakLimit = 125;

// Asks the page-break area about each line while a part is measured.
class DrawPageBreakFunctor : public IPageBreakFunctor {
public:
    explicit DrawPageBreakFunctor(NPP::PageBreakArea& area) : m_area(area) {}
    bool CheckPageBreak(const Vireo::Coord& top, const Vireo::Coord& bottom) const override
    {
        return m_area.CheckPageBreak(top, bottom, kTextBreakLimit);
    }
    bool IsPrinting() const override { return m_area.bottom != 0; }

private:
    NPP::PageBreakArea& m_area;
};

}

// With the body ending at 700, a line from 690 to 704 gives d = 10: it is refused and newSlack
// becomes 11, so the part's next strip starts 11 higher and brings the whole line along.
bool NPP::PageBreakArea::CheckPageBreak(double lineTop, double lineBottom, int limit)
{
    if (bottom == 0)
        return true;
    const int d = int(bottom) - int(lineTop);
    // A line at the very top of the body is exempt, since on the next page it would start there
    // again and never print.
    if (d < limit && d + 1 < int(bottom) - int(top) && lineBottom > bottom) {
        // The page end cuts the line: it goes to the next page whole.
        newSlack = std::max(newSlack, double(d + 1));
        return false;
    }
    // A line that ends above slackTop was printed on the previous page. With the body's top at 50
    // and a slack of 11, the line held back now ends at 65, past 61.
    return lineBottom > slackTop;
}

NPP::NextPagePrinter(DSDocPageArranger& arranger)
    : m_a(arranger), m_side(arranger.m_page == 1 ? 1 : 0), m_bodyHeight(arranger.m_bodyBottom - arranger.m_bodyTop),
      m_slides(std::make_unique<DSDocSlideMgr>(arranger.m_reference, &arranger.m_controller))
{
}

NPP::~NextPagePrinter() = default;

TPartEntry& NPP::Current() { return m_a.Entry(m_a.m_next.side, m_a.m_next.partLevel); }

bool NPP::ColumnsOn() const
{
    uint32_t f = m_a.Layout().GetPrintFlags();
    return (f & Vireo::TNLayout::kColumns) != 0 && m_a.Layout().GetColumnCount() > 1;
}

bool NPP::DownFirst() const { return ColumnsOn() && (m_a.Layout().GetPrintFlags() & Vireo::TNLayout::kDownFirst); }

bool NPP::AcrossFirst() const { return ColumnsOn() && !DownFirst(); }

void NPP::PrintNextPage()
{
    TNextPRec& next = m_a.m_next;
    PrintHeader();
    m_area = { m_a.m_bodyTop, m_a.m_bodyBottom, m_a.m_bodyTop + next.textBreakSlack, 0 };
    // A part carried over broken must keep its printedOffset, which fitting could set back to 0.
    if (!next.partBroken)
        FitNextPart();
    while (!m_a.m_error) {
        if (next.partBroken) {
            ImageSubPart();
            PageBreak(false);
        } else {
            // A break before the part leaves it current. The flag outlives this printer, so the
            // next page does not ask for the same break again.
            m_a.m_pageBreakPending = PageBreak(true);
            if (!m_a.m_pageBreakPending) {
                ImageWhole();
                PageBreak(false);
            }
        }
        if (!next.partBroken) {
            // Steps over parts without height. With a break pending, the same part is fitted again
            // and may move to the next column instead.
            do {
                if (!m_a.m_pageBreakPending)
                    FindNextPart();
                FitNextPart();
            } while (!m_a.m_error && !next.endOfRecords && next.partHeight == 0);
        }
        if (m_a.m_error || next.endOfRecords || m_pageFull || m_a.m_pageBreakPending)
            break;
    }
    if (m_a.m_error)
        return;
    m_area = {};
    m_slides->Reset();
    PrintFooter();
    if (m_a.Entry(m_side, kFooterLevel).options & kRestartNumbers)
        m_a.m_restartPageNumbering = true;
    m_a.m_pageRect.left = m_a.FacingPageOffset(m_a.m_page + 1);
}

void NPP::PrintHeader()
{
    if (m_a.m_error)
        return;
    m_a.m_y = m_a.m_pageRect.top;
    m_headerHeight = ImagePart(kHeaderLevel, m_side, 0, 0, m_a.m_pageRect, true);
    m_a.m_y += m_headerHeight;
    if (DownFirst())
        m_column = 1;
    if (m_a.Entry(m_side, kHeaderLevel).options & kRestartNumbers)
        m_a.m_restartPageNumbering = true;
}

// Sets m_pageFull to send the current part on, partBroken to print it in strips, or neither. With
// the body from 100 to 700, m_y at 500 and a height of 250, 500 > 450: outside columns the part
// moves on, or with kMayBreak prints 200 here and 50 on the next page.
void NPP::FitNextPart()
{
    TNextPRec& next = m_a.m_next;
    if (m_a.m_error || next.endOfRecords)
        return;
    TPartEntry& entry = Current();
    const uint8_t f = entry.options;
    double& y = m_a.m_y;
    const double bodyBottom = m_a.m_bodyBottom;
    if (ColumnsOn() && (f & kDiscardRest) && y > bodyBottom)
        m_pageFull = true;
    // In an unfinished row m_y still stands at the row's top, so a full-width part must first drop
    // below its tallest record.
    if (AcrossFirst() && next.partLevel != kBodyLevel && m_column > 0) {
        y = std::max(y, m_tallestBottom);
        m_column = 0;
        m_tallestBottom = 0;
    }
    // Measuring leaves its slide delta in m_slides, and printing the whole part later relies on
    // finding it there.
    const double height = (f & kMeasure) ? ImagePart(next.partLevel, next.side, 0, 0, m_a.m_pageFromBodyTop, false)
                                         : entry.bottom - entry.top;
    next.partHeight = height;
    if (y != m_a.m_bodyTop && y > bodyBottom - height) {
        if (!(f & kMayBreak) || (!(f & kDiscardRest) && DownFirst()))
            m_pageFull = true;
    }
    if (height > m_bodyHeight || ((f & kMayBreak) && !m_pageFull && y > bodyBottom - height)) {
        next.partBroken = true;
        next.printedOffset = 0;
    }
    // CheckLayout sets a minimum body area only from page 2 on, so page 1 can be too small to
    // break a part on.
    if (next.partBroken && m_a.m_page == 1 && m_bodyHeight < kMinBodyHeight) {
        next.partBroken = false;
        m_pageFull = true;
    }
    if (next.partBroken && ColumnsOn() && (f & kDiscardRest))
        next.partBroken = false;
    // A leading sub-summary stays with its first record.
    if (y != m_a.m_bodyTop && !m_pageFull && next.side == 1 && next.partLevel == m_a.m_deepestLevel
        && next.partLevel > 0) {
        // With the body ending at 700, a summary of 40 at 620 fits alone, but a record of 60 would
        // end at 720, so the summary moves on.
        const TPartEntry& body = m_a.Entry(0, kBodyLevel);
        if (y + height + (body.bottom - body.top) > bodyBottom)
            m_pageFull = true;
    }
    // While columns remain, a full page is only a full column, and moving to the next one uses up
    // a pending break.
    if (DownFirst() && m_pageFull && m_column < m_a.Layout().GetColumnCount()) {
        ++m_column;
        m_pageFull = false;
        m_a.m_pageBreakPending = false;
        y = m_a.m_pageRect.top + m_headerHeight;
    }
}

// In across-first columns m_y goes back to the row's top until the last column is done: records of
// 100, 80 and 90 at 200 leave it at 200, 200 and then 300.
void NPP::ImageWhole()
{
    TNextPRec& next = m_a.m_next;
    const bool across = AcrossFirst() && next.partLevel == kBodyLevel;
    if (across)
        ++m_column;
    const double height = ImagePart(next.partLevel, next.side, 0, m_column, m_a.m_pageFromBodyTop, true);
    m_a.m_y += height;
    if (!across)
        return;
    if (m_column >= m_a.Layout().GetColumnCount()) {
        m_a.m_y = std::max(m_a.m_y, m_tallestBottom);
        m_column = 0;
        m_tallestBottom = 0;
    } else {
        m_tallestBottom = std::max(m_tallestBottom, m_a.m_y);
        m_a.m_y -= height;
    }
}

// Prints one strip of a broken part. A part of 1000 in a body from 50 to 700 fills 650; with a
// slack of 11, printedOffset becomes 639 and the last 361 follow on the next page.
void NPP::ImageSubPart()
{
    TNextPRec& next = m_a.m_next;
    double& y = m_a.m_y;
    const double height = next.partHeight;
    ImagePart(next.partLevel, next.side, next.printedOffset, 0, m_a.m_bodyRect, true);
    if (height + y - next.printedOffset > m_a.m_bodyBottom) {
        next.textBreakSlack = m_area.newSlack;
        next.printedOffset += m_a.m_bodyBottom - y - next.textBreakSlack;
        y = m_a.m_bodyBottom;
        m_pageFull = true;
    } else {
        y += height - next.printedOffset;
        next.partBroken = false;
        next.textBreakSlack = 0;
    }
    if (Current().options & kDiscardRest)
        next.partBroken = false;
}

// Returns true only for a break before the part, which leaves it unprinted; a break after it shows
// in m_pageFull alone. On a full page nothing is counted, so unfinished strips do not add to
// everyNCounter.
bool NPP::PageBreak(bool before)
{
    TNextPRec& next = m_a.m_next;
    TPartEntry& entry = Current();
    if (next.partHeight <= 0)
        return false;
    bool broke = false;
    if (!m_pageFull) {
        if (before) {
            if (!m_a.m_pageBreakPending && m_a.m_y != m_a.m_bodyTop && (entry.options & kBreakBefore)) {
                m_pageFull = true;
                broke = true;
            }
        } else if (entry.options & kBreakAfterEveryN) {
            // The counter starts at 1: with everyN at 3, two parts raise it to 3 and the third
            // fills the page.
            if (entry.everyN > 1 && entry.everyNCounter < entry.everyN) {
                ++entry.everyNCounter;
            } else {
                ResetCurrentNR();
                m_pageFull = true;
                broke = true;
            }
        }
        if (broke && (entry.options & kRestartNumbers))
            m_a.m_restartPageNumbering = true;
    }
    if (!before && !next.partBroken && (entry.options & kRestartNumbers))
        m_a.m_restartPageNumbering = true;
    return before && broke;
}

void NPP::ResetCurrentNR()
{
    for (TPartEntry& e : m_a.m_partTable)
        e.everyNCounter = int16_t(((e.options & kBreakAfterEveryN) && e.everyN > 0) ? 1 : 0);
}

// Leading summaries have side 1, the body and trailing ones side 0. With two levels and a change
// in the outer sort field, a body is followed by trailing 2, trailing 1, leading 1, leading 2 and
// the next body.
void NPP::FindNextPart()
{
    TNextPRec& next = m_a.m_next;
    int16_t& level = next.partLevel;
    int32_t& side = next.side;
    int16_t& breakLevel = next.nextBreakLevel;
    const int16_t deepest = m_a.m_deepestLevel;
    const bool sorted = m_a.IsSorted() && m_a.m_printStyle == kBrowsedRecords;
    auto toTrailingGrandSummary = [&] {
        level = kGrandSummaryLevel;
        side = 0;
        if (!m_a.OnRealRow() && m_a.m_cursor)
            m_a.m_cursor->SetRowOffset(m_a.m_cursor->GetRowSet()->GetRowCount());
        m_pageFull = false;
    };
    if (level == kBodyLevel) {
        next.noNextRecord = !m_a.GetNextRecord();
        if (sorted) {
            if (next.noNextRecord) {
                breakLevel = 1;
                if (breakLevel > deepest)
                    toTrailingGrandSummary();
                else {
                    level = int16_t(std::min<int>(deepest, kMaxLevel));
                    side = 0;
                }
            } else if (breakLevel > deepest) {
                ++m_a.m_recordCounter;
            } else {
                level = int16_t(std::min<int>(deepest, kMaxLevel));
                side = 0;
                // GetNextRecord is already in the new group, while trailing summaries belong to
                // the last record of the old one; Next() below makes up for this step.
                m_a.m_cursor->Prev();
            }
        } else if (next.noNextRecord) {
            toTrailingGrandSummary();
        } else {
            ++m_a.m_recordCounter;
        }
        return;
    }
    if (level == kGrandSummaryLevel) {
        if (side == 1) {
            if (sorted && deepest > 0) {
                level = 1;
                breakLevel = 1;
            } else {
                level = kBodyLevel;
                side = 0;
            }
        } else {
            m_pageFull = true;
            next.endOfRecords = true;
        }
        return;
    }
    if (side == 1) {
        if (level < deepest)
            ++level;
        else {
            level = kBodyLevel;
            side = 0;
        }
        return;
    }
    if (level > breakLevel) {
        --level;
    } else if (next.noNextRecord) {
        toTrailingGrandSummary();
    } else {
        level = breakLevel;
        side = 1;
        ++m_a.m_recordCounter;
        m_a.m_cursor->Next();
    }
}

void NPP::PrintFooter()
{
    TPartEntry& footer = m_a.Entry(m_side, kFooterLevel);
    const double pageBottom = m_a.m_pageRect.top + m_a.m_pageRect.height;
    double span = 0;
    if (m_a.m_bodyBottom < pageBottom) {
        m_a.m_y = m_a.m_bodyBottom;
    } else {
        // No footer: the empty rest of the page is recorded all the same.
        footer.top = m_a.m_y;
        footer.bottom = pageBottom;
        span = pageBottom - m_a.m_y;
    }
    // Moved by offset: a lookup by record id reads the table again after the store's writes.
    const int64_t here = m_a.OnRealRow() ? m_a.m_cursor->GetRowOffset() : 0;
    // FindNextPart may have moved on to a record of the next page, so the footer borrows the row
    // of the last part imaged.
    if (m_lastRowOffset > 0)
        m_a.m_cursor->SetRowOffset(m_lastRowOffset);
    ImagePart(kFooterLevel, m_side, 0, 0, m_a.m_pageRect, true, span);
    if (here > 0)
        m_a.m_cursor->SetRowOffset(here);
}

double NPP::ImagePart(int16_t level, int side, double offset, int16_t column, const Vireo::CoordRect& rect, bool image,
    double extra)
{
    const TPartEntry& entry = m_a.Entry(side, level);
    double height = entry.bottom - (entry.top + offset);
    const bool broken = m_a.m_next.partBroken && level == m_a.m_next.partLevel && side == m_a.m_next.side;
    if (entry.bottom - entry.top <= 0 || (image && !broken && m_a.m_page < m_a.m_firstPageToCache))
        return std::max(0.0, height);
    Vireo::CoordRect partRect = rect;
    const double columnWidth = m_a.Layout().GetColumnWidth();
    if (column >= 1) {
        partRect.left += (column - 1) * columnWidth;
        partRect.width = std::min(rect.left + rect.width, partRect.left + columnWidth) - partRect.left;
    }
    TPagePartRec rec;
    BuildPagePartRec(rec, entry, offset, extra, partRect);
    // A whole part was measured by FitNextPart; a broken one is measured again for each strip, as
    // its line breaks depend on the strip's place.
    if ((!image || broken) && entry.partIndex >= 0
        && (broken || (m_a.m_printStyle <= kCurrentRecord && (entry.options & kMeasure))))
        MeasurePart(rec, level, broken, partRect.width);
    if (image && m_a.m_page >= m_a.m_firstPageToCache && m_a.m_page <= m_a.m_lastPageToCache) {
        ++m_a.m_partsOnPage;
        rec.shrinkage = m_slides->GetSlideDelta();
        m_a.m_controller.CachePagePartInfo(m_a.m_page, m_a.m_partsOnPage, rec);
    }
    if ((entry.options & kMeasure) && level != kHeaderLevel && level != kFooterLevel)
        height = entry.bottom - entry.top - m_slides->GetSlideDelta();
    if (image) {
        m_lastRowOffset = m_a.OnRealRow() ? m_a.m_cursor->GetRowOffset() : 0;
        m_slides->Reset();
    }
    return height;
}

void NPP::MeasurePart(const TPagePartRec& rec, int16_t level, bool broken, double width)
{
    DSDocLayoutPartPool* pool = m_a.m_pool;
    if (!pool)
        return;
    [[maybe_unused]] bool created = false;
    std::unique_ptr<DSDocLayoutPartPool::PartViews> own;
    DSDocLayoutPartPool::PartViews* views = pool->InstallPrintableLayoutViewIntoPage(rec, width,
        DSDocPrintable::ViewFlagsForStyle(m_a.m_printStyle), created, own);
    if (!views)
        return;
    LayoutView& view = views->View();
    m_slides->SetCurrentPagePart(m_a.m_page, m_a.m_partsOnPage);
    view.CalculateShrinkage(*m_slides, views->Part());
    if (!broken || level == kHeaderLevel || level == kFooterLevel)
        return;
    view.ApplySlidingShrinkingAndHiding(*m_slides);
    view.LayoutComponentsIfNeeded(true);
    DrawPageBreakFunctor functor(m_area);
    view.SetPageBreakFunctor(&functor, rec.verticalPosition - rec.offsetIntoPart);
    view.CalculateTextPageBreak(functor);
    // The functor is local, so the view must let go of it before this returns.
    view.SetPageBreakFunctor(nullptr, 0);
}

void NPP::BuildPagePartRec(TPagePartRec& rec, const TPartEntry& entry, double offset, double extra,
    const Vireo::CoordRect& rect) const
{
    rec.partIndex = entry.partIndex;
    TRowKey row;
    m_a.CurrentRowKey(row);
    rec.rowKey[0] = row.length;
    std::memcpy(rec.rowKey + 1, row.bytes, 9);
    rec.rowOffset = m_a.OnRealRow() ? m_a.m_cursor->GetRowOffset() : 0;
    rec.verticalPosition = m_a.m_y;
    rec.offsetIntoPart = offset;
    rec.extra = extra;
    rec.pageNumber = m_a.m_windowPageNumber;
    rec.recordCounter = int64_t(m_a.m_recordCounter);
    rec.deepestLevel = m_a.m_deepestLevel;
    rec.partRect[0] = rect.left;
    rec.partRect[1] = rect.top;
    rec.partRect[2] = rect.width;
    rec.partRect[3] = rect.height;
    // The footer lies below the body, where this cut would leave no height. Comparing addresses
    // requires entry to refer into the part table, not to a copy.
    if (&entry != &m_a.Entry(m_side, kFooterLevel))
        rec.partRect[3] = std::min(rect.height, m_a.m_bodyBottom - m_a.m_y);
    rec.measured = (entry.options & kMeasure) ? 1 : 0;
    rec.pageBreakArea[0] = m_a.m_bodyTop;
    rec.pageBreakArea[1] = m_a.m_bodyBottom;
    rec.pageBreakArea[2] = m_a.m_next.textBreakSlack;
    rec.shrinkage = 0;
}
