/*
 * Counts the pages of a print job and draws them one at a time. Counting runs the page arranger
 * over the row set, and drawing reads back through the preview controller which part lies where on
 * a page. Each recorded part gets a layout view from the part pool, has its sliding and shrinking
 * applied, and is drawn as the slice that belongs to the page. One part per page also paints the
 * area that no part covers. The reference graphics and the window's override context are borrowed
 * for each call and given back before it returns.
 */
#include "DesignSurface/DSDocPrintable.h"

#include "DesignSurface/DSDocLayoutPartPool.h"
#include "DesignSurface/DSDocPageArranger.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/DSDocPrintProducer.h"
#include "DSDocPrintableBreakFunctor.h"
#include "DSDocPrintingTopLevelView.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "Lattice/XPrintablePageWithViewsHelper.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kPlaceholders = 0x400000;

bool IsFooter(Vireo::LayoutPart::PartType t)
{
    return t == Vireo::LayoutPart::kFooter || t == Vireo::LayoutPart::kTitleFooter;
}

bool IsHeader(Vireo::LayoutPart::PartType t)
{
    return t == Vireo::LayoutPart::kTitleHeader || t == Vireo::LayoutPart::kHeader;
}

// The page's own area within the print info's printable one: a mirrored
// print info's margins are both the narrower one, so odd pages start past
// it by what the left margin has more, and the arranger moves even ones.
Vireo::CoordRect UnmirroredArea(const IPrintInfo& info, Vireo::CoordRect area, double scale)
{
    // The margins are held in a rectangle whose width is the right margin and height the bottom
    // one. With unmirrored margins of 72 and 36 and mirrored ones of 36 each, the area starts 36
    // further right and is 36 narrower; at scale 2 both become 18.
    const Vireo::CoordRect& m = info.GetMargins();
    const double left = info.GetUnmirroredLeftMargin(), right = info.GetUnmirroredRightMargin();
    area.left += std::max(0.0, left - m.left) / scale;
    area.width = std::max(0.0, area.width - std::max(0.0, left + right - m.left - m.width) / scale);
    return area;
}

}

DSDocPrintable::DSDocPrintable(Vireo::TNWindowModel& window, DSDocPrintProducer& producer,
    DSDocPreviewControllerBase& controller, LayoutObjectRenderProxyManager& manager)
    : m_window(window), m_producer(producer), m_controller(controller), m_manager(manager),
      m_pool(std::make_unique<DSDocLayoutPartPool>(window, producer, manager))
{
}

DSDocPrintable::~DSDocPrintable() = default;

// Styles 3 to 6 are blank forms, with 4 to 6 each adding one flag for how fields look; any other
// style gets the base flags alone.
uint32_t DSDocPrintable::ViewFlagsForStyle(int16_t style)
{
    constexpr uint32_t kBase = 0x180000;
    switch (style) {
    case 3: return kBase | LayoutView::kBlankForm;
    case 4: return kBase | LayoutView::kBlankForm | LayoutView::kBoxedFields;
    case 5: return kBase | LayoutView::kBlankForm | LayoutView::kUnderlinedFields;
    case 6: return kBase | LayoutView::kBlankForm | kPlaceholders;
    default: return kBase;
    }
}

