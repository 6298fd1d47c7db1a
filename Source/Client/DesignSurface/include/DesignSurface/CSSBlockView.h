/*
 * Lays out, paints and takes events for one style component, following the CSS box model. The host
 * supplies the surroundings through Init, while lengths come from a position source or, without
 * one, from the style. Layout requests set flags, LayoutIfNeeded acts on them, and the results are
 * kept as a frame and a view rectangle that the geometry getters read. Floats and positioned
 * blocks are also listed in other blocks by plain pointer, so those lists have to be kept in step
 * when a block goes away.
 */
#pragma once

#include "DesignSurface/IBlockHostView.h"
#include "DesignSurface/InnerShadowMaskView.h"
#include "DesignSurface/OuterShadowClipView.h"
#include "DesignSurface/RenderValues.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/ShadowView.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CSSBoxRenderer;
class IGraphics;
class RenderStyle;

// The view of one style component of a layout object, laid out by the block
// sizing and flow rules and painted by the box renderer. Hosted through
// IBlockHostView.
class CSSBlockView : public BaseBackedView, public IEventPriorityView {
public:
    using Coord = Vireo::Coord;
    using Component = Vireo::TNStyle::Component;
    using State = Vireo::TNStyle::State;

    // One float as the block around it tracks it: a borrowed pointer to the floating block and a
    // rectangle kept apart from that block's own frame. The rectangle means nothing until placed
    // is set.
    struct FloatingObject {
        CSSBlockView* block = nullptr;
        Coord x = 0, y = 0, width = 0, height = 0;
        uint8_t type = 1; // 1 left, 2 right
        bool paints = false;
        bool placed = false;
    };
    // The values work as bits: left 1 and right 2 together make both 3, so a mask can select
    // either side or both, as 3 & 2 still finds a right float.
    enum FloatingObjectType : uint8_t { kFloatLeft = 1, kFloatRight = 2, kFloatBoth = 3 };

    CSSBlockView();

    // Host and delegate are kept as plain pointers, so neither is kept alive by the block.
    void Init(IBlockHostView* host, Component component, const Vireo::CoordRect& frame,
        IBlockViewDelegate* delegate, bool delegateEvents);
    // The const is cast away because GetHostView hands out a mutable host; pass only an object
    // that was not itself declared const.
    void SetHostView(const IBlockHostView* host) { m_host = const_cast<IBlockHostView*>(host); }
    void SetEventDelegate(IBlockViewDelegate* delegate);
    // The owned flag settles who is responsible for the source. Pass false for one that is shared
    // or lives inside another object, and keep that one alive as long as the block uses it.
    void SetPositionSource(IBlockPositionSource* source, bool owned);
    virtual IBlockHostView* GetHostView() const { return m_host; }
    Component GetComponent() const { return m_component; }
    virtual IBlockPositionSource* GetPositionSource() const { return m_positionSource; }
    void AddChildAsContent(IView* child);
    void WillRemoveFromHost();
    virtual void OnWillRemoveFromHost();
    void SetExplicitBounds(const Vireo::CoordRect& rect) override;

    // Style access.
    const RenderStyle* GetStyle(const State* state = nullptr) const;
    RenderStyle* Style();
    virtual const RenderStyle* GetStyleForInnerShadow() const { return GetStyle(); }

    // Position properties: from the position source, else the style.
    int32_t Position() const;
    int32_t FloatValue() const;
    int32_t ClearValue() const;
    int32_t BoxSizing() const;
    // These lengths are returned by value, unlike the position source's references, since they may
    // come from the source or from the style.
    RenderLength WidthLength() const;
    RenderLength HeightLength() const;
    RenderLength LeftLength() const;
    RenderLength RightLength() const;
    RenderLength TopLength() const;
    RenderLength BottomLength() const;
    bool HasStaticX() const;
    bool HasStaticY() const;
    // Sides are numbered clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. The padding and
    // border getters below use the same numbers.
    RenderLength MarginLeftLength() const { return MarginLength(3); }
    RenderLength MarginRightLength() const { return MarginLength(1); }
    RenderLength MarginTopLength() const { return MarginLength(0); }
    RenderLength MarginBottomLength() const { return MarginLength(2); }

