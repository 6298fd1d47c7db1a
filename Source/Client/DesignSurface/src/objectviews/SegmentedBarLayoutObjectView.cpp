#include "DesignSurface/SegmentedBarLayoutObjectView.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"

SegmentedBarLayoutObjectView::SegmentedBarLayoutObjectView() = default;

SegmentedBarLayoutObjectView::~SegmentedBarLayoutObjectView() = default;

void SegmentedBarLayoutObjectView::OnSegmentBecomeActive(ButtonLayoutObjectView& segment)
{
    const LayoutObjectBehavior* behavior = segment.GetBehavior();
    if (!behavior || !behavior->HasStateOn(Vireo::TNStyle::kChecked))
        return;
    IView::TraverseViewAndDescendants(this, [&](IView* v) {
        auto* other = dynamic_cast<ButtonLayoutObjectView*>(v);
        if (!other || other == &segment || other->GetSegmentedBarView() != this)
            return;
        if (LayoutObjectBehavior* b = other->GetBehavior(); b && b->HasStateOn(Vireo::TNStyle::kChecked))
            b->SetState(Vireo::TNStyle::kChecked, false);
    });
    NeedsDisplay();
}

Vireo::CoordRect SegmentedBarLayoutObjectView::GetSegmentFrame(uint32_t) const
{
    return {};
}

std::string SegmentedBarLayoutObjectView::DebugStr() const
{
    return "SegmentedBarLayoutObjectView " + LayoutObjectView::DebugStr();
}