// The count is arranged once and then kept, so later calls return it without looking at the
// margins or scale of the info they are given. The ok pointer is written on every path and must
// not be null.
uint64_t DSDocPrintable::GetNumberOfPages(IPrintInfo* info, IGraphics*, bool* ok)
{
    const auto& rows = m_window.GetRowSet();
    if (!info || !rows || rows->GetRowCount() == 0) {
        *ok = false;
        return 0;
    }
    *ok = true;
    if (m_pageCount)
        return m_pageCount;
    DSDocPageArranger* arranger = m_producer.AcquireDocPageArranger(m_window, m_controller, false);
    if (!arranger) {
        *ok = false;
        return 0;
    }
    // Scales of 1 or less count as 1 here. Above that the arranger gets a smaller page: an area
    // 540 wide at scale 2 is arranged as 270.
    const double scale = info->GetScale() > 1 ? info->GetScale() : 1.0;
    const Vireo::CoordRect area = UnmirroredArea(*info, info->GetPrintableRect(), 1.0);
    const Vireo::CoordRect& m = info->GetMargins();
    // The job's last page becomes the render target only while arranging, so the controller's own
    // target is remembered here and put back at the end.
    const int32_t target = m_controller.GetRenderTargetPageNumber();
    if (info->GetLastPage())
        m_controller.SetRenderTargetPageNumber(int32_t(info->GetLastPage()));
    arranger->SetPrintStyle(m_producer.GetDocPrintStyle());
    IGraphics* reference = m_producer.AcquireReferenceGraphics();
    arranger->SetReferenceGraphics(reference);
    // Parts are measured as the job's graphics measure them.
    m_window.SetPrintingOverrideReferenceContext(reference);
    arranger->LayoutPages(info->GetUnmirroredLeftMargin(), m.top, info->GetUnmirroredRightMargin(), m.height,
        { 0, 0, area.width / scale, area.height / scale },
        0x7fffffff, m_pool.get());
    m_window.SetPrintingOverrideReferenceContext(nullptr);
    arranger->SetReferenceGraphics(nullptr);
    m_producer.ReleaseReferenceGraphics(reference);
    // Arranging that stopped at the render target knows the pages so far.
    uint64_t pages = 0;
    // Only a last page reported by the arranger is stored. A count taken from the cached pages is
    // returned but not kept, so the next call arranges again; after an error the result is 0.
    if (arranger->GetError())
        *ok = false;
    else if (arranger->GetLastPage())
        pages = m_pageCount = arranger->GetLastPage();
    else
        pages = m_controller.GetLastCachedPage(true);
    m_producer.ReleaseDocPageArranger(arranger);
    m_controller.SetRenderTargetPageNumber(target);
    return pages;
}

// Returns false for a page that cannot be printed, and true with nothing drawn when there are no
// rows or the layout has an error.
bool DSDocPrintable::PrintPageInRect(IViewPrintOperation* operation, IGraphics* graphics, unsigned long page,
    const Vireo::CoordRect& pageRect, const Vireo::Coord3x3Matrix& matrix)
{
    const Vireo::CoordRect rect = operation
        ? UnmirroredArea(operation->GetPrintInfo(), pageRect, operation->GetPrintInfo().GetScale())
        : pageRect;
    // Pages are numbered from 1, and the upper limit applies only once the count is known, as
    // m_pageCount is 0 until then.
    if (page == 0 || (m_pageCount && page > m_pageCount) || !graphics)
        return false;
    const auto& rows = m_window.GetRowSet();
    if (!rows || rows->GetRowCount() == 0 || m_controller.HasPreviewFlags(IDocPreviewController::kLayoutError))
        return true;
    // A page without a first part record has not been arranged or does not exist, which is found
    // out before any state is changed.
    TPagePartRec first;
    if (!m_controller.ReadPagePartRecord(uint32_t(page), 1, first))
        return false;
    IGraphics* reference = m_producer.AcquireReferenceGraphics();
    // Graphics without a text implementation of their own borrow the reference's, so that text is
    // drawn as it was measured. The loan must end before the reference graphics are released
    // below.
    const bool sharedText = !graphics->GetTextImplementation() && reference && reference->GetTextImplementation();
    if (sharedText)
        graphics->SetTextImplementation(reference->GetTextImplementation());
    m_window.SetPrintingOverrideReferenceContext(graphics);
    const uint32_t flags = ViewFlagsForStyle(m_producer.GetDocPrintStyle());
    // The blank area is found in coordinates that start at the page area's corner; PrintPart adds
    // the area's position when it draws.
    const BlankArea blank = FindBlankArea(uint32_t(page), { 0, 0, rect.width, rect.height });
    bool blankFilled = false;
    const auto& parts = m_window.GetLayout()->GetPartList();
    TPagePartRec rec;
    // Part records are numbered from 1 without gaps, so the first failed read ends the page. A
    // record whose index is outside the layout's part list is passed over.
    for (int16_t part = 1; m_controller.ReadPagePartRecord(uint32_t(page), part, rec); ++part) {
        if (rec.partIndex < 0 || size_t(rec.partIndex) >= parts.Count())
            continue;
        // The first part below the headers also fills what no part covers.
        const bool fill = !blankFilled && !IsHeader(parts.GetPart(size_t(rec.partIndex)).GetType());
        blankFilled = blankFilled || fill;
        PrintPart(*graphics, rec, uint32_t(page), part, rect, matrix, flags, fill ? &blank : nullptr);
    }
    m_window.SetPrintingOverrideReferenceContext(nullptr);
    if (sharedText)
        graphics->SetTextImplementation(nullptr);
    m_producer.ReleaseReferenceGraphics(reference);
    return true;
}

