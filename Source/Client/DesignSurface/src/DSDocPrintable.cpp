#include "DesignSurface/DSDocPrintable.h"

#include "DesignSurface/DSDocPageArranger.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/DSDocPrintLVController.h"
#include "DesignSurface/DSDocPrintProducer.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kPlaceholders = 0x400000;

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

DSDocPrintable::DSDocPrintable(Vireo::TNWindowModel& window, DSDocPrintProducer& producer,
    DSDocPreviewControllerBase& controller, LayoutObjectRenderProxyManager& manager)
    : m_window(window), m_producer(producer), m_controller(controller), m_manager(manager)
{
}

DSDocPrintable::~DSDocPrintable() = default;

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
    const double scale = info->GetScale() > 1 ? info->GetScale() : 1.0;
    const Vireo::CoordRect area = info->GetPrintableRect();
    const Vireo::CoordRect& m = info->GetMargins();
    const int32_t target = m_controller.GetRenderTargetPageNumber();
    if (info->GetLastPage())
        m_controller.SetRenderTargetPageNumber(int32_t(info->GetLastPage()));
    arranger->SetPrintStyle(m_producer.GetDocPrintStyle());
    arranger->LayoutPages(m.left, m.top, m.width, m.height, { 0, 0, area.width / scale, area.height / scale },
        0x7fffffff, nullptr);
    // Arranging that stopped at the render target knows the pages so far.
    uint64_t pages = 0;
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

bool DSDocPrintable::PrintPageInRect(IViewPrintOperation* operation, IGraphics* graphics, unsigned long page,
    const Vireo::CoordRect& rect, const Vireo::Coord3x3Matrix&)
{
    if (page == 0 || (m_pageCount && page > m_pageCount) || !graphics)
        return false;
    const auto& rows = m_window.GetRowSet();
    if (!rows || rows->GetRowCount() == 0 || m_controller.HasPreviewFlags(IDocPreviewController::kLayoutError))
        return true;
    TPagePartRec first;
    if (!m_controller.ReadPagePartRecord(uint32_t(page), 1, first))
        return false;
    // Facing pages: the inner margin of even pages lies on the other side.
    Vireo::CoordRect area = rect;
    if (operation && operation->GetPrintInfo().GetFacingPages() && first.pageNumber % 2 == 0) {
        const Vireo::CoordRect& m = operation->GetPrintInfo().GetMargins();
        area.left -= std::abs(m.left - m.width);
    }
    IGraphics* reference = m_producer.AcquireReferenceGraphics();
    const bool sharedText = !graphics->GetTextImplementation() && reference && reference->GetTextImplementation();
    if (sharedText)
        graphics->SetTextImplementation(reference->GetTextImplementation());
    const uint32_t flags = ViewFlagsForStyle(m_producer.GetDocPrintStyle());
    TPagePartRec rec;
    for (int16_t part = 1; m_controller.ReadPagePartRecord(uint32_t(page), part, rec); ++part)
        if (rec.partIndex >= 0)
            PrintPart(*graphics, rec, area, flags);
    if (sharedText)
        graphics->SetTextImplementation(nullptr);
    m_producer.ReleaseReferenceGraphics(reference);
    return true;
}

void DSDocPrintable::PrintPart(IGraphics& graphics, const TPagePartRec& rec, const Vireo::CoordRect& page,
    uint32_t flags)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || size_t(rec.partIndex) >= layout->GetPartList().Count())
        return;
    const Vireo::LayoutPart& part = layout->GetPartList().GetPart(size_t(rec.partIndex));
    std::chrono::system_clock::time_point stamp;
    m_producer.GetPrintTimeStamp(stamp);

    if (!(flags & LayoutView::kBlankForm))
        m_manager.PositionMainCursor(RowID(rec), rec.rowOffset);
    Vireo::RefCountedObjPtr<IView> root = Vireo::MakeRefCounted<IView>();
    root->SetOrphaned(false);
    LayoutObjectViewFactory* factory = m_producer.AcquireLOVFactory();
    {
        DSDocPrintLVController controller(m_window, factory, m_manager);
        controller.Init(root.get());
        LayoutView& view = *controller.GetView();
        view.SetPrintFlags(flags | LayoutView::kPrinting);
        view.SetPageNumber(rec.pageNumber + m_producer.GetPageNumberingOffset());
        m_window.SetPageNumber(rec.pageNumber + m_producer.GetPageNumberingOffset());
        view.SetPrintTime(stamp);
        view.SetPrintedPartIndex(rec.partIndex);
        if (const IGraphicsTextStyle* text = m_producer.GetPlainTextStyle())
            view.SetPlainTextStyle(text->Clone());
        LayoutViewBuilder& builder = *controller.GetLayoutViewBuilder();
        builder.DoPreRebuildView();
        const double width = std::min(rec.partRect[2], page.width);
        Vireo::RefCountedObjPtr<PartsView> parts(new PartsView(m_window, m_manager, true));
        parts->Init(view);
        parts->AddPartIndex(rec.partIndex);
        parts->SetRow({ (flags & LayoutView::kBlankForm) ? 0 : RowID(rec), rec.rowOffset });
        parts->SetFrame({ 0, 0, width, double(part.GetHeight()) });
        view.AddChild(parts.get());
        view.SetPartsView(parts.get());
        parts->SetDescendantsAnnounced(true);
        parts->InstallPartViewsIfNeeded();
        builder.CreateViewsForObjectList(*parts, (flags & LayoutView::kBlankForm) != 0);
        view.SetFrame({ 0, 0, width, double(part.GetHeight()) });
        view.LayoutComponentsIfNeeded(true);

        // The slice of the part that lies on this page.
        const double top = page.top + rec.verticalPosition;
        const double visible = std::min(double(part.GetHeight()) - rec.offsetIntoPart, page.Bottom() - top);
        graphics.SaveState();
        graphics.Translate(page.left + rec.partRect[0], top - rec.offsetIntoPart);
        const Vireo::CoordRect slice { 0, rec.offsetIntoPart, width, std::max(0.0, visible) };
        graphics.ClipToRect(slice);
        view.DrawTree(graphics, slice);
        graphics.RestoreState();

        IView::TraverseViewAndDescendants(&view, [](IView* v) {
            if (auto* o = dynamic_cast<LayoutObjectView*>(v))
                o->Uninstall();
        });
        view.RemoveAllLayoutChildren();
        view.RemoveFromParent();
    }
    m_producer.ReleaseLOVFactory(factory);
}
