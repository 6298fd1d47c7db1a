/*
 * Supplies the views that print one layout part for one record. InstallPrintableLayoutViewIntoPage
 * either points a kept set of views at the new record or builds a new set, which it then keeps by
 * part type or hands over for a single use. Both ways position the main cursor, set the print
 * context, give the parts view its row and lay the view out, in that order. The views depend on
 * the producer's factory, which the pool acquires at the start and releases at the end.
 */
#include "DesignSurface/DSDocLayoutPartPool.h"

#include "DSDocPrintLVController.h"
#include "DSDocPrintingTopLevelView.h"
#include "DesignSurface/DSDocPrintProducer.h"
#include "DesignSurface/LayoutBackgroundView.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/PaginationRecords.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Reads a row ID from a key whose first byte is its length. Only length 8 is accepted, anything
// else gives 0. The bytes are big-endian, so a key ending in 1, 2 with zeros before gives 258.
uint64_t RowID(const TPagePartRec& rec)
{
    if (rec.rowKey[0] != 8)
        return 0;
    uint64_t rid = 0;
    for (int i = 1; i <= 8; ++i)
        rid = (rid << 8) | rec.rowKey[i];
    return rid;
}

}

// Layout objects are uninstalled while the tree is still whole, since the walk could not reach
// them once the children are removed.
DSDocLayoutPartPool::PartViews::~PartViews()
{
    if (!m_controller || !m_controller->GetView())
        return;
    LayoutView& view = *m_controller->GetView();
    IView::TraverseViewAndDescendants(&view, [](IView* v) {
        if (auto* o = dynamic_cast<LayoutObjectView*>(v))
            o->Uninstall();
    });
    view.RemoveAllLayoutChildren();
    view.RemoveFromParent();
}

LayoutView& DSDocLayoutPartPool::PartViews::View() const { return *m_controller->GetView(); }

DSDocLayoutPartPool::DSDocLayoutPartPool(Vireo::TNWindowModel& window, DSDocPrintProducer& producer,
    LayoutObjectRenderProxyManager& manager)
    : m_window(window), m_producer(producer), m_manager(manager), m_factory(producer.AcquireLOVFactory())
{
}

DSDocLayoutPartPool::~DSDocLayoutPartPool()
{
    // Kept views go first, because their controllers were built with the factory released below.
    for (auto& kept : m_kept)
        kept.reset();
    m_producer.ReleaseLOVFactory(m_factory);
}

// Returns null for a missing layout or a part index out of range. The pool owns the result unless
// destroyAfterUse is set; then the caller does, and must hold it for as long as the views are in
// use. Since destroyAfterUse is reset on entry, passing the same holder again destroys the views
// from the previous call.
DSDocLayoutPartPool::PartViews* DSDocLayoutPartPool::InstallPrintableLayoutViewIntoPage(const TPagePartRec& rec,
    double width, uint32_t flags, bool& created, std::unique_ptr<PartViews>& destroyAfterUse)
{
    created = false;
    destroyAfterUse.reset();
    const auto& layout = m_window.GetLayout();
    if (!layout || rec.partIndex < 0 || size_t(rec.partIndex) >= layout->GetPartList().Count())
        return nullptr;
    const auto type = layout->GetPartList().GetPart(size_t(rec.partIndex)).GetType();
    const size_t slot = size_t(type);
    std::unique_ptr<PartViews>* kept = slot < m_kept.size() ? &m_kept[slot] : nullptr;
    // Views kept for another part of the same type are rebuilt.
    if (kept && *kept && (*kept)->m_part == &layout->GetPartList().GetPart(size_t(rec.partIndex))) {
        // Reused views report created as false.
        SetupPrintableLayoutView(**kept, rec, width, flags);
        return kept->get();
    }
    std::unique_ptr<PartViews> views = CreatePopulated1PartLayoutView(rec, width, flags);
    if (!views)
        return nullptr;
    created = true;
    // Summaries are laid out anew for every group.
    const bool summary = type == Vireo::LayoutPart::kLeadingGrandSummary || type == Vireo::LayoutPart::kLeadingSubSummary
        || type == Vireo::LayoutPart::kTrailingSubSummary || type == Vireo::LayoutPart::kTrailingGrandSummary;
    // Without a slot for the type, or with views that cannot be pointed at another record,
    // ownership passes to the caller.
    if (!kept || summary || !views->m_reusable) {
        destroyAfterUse = std::move(views);
        return destroyAfterUse.get();
    }
    *kept = std::move(views);
    return kept->get();
}

void DSDocLayoutPartPool::CreateChildViewsIfNeeded(PartViews& views)
{
    LayoutViewBuilder* builder = views.m_controller->GetLayoutViewBuilder();
    if (!builder)
        return;
    // Collected first: making views changes the tree being walked.
    std::vector<Vireo::RefCountedObjPtr<LayoutObjectView>> lacking;
    IView::TraverseViewAndDescendants(&views.View(), [&](IView* v) {
        if (auto* o = dynamic_cast<LayoutObjectView*>(v); o && !(o->GetFlags() & LayoutObjectView::kChildViewsCreated))
            lacking.emplace_back(o);
    });
    for (const auto& o : lacking)
        builder->CreateViewsForObjectChildren(*o, true, o->GetPartsView());
    views.View().LayoutComponentsIfNeeded(true);
}

