/*
 * Gives a button that sits in a segmented bar its browse behaviour. The bar, reached through the
 * button view, supplies the segment's frame and is told when the segment's checked state flips.
 * Without a bar the plain button behaviour applies.
 */
#include "BrowseSegmentLayoutObjectBehavior.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "Trellis/ButtonLayoutObject.h"

Vireo::CoordRect BrowseSegmentLayoutObjectBehavior::GetLayoutObjectFrame() const
{
    const auto* view = dynamic_cast<const ButtonLayoutObjectView*>(GetLayoutObjectView());
    if (const SegmentedBarLayoutObjectView* bar = view ? view->GetSegmentedBarView() : nullptr) {
        // An empty frame from the bar counts as no answer, and the base class frame is used
        // instead.
        Vireo::CoordRect frame = bar->GetSegmentFrame(GetObjectKey());
        const Vireo::LayoutObject* barObject = bar->GetLayoutObject();
        if (!(frame == Vireo::CoordRect {}) && barObject) {
            // The bar keeps its segments' frames in its own coordinates.
            frame.left += barObject->GetBounds().left;
            frame.top += barObject->GetBounds().top;
            return frame;
        }
    }
    return BrowseButtonLayoutObjectBehavior::GetLayoutObjectFrame();
}

void BrowseSegmentLayoutObjectBehavior::SetState(State state, bool on, LayoutObjectView* view)
{
    // The state is compared across the base call, so the bar hears only of a real change, in
    // either direction. Setting an already checked segment again tells it nothing.
    const bool before = HasStateOn(Vireo::TNStyle::kChecked);
    BrowseButtonLayoutObjectBehavior::SetState(state, on, view);
    if (state != Vireo::TNStyle::kChecked || before == HasStateOn(Vireo::TNStyle::kChecked))
        return;
    if (auto* button = dynamic_cast<ButtonLayoutObjectView*>(GetLayoutObjectView()))
        if (SegmentedBarLayoutObjectView* bar = button->GetSegmentedBarView())
            bar->OnSegmentBecomeActive(*button);
}

void BrowseSegmentLayoutObjectBehavior::UpdateDisplayState(bool acted)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(GetLayoutObject());
    if (!button)
        return;
    const bool scripted = button->GetKind() == Vireo::LayoutObject::kButton;
    // A scripted segment without a script or step never becomes checked, and a
    // checked one stays checked.
    if (scripted && ((button->GetScriptName().empty() && !button->HasButtonStep()) || HasStateOn(Vireo::TNStyle::kChecked)))
        return;
    // Other kinds simply follow acted, so they can be unchecked here as well.
    SetState(Vireo::TNStyle::kChecked, acted);
}
