#include "DesignSurface/DesignPortalLayoutObjectBehavior.h"

#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

void DesignPortalLayoutObjectBehavior::SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& frame, bool option)
{
    const auto& layout = GetWindow().GetLayout();
    Vireo::LayoutObjectStore* store = layout ? &layout->GetObjectStore() : nullptr;
    auto* portal = store ? dynamic_cast<Vireo::PortalLayoutObject*>(store->GetObject(GetObjectKey())) : nullptr;
    if (!portal) {
        DesignLayoutObjectBehavior::SetLayoutObjectBoundsForViewFrame(frame, option);
        return;
    }
    const int16_t rows = std::max<int16_t>(1, portal->GetRowCount());
    // The frame is first the portal of a single row as tall as one share
    // of it; the remembered count then grows it back to whole rows.
    const double row = std::max(1.0, std::round(frame.height / rows));
    const auto top = int16_t(std::lround(frame.top)), left = int16_t(std::lround(frame.left));
    const auto right = int16_t(std::lround(frame.left + frame.width));
    portal->SetRawRowCount(1);
    store->SetBounds(GetObjectKey(), Vireo::XRect { top, left, int16_t(top + row), right });
    portal->ApplyRowCount(rows);
    store->MarkChanged(GetObjectKey(), Vireo::LayoutObjectStore::kChangedBounds);
}
