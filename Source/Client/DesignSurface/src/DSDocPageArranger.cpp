/*
 * Arranges the pages of a document for preview, as many per call as the controller asks for, and
 * can resume where it stopped. LayoutPages is the way in: Initiate builds the part table and
 * checks the page geometry, then ArrangePages runs SetupPageVars and a NextPagePrinter for each
 * page. The printer reads and advances the cursor, m_next and m_y kept here. When records remain,
 * the position goes to the controller through SyncPreviewStateWithTempFile, and the next call
 * restores it instead of starting at page 1.
 */
#include "DesignSurface/DSDocPageArranger.h"

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "Plinth/Task.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

namespace {

using Part = Vireo::LayoutPart;

struct Placement {
    int side;
    int level;
};

// The sort level (from the outermost) of a sub-summary's break field; 0
// when the field is not sorted on.
int BreakFieldLevel(Vireo::TNWindowModel& window, const Part& part, const Vireo::DBSortSpec* spec)
{
    if (!spec)
        return 0;
    const Vireo::unistring& name = part.GetBreakField();
    const size_t sep = name.find(u"::");
    if (sep == Vireo::unistring::npos)
        return 0;
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t alias = schema.FindTableAlias(name.substr(0, sep));
    if (!alias)
        return 0;
    const uint64_t field = schema.FindField(schema.GetAliasTable(alias), name.substr(sep + 2));
    return field ? spec->FindEntryLevel(field) : 0;
}

uint8_t OptionsOf(const Part& part)
{
    using A = DSDocPageArranger;
    const uint32_t f = part.GetFlags();
    uint8_t o = 0;
    if (f & Part::kPageBreakBefore)
        o |= A::kBreakBefore;
    else if (f & Part::kPageBreakAfter)
        o |= A::kBreakAfterEveryN;
    if (f & Part::kRestartPageNumbers)
        o |= A::kRestartNumbers;
    if (f & Part::kAllowBreakAcrossPages)
        o |= A::kMayBreak;
    if (f & Part::kHasSlidingObjects)
        o |= A::kMeasure;
    if (f & Part::kDiscardRestAfterBreak)
        o |= A::kDiscardRest;
    return o;
}

}

DSDocPageArranger::DSDocPageArranger(Vireo::TNWindowModel& window, DSDocPreviewControllerBase& controller, bool preview)
    : m_window(window)
    , m_printTime(Clock::now())
    , m_mode(window.GetUserMode())
    , m_partTable(size_t(2 * kLevels))
    , m_controller(controller)
    , m_preview(preview)
{
    CopyCursor();
}

DSDocPageArranger::~DSDocPageArranger() = default;

const Vireo::TNLayout& DSDocPageArranger::Layout() const { return *m_window.GetLayout(); }

// Each side has kLevels slots, with kMinLevel in the first. Callers must keep to side 0 or 1 and
// to levels from kMinLevel to kMaxLevel.
TPartEntry& DSDocPageArranger::Entry(int side, int level) { return m_partTable[size_t(side * kLevels + level - kMinLevel)]; }

const TPartEntry& DSDocPageArranger::Entry(int side, int level) const
{
    return m_partTable[size_t(side * kLevels + level - kMinLevel)];
}

// Gives the arranger a cursor of its own, so that stepping through records leaves the window's
// position alone. Its rows count from 1, the window's from 0. For a row set of another kind
// m_cursor stays null and OnRealRow is false.
void DSDocPageArranger::CopyCursor()
{
    m_cursor.reset();
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows)
        return;
    m_cursor = std::make_unique<Vireo::DBCursor>(Vireo::DBRowSetPtr(&rows->GetDBRowSet()));
    // The records being browsed start from the first; the other styles print the current one.
    if (m_printStyle != kBrowsedRecords && m_window.GetCursor() >= 0)
        m_cursor->SetRowOffset(m_window.GetCursor() + 1);
}

