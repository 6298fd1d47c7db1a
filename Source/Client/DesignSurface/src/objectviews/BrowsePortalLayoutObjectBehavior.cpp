/*
 * Makes a portal active at a particular row when it is pressed with button 0.
 */
#include "BrowsePortalLayoutObjectBehavior.h"

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNWindowModel.h"

#include <utility>

bool BrowsePortalLayoutObjectBehavior::BecomeActive(const IEvent* event)
{
    auto* portal = dynamic_cast<PortalLayoutObjectView*>(GetLayoutObjectView());
    IActiveObjectView* active = GetActiveObjectView();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!portal || !active || !object)
        return false;
    // The clicked row is used once: it is reset to 0 right after reading, so a later activation
    // cannot pick it up again.
    int64_t row = portal->GetLastClickedRowOffset();
    portal->SetLastClickedRowOffset(0);
    // Zero means no click was recorded. The active row is then kept, but only if it belongs to
    // this portal; otherwise 0 is passed on.
    if (row == 0)
        if (const Vireo::ActiveObjectBase* current = GetWindow().GetDataEntryModel().GetActiveObject();
            current && current->GetPortalKey() == object->GetKey())
            row = current->GetPortalRow();
    const int32_t error = active->EnterObject(*portal, event, row, Vireo::TNStyle::kNormal);
    portal->NeedsDisplay();
    return error == 0;
}

void BrowsePortalLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (event && event->button == 0)
        BecomeActive(event);
}