    // Box model.
    virtual Coord PaddingTop() const { return PaddingSide(0); }
    virtual Coord PaddingBottom() const { return PaddingSide(2); }
    virtual Coord PaddingLeft() const { return PaddingSide(3); }
    virtual Coord PaddingRight() const { return PaddingSide(1); }
    virtual Coord BorderTop() const { return BorderSide(0); }
    virtual Coord BorderBottom() const { return BorderSide(2); }
    virtual Coord BorderLeft() const { return BorderSide(3); }
    virtual Coord BorderRight() const { return BorderSide(1); }
    virtual Coord BorderAndPaddingWidth() const;
    virtual Coord BorderAndPaddingHeight() const;
    virtual bool IsSymmetric() const { return true; }
    Coord ContentWidth() const;

    // Flags.
    void SetSuppressedBorder(int side, bool on) { m_suppressed[side] = on; }
    // The side is an unchecked array index, so only 0 to 3 are valid.
    bool IsBorderSuppressed(int side) const { return m_suppressed[side]; }
    void SetRightBorderRepeated(bool on) { m_rightRepeated = on; }
    void SetBottomBorderRepeated(bool on) { m_bottomRepeated = on; }
    // Padding and margins apply by default. These setters store the flag and request nothing, so a
    // change after layout needs a SetNeedsLayout call to reach the frame.
    void SetPaddingApplies(bool on) { m_paddingApplies = on; }
    void SetMarginsApply(bool on) { m_marginsApply = on; }
    void SetReceivesEnterLeaveEvents(bool on) { m_receivesEnterLeave = on; }
    void SetEnterLeaveSharedWithParent(bool on) { m_enterLeaveShared = on; }
    void SetClaimsEventPriority(bool on) { m_claimsPriority = on; }
    bool IsFloating() const { return m_floating; }
    bool IsPositioned() const { return m_positioned; }
    bool HasOverflowClip() const { return m_overflowClip; }
    bool EverLaidOut() const { return m_everLaidOut; }
    // The need for layout is split between the block itself, its normal children and its
    // positioned children, so that a change to one kind can be told from a full layout.
    bool SelfNeedsLayout() const { return m_selfNeedsLayout; }
    bool NormalChildNeedsLayout() const { return m_normalChildNeedsLayout; }
    bool PositionedChildNeedsLayout() const { return m_posChildNeedsLayout; }
    // Stores the flag only; no containing block is marked by it.
    void SetNeedsPositionedMovement(bool on) { m_needsPositionedMovement = on; }

    // Sizing.
    void ComputeWidth();
    void ComputeHeight();
    // Left, Top, Width and Height read the last stored frame and run no layout, so they may be out
    // of date while a layout is pending.
    Coord Left() const { return m_frame.left; }
    Coord Top() const { return m_frame.top; }
    Coord Width() const { return m_frame.width; }
    Coord Height() const { return m_frame.height; }
    const Vireo::CoordRect& Frame() const { return m_frame; }
    const Vireo::CoordRect& ViewRect() const { return m_viewRect; }
    // A resolved coordinate, whereas MarginLeftLength returns the length as specified, with its
    // kind.
    Coord MarginLeft() const { return UsedMargin(3); }
    Coord MarginRight() const { return UsedMargin(1); }
    Coord MarginTop() const { return UsedMargin(0); }
    Coord MarginBottom() const { return UsedMargin(2); }
    CSSBlockView* ContainingBlock(bool orSelf) const;
    CSSBlockView* ParentBlock() const;
    Coord MinPreferredWidth();
    Coord MaxPreferredWidth();
    // Marks this block's cached pair and nothing else: the blocks around it are not told and no
    // layout is requested, so a caller whose change affects them must see to both.
    void SetPreferredWidthsDirty() { m_prefWidthsDirty = true; }
    void ComputeBlockDirectionMargins(const CSSBlockView* cb);
    void ComputeInlineDirectionMargins(Coord cw, Coord width);