// Null means that the row set is not sorted or is of another kind. The result points into the
// window's row set and is fetched afresh for each use.
const Vireo::DBSortSpec* DSDocPageArranger::SortSpec() const
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows || !rows->GetDBRowSet().IsSorted())
        return nullptr;
    return &rows->GetDBRowSet().GetSortSpec();
}

bool DSDocPageArranger::IsSorted() const { return SortSpec() != nullptr; }

bool DSDocPageArranger::OnRealRow() const { return m_cursor && m_cursor->IsValid(); }

void DSDocPageArranger::CurrentRowKey(TRowKey& key) const
{
    key = TRowKey();
    if (!OnRealRow())
        return;
    // The id is stored high byte first: 0x0102 gives 1 in byte 6 and 2 in byte 7. RestoreCursor
    // reads it back in the same order.
    uint64_t rid = m_cursor->GetRowID();
    key.length = 8;
    for (int i = 7; i >= 0; --i, rid >>= 8)
        key.bytes[i] = uint8_t(rid);
}

bool DSDocPageArranger::RestoreCursor(const TRowKey& key)
{
    if (!m_cursor || key.length != 8)
        return false;
    uint64_t rid = 0;
    for (int i = 0; i < 8; ++i)
        rid = (rid << 8) | key.bytes[i];
    return m_cursor->Set(Vireo::DBRowKey(rid));
}

// With m_margins[0] at 72 and m_margins[2] at 36, even pages shift by -36 and odd ones by 0.
double DSDocPageArranger::FacingPageOffset(uint64_t page) const
{
    const bool facing = (Layout().GetPrintFlags() & Vireo::TNLayout::kFacingPages) == Vireo::TNLayout::kFacingPages;
    return facing && page % 2 == 0 ? m_margins[2] - m_margins[0] : 0;
}

// The pool is held only while this runs. The page rectangle must be in place before Initiate,
// which works out the body area from it, and PostLayoutPages runs even when Initiate fails.
void DSDocPageArranger::LayoutPages(double m1, double m2, double m3, double m4, const Vireo::CoordRect& page,
    int limit, DSDocLayoutPartPool* pool)
{
    m_pool = pool;
    PreLayoutPages(page, limit);
    m_margins[0] = m1;
    m_margins[1] = m2;
    m_margins[2] = m3;
    m_margins[3] = m4;
    m_pageRect = page;
    if (!Initiate()) {
        ArrangePages();
        // ArrangePages stops when summaries have been disabled, so they are switched on again for
        // the next run.
        m_window.GetSession().SetSummariesEnabled(true);
    }
    PostLayoutPages(page, limit);
    m_pool = nullptr;
}

Vireo::Error DSDocPageArranger::Initiate()
{
    CopyCursor();
    m_error.Clear();
    m_controller.InitiatePrintJob();
    m_window.GetSession().SetAllowSummaryDisable(true);
    InitiatePreview();
    // Objects anchored to the right follow the page; the height is open.
    if (Vireo::TNLayout* layout = m_window.GetLayout().get())
        layout->SetAutoresizeViewSize({ layout->GetAutoresize() ? m_pageRect.width : 0, -1 }, 1.0);
    const bool saved = m_controller.HasPreviewFlags(IDocPreviewController::kStateSaved);
    if (!saved) {
        // Page 2 is tried first and page 1 last, because SetupPageVars(1) also puts the cursor and
        // m_next at the start, which ArrangePages relies on when it tests endOfRecords.
        SetupPageVars(2);
        m_error = CheckLayout(2);
        if (m_error) {
            m_controller.ModifyPreviewFlags(0, IDocPreviewController::kLayoutError);
            return m_error;
        }
        SetupPageVars(1);
        m_error = CheckLayout(1);
    }
    if (m_error)
        m_controller.ModifyPreviewFlags(0, IDocPreviewController::kLayoutError);
    else
        m_printTime = Clock::now();
    return m_error;
}

