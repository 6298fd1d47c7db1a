/*
 * Places a ruler area next to the document and keeps it in step with the document's zoom and
 * scrolling. SetupViewFrame sets the frame of the scrollable content and then derives the
 * scrollable bounds from it, while SynchronizeToView passes the document's scroll position on to
 * the view. RebuildPartsView fills the area with a view of a layout part, and RemovePartsView
 * takes it out again, also when the area leaves its parent. The pocket location decides the
 * orientation, and with it the axis that follows the document.
 */
#include "docwindow/AuxRulerViewController.h"

#include "docwindow/CVAuxRulerView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PartsView.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>

AuxRulerViewController::AuxRulerViewController(TNDocWindowProxy& window, CVAuxRulerView* view)
    : TNContentViewController(window, view), m_content(Vireo::MakeRefCounted<CVScrollableContent>())
{
    m_content->Init(view, nullptr);
    if (view)
        view->ConnectToAuxRulerViewController(this);
}

AuxRulerViewController::~AuxRulerViewController()
{
    // The view is reference counted and may outlive this controller, so its pointer back is
    // cleared here.
    if (CVAuxRulerView* view = GetAuxRulerView())
        view->ConnectToAuxRulerViewController(nullptr);
    m_content->RemoveFromParent();
}

PartsView* AuxRulerViewController::GetPartsView() const
{
    return m_partsView.get();
}

int AuxRulerViewController::GetOrientation() const
{
    switch (GetPocketLocation()) {
    case kLeft: return kVertical;
    // With no orientation there is no axis to follow: UpdateScrollableBounds and the view's
    // SynchronizeBoundsToView both return early for it.
    case kWhole: return kNoOrientation;
    default: return kHorizontal;
    }
}

CVAuxRulerView* AuxRulerViewController::GetAuxRulerView() const
{
    return dynamic_cast<CVAuxRulerView*>(GetView());
}

void AuxRulerViewController::WillBeInstalledToParentView(IView* parent)
{
    if (!parent)
        RemovePartsView();
}

void AuxRulerViewController::SynchronizeToView(IView* documentView)
{
    if (CVAuxRulerView* view = GetAuxRulerView())
        view->SynchronizeBoundsToView(documentView);
}

void AuxRulerViewController::RemovePartsView()
{
    PartsView* parts = m_partsView.get();
    // The member is emptied before the teardown, so GetPartsView already gives null while the
    // object views are uninstalled and the parts view leaves its parent.
    m_partsView = nullptr;
    if (!parts)
        return;
    NovaLayoutViewController::UninstallObjectViewsIn(parts);
    parts->RemoveFromParent();
}

void AuxRulerViewController::RebuildPartsView()
{
    TNDocWindow* window = GetDocWindow();
    CVAuxRulerView* view = GetAuxRulerView();
    // Returning here leaves an existing parts view in place. Past the RemovePartsView call below
    // the old one is gone, even when a later check stops a new one from being built.
    if (!window || !view || !window->GetLayout())
        return;
    const std::vector<int> shown = ShownPartIndexes(*window);
    RemovePartsView();
    // A layout the account may not see shows nothing of itself around its message.
    if (shown.empty() || window->GetLayout()->GetLayoutAccess() == Vireo::TNLayout::kNoAccess)
        return;
    DocViewController* doc = window->GetDocViewController();
    NovaLayoutViewController* layoutController = doc ? doc->GetLayoutViewController() : nullptr;
    LayoutView* layoutView = layoutController ? layoutController->GetView() : nullptr;
    LayoutViewBuilder* builder = layoutController ? layoutController->GetLayoutViewBuilder() : nullptr;
    NovaLayoutObjectRenderProxyManager* manager = window->GetLayoutObjectRenderProxyManager();
    if (!layoutView || !builder || !manager)
        return;
    auto parts = Vireo::MakeRefCounted<PartsView>(*window, *manager, false);
    parts->Init(*layoutView);
    view->AddChild(parts.get());
    // Sent to the back so that the view's other children draw over the parts.
    view->SendChildViewToBack(parts.get());
    for (const int index : shown)
        parts->AddPartIndex(int16_t(index));
    // The total height depends on the part indexes just added, so the frame has to come after the
    // loop.
    parts->SetFrame({ 0, 0, double(window->GetShownLayoutWidth()), parts->GetTotalHeight(false, false) });
    parts->InstallPartViewsIfNeeded();
    builder->CreateViewsForObjectList(*parts, false);
    // The object views must exist before they can be told of their addition, hence after
    // CreateViewsForObjectList.
    manager->NotifyDecendentsOfInitialAdditionToLayout(parts.get());
    parts->SetDescendantsAnnounced(true);
    m_partsView = parts.get();
}