    // Layout requests.
    bool NeedsLayout() const;
    // With markParents false the blocks above stay unmarked, so the caller must make sure that
    // layout still reaches this one.
    void SetNeedsLayout(bool needs, bool markParents = true);
    void SetChildNeedsLayout(bool needs, bool markParents = true);
    void MarkContainingBlocksForLayout(bool schedule, CSSBlockView* stop);
    void LayoutIfNeeded(bool useCache);
    bool IsCachedFrameValid() const;
    void StoreFramesInCache();
    virtual void LayoutUsingCachedFrame();
    virtual void Layout();
    virtual void ObjectStyleChanged();
    virtual void UpdateObjectStyleInfoIfNeeded(bool fromCache);

    // Flow layout.
    virtual void LayoutBlock(bool relayoutChildren);
    Coord AvailableWidthForLine(Coord y, bool = false) const;
    virtual void UpdateViewFrame();
    // Null, not an empty set, while no set exists, so check before iterating. The set stays the
    // block's property; FloatList works the same way.
    const std::set<CSSBlockView*>* PositionedObjects() const { return m_positioned_objects.get(); }
    const std::vector<std::unique_ptr<FloatingObject>>* FloatList() const { return m_floats.get(); }
    Coord LowestFloatBottom(uint8_t type) const;
    // Positive and negative margins are tracked apart because CSS collapses them as the largest
    // positive less the largest negative: 20, 12 and -5 give 20 - 5 = 15, which no running sum
    // would yield.
    Coord MaxTopPositiveMargin() const { return m_maxMargin[0]; }
    Coord MaxTopNegativeMargin() const { return m_maxMargin[1]; }
    Coord MaxBottomPositiveMargin() const { return m_maxMargin[2]; }
    Coord MaxBottomNegativeMargin() const { return m_maxMargin[3]; }

    // Drawing.
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    virtual void DoRender(IGraphics& graphics);
    virtual void InitBoxRenderer(CSSBoxRenderer& renderer) const;
    Vireo::CoordRect GetHomogeneousRect() const;
    // The scale of a shadow for the view rect.
    Vireo::CoordSize ShadowScaleForRect(const ShadowData& shadow) const;
    const Vireo::CoordSize& ShadowScale() const { return m_shadowScale; }
    // An outer shadow is clipped unless the box is an opaque colour box.
    static bool ShadowNeedsOuterClip(const RenderStyle& style);
    // Set while a shadow silhouette is drawn: the self box paints black.
    void SetDrawingShadowSilhouette(bool on) { m_drawingSilhouette = on; }

    // Shadows. An outer shadow lives in the host's tree (the host installs
    // it); an inset one and its mask live hidden inside the block and are
    // painted by the box renderer.
    virtual ShadowView* GetShadowView() const { return m_shadowView.get(); }
    // Null while the block holds no mask; the returned pointer carries no reference of its own.
    InnerShadowMaskView* GetInnerShadowMaskView() const { return m_maskView.get(); }
    OuterShadowClipView* GetOuterShadowClipView() const { return m_outerClip.get(); }
    bool IsOuterShadowClipped() const { return m_clipOuter; }
    bool ShouldDrawInnerShadow() const;
    // Creates, reuses or removes the shadow views for a style; true when a
    // shadow is installed.
    bool InstallShadowView(const RenderStyle* style);
    // The block holds counted references to the shadow and mask, so they stay alive until they are
    // replaced or the block ends.
    void SetShadowView(ShadowView* shadow, InnerShadowMaskView* mask, bool clipOuter);
    void SetShadowViewVisible(bool visible);
    void UpdateShadowTransformForNewRect(const ShadowData& shadow);