void DSDocPageArranger::InitiatePreview()
{
    if (!m_controller.HasPreviewFlags(IDocPreviewController::kStateSaved))
        BuildTable();
    m_firstPageToCache = 1;
    m_lastPageToCache = 9999;
}

// Files each part under its side and level and gives it the stretch it takes up in the stack of
// parts; a part that is left out takes none. The layout code works with bottom - top, not with the
// positions themselves.
void DSDocPageArranger::BuildTable()
{
    std::fill(m_partTable.begin(), m_partTable.end(), TPartEntry());
    m_deepestLevel = 0;
    const Vireo::DBSortSpec* spec = SortSpec();
    const int sortEntries = spec ? int(spec->GetEntryCount()) : 0;
    const bool table = m_window.GetViewStyle() == Vireo::DataEntryView::kTableView;
    const Vireo::LayoutPartList& parts = Layout().GetPartList();
    double stack = 0;
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Part& part = parts.GetPart(i);
        Placement p {};
        switch (part.GetType()) {
        case Part::kTitleHeader: p = { 1, kHeaderLevel }; break;
        case Part::kHeader: p = { 0, kHeaderLevel }; break;
        case Part::kLeadingGrandSummary: p = { 1, kGrandSummaryLevel }; break;
        case Part::kBody: p = { 0, kBodyLevel }; break;
        case Part::kTrailingGrandSummary: p = { 0, kGrandSummaryLevel }; break;
        case Part::kFooter: p = { 0, kFooterLevel }; break;
        case Part::kTitleFooter: p = { 1, kFooterLevel }; break;
        case Part::kLeadingSubSummary:
        case Part::kTrailingSubSummary: {
            // Level n is the innermost sort field; a field not sorted on
            // lies beyond every sort level and never prints.
            const int e = BreakFieldLevel(m_window, part, spec);
            p = { part.GetType() == Part::kLeadingSubSummary ? 1 : 0, e ? e : sortEntries + 1 };
            // A field not sorted on still raises m_deepestLevel, to 3 with two sort fields. Its
            // entry stays empty, and PrintNextPage steps over parts without height.
            m_deepestLevel = int16_t(std::max<int>(m_deepestLevel, std::min(p.level, int(kMaxLevel))));
            if (!e)
                continue;
            break;
        }
        default: continue;
        }
        if (p.level < kMinLevel || p.level > kMaxLevel)
            continue;
        if (table && (part.GetFlags() & Part::kHiddenInTableView))
            continue;
        TPartEntry& e = Entry(p.side, p.level);
        e.partIndex = int16_t(i);
        e.top = stack;
        e.bottom = stack + m_window.GetPrintedPartHeight(i);
        stack = e.bottom;
        e.options = OptionsOf(part);
        if ((e.options & kBreakAfterEveryN) && part.GetPageBreakEvery() > 0) {
            e.everyN = part.GetPageBreakEvery();
            e.everyNCounter = 1;
        }
    }
    // A bottom of 0 means that no title part was filed, so page 1 takes the ordinary header; the
    // footer is handled alike.
    if (Entry(1, kHeaderLevel).bottom == 0)
        Entry(1, kHeaderLevel) = Entry(0, kHeaderLevel);
    if (Entry(1, kFooterLevel).bottom == 0)
        Entry(1, kFooterLevel) = Entry(0, kFooterLevel);
}

// Works on the bounds that SetupPageVars set last, so that has to run first with the same page
// number. From page 2 on, an area of exactly 18 is already refused.
Vireo::Error DSDocPageArranger::CheckLayout(uint32_t page)
{
    const TPartEntry& body = Entry(0, kBodyLevel);
    const double bodyArea = m_bodyBottom - m_bodyTop;
    if ((Layout().GetPrintFlags() & Vireo::TNLayout::kColumns) && body.bottom - body.top > bodyArea)
        return Vireo::Error(kErrBodyTooTallForColumns);
    if (page >= 2 && bodyArea <= 18)
        return Vireo::Error(kErrPageTooSmall);
    return {};
}

