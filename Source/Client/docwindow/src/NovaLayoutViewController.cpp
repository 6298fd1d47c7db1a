#include "docwindow/NovaLayoutViewController.h"

#include "docwindow/CVPreviewDisplay.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/NovaLayoutObjectViewFactory.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Lattice/igColor.h"
#include "layoutmode/SelectionViewManager.h"
#include "text/XGraphicsTextStyle.h"

#include <algorithm>

namespace {

void UninstallObjectViews(LayoutView* view)
{
    if (!view)
        return;
    NovaLayoutViewController::UninstallObjectViewsIn(view);
    view->RemoveAllLayoutChildren();
}

}

void NovaLayoutViewController::UninstallObjectViewsIn(IView* view)
{
    IView::TraverseViewAndDescendants(view, [](IView* v) {
        if (auto* object = dynamic_cast<LayoutObjectView*>(v))
            object->Uninstall();
    });
}

NovaLayoutViewController::NovaLayoutViewController(TNDocWindow& window)
    : m_window(window), m_factory(std::make_unique<NovaLayoutObjectViewFactory>())
{
}

LayoutObjectViewFactory* NovaLayoutViewController::GetLayoutObjectViewFactory() const
{
    return m_factory.get();
}

NovaLayoutViewController::~NovaLayoutViewController()
{
    LayoutView* view = GetView();
    UninstallObjectViews(view);
    if (view)
        view->RemoveFromParent();
}

void NovaLayoutViewController::Init(IView* parent)
{
    LayoutViewController::Init(parent);
    if (LayoutView* view = GetView())
        view->SetPlainTextStyle(std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false));
}

SelectionViewManager* NovaLayoutViewController::GetSelectionViewManager() const
{
    if (m_window.GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return nullptr;
    if (!m_selection)
        m_selection = std::make_unique<SelectionViewManager>(m_window);
    return m_selection.get();
}

ILayoutObjectViewDelegate* NovaLayoutViewController::GetObjectViewDelegate() const
{
    return GetSelectionViewManager();
}

bool NovaLayoutViewController::OnMouseDown(const IMouseButtonDownEvent* event)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    LayoutView* view = GetView();
    if (!selection || !event || !view || event->button > 1)
        return false;
    if (!selection->WillModifyLayout())
        return true;
    selection->SetLastMouseDown(event->location);
    if (event->button == 1) {
        selection->LayoutContextClicked(event->location);
        return true;
    }
    if (!(event->modifiers & IEvent::kShiftKey))
        selection->ClearSelection();
    selection->StartMarqueeSelection(event->location);
    return true;
}

bool NovaLayoutViewController::HandleDrag(const Vireo::CoordPoint& from, const Vireo::CoordPoint& to, uint32_t)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    if (!selection || !selection->IsMarqueeActive())
        return false;
    const double left = std::min(from.x, to.x), top = std::min(from.y, to.y);
    selection->UpdateMarqueeSelection({ left, top, std::max(from.x, to.x) - left, std::max(from.y, to.y) - top });
    return true;
}

bool NovaLayoutViewController::OnMouseUp(const IMouseButtonUpEvent*)
{
    SelectionViewManager* selection = GetSelectionViewManager();
    if (!selection || !selection->IsMarqueeActive())
        return false;
    selection->EndMarqueeSelection();
    return true;
}

IView* NovaLayoutViewController::GetActiveObjectView() const { return m_window.GetActiveObjectView(); }

Vireo::TNWindowModel* NovaLayoutViewController::GetWindowModel() const
{
    return &m_window;
}

LayoutObjectRenderProxyManager* NovaLayoutViewController::GetRenderProxyManager() const
{
    return m_window.GetLayoutObjectRenderProxyManager();
}

Vireo::CoordRect NovaLayoutViewController::GetScrollableViewportBoundsInTermsOfLayoutView() const
{
    ScrollerViewController* scroller = m_window.GetScrollerViewController();
    if (!scroller)
        return LayoutViewController::GetScrollableViewportBoundsInTermsOfLayoutView();
    const ScrollView* view = scroller->GetScrollView();
    const double scale = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1.0;
    const Vireo::CoordPoint at = view->GetScrollPosition();
    const Vireo::CoordRect frame = view->GetContentFrame();
    return { at.x / scale, at.y / scale, frame.width / scale, frame.height / scale };
}

void NovaLayoutViewController::SetDocumentBoundsInTermsOfLayoutView(const Vireo::CoordRect& bounds)
{
    m_window.SetDocumentBoundsInTermsOfLayoutView(bounds);
}

void NovaLayoutViewController::NeedsToUpdateMultiRowView(bool refresh)
{
    m_window.GetConsolidator().NeedsToUpdateMultiRowView(refresh);
}

void NovaLayoutViewController::Rebuild(double viewportHeight)
{
    LayoutView* view = GetView();
    LayoutViewBuilder* builder = GetLayoutViewBuilder();
    if (!view || !builder)
        return;
    UninstallObjectViews(view);
    // Preview mode shows the page, not the layout's objects.
    if (m_window.GetUserMode() == Vireo::DataEntryView::kPreviewMode && m_window.GetPreviewController()) {
        auto display = Vireo::MakeRefCounted<CVPreviewDisplay>(m_window);
        display->Init();
        view->AddChild(display.get());
        m_window.SetPreviewDisplay(display.get());
        view->SetFrame(display->GetFrame());
        m_window.SetDocumentBoundsInTermsOfLayoutView(display->GetFrame());
        ++m_rebuilds;
        return;
    }
    view->Rebuild(*builder);
    auto* rows = dynamic_cast<MultiRowViewBuilder*>(builder);
    if (rows)
        rows->UpdateViewport();
    const Vireo::CoordRect bg = view->GetBackgroundRect(false);
    const double height = std::max(bg.height, viewportHeight);
    view->SetFrame({ 0, 0, bg.width, rows ? rows->SpannedHeight(height) : height });
    ++m_rebuilds;
    if (SelectionViewManager* selection = GetSelectionViewManager())
        selection->InstallViews();
}
