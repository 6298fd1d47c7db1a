/*
 * Picks the child view for web viewers and charts, renews a web container's page when its row
 * changes, and asks the child for a tooltip at the mouse. Row and visibility messages lead to
 * RefreshVisibility, which compares the row's parity with the one the page was last made for.
 * OnMouseMove stores the location that the tooltip lookup reads later.
 */
#include "DesignSurface/NovaExternalLayoutObjectView.h"

#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "NovaChartView.h"
#include "DesignSurface/NovaWebViewerView.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IEvent.h"
#include "Trellis/TNWindowModel.h"

Vireo::RefCountedObjPtr<ExternalChildView> NovaExternalLayoutObjectView::InitChildView()
{
    if (GetType() == kWebViewer)
        return Vireo::MakeRefCounted<NovaWebViewerView>();
    if (GetType() == kChart)
        return Vireo::MakeRefCounted<NovaChartView>();
    return Vireo::MakeRefCounted<ExternalChildView>();
}

void NovaExternalLayoutObjectView::HandleMessage(int32_t message)
{
    ExternalLayoutObjectView::HandleMessage(message);
    // A changed row may hold other data, so its page is renewed even if the parity is the same.
    if (message == kRowChanged)
        RefreshVisibility(true);
    else if (message == kVisibilityChanged)
        RefreshVisibility(false);
}

void NovaExternalLayoutObjectView::RefreshVisibility(bool force)
{
    const auto* behavior = dynamic_cast<const ExternalBrowseLayoutObjectBehavior*>(GetBehavior());
    ExternalChildView* child = GetContentView();
    const PartsView* partsView = GetPartsView();
    if (!behavior || !child || !partsView || !IsWebContainer()
        || behavior->GetViewStyle() == Vireo::DataEntryView::kFormView)
        return;
    const Vireo::LayoutPart* part
        = partsView->GetLayoutPartOfType(Vireo::LayoutPart::PartType(behavior->GetPartKind()));
    // Without alternate styling, odd and even rows share one background and the page can stay.
    if (!part || !part->GetUseAltStyling())
        return;
    const bool odd = partsView->GetRecOffset() % 2 != 0;
    if (odd == m_oddRow && !force)
        return;
    // The page was made for the row's background; a row of the other parity needs it again.
    child->UpdateContent(true);
    m_oddRow = odd;
}

void NovaExternalLayoutObjectView::OnMouseMove(const IMouseMoveEvent* event)
{
    if (event)
        m_lastMouse = event->location;
    ExternalLayoutObjectView::OnMouseMove(event);
}

Vireo::unistring NovaExternalLayoutObjectView::GetToolTipUnistring() const
{
    // A negative coordinate is taken as no known mouse position.
    if (const ExternalChildView* child = GetContentView(); child && m_lastMouse.x >= 0 && m_lastMouse.y >= 0) {
        // The point goes through screen coordinates because the child view has its own origin.
        const Vireo::CoordPoint screen = GetScreenCoordinatesFromLocal(m_lastMouse);
        Vireo::unistring tip = child->GetToolTipUnistringFromPt(child->GetLocalCoordinatesFromScreen(screen));
        if (!tip.empty())
            return tip;
    }
    return ExternalLayoutObjectView::GetToolTipUnistring();
}