// With a page 700 high, a header of 50 and a footer of 60, the body runs from 50 to 640. An entry
// with a negative partIndex takes no room, even after PrintFooter has stretched it over the empty
// rest of a page.
void DSDocPageArranger::SetupPageVars(uint32_t page)
{
    const int side = page == 1 ? 1 : 0;
    const TPartEntry& footer = Entry(side, kFooterLevel);
    const TPartEntry& header = Entry(side, kHeaderLevel);
    m_bodyBottom = m_pageRect.top + m_pageRect.height - (footer.partIndex >= 0 ? footer.bottom - footer.top : 0);
    m_bodyTop = m_pageRect.top + (header.partIndex >= 0 ? header.bottom - header.top : 0);
    m_pageFromBodyTop = { m_pageRect.left, m_bodyTop, m_pageRect.width, m_pageRect.height - (m_bodyTop - m_pageRect.top) };
    m_bodyRect = { m_pageRect.left, m_bodyTop, m_pageRect.width, m_bodyBottom - m_bodyTop };
    m_partsOnPage = 0;
    if (page != 1)
        return;
    // Page 1 also starts the whole run: the leading grand summary comes first, and without any
    // record endOfRecords keeps ArrangePages from making a page.
    const bool any = GetFirstRecord();
    m_next.endOfRecords = !any;
    m_next.noNextRecord = !any;
    m_next.partBroken = false;
    m_next.partLevel = kGrandSummaryLevel;
    m_next.side = 1;
    m_next.nextBreakLevel = 1;
    m_restartPageNumbering = false;
    m_recordCounter = 1;
}

bool DSDocPageArranger::GetFirstRecord()
{
    if (!m_cursor)
        return false;
    if (m_printStyle == kBrowsedRecords)
        return m_cursor->SetRowOffset(1);
    return OnRealRow();
}

bool DSDocPageArranger::GetNextRecord()
{
    if (m_printStyle != kBrowsedRecords || !m_cursor)
        return false;
    const Vireo::DBSortSpec* spec = SortSpec();
    if (!spec)
        return m_cursor->Next();
    const size_t a = spec->GetEntryCount();
    // Tries the narrowest group first; starting with the widest would make each record look like a
    // break at the outermost level. With two sort fields, success at n = 0 gives level 3, so no
    // sort level has ended, while n = 1 gives 2 and n = 2 gives 1.
    for (size_t n = 0; n <= a; ++n) {
        if (m_cursor->NextInGroup(*spec, n)) {
            m_next.nextBreakLevel = int16_t(a - n + 1);
            return true;
        }
    }
    return false;
}

