/*
 * Shows a shape object, with lines taking their own path through most methods. A line installs no
 * component views and enlarges its display rectangle to cover the stroke, while other shapes fall
 * back on the base class. Resizing a line also writes its flips into the model object. The
 * automation methods answer differently for shapes owned by a group button.
 */
#include "DesignSurface/ShapeLayoutObjectView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "LayoutObjectImageCacheEntryDelegate.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/PartsView.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

namespace {

using LO = Vireo::LayoutObject;

}

ShapeLayoutObjectView::ShapeLayoutObjectView() = default;

ShapeLayoutObjectView::~ShapeLayoutObjectView() = default;

bool ShapeLayoutObjectView::IsLine() const
{
    const LO* object = GetLayoutObject();
    return object && object->GetKind() == LO::kLine;
}

bool ShapeLayoutObjectView::IsPositiveSlope() const
{
    const LO* object = GetLayoutObject();
    return object && LO::IsLineSlopePositive(object->GetFlags());
}

CSSBlockView* ShapeLayoutObjectView::InstallComponentViews()
{
    if (!IsLine())
        return LayoutObjectView::InstallComponentViews();
    // The flags record the components as installed and laid out although a line has none, and the
    // caller gets null.
    SetFlag(kComponentsInstalled, true);
    SetFlag(kComponentsNeedLayout, false);
    SetFlag(kUseBlockViewCache, false);
    return nullptr;
}

void ShapeLayoutObjectView::LayoutComponentsIfNeeded(bool)
{
    // The argument is ignored: the base class is passed false whatever the caller asked for.
    if (!IsLine()) {
        LayoutObjectView::LayoutComponentsIfNeeded(false);
        return;
    }
    SetFlag(kComponentsNeedLayout, false);
    NeedsDisplay();
}

void ShapeLayoutObjectView::ResizeView(const Vireo::CoordRect& frame, bool flipHorizontally, bool flipVertically)
{
    SetFrame(frame);
    LO* object = const_cast<LO*>(GetLayoutObject());
    if (!object || object->GetKind() != LO::kLine)
        return;
    // The flags say how the line is mirrored now, so each flip toggles its bit. Two horizontal
    // flips in a row bring the line back to where it began.
    uint32_t flags = object->GetFlags();
    if (flipHorizontally)
        flags ^= LO::kLineFlippedHorizontally;
    if (flipVertically)
        flags ^= LO::kLineFlippedVertically;
    object->SetFlags(flags);
    NeedsDisplay();
}

std::unique_ptr<IImageCacheEntryDelegate> ShapeLayoutObjectView::CreateCacheEntryDelegate()
{
    // Without a delegate there is no cache entry from here; that holds for ovals, lines and shapes
    // that have no self component.
    const LO* object = GetLayoutObject();
    if (!object || !GetSelfComponent() || object->GetKind() == LO::kOval || object->GetKind() == LO::kLine)
        return nullptr;
    return std::make_unique<LayoutObjectImageCacheEntryDelegate>(*object, *this);
}

void ShapeLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    RememberShrinkageCommon(manager, true);
}

void ShapeLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    // Either flag is enough; a shape with neither is left where it is.
    const LO* object = GetLayoutObject();
    if (object && (object->GetFlags() & (LO::kSlideLeft | LO::kSlideUp)))
        ApplySlidingCommon(manager);
}

Vireo::CoordRect ShapeLayoutObjectView::GetDisplayRect() const
{
    LayoutObjectRenderProxy* proxy = GetProxy();
    if (!IsLine() || !proxy)
        return LayoutObjectView::GetDisplayRect();
    Vireo::CoordRect r = GetHostBounds();
    double width = 0;
    if (auto style = proxy->GetRenderStyle(&r, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal))
        width = style->Borders().BorderTopWidth();
    // The width is cut to a whole number but is at least 1, so 0.5 counts as 1. The halving below
    // is integer division: widths 4 and 5 both give 3 for across.
    const int w = std::max(1, int(width));
    const double across = w / 2 + 1;
    // A side thinner than the stroke is grown first. With w = 4 a rectangle of 100 by 2 becomes
    // 100 by 8, and the caps then add about 2.83 on each side, giving roughly 105.7 by 13.7.
    if (w > r.width)
        r.Inset(-across, 0);
    if (w > r.height)
        r.Inset(0, -across);
    // Room for the caps of a diagonal stroke.
    const double caps = w / std::sqrt(2.0);
    r.Inset(-caps, -caps);
    return LayoutObjectView::GetDisplayRect().Union(ShadowRectForComponent(Vireo::TNStyle::kSelf, r));
}

Vireo::CoordRect ShapeLayoutObjectView::GetGlowInvalRect() const
{
    if (!IsLine())
        return LayoutObjectView::GetGlowInvalRect();
    // Adds 2 on each side for the glow. The result is in the layout view's coordinates, or in the
    // shape's own when there is no layout view.
    Vireo::CoordRect r = GetDisplayRect();
    r.Inset(-2, -2);
    const LayoutView* layout = GetLayoutView();
    return layout ? ConvertRectToView(r, layout) : r;
}

Vireo::CoordRect ShapeLayoutObjectView::GetSelectionKnobFrame() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!IsLine() || !behavior)
        return LayoutObjectView::GetSelectionKnobFrame();
    // The view is grown evenly around the line's own rectangle.
    const Vireo::CoordRect line = behavior->GetLayoutObjectFrame();
    const Vireo::CoordRect frame = GetFrame();
    return { frame.left + (frame.width - line.width) / 2, frame.top + (frame.height - line.height) / 2, line.width,
        line.height };
}

bool ShapeLayoutObjectView::Automation_IsIgnored() const
{
    // The order of the tests matters: a shape without an object is ignored, but one that merely
    // lacks its behavior or parts view is not.
    const LO* object = GetLayoutObject();
    if (!object || object->GetOwningGroupButton())
        return true;
    const LayoutObjectBehavior* behavior = GetBehavior();
    const PartsView* parts = GetPartsView();
    if (!behavior || !parts || behavior->GetWindow().GetViewStyle() != Vireo::DataEntryView::kTableView)
        return false;
    // In a table, shapes of the rows are decoration.
    for (int16_t index : parts->GetPartIndexes()) {
        // One matching part is enough. A shape touching a header and a row part is ignored, while
        // one lying only in headers, footers or parts with the 0x20 flag is reported.
        const Vireo::LayoutPart* part = parts->GetLayoutPart(index);
        if (part && part->GetType() != Vireo::LayoutPart::kHeader && part->GetType() != Vireo::LayoutPart::kFooter
            && !(part->GetFlags() & 0x20))
            return true;
    }
    return false;
}

int32_t ShapeLayoutObjectView::Automation_GetViewType() const
{
    // The condition groups as (object and owning button), so a missing object yields 25.
    const LO* object = GetLayoutObject();
    return object && object->GetOwningGroupButton() ? 2 : 25;
}

bool ShapeLayoutObjectView::Automation_CanClickToFocus() const
{
    const LO* object = GetLayoutObject();
    return object && object->GetOwningGroupButton();
}

std::string ShapeLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Shape: " + std::to_string(GetViewID());
}

std::string ShapeLayoutObjectView::DebugStr() const { return "ShapeLayoutObjectView " + LayoutObjectView::DebugStr(); }