// Narrows the page to what lies below its last part and above its footers. On a page 700 high, a
// header of 50 leaves 50 to 700, a body of 100 below it leaves 150 to 700, and a footer placed at
// 660 cuts that to 150 to 660.
DSDocPrintable::BlankArea DSDocPrintable::FindBlankArea(uint32_t page, const Vireo::CoordRect& bounds) const
{
    BlankArea blank { bounds, -1 };
    const auto& parts = m_window.GetLayout()->GetPartList();
    TPagePartRec rec;
    for (int16_t i = 1; m_controller.ReadPagePartRecord(page, i, rec); ++i) {
        if (rec.partIndex < 0 || size_t(rec.partIndex) >= parts.Count())
            continue;
        const Vireo::LayoutPart& part = parts.GetPart(size_t(rec.partIndex));
        // A part continued from an earlier page has its top above its recorded place: at position
        // 0 with an offset of 300, the top is at -300.
        const double top = bounds.top + rec.verticalPosition - rec.offsetIntoPart;
        if (IsFooter(part.GetType())) {
            blank.rect.height = std::max(0.0, std::min(blank.rect.Bottom(), top) - blank.rect.top);
            continue;
        }
        // The part ends where its shrunken height ends or where its recorded place does, whichever
        // comes first.
        const double bottom = std::min(top + m_window.GetPrintedPartHeight(size_t(rec.partIndex)) - rec.shrinkage,
            bounds.top + rec.verticalPosition + rec.partRect[3]);
        if (bottom > blank.rect.top) {
            // The height has to be set before the top, because Bottom() still depends on the old
            // top.
            blank.rect.height = std::max(0.0, blank.rect.Bottom() - bottom);
            blank.rect.top = bottom;
        }
        // Footers never get here, so this ends as the last header or body part on the page, or
        // stays -1 when there is none.
        blank.lastPartIndex = rec.partIndex;
    }
    return blank;
}

