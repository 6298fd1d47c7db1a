#include "DesignSurface/MultiRowViewBuilder.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNWindowModel.h"

#include <vector>

MultiRowViewBuilder::~MultiRowViewBuilder()
{
    Clear();
}

void MultiRowViewBuilder::Clear()
{
}

PartsView* MultiRowViewBuilder::CreateRowPartsView(int16_t part, bool ownRow, double top)
{
    const auto& layout = m_window.GetLayout();
    Vireo::RefCountedObjPtr<PartsView> view(new PartsView(m_window, m_manager, ownRow));
    view->Init(m_layoutView);
    view->AddPartIndex(part);
    view->SetFrame({ 0, top, double(layout->GetLayoutWidth()), view->GetTotalHeight(false, false) });
    m_layoutView.AddChild(view.get());
    view->SetDescendantsAnnounced(true);
    return view.get();
}

void MultiRowViewBuilder::RebuildView()
{
    using Part = Vireo::LayoutPart;
    DoPreRebuildView();
    const auto& layout = m_window.GetLayout();
    if (layout && layout->GetLayoutAccess() != 1) {
        const auto& parts = layout->GetPartList();
        double top = 0;
        int body = -1;
        std::vector<int16_t> trailing;
        auto place = [&](int16_t i) {
            PartsView* v = CreateRowPartsView(i, false, top);
            v->InstallPartViewsIfNeeded();
            CreateViewsForObjectList(*v, false);
            top += parts.GetPart(size_t(i)).GetHeight();
        };
        for (size_t i = 0; i < parts.Count(); ++i) {
            const Part& p = parts.GetPart(i);
            if (p.IsNavigationPart())
                continue;
            if (p.GetType() == Part::kBody)
                body = int(i);
            else if (body >= 0)
                trailing.push_back(int16_t(i));
            else
                place(int16_t(i));
        }
        if (body >= 0) {
            const auto& rows = m_window.GetRowSet();
            const double bodyHeight = parts.GetPart(size_t(body)).GetHeight();
            const int64_t count = rows ? rows->GetRowCount() : 0;
            for (int64_t r = 0; r < count && bodyHeight > 0 && top < m_viewportHeight; ++r) {
                PartsView* v = CreateRowPartsView(int16_t(body), true, top);
                v->SetRow({ rows->GetRowAt(r), r + 1 });
                v->InstallPartViewsIfNeeded();
                CreateViewsForObjectList(*v, false);
                top += bodyHeight;
            }
        }
        for (int16_t i : trailing)
            place(i);
        m_layoutView.SetBackgroundRect({ 0, 0, double(layout->GetLayoutWidth()), top });
    }
    m_layoutView.LayoutComponentsIfNeeded(true);
    DoPostRebuildView();
    m_layoutView.NeedsDisplay();
}