// The offset shifts the printed number: page 3 with an offset of 4 prints as 7. View and window
// get the same number so that they agree.
void DSDocLayoutPartPool::SetPrintContext(LayoutView& view, const TPagePartRec& rec, uint32_t flags)
{
    const int32_t page = rec.pageNumber + m_producer.GetPageNumberingOffset();
    std::chrono::system_clock::time_point stamp;
    m_producer.GetPrintTimeStamp(stamp);
    view.SetPrintFlags(flags | LayoutView::kPrinting);
    view.SetPageNumber(page);
    m_window.SetPageNumber(page);
    view.SetPrintTime(stamp);
    view.SetPrintedPartIndex(rec.partIndex);
}

// Brings kept views to the state that new ones have, so nothing from the previous record carries
// over. A blank form leaves the cursor alone and uses row 0.
void DSDocLayoutPartPool::SetupPrintableLayoutView(PartViews& views, const TPagePartRec& rec, double width,
    uint32_t flags)
{
    const double height = m_window.GetPrintedPartHeight(size_t(rec.partIndex));
    const bool blank = (flags & LayoutView::kBlankForm) != 0;
    if (!blank)
        m_manager.PositionMainCursor(RowID(rec), rec.rowOffset);
    LayoutView& view = views.View();
    SetPrintContext(view, rec, flags);
    // Clears the print area and page break callback left from the previous use.
    view.SetPrintArea({});
    view.SetPageBreakFunctor(nullptr, 0);
    // Only the page's first part shows the layout's background.
    if (IView* background = view.GetBackgroundView(); background && background->GetParent())
        background->RemoveFromParent();
    view.SetBackgroundRect({});
    view.SetFrame({ 0, 0, width, height });
    PartsView* parts = view.GetPartsView();
    if (!parts)
        return;
    parts->SetVisible(true);
    parts->SetFrame({ 0, 0, width, height });
    // What the last record slid, shrank or hid takes its place again.
    for (const auto& child : parts->GetChildren())
        if (auto* object = dynamic_cast<LayoutObjectView*>(child.get())) {
            object->SetVisible(true);
            object->UpdateFrame();
        }
    parts->SetRow({ blank ? 0 : RowID(rec), rec.rowOffset });
    // The row change is announced and its messages are delivered at once, so that the layout pass
    // below works with the new record's contents.
    m_manager.NotifyChangeInRepresentedRowForView(parts);
    ViewSystem::DispatchImmediateMessages();
    view.LayoutComponentsIfNeeded(true);
}

std::unique_ptr<DSDocLayoutPartPool::PartViews> DSDocLayoutPartPool::CreatePopulated1PartLayoutView(
    const TPagePartRec& rec, double width, uint32_t flags)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || rec.partIndex < 0 || size_t(rec.partIndex) >= layout->GetPartList().Count())
        return nullptr;
    // Counts builds, not reuse.
    ++m_created;
    std::unique_ptr<PartViews> out(new PartViews);
    out->m_part = &layout->GetPartList().GetPart(size_t(rec.partIndex));
    const double height = m_window.GetPrintedPartHeight(size_t(rec.partIndex));
    const bool blank = (flags & LayoutView::kBlankForm) != 0;
    if (!blank)
        m_manager.PositionMainCursor(RowID(rec), rec.rowOffset);
    out->m_root = Vireo::MakeRefCounted<DSDocPrintingTopLevelView>();
    out->m_controller = std::make_unique<DSDocPrintLVController>(m_window, m_factory, m_manager);
    out->m_controller->Init(out->m_root.get());
    LayoutView& view = out->View();
    SetPrintContext(view, rec, flags);
    if (const IGraphicsTextStyle* text = m_producer.GetPlainTextStyle())
        view.SetPlainTextStyle(text->Clone());
    LayoutViewBuilder& builder = *out->m_controller->GetLayoutViewBuilder();
    builder.DoPreRebuildView();
    Vireo::RefCountedObjPtr<PartsView> parts(new PartsView(m_window, m_manager, true));
    parts->Init(view);
    // The part index, row and frame are set before the part views and objects are built from them.
    parts->AddPartIndex(rec.partIndex);
    parts->SetRow({ blank ? 0 : RowID(rec), rec.rowOffset });
    parts->SetFrame({ 0, 0, width, height });
    view.AddChild(parts.get());
    view.SetPartsView(parts.get());
    parts->SetDescendantsAnnounced(true);
    parts->InstallPartViewsIfNeeded();
    builder.CreateViewsForObjectList(*parts, blank);
    view.SetFrame({ 0, 0, width, height });
    if (out->m_part->GetType() == Vireo::LayoutPart::kHeader && m_window.GetViewStyle() == Vireo::DataEntryView::kTableView
        && m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode) {
        // The column titles sit at the header's bottom.
        if (Vireo::RefCountedObjPtr<IView> titles = m_producer.CreateTableHeaderViewForPrinting(width)) {
            const double h = titles->GetFrame().height;
            // With a header of 100 and titles of 20 the titles start at 80. Titles taller than the
            // header start at 0.
            titles->SetFrame({ 0, std::max(0.0, height - h), width, h });
            view.AddChild(titles.get());
            // SetupPrintableLayoutView does not resize or refresh the titles, so these views serve
            // once.
            out->m_reusable = false;
        }
    }
    view.LayoutComponentsIfNeeded(true);
    return out;
}
