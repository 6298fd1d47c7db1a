#pragma once

#include "DesignSurface/IPopoverGeometry.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/PopoverPlacement.h"
#include "Lattice/ScrollView.h"

class ButtonLayoutObjectView;
class CSSBlockViewClipView;
class PopoverContentsClipView;
class PopoverLabelView;

// The view of a popover: a box with an arrow beside its popover button,
// holding the views of the popover's objects. It lies in the layout view,
// above the parts, hidden until opened. At most one popover of a layout
// view is open; the window's data-entry model records which. A title band
// at the top shows the popover's title and holds, unscrolled, the objects
// placed across it; the other objects scroll inside the contents block
// below it when they do not fit.
class PopoverLayoutObjectView : public LayoutObjectView, public IPopoverGeometry, public IScrollViewDelegate {
public:
    enum AnimationState : int32_t { kIdle = 0, kShowing = 1, kHiding = 2 };

    PopoverLayoutObjectView();

    void SetTargetView(ButtonLayoutObjectView* button);
    ButtonLayoutObjectView* GetTargetView() const;

    // Whether the model has this popover open in the view's layout view
    // (never in a page of print or preview).
    bool IsPopoverActive() const;
    // Opens the popover; a refusal that waits for a trigger script (3000)
    // opens it when the script runtime performs the captured action, which
    // for an opening by key only happens on the layout it was asked on.
    void MakePopoverActive(bool byKey = false);
    // A deferred opening: through the popover's view when it is still
    // there, else in the model; nothing when the layout has no such popover.
    static void OpenDeferred(Vireo::TNWindowModel& window, uint32_t key, int64_t row,
        IView::ViewID viewID, bool byKey);
    void DismissPopover();
    // Fades the popover in or out where windows are shown (at once
    // headless); asked the other way while fading, the fade turns back.
    void MakePopoverVisible(bool show);
    void OnTimer(uint64_t timerID) override;
    static constexpr double kAnimationDuration = 0.15, kAnimationStep = 1.0 / 60;
    // Hides the popover and has it leave its layout view on a posted
    // message (its button left the window).
    void NeedsToBeRemoved();
    bool ShouldRemovedFromParent() const { return m_removed; }

    // Placement: the area the popover stays in (the layout view's visible
    // bounds inset by 5 points) and the place beside the button.
    virtual Vireo::CoordRect GetRectAvailableForPopoverPositioning() const;
    Vireo::CoordRect CalculatePositioningRect(int32_t* edge) const;
    void UpdateFrame() override;
    void PositionPopover();
    int32_t GetLastEdge() const { return m_edge; }
    bool HasNoAnchor() const { return m_noAnchor; }
    // The arrow's tip relative to the popover's box.
    Vireo::CoordPoint GetArrowPoint() const { return m_arrow; }
    // The box without the arrow, in the view's coordinates: the blocks' host bounds.
    const Vireo::CoordRect& GetBoxRect() const { return m_box; }
    // The view of the scrolled objects, the document of the scroll view.
    IView* GetContentsView() const { return m_contents.get(); }
    // The view of the objects placed across the title band, which do not scroll.
    IView* GetFixedContentsView() const { return m_fixed.get(); }
    // The one of the two that holds the view.
    IView* GetContentsViewFor(const IView& view) const;
    ScrollView* GetScrollView() const { return m_scroll.get(); }
    CSSBlockView* GetTitleBlock() const { return m_titleBlock.get(); }
    CSSBlockView* GetContentsBlock() const { return m_contentsBlock.get(); }
    PopoverLabelView* GetLabelView() const;
    IView* GetCloseButtonView() const { return m_closeButton.get(); }
    // Whether the popover shows a title band.
    bool HasTitle() const;
    // The title band relative to the popover's box: from its top down to
    // the contents block (empty without a title).
    Vireo::CoordRect GetTitleBand() const;
    // Fits the scroll view's document to the scrolled objects and the contents block.
    void RecalcLayout();
    using LayoutObjectView::RecalcLayout;
    // Scrolls the objects when they do not fit the box, else passes the wheel on.
    void OnScrollWheel(const IScrollWheelEvent* event) override;
    // Pans and swipes scroll the objects too, once they have begun.
    void OnGesture(const IGestureEvent* event) override;

    // IScrollViewDelegate
    bool AllowInteractiveScrolling() const override { return !IsLayoutMode(); }
    Vireo::CoordSize GetLineScroll() const override { return { 12, 12 }; }