void DSDocPrintable::PrintPart(IGraphics& graphics, const TPagePartRec& rec, uint32_t page, int16_t number,
    const Vireo::CoordRect& area, const Vireo::Coord3x3Matrix& matrix, uint32_t flags, const BlankArea* blank)
{
    // The order matters: slides are applied before layout, the break functor is set before the
    // hierarchy prepares for printing, and the part is drawn before its view is reused for the
    // blank area.
    const double width = std::min(rec.partRect[2], area.width);
    bool created = false;
    // Declared at this level so that views the pool puts into it live until the drawing is done.
    std::unique_ptr<DSDocLayoutPartPool::PartViews> own;
    DSDocLayoutPartPool::PartViews* views = m_pool->InstallPrintableLayoutViewIntoPage(rec, width, flags, created, own);
    if (!views)
        return;
    // Kept views drawn from below the part's top may lack views inside objects.
    if (!created && rec.verticalPosition < rec.offsetIntoPart)
        m_pool->CreateChildViewsIfNeeded(*views);
    LayoutView& view = views->View();
    const Vireo::LayoutPart& part = views->Part();
    const auto type = part.GetType();

    // Sliding and shrinking as arranged; what was not recorded is measured again.
    DSDocSlideMgr replayed(&graphics, &m_controller);
    // Part numbers start at 1 here, while the slide manager counts from 0.
    replayed.SetCurrentPagePart(page, int16_t(number - 1));
    DSDocSlideMgr measured(&graphics, nullptr);
    DSDocSlideMgr* slides = &replayed;
    // Fixed parts are measured without trying the record; other parts are measured only when the
    // replay finds nothing to use.
    if (part.IsFixedPart() || !replayed.ShrinkUpdateFromCachedInfo(m_window.GetLayout()->GetObjectStore(), &view)) {
        slides = &measured;
        view.CalculateShrinkage(measured, part);
    }
    view.ApplySlidingShrinkingAndHiding(*slides);
    // Only the page's first part shows the layout's background.
    if (number == 1) {
        view.InstallBackgroundView(view);
        view.SetBackgroundRect(view.GetBounds());
    }
    view.LayoutComponentsIfNeeded(true);
    DSDocPrintingTopLevelView& root = views->Root();
    XPrintablePageWithViewsHelper helper(root, area, matrix);
    DSDocPrintableBreakFunctor& lines = root.GetBreakFunctor();
    // The break area holds a top, a bottom and the height of the slack below the top. With 700,
    // 1400 and 12, lines that end at or above 712 are taken as printed already.
    lines.SetPage(int16_t(type), rec.pageBreakArea[0], rec.pageBreakArea[1], rec.pageBreakArea[0] + rec.pageBreakArea[2],
        rec.offsetIntoPart);
    view.SetPageBreakFunctor(&lines, rec.verticalPosition - rec.offsetIntoPart);
    m_window.OnLayoutHierarchyPrepareForPrinting(&root);

    // The slice of the part that lies on this page: headers may draw into
    // the page below them, other parts stay within their place.
    const double top = area.top + rec.verticalPosition;
    // A part 1000 high that shrinks by 100 and starts 600 in has 300 left; if its place on the
    // page is 250 high, 250 are drawn.
    double visible = double(m_window.GetPrintedPartHeight(size_t(rec.partIndex))) - rec.shrinkage - rec.offsetIntoPart;
    visible = std::min(visible, IsHeader(type) ? area.Bottom() - top : rec.partRect[3]);
    const Vireo::CoordRect slice { 0, rec.offsetIntoPart, width, std::max(0.0, visible) };
    // The root is moved up by the offset and the slice starts that far down, so the slice's top
    // lands at the part's recorded position.
    helper.PrintRoot(graphics, { area.left + rec.partRect[0], top - rec.offsetIntoPart }, slice);
    // The functor holds this page's limits, so it is detached before the view is laid out again or
    // used for another page.
    view.SetPageBreakFunctor(nullptr, 0);

    if (!blank || blank->rect.IsEmpty() || !view.GetPartsView())
        return;
    // What no part covers takes the look of the last part above it.
    view.GetPartsView()->SetVisible(false);
    // The view is stretched from the page's top down to the end of the blank area, so that the
    // area's page coordinates are also the view's own. That is why it is drawn at area.top and not
    // at the part's place.
    view.SetFrame({ 0, 0, width, blank->rect.Bottom() });
    view.SetBackgroundRect(view.GetBounds());
    view.SetPrintedPartIndex(blank->lastPartIndex);
    view.SetPrintArea(blank->rect);
    view.LayoutComponentsIfNeeded(true);
    helper.PrintView(graphics, view, { area.left + rec.partRect[0], area.top }, blank->rect);
}