std::vector<int> AuxRulerViewController::ShownPartIndexes(const TNDocWindow& window) const
{
    const auto& layout = window.GetLayout();
    // A missing layout and a missing part both end as a negative index and give an empty list,
    // which RebuildPartsView takes as nothing to show.
    const int index = layout ? layout->GetPartList().FindPart(Vireo::LayoutPart::PartType(GetViewPartType())) : -1;
    if (index < 0)
        return {};
    return { index };
}

float AuxRulerViewController::GetDocViewScaleFactor() const
{
    return GetDocWindowProxy().GetDocViewScaleFactor();
}

void AuxRulerViewController::SetupViewFrame(const Vireo::CoordRect& rect, double a, double b)
{
    Vireo::CoordRect r = rect;
    // The top and bottom pockets take both a and b, the left one takes a as its width and keeps
    // the full height, and other pockets ignore both. For the bottom, b is measured up from the
    // lower edge: top 0, height 600 and b 20 give a top of 580.
    switch (GetPocketLocation()) {
    case kTop:
        r.width = a;
        r.height = b;
        break;
    case kBottom:
        r.top = rect.top + rect.height - b;
        r.width = a;
        r.height = b;
        break;
    case kLeft:
        r.width = a;
        break;
    default:
        break;
    }
    // Whole pixels, so that neighbouring areas abut.
    const double left = std::round(r.left), top = std::round(r.top);
    // The edges are rounded and the size is taken from them. With left 10.4 and width 20.3 the
    // right edge is 30.7, so the result runs from 10 to 31; rounding the width by itself would end
    // at 30 and leave a gap.
    r = { left, top, std::round(r.left + r.width) - left, std::round(r.top + r.height) - top };
    m_content->SetFrame(r);
    // Reads the content's frame, so it must follow SetFrame.
    UpdateScrollableBounds();
    ViewFrameChanged();
}

void AuxRulerViewController::UpdateScrollableBounds()
{
    const int orientation = GetOrientation();
    CVAuxRulerView* view = GetAuxRulerView();
    TNDocWindow* window = GetDocWindow();
    ScrollerViewController* scroller = window ? window->GetScrollerViewController() : nullptr;
    if (orientation == kNoOrientation || !view || !scroller)
        return;
    // Into the view's own units: its transform carries the zoom.
    const Vireo::Coord3x3Matrix& t = view->GetAffineTransform();
    // A scale of zero or less counts as 1, which keeps the divisions below valid.
    const double sx = t.a > 0 ? t.a : 1, sy = t.d > 0 ? t.d : 1;
    const Vireo::CoordRect doc = scroller->GetScrollView()->GetDocumentBounds();
    const Vireo::CoordRect d { doc.left / sx, doc.top / sy, doc.width / sx, doc.height / sy };
    const Vireo::CoordRect f = m_content->GetFrame();
    const Vireo::CoordRect c { 0, 0, f.width / sx, f.height / sy };
    Vireo::CoordRect bounds { 0, 0, c.width, c.height };
    if (orientation == kHorizontal) {
        bounds.left = d.left;
        // The bounds are at least as wide as the visible content. At a scale of 2, a document 1000
        // wide becomes 500 units; content 1200 wide becomes 600 units, and 600 is used.
        bounds.width = std::max(d.width, c.width);
    } else {
        bounds.top = d.top;
        bounds.height = std::max(d.height, c.height);
    }
    const Vireo::CoordRect vf = view->GetFrame();
    // The frame is in the parent's units, so the scale is multiplied back in: 600 units at a scale
    // of 2 give a frame 1200 wide.
    view->SetFrame({ vf.left, vf.top, bounds.width * sx, bounds.height * sy });
    view->SetExplicitBounds({ 0, 0, bounds.width, bounds.height });
    m_content->SetScrollableBounds(bounds);
}
