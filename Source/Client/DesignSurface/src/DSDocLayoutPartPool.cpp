#include "DesignSurface/DSDocLayoutPartPool.h"

#include "DesignSurface/DSDocPrintLVController.h"
#include "DesignSurface/DSDocPrintProducer.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/PaginationRecords.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <chrono>

namespace {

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

DSDocLayoutPartPool::~DSDocLayoutPartPool() { m_producer.ReleaseLOVFactory(m_factory); }

std::unique_ptr<DSDocLayoutPartPool::PartViews> DSDocLayoutPartPool::CreatePopulated1PartLayoutView(
    const TPagePartRec& rec, double width, uint32_t flags)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || rec.partIndex < 0 || size_t(rec.partIndex) >= layout->GetPartList().Count())
        return nullptr;
    std::unique_ptr<PartViews> out(new PartViews);
    out->m_part = &layout->GetPartList().GetPart(size_t(rec.partIndex));
    const double height = m_window.GetPrintedPartHeight(size_t(rec.partIndex));
    const bool blank = (flags & LayoutView::kBlankForm) != 0;
    if (!blank)
        m_manager.PositionMainCursor(RowID(rec), rec.rowOffset);
    out->m_root = Vireo::MakeRefCounted<IView>();
    out->m_root->SetOrphaned(false);
    out->m_controller = std::make_unique<DSDocPrintLVController>(m_window, m_factory, m_manager);
    out->m_controller->Init(out->m_root.get());
    LayoutView& view = out->View();
    const int32_t page = rec.pageNumber + m_producer.GetPageNumberingOffset();
    std::chrono::system_clock::time_point stamp;
    m_producer.GetPrintTimeStamp(stamp);
    view.SetPrintFlags(flags | LayoutView::kPrinting);
    view.SetPageNumber(page);
    m_window.SetPageNumber(page);
    view.SetPrintTime(stamp);
    view.SetPrintedPartIndex(rec.partIndex);
    if (const IGraphicsTextStyle* text = m_producer.GetPlainTextStyle())
        view.SetPlainTextStyle(text->Clone());
    LayoutViewBuilder& builder = *out->m_controller->GetLayoutViewBuilder();
    builder.DoPreRebuildView();
    Vireo::RefCountedObjPtr<PartsView> parts(new PartsView(m_window, m_manager, true));
    parts->Init(view);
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
            titles->SetFrame({ 0, std::max(0.0, height - h), width, h });
            view.AddChild(titles.get());
        }
    }
    view.LayoutComponentsIfNeeded(true);
    return out;
}
