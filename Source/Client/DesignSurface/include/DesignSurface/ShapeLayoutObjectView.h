#pragma once

#include "DesignSurface/LayoutObjectView.h"

// The view of lines, rectangles, rounded rectangles and ovals. Closed
// shapes draw through the base view's blocks; a line has no blocks, draws
// its stroke itself and flips its direction when resized across.
class ShapeLayoutObjectView : public LayoutObjectView {
public:
    ShapeLayoutObjectView();

    bool IsLine() const;
    bool IsPositiveSlope() const;

    CSSBlockView* InstallComponentViews() override;
    void LayoutComponentsIfNeeded(bool force) override;
    // A resize that crosses the opposite edge flips a line's slope; other
    // shapes only take the new frame.
    using LayoutObjectView::ResizeView;
    void ResizeView(const Vireo::CoordRect& frame, bool flipHorizontally, bool flipVertically);
    std::unique_ptr<IImageCacheEntryDelegate> CreateCacheEntryDelegate() override;
    void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) override;
    // A line paints beyond its rectangle by the stroke's half width and
    // caps; its knobs sit on the line's own rectangle.
    Vireo::CoordRect GetDisplayRect() const override;
    Vireo::CoordRect GetGlowInvalRect() const override;
    Vireo::CoordRect GetSelectionKnobFrame() const override;
    void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) override;

    // Accessibility: shapes in a group acting as a button speak as the button.
    bool Automation_IsIgnored() const override;
    int32_t Automation_GetViewType() const override;
    bool Automation_CanClickToFocus() const;
    bool Automation_CanReceiveKeyboardFocus() const override { return Automation_CanClickToFocus(); }
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;

    std::string DebugStr() const override;

protected:
    ~ShapeLayoutObjectView() override;
};