    // Events.
    bool HitTest(const Vireo::CoordPoint& localPoint) const override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    void OnEndMouseTracking() override;
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint& localPoint) const override;
    // The point plays no part: sharing is one flag for the whole block.
    bool IsEnterLeaveEventSharedWithParent(const Vireo::CoordPoint&) const { return m_enterLeaveShared; }
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    bool DoesDrawContent() const override;
    int32_t Automation_GetViewType() const override;
    // Follows from the view type, so a subclass that overrides the type changes this answer too;
    // type 0 hides the block from accessibility.
    bool Automation_IsIgnored() const override { return Automation_GetViewType() == 0; }
    bool Automation_IsSelected() const;
    std::string DebugStr() const override;

protected:
    // Protected because blocks are reference counted: they end when the last reference goes, not
    // by a delete from outside or by leaving a scope.
    ~CSSBlockView() override;

    // Only stores the box. It moves no view, updates no shadow and requests no layout, so the
    // caller has to bring those into line; SetViewRect is just as bare.
    void SetBlockFrame(const Vireo::CoordRect& r) { m_frame = r; }
    void SetViewRect(const Vireo::CoordRect& r) { m_viewRect = r; }
    // Re-scales the shadow for the view rect (UpdateViewFrame's second step).
    void UpdateShadowTransform();
    void UpdateShadowViews();
    // Sizes the shadow views to the block: an inset shadow and its mask over
    // it, an outer shadow (or its clip view) over the shadow around it.
    void PlaceShadowViews(const ShadowData& shadow);
    IBlockViewDelegate* m_delegate = nullptr;