    CSSBlockView* InstallComponentViews() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    // Placed anew each time it opens: its blocks never take cached frames.
    bool ShouldUseCachedLayout(Component) const override { return false; }
    void HandleMessage(int32_t message) override;
    std::unique_ptr<IImageCacheEntryDelegate> CreateCacheEntryDelegate() override;
    // The box with its arrow draws from the shared image of its key; the
    // key follows where the popover stands.
    std::string GetImageCacheKey() const override { return ProvidedImageCacheKey(); }
    std::string CreateImageCacheKey() const override;
    void AddChild(IView* child) override;
    void LayoutComponentsIfNeeded(bool force) override;
    void AddedToLayoutView(bool newObject, bool forceComponents) override;
    void MoveView(const Vireo::CoordPoint&, const double*) override {}
    // In layout mode dragging the popover picks the side of its button it
    // opens on: the side the pointer is on, above or below over the button.
    bool HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) override;
    bool HitTest(const Vireo::CoordPoint& point) const override;
    // Outside layout mode: events that hit the popover or a view in it.
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    // The box without the arrow while the popover is open; cached by a
    // design behaviour until the popover is placed anew.
    Vireo::CoordRect GetSelectionKnobFrame() const override;
    // What drawing the popover covers: its bounds and, in layout mode, the close button.
    Vireo::CoordRect GetDisplayRect() const override;
    // A press beside the objects of a popover in a part that does not
    // scroll leaves the field being edited and shows the field frames
    // until the release.
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void HandleEmptySpaceMouseDown(const IMouseButtonDownEvent* event, bool force);
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnEndMouseTracking() override;
    // In layout mode a press on the title band takes the popover; one below
    // it begins a marquee over its objects.
    bool ShouldEventBeginMarquee(const IMouseButtonDownEvent* event) const override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect&) override { DrawFromImageCacheEntry(graphics); }
    void OnViewOrphanedFromTopLevelHierarchy() override;

    // IPopoverGeometry
    int32_t GetArrowEdge() const override;
    Vireo::CoordPoint GetAnchorPoint() const override;
    Vireo::CoordSize GetAnchorSize() const override { return { PopoverPlacement::kArrowWidth, PopoverPlacement::kArrowLength }; }
    std::array<Vireo::CoordSize, 4> GetCornerRadii(const Vireo::CoordRect& rect) const override;
    // The anchor and the arrow's host bounds are relative to the box's origin.
    Vireo::CoordRect GetArrowHostBounds() const override { return { 0, 0, m_box.width, m_box.height }; }
    // The blocks stand at the box and reach over the whole view, so the
    // arrow outside the box is drawn.
    Vireo::CoordRect GetContainingViewBounds() const override;

    // Automation: the title's label stands for a popover that has one.
    int32_t Automation_GetViewType() const override { return 0; }
    bool Automation_HasFocus() const override { return IsPopoverActive(); }
    bool Automation_CanFocus() const { return false; }
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;

    int32_t GetAnimationState() const { return m_animation; }
    std::string DebugStr() const override;

protected:
    ~PopoverLayoutObjectView() override;
    Vireo::RefCountedObjPtr<CSSBlockView> CreateSelfBlock() const override;

private:
    // The title's line and the room above and below it.
    Vireo::Coord TitleHeight() const;
    Vireo::Coord SelfBorderTop() const;
    void HideFieldFrames();
    void FinishAnimation();
    const LayoutObjectView& GetRowView() const;

    IView::ViewID m_target = 0;
    Vireo::RefCountedObjPtr<CSSBlockView> m_titleBlock;
    Vireo::RefCountedObjPtr<CSSBlockView> m_contentsBlock;
    IViewReference m_label;
    IViewReference m_contentsClip;
    IViewReference m_fixedClip;
    IViewReference m_fixed;
    IViewReference m_closeButton;
    IViewReference m_contents;
    Vireo::RefCountedObjPtr<ScrollView> m_scroll;
    int32_t m_edge = 1;
    Vireo::CoordPoint m_arrow;
    Vireo::CoordRect m_box;
    Vireo::CoordRect m_lastFrame;
    bool m_noAnchor = false;
    bool m_framePending = true;
    int32_t m_animation = kIdle;
    uint64_t m_animationTimer = 0;
    bool m_removed = false;
};
