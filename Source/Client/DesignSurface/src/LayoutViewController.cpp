#include "DesignSurface/LayoutViewController.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "Trellis/TNWindowModel.h"

LayoutViewController::LayoutViewController() = default;

LayoutViewController::~LayoutViewController()
{
    if (m_layoutView)
        m_layoutView->ClearController();
    // The builders go before the view they fill.
    m_multiRowBuilder.reset();
    m_builder.reset();
    m_layoutView = nullptr;
}

void LayoutViewController::Init(IView* parent)
{
    Vireo::TNWindowModel* window = GetWindowModel();
    LayoutObjectRenderProxyManager* manager = GetRenderProxyManager();
    m_layoutView = Vireo::MakeRefCounted<LayoutView>();
    if (window && manager)
        m_layoutView->Init(*window, *manager, this);
    if (parent)
        parent->AddChild(m_layoutView.get());
}

LayoutView* LayoutViewController::GetView() const
{
    return m_layoutView.get();
}

LayoutViewBuilder* LayoutViewController::GetLayoutViewBuilder()
{
    Vireo::TNWindowModel* window = GetWindowModel();
    LayoutObjectRenderProxyManager* manager = GetRenderProxyManager();
    if (!window || !manager || !m_layoutView)
        return nullptr;
    // Until every kind of object has its own view the factory may be absent:
    // the builder then draws objects through the plain view.
    LayoutObjectViewFactory* factory = GetLayoutObjectViewFactory();
    if (window->GetViewStyle() != Vireo::DataEntryView::kFormView) {
        if (!m_multiRowBuilder)
            m_multiRowBuilder = std::make_unique<MultiRowViewBuilder>(*window, *m_layoutView, factory, *manager);
        return m_multiRowBuilder.get();
    }
    if (!m_builder)
        m_builder = std::make_unique<LayoutViewBuilder>(*window, *m_layoutView, factory, *manager);
    return m_builder.get();
}

MultiRowViewBuilder* LayoutViewController::GetMultiRowViewBuilder()
{
    if (!m_multiRowBuilder)
        GetLayoutViewBuilder();
    return m_multiRowBuilder.get();
}

// Beside the layout view, behind it, so that the layout view's own
// painting (the fillers) lies over the background; the layout view itself
// while it has no parent.
IView* LayoutViewController::GetLayoutBackgroundViewParent() const
{
    IView* view = GetView();
    return view && view->GetParent() ? view->GetParent() : view;
}

Vireo::CoordRect LayoutViewController::GetScrollableViewportBoundsInTermsOfLayoutView() const
{
    return m_layoutView ? m_layoutView->GetVisibleBounds() : Vireo::CoordRect {};
}