private:
    // Passed by reference from child to child during flow layout, so the margin state one child
    // leaves behind affects the next and the order of children matters.
    struct MarginInfo;

    RenderLength MarginLength(int side) const;
    Coord PaddingSide(int side) const;
    Coord BorderSide(int side) const;
    Coord UsedMargin(int side) const;
    void SetUsedMargin(int side, Coord value);
    // As in CSS, a block that clips its overflow is set beside floats instead of running under
    // them, so the clip flag answers this question as well.
    bool AvoidsFloats() const { return m_overflowClip; }
    bool ShrinksToAvoidFloats() const;
    Vireo::CoordRect HostBounds() const;
    void UpdateBoxModelInfoFromStyle();
    bool IsRelayoutBoundary() const;
    void ForEachChildBlock(const std::function<void(CSSBlockView*)>& f) const;
    void UnregisterFromContainers();

    // Sizing internals.
    Coord ComputeBorderBoxWidth(Coord w) const;
    // Box sizing decides what a given width covers. With 10 of padding and 2 of border on each
    // side, a border-box width of 124 leaves 100 for the content, while a content-box width of 100
    // makes a box of 124.
    Coord ComputeContentBoxWidth(Coord w) const;
    Coord ComputeBorderBoxHeight(Coord h) const;
    Coord ComputeContentBoxHeight(Coord h) const;
    void ComputePositionedWidth();
    void ComputePositionedHeight();
    Coord ComputeHeightUsing(const RenderLength& l);
    Coord ComputePercentageHeight(const RenderLength& l);
    void ComputePreferredWidths();

    // Flow internals.
    bool LayoutOnlyPositionedObjects();
    void TryLayoutDoingPositionedMovementOnly();
    void InitMaxMarginValues();
    void ClearFloats();
    void LayoutBlockChildren(bool relayoutChildren);
    bool HandlePositionedChild(CSSBlockView* child, MarginInfo& state);
    bool HandleFloatingChild(CSSBlockView* child, MarginInfo& state);
    void AdjustPositionedBlock(CSSBlockView* child, MarginInfo& state);
    FloatingObject* InsertFloatingObject(CSSBlockView* child);
    void PositionNewFloats();
    Coord LeftOffsetForLine(Coord y, Coord fixed, Coord* remaining) const;
    Coord RightOffsetForLine(Coord y, Coord fixed, Coord* remaining) const;
    Coord NextFloatBottomBelow(Coord y) const;
    // The pointer is tested first because the list may not exist; a missing list and an empty one
    // both count as no floats.
    bool HasFloats() const { return m_floats && !m_floats->empty(); }
    void MarkAllDescendantsWithFloatsForLayout(CSSBlockView* floatToRemove, bool inLayout);
    void LayoutBlockChild(CSSBlockView* child, MarginInfo& state, Coord& previousFloatBottom);
    Coord CollapseMargins(CSSBlockView* child, MarginInfo& state);
    bool IsSelfCollapsingBlock() const;
    Coord GetClearDelta(CSSBlockView* child, Coord y);
    Coord ClearFloatsIfNeeded(CSSBlockView* child, MarginInfo& state, Coord oldTopPos, Coord oldTopNeg, Coord y);
    void CalculateLeftPositionForChild(CSSBlockView* child);
    void LayoutPositionedObjects(bool relayoutChildren);
    void InsertPositionedObject(CSSBlockView* child);

    IBlockHostView* m_host = nullptr;
    Component m_component = Vireo::TNStyle::kSelf;
    IBlockPositionSource* m_positionSource = nullptr;
    bool m_ownsPositionSource = false;

    // The frame is the box that layout works with, while the view rectangle is what shadows are
    // scaled for, so a change to one does not carry over to the other by itself.
    Vireo::CoordRect m_frame, m_viewRect;
    Coord m_minPrefWidth = 0, m_maxPrefWidth = 0;
    // This order differs from the side numbers used for margins, padding and borders: index 1 is
    // the bottom here but the right there, so a side number must not be used as an index.
    Coord m_layoutOverflow[4] {}, m_visualOverflow[4] {}; // top, bottom, left, right
    Coord m_maxMargin[4] {};                              // top +, top -, bottom +, bottom -
    // These are plain pointers, so a block must leave the set before it is destroyed. The weak
    // references in m_registeredIn lead back to the sets that hold it.
    std::unique_ptr<std::set<CSSBlockView*>> m_positioned_objects;
    // The list owns its entries but not the blocks they name. Each entry has its own allocation,
    // so a pointer to one stays valid while the vector grows.
    std::unique_ptr<std::vector<std::unique_ptr<FloatingObject>>> m_floats;
    // The containing blocks whose positioned set holds this block.
    std::vector<IView::weak_ptr<CSSBlockView>> m_registeredIn;
    // A scale of 1 by 1 leaves the shadow at its own size.
    Vireo::CoordSize m_shadowScale { 1, 1 };

    bool m_everLaidOut = false, m_selfNeedsLayout = false, m_needsPositionedMovement = false;
    bool m_normalChildNeedsLayout = false, m_posChildNeedsLayout = false;
    bool m_floating = false, m_positioned = false, m_prefWidthsDirty = false;
    bool m_overflowClip = false, m_boxModelRead = false;
    bool m_suppressed[4] {};
    bool m_rightRepeated = false, m_bottomRepeated = false;
    bool m_paddingApplies = true, m_marginsApply = true, m_styleChanged = false, m_delegateEvents = true;
    bool m_receivesEnterLeave = false, m_enterLeaveShared = false, m_claimsPriority = false;
    bool m_drawingSilhouette = false;
    Vireo::RefCountedObjPtr<ShadowView> m_shadowView;
    Vireo::RefCountedObjPtr<InnerShadowMaskView> m_maskView;
    Vireo::RefCountedObjPtr<OuterShadowClipView> m_outerClip;
    bool m_clipOuter = false;
};

// The content width of the block's containing block, or the host bounds'
// width without one.
Vireo::Coord AvailableContainerWidth(const CSSBlockView* block);
