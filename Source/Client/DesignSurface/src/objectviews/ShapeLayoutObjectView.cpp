#include "DesignSurface/ShapeLayoutObjectView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectImageCacheEntryDelegate.h"
#include "DesignSurface/PartsView.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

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
    SetFlag(kComponentsInstalled, true);
    SetFlag(kComponentsNeedLayout, false);
    SetFlag(kUseBlockViewCache, false);
    return nullptr;
}

void ShapeLayoutObjectView::LayoutComponentsIfNeeded(bool)
{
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
    const LO* object = GetLayoutObject();
    if (object && (object->GetFlags() & (LO::kSlideLeft | LO::kSlideUp)))
        ApplySlidingCommon(manager);
}

bool ShapeLayoutObjectView::Automation_IsIgnored() const
{
    const LO* object = GetLayoutObject();
    if (!object || object->GetOwningGroupButton())
        return true;
    const LayoutObjectBehavior* behavior = GetBehavior();
    const PartsView* parts = GetPartsView();
    if (!behavior || !parts || behavior->GetWindow().GetViewStyle() != Vireo::DataEntryView::kTableView)
        return false;
    // In a table, shapes of the rows are decoration.
    for (int16_t index : parts->GetPartIndexes()) {
        const Vireo::LayoutPart* part = parts->GetLayoutPart(index);
        if (part && part->GetType() != Vireo::LayoutPart::kHeader && part->GetType() != Vireo::LayoutPart::kFooter
            && !(part->GetFlags() & 0x20))
            return true;
    }
    return false;
}

int32_t ShapeLayoutObjectView::Automation_GetViewType() const
{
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
