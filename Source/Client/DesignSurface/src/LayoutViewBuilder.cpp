#include "DesignSurface/LayoutViewBuilder.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/PlainLayoutObjectView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Part = Vireo::LayoutPart;

// The part an object lies in, by its top edge.
int PartOfObject(const Vireo::TNLayout& layout, const Vireo::LayoutObject& object)
{
    return layout.GetPartList().PartAt(object.GetBounds().top);
}

}

LayoutViewBuilder::LayoutViewBuilder(Vireo::TNWindowModel& window, LayoutView& layoutView,
    LayoutObjectRenderProxyManager& manager)
    : m_window(window), m_layoutView(layoutView), m_manager(manager),
      m_layoutMode(window.GetUserMode() == Vireo::DataEntryView::kLayoutMode)
{
}

void LayoutViewBuilder::RebuildView()
{
    m_currentPartsView = nullptr;
    m_layoutView.RemoveAllLayoutChildren();
    const auto& layout = m_window.GetLayout();
    if (layout && layout->GetLayoutAccess() != 1) {
        if (m_window.GetViewStyle() == Vireo::DataEntryView::kFormView || m_layoutMode)
            BuildForm();
        else
            BuildRows();
    }
    m_layoutView.LayoutComponentsIfNeeded(true);
    m_layoutView.NeedsDisplay();
}

PartsView* LayoutViewBuilder::CreatePartsView(const std::vector<int16_t>& parts, bool ownRow, double top)
{
    const auto& layout = m_window.GetLayout();
    Vireo::RefCountedObjPtr<PartsView> view(new PartsView(m_window, m_manager, ownRow));
    view->Init(m_layoutView);
    for (int16_t i : parts)
        view->AddPartIndex(i);
    view->SetFrame({ 0, top, double(layout->GetLayoutWidth()), view->GetTotalHeight(false, false) });
    m_layoutView.AddChild(view.get());
    view->SetDescendantsAnnounced(true);
    return view.get();
}

void LayoutViewBuilder::BuildForm()
{
    const auto& layout = m_window.GetLayout();
    const auto& parts = layout->GetPartList();
    std::vector<int16_t> indexes;
    for (size_t i = 0; i < parts.Count(); ++i)
        if (!parts.GetPart(i).IsNavigationPart())
            indexes.push_back(int16_t(i));
    PartsView* partsView = CreatePartsView(indexes, false, 0);
    m_layoutView.SetPartsView(partsView);
    partsView->InstallPartViewsIfNeeded();
    CreateViewsForObjectList(*partsView);
    const double height = partsView->GetTotalHeight(false, false);
    m_layoutView.SetBackgroundRect({ 0, 0, double(layout->GetLayoutWidth()), height });
}

void LayoutViewBuilder::BuildRows()
{
    const auto& layout = m_window.GetLayout();
    const auto& parts = layout->GetPartList();
    double top = 0;
    int body = -1;
    std::vector<int16_t> trailing;
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Part& p = parts.GetPart(i);
        if (p.IsNavigationPart())
            continue;
        if (p.GetType() == Part::kBody) {
            body = int(i);
            continue;
        }
        if (body >= 0) {
            trailing.push_back(int16_t(i));
            continue;
        }
        PartsView* v = CreatePartsView({ int16_t(i) }, false, top);
        v->InstallPartViewsIfNeeded();
        CreateViewsForObjectList(*v);
        top += p.GetHeight();
    }
    if (body >= 0) {
        const auto& rows = m_window.GetRowSet();
        const double bodyHeight = parts.GetPart(size_t(body)).GetHeight();
        const int64_t count = rows ? rows->GetRowCount() : 0;
        for (int64_t r = 0; r < count && bodyHeight > 0 && top < m_viewportHeight; ++r) {
            PartsView* v = CreatePartsView({ int16_t(body) }, true, top);
            v->SetRow({ rows->GetRowAt(r), r + 1 });
            v->InstallPartViewsIfNeeded();
            CreateViewsForObjectList(*v);
            top += bodyHeight;
        }
    }
    for (int16_t i : trailing) {
        PartsView* v = CreatePartsView({ i }, false, top);
        v->InstallPartViewsIfNeeded();
        CreateViewsForObjectList(*v);
        top += parts.GetPart(size_t(i)).GetHeight();
    }
    m_layoutView.SetBackgroundRect({ 0, 0, double(layout->GetLayoutWidth()), top });
}

void LayoutViewBuilder::CreateViewsForObjectList(PartsView& partsView)
{
    m_currentPartsView = &partsView;
    const auto& layout = m_window.GetLayout();
    const auto& store = layout->GetObjectStore();
    for (auto key : store.GetTopLevelObjects()) {
        const Vireo::LayoutObject* object = store.GetObject(key);
        if (!object || object->GetKind() == Vireo::LayoutObject::kPopover)
            continue;
        const int part = PartOfObject(*layout, *object);
        if (part < 0 || !partsView.HasPartIndex(int16_t(part)))
            continue;
        CreateViewsForObject(partsView, *object, 0, partsView.GetLayoutPartOffset());
    }
    m_currentPartsView = nullptr;
}

void LayoutViewBuilder::CreateViewsForObject(IView& parent, const Vireo::LayoutObject& object, double originX,
    double originY)
{
    int16_t first = 1, last = 1;
    if (ShouldCreateRepetitionViews() && object.GetKind() == Vireo::LayoutObject::kField) {
        const auto& field = static_cast<const Vireo::FieldLayoutObject&>(object);
        first = field.GetFirstRepetition();
        last = int16_t(first + std::max(1, std::abs(int(field.GetRepetitionCount()))) - 1);
    }
    const Vireo::XRect& b = object.GetBounds();
    const Vireo::CoordRect frame { b.left - originX, b.top - originY, double(b.Width()), double(b.Height()) };
    const auto& store = m_window.GetLayout()->GetObjectStore();
    for (int16_t r = first; r <= last; ++r) {
        Vireo::RefCountedObjPtr<PlainLayoutObjectView> view(
            new PlainLayoutObjectView(m_window, m_manager, object.GetKey(), r, m_currentPartsView));
        parent.AddChild(view.get());
        view->Install(frame);
        AddLayoutObjectViewToLayoutView(object, r, view.get());
        // The objects inside a container are views inside its view.
        for (auto child : store.GetChildren(object.GetKey()))
            if (const Vireo::LayoutObject* c = store.GetObject(child); c && c->GetKind() != Vireo::LayoutObject::kPopover)
                CreateViewsForObject(*view, *c, b.left, b.top);
    }
}

void LayoutViewBuilder::AddLayoutObjectViewToLayoutView(const Vireo::LayoutObject& object, int16_t repetition,
    IView* view)
{
    m_layoutView.SetView(object.GetKey(), repetition, view);
}