void DSDocPageArranger::ArrangePages()
{
    Vireo::Task task(m_controller.GetTaskHandler(), int32_t(GetPageLayoutTaskID()), CanPageLayoutBeCanceled());
    task.Begin();
    task.Continue();
    if (m_controller.HasPreviewFlags(IDocPreviewController::kAllPagesArranged))
        return;
    uint64_t pages = 1;
    if (m_controller.HasPreviewFlags(IDocPreviewController::kArrangeToTarget)) {
        m_controller.ModifyPreviewFlags(IDocPreviewController::kArrangeToTarget, 0);
        const int64_t target = m_controller.GetRenderTargetPageNumber();
        // With page 10 wanted and page 4 the last one cached, 6 are arranged; the count is never
        // below one.
        pages = uint64_t(std::max<int64_t>(1, target - int64_t(m_controller.GetLastCachedPage(true))));
    }
    if (m_controller.HasPreviewFlags(IDocPreviewController::kStateSaved)) {
        // If the state cannot be restored, the run starts over at page 1 with a fresh table, since
        // Initiate builds none when a state is saved.
        if (!SyncPreviewStateWithTempFile(false)) {
            m_controller.Reset(false);
            BuildTable();
            m_page = 1;
            m_windowPageNumber = 1;
            m_pageBreakPending = false;
        }
    } else {
        m_page = 1;
        m_windowPageNumber = 1;
        m_pageBreakPending = false;
    }
    if (m_controller.HasPreviewFlags(IDocPreviewController::kLayoutError))
        return;
    m_pageRect.left = FacingPageOffset(m_page);
    for (uint64_t i = 0; i < pages && !m_next.endOfRecords; ++i) {
        if (!task.Continue() || !m_window.GetSession().GetSummariesEnabled()) {
            HandleUserAbort();
            break;
        }
        SetupPageVars(m_page);
        NextPagePrinter(*this).PrintNextPage();
        if (m_error)
            break;
        ++m_page;
        // A restart asked for on this page takes effect on the next one, while m_page goes on
        // counting regardless.
        if (m_restartPageNumbering) {
            m_windowPageNumber = m_restartFrom + 1;
            m_restartPageNumbering = false;
        } else {
            ++m_windowPageNumber;
        }
        if (i + 1 < pages && !m_next.endOfRecords && m_controller.ArrangingCancelled())
            break;
    }
    if (m_next.endOfRecords) {
        m_lastPage = uint32_t(m_controller.GetLastCachedPage(true));
        m_controller.ModifyPreviewFlags(0, IDocPreviewController::kAllPagesArranged);
        m_controller.SetMaxPageNumber(int32_t(m_lastPage), true);
    } else {
        // Reached while records remain, whether the batch was finished or cut short, so that the
        // next call can go on from here.
        SyncPreviewStateWithTempFile(true);
    }
}

// Saves the state when save is true and restores it otherwise. A restore that returns false has
// not yet changed m_next, the page numbers or the table, so the caller can start over.
bool DSDocPageArranger::SyncPreviewStateWithTempFile(bool save)
{
    TArrangerState s;
    if (save) {
        s.next = m_next;
        s.windowPageNumber = m_windowPageNumber;
        s.page = int32_t(m_page);
        s.pageBreakPending = m_pageBreakPending;
        s.restartPageNumbering = m_restartPageNumbering;
        s.deepestSubSummaryLevel = m_deepestLevel;
        s.bodyTop = m_bodyTop;
        s.bodyBottom = m_bodyBottom;
        s.recordCounter = m_recordCounter;
        s.pageRect = m_pageRect;
        s.bodyRect = m_bodyRect;
        CurrentRowKey(s.cursorRow);
        s.partTable = m_partTable;
        return m_controller.SaveArrangerState(s);
    }
    if (!m_controller.RestoreArrangerState(s) || s.partTable.size() != m_partTable.size())
        return false;
    // The row is found again by record id; a length of 0 means that no row was current when the
    // state was saved.
    if (s.cursorRow.length && !RestoreCursor(s.cursorRow))
        return false;
    m_next = s.next;
    m_windowPageNumber = s.windowPageNumber;
    m_page = uint32_t(s.page);
    m_pageBreakPending = s.pageBreakPending;
    m_restartPageNumbering = s.restartPageNumbering;
    m_deepestLevel = s.deepestSubSummaryLevel;
    m_bodyTop = s.bodyTop;
    m_bodyBottom = s.bodyBottom;
    m_recordCounter = s.recordCounter;
    m_pageRect = s.pageRect;
    m_bodyRect = s.bodyRect;
    m_partTable = s.partTable;
    return true;
}

void NovaDocPageArranger::HandlePrintError()
{
    if (m_presenter)
        m_presenter(GetError());
}

// An error is held back only when all pages are arranged and the layout cannot be cancelled.
void NovaDocPageArranger::PostLayoutPages(const Vireo::CoordRect&, int)
{
    if (GetError()
        && (!GetPreviewController().HasPreviewFlags(IDocPreviewController::kAllPagesArranged)
            || CanPageLayoutBeCanceled()))
        HandlePrintError();
}
