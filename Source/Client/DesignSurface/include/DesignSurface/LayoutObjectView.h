#pragma once

#include "DesignSurface/DragHandlerView.h"
#include "DesignSurface/IActiveObjectViewEventTarget.h"
#include "DesignSurface/IBlockHostView.h"
#include "DesignSurface/IGlowingView.h"
#include "DesignSurface/IRenderProxyView.h"
#include "Lattice/IAccessibleView.h"
#include "Lattice/IToolTipProvider.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Vireo {
struct ObjectStyle;
class ScriptRuntimeBase;
class TNWindowModel;
}
class CSSBlockView;
class DSDocSlideMgr;
class IPageBreakFunctor;
class IImageCacheEntryDelegate;
class ImageCacheEntry;
class DSText;
class ILayoutObjectViewDelegate;
class LayoutObjectBehavior;
class LayoutObjectRenderProxyManager;
class LayoutView;
class TextView;
class XInteractiveText;
class PartsView;

// The base view of every layout object shown in a window: one per object,
// repetition and row. Its behaviour decides what the mouse does and which
// state the object shows; its render proxy supplies data and resolved
// styles and tells it of model changes by numbered messages; its self and
// inner-border block views draw the object's boxes.
class LayoutObjectView : public DragHandlerView,
                         public IBlockHostView,
                         public IRenderProxyView,
                         public IEventPriorityView,
                         public IGlowingView,
                         public Vireo::NotificationObserver,
                         public IActiveObjectViewEventTarget,
                         public IToolTipProvider,
                         public IAccessibleView {
public:
    enum Flags : uint8_t {
        kComponentsInstalled = 0x01, kChildViewsCreated = 0x02, kVisibleMessagePending = 0x04,
        kComponentsNeedLayout = 0x08, kLayoutModeText = 0x10, kUseGlobalBounds = 0x20, kDynamicGuides = 0x40,
        kUseBlockViewCache = 0x80
    };
    enum Message : int32_t {
        kModelChanged = 10000, kRenderingChanged = 10001, kFieldDataWillChange = 10002, kFieldDataChanged = 10003,
        kPositionChanged = 10004, kDoComponentLayout = 10005, kStyleChanged = 10006, kToOneView = 10007,
        kRowChanged = 10008, kFieldRenderStateChanged = 10009, kScrollSettingsChanged = 10010,
        kActiveRelatedRowChanged = 10011, kRowStateChanged = 10012, kPressedOn = 10013, kPressedOff = 10014,
        kChartCacheFlushed = 10015, kObjectMayBeDeleted = 10016, kBecameVisible = 10017, kRefresh = 10018,
        kVisibilityChanged = 10019, kRemoveView = 10020, kRelatedSetCleared = 10021
    };

    LayoutObjectView();

    // Called once, by the factory, before the view enters the tree: the view
    // takes the behaviour and makes its render proxy through the manager.
    void Init(std::shared_ptr<LayoutObjectBehavior> behavior, ILayoutObjectViewDelegate* delegate,
        LayoutObjectRenderProxyManager& manager);
    // Gives the proxy and any cached image back; after it the view serves no proxy.
    void Uninstall();
    LayoutObjectBehavior* GetBehavior() const { return m_behavior.get(); }
    const std::shared_ptr<LayoutObjectBehavior>& GetSharedBehavior() const { return m_behavior; }
    ILayoutObjectViewDelegate* GetDelegate() const { return m_delegate; }
    LayoutObjectRenderProxyManager* GetProxyManager() const { return m_manager; }
    uint8_t GetFlags() const { return m_flags; }
    void SetFlag(uint8_t flag, bool on) { m_flags = on ? uint8_t(m_flags | flag) : uint8_t(m_flags & ~flag); }

    // Joining the tree: frame, visibility, and the components when visible,
    // active or selected (else when first drawn).
    virtual void AddedToLayoutView(bool newObject, bool forceComponents);
    // The same for a view whose parts view is not among its ancestors (the
    // copy shown while its object is edited).
    void AddedToLayoutView(bool newObject, bool forceComponents, PartsView* partsView);
    // A new view of the same kind with the same data, sharing the
    // behaviour; null for kinds that are not edited through a copy.
    virtual Vireo::RefCountedObjPtr<LayoutObjectView> Clone() const { return nullptr; }
    // Whether the view shows a vertical scroll bar (copied by Clone).
    bool GetScrollBarFlag() const { return m_scrollBar; }
    void SetScrollBarFlag(bool on) { m_scrollBar = on; }
    // The text view in the view's text host, for views that show text; the
    // edited copy takes the window's one interactive text view in its place.
    virtual IView* GetTextView() const { return nullptr; }
    virtual void SetTextView(IView* view) { (void)view; }
    // The text view that shows the drop caret of text dragged from outside
    // while the object is not being edited; null for views without one.
    virtual TextView* GetTextViewForInactiveObject() { return nullptr; }
    // The interactive copy of the shown text that caret moves in; the view
    // owns it until another replaces it or null ends it.
    virtual void SetInteractiveTextForInactiveObject(std::unique_ptr<XInteractiveText> text);
    virtual XInteractiveText* GetInteractiveTextForInactiveObject() const { return nullptr; }
    // The view that takes the rest of the click that made the object active.
    virtual IView* GetActiveMouseResponder() { return nullptr; }
    virtual void UpdateFrame();
    Vireo::CoordRect CalculateFrame() const;
    void SetHostBounds(const Vireo::CoordRect& rect) { m_hostBounds = rect; m_hasHostBounds = true; }
    void SetFrame(const Vireo::CoordRect& frame) override;

    // Components.
    virtual CSSBlockView* InstallComponentViews();
    void InstallComponentViewsIfNeeded();
    CSSBlockView* GetSelfComponent() const { return m_self.get(); }
    CSSBlockView* GetInnerBorderComponent() const { return m_innerBorder.get(); }
    CSSBlockView* GetBorderComponent() const;
    virtual bool ShouldHidePadding() const;
    virtual void LayoutComponentsIfNeeded(bool force);
    virtual void AdjustContentViewsBasedOnSelfComponent() {}
    virtual void RecalcLayout(const Vireo::CoordRect&) {}
    virtual void UpdateForStateChange() { NeedsDisplay(); }
    virtual bool CanComponentsHaveDifferentStates() const { return false; }
    virtual bool CanCreateChildLayoutObjectViews() const;

    // Queries.
    const Vireo::LayoutObject* GetLayoutObjectFresh() const;
    const Vireo::ObjectStyle* GetLayoutObjectStyle() const;
    uint8_t GetObjectKind() const;
    bool IsTableView() const;
    bool IsLocked() const;
    bool IsSelected() const;
    bool IsSelectable() const;
    bool IsActiveView(bool orOriginal) const;
    LayoutView* GetLayoutView() const;
    // The parts view (row) the object belongs to, null once that is gone.
    PartsView* GetPartsView() const;
    LayoutObjectView* GetParentLayoutObjectView() const;
    int GetLabelingState() const;
    std::shared_ptr<RenderStyle> GetRenderStyle() const;
    // The object's tooltip; an object without one still decides, over the
    // views it lies in, when its background hides them.
    Vireo::unistring GetToolTipUnistring() const override;
    bool HasToolTip() const override;
    // The object's rotation, none while the object is being edited.
    virtual double GetRotationDegrees() const;
    bool IsRetiredToPool() const;

    // Layout-mode selection and editing.
    virtual bool SelectObject(bool select, bool extend);
    virtual void MoveView(const Vireo::CoordPoint& offset, const double* grid);
    // Gives the object the view's new frame (unless keepObject) and tells
    // of the new size; the two unnamed flags are for kinds that read them.
    virtual void ResizeView(const Vireo::CoordRect& rect, bool, bool, bool keepObject, bool option);
    // The frame follows the object's bounds; the owning group, assistive
    // technologies and the object's other views hear of the new size.
    virtual void SendSizeChangedNotification();
    virtual bool ShouldEventBeginMarquee(const IMouseButtonDownEvent* event) const;

    // Model-change messages and visibility.
    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override;
    virtual void HandleMessage(int32_t message);
    bool CanAcceptMessage() const;
    // Some of the view can be seen; a tree whose ancestors are not sized yet
    // cannot tell, and counts as visible.
    bool HasAccuratelyVisibleArea() const;
    void ProcessQueuedMessages();
    const std::deque<uint64_t>& GetQueuedMessages() const { return m_queued; }
    virtual void UpdateFromModel();
    bool IsObjectVisible(bool evaluate) const;
    void DoSetObjectVisible(bool force);
    void SetObjectVisible(bool visible);
    // The view system's notice that the view is about to be shown.
    void ViewVisibleNotification();
    bool WaitsForVisibility() const { return m_wantsVisibleNotice; }
    // The script runtime released window updates.
    void Update(Vireo::NotificationSubject* subject, void* data) override;

    // Printing: shrinkage for sliding and the slid frames.
    virtual void InformSlideMgrOfShrinkability(DSDocSlideMgr& manager) { (void)manager; }
    virtual void ApplySlideMgrAdjustments(DSDocSlideMgr& manager) { (void)manager; }
    virtual bool ShouldTextPageBreak() const { return false; }
    // Hides the view for the page when its text starts below the page break
    // (y in the layout view's coordinates).
    virtual void ProcessSubViewPageBreak(double y) { (void)y; }
    // Gives each text line the view prints to the functor (page coordinates).
    virtual void CheckTextPageBreak(const IPageBreakFunctor& functor) { (void)functor; }
    // Records no shrinkage for the object, except for a sliding object
    // when the caller does not ask for it.
    void RememberShrinkageCommon(DSDocSlideMgr& manager, bool flag);
    void RememberFieldShrinkage(DSDocSlideMgr& manager, int16_t repetition, double first, double second, bool flag);
    // The free width and height of the text in the rectangle, never negative.
    void CalcTextShrinkageCommon(DSText& text, const Vireo::CoordRect& rect, double& first, double& second);
    void ApplySlidingCommon(DSDocSlideMgr& manager);
    void ApplyFieldSliding(DSDocSlideMgr& manager);
    // Walks over the child object views of a container (this view when none
    // is given; views between are walked through). A child that does not
    // print or whose hide condition hides it gives up its whole frame when
    // it slides, and is hidden.
    void CalculateShrinkageOfChildLayoutObjectsForPrinting(DSDocSlideMgr& manager, IView* view = nullptr);
    void ApplyHidingToChildLayoutObjectsForPrinting(IView* view = nullptr);
    void ApplySlidingShrinkingAndHidingToChildLayoutObjectsForPrinting(DSDocSlideMgr& manager, IView* view = nullptr);

    // Accessibility: what assistive technologies read of the view.
    enum ObjectTextType : int32_t { kObjectTextTooltip = 0, kObjectTextTitle = 1, kObjectTextHelp = 2 };
    Vireo::unistring CalcObjectText(int32_t type) const;
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    // The object's description, else for a repeating field its name and repetition.
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;
    std::string Automation_GetLocalisedHelpTextAsUTF8String() const;
    Vireo::unistring Automation_GetObjectName() const;
    Vireo::unistring Automation_GetObjectDescription() const;
    Vireo::unistring Automation_GetFieldName() const;
    // The text shown, fetched anew.
    Vireo::unistring Automation_GetDisplayingText() const;
    virtual Vireo::unistring Automation_GetLabelText() const;
    bool Automation_HasFocus() const override;
    // The active object view edits a copy of this view.
    bool IsActiveOriginalView() const;
    // The view that edits the active object, or null.
    LayoutObjectView* Automation_GetActiveInteractiveView() const;
    // In a portal row, or a body field of the table view; rows count from the found set's start.
    bool Automation_IsTableItem() const;
    int64_t Automation_GetRow() const;
    // The 1-based place of the object among the body part's objects; 0 when not there.
    int32_t Automation_GetColumn() const;
    bool Automation_IsDynamicInvisible() const;

    // Layout-mode selection glow: the selection frame (in the parent's
    // coordinates, cached in a design behaviour) grown by two points.
    virtual Vireo::CoordRect GetSelectionKnobFrame() const;
    virtual Vireo::CoordRect GetSelectionGlowFrame() const { return GetSelectionKnobFrame(); }
    // The frame snapping and dynamic guides go by, in the parent's
    // coordinates: the knob frame, none without a behaviour or a parent.
    virtual Vireo::CoordRect GetDynamicGuideFrame(bool useKnobFrames) const;
    void DrawGlow(IGraphics& graphics, const IView& layer) override;
    Vireo::CoordRect GetGlowInvalRect() const override;
    // Where layout-mode badges are anchored, in the view's coordinates.
    Vireo::CoordPoint GetLayoutBadgeCorner() const;
    static const igColor kGlowColor, kLockedGlowColor;

    // Drawing and hit testing.
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    virtual void PrepareToDrawView();
    bool HitTest(const Vireo::CoordPoint& point) const override;
    // The data of a system drag this view began, from its delegate.
    bool OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag) override;
    bool HitTestRect(const Vireo::CoordRect& rect, bool whollyInside) const;
    bool HitTestBoxShape(const Vireo::CoordPoint& point) const;
    bool IgnoreClickInFillArea(const RenderStyle& style) const;
    // Rounded corners: a point in a corner zone must lie in that corner's ellipse.
    static void HitRoundedRect(const RenderStyle& style, const Vireo::CoordPoint& point, const Vireo::CoordRect& rect,
        bool& inside);
    // Image caching: views of one text key draw one shared image of their
    // boxes, stretched to their size; the rest of the view draws live.
    virtual bool ShouldProvideImageCacheKey() const;
    virtual std::string CreateImageCacheKey() const;
    // Empty (the view draws itself) unless the kind caches its image.
    virtual std::string GetImageCacheKey() const { return {}; }
    // The objects whose looks the image holds: a style change of one drops it.
    virtual std::vector<uint32_t> GetImageCacheObjectKeys() const;
    // What the image holds: the view's block views, in its coordinates.
    virtual void RenderImageCacheContent(IGraphics& graphics);
    bool IsDrawnFromImageCache() const { return m_drawnFromImage; }
    // The delegate the image-cache entry of the view is built from; none by default.
    virtual std::unique_ptr<IImageCacheEntryDelegate> CreateCacheEntryDelegate();
    // None while the components await their layout; else the entry the
    // delegate's box allows, or the default entry (the view as drawn, not stretched).
    std::unique_ptr<ImageCacheEntry> CreateImageCacheForView();
    // The area the view paints: the rectangle grown by the component's outer
    // shadow, when it has one and shadows are enabled.
    Vireo::CoordRect ShadowRectForComponent(Component component, const Vireo::CoordRect& rect) const;
    Vireo::CoordRect GetShadowRect() const;
    // The shadow rectangle, with the self block's shadow view and the badge view.
    virtual Vireo::CoordRect GetDisplayRect() const;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    bool CanAcceptEvent(const IEvent* event) const override;
    // The view an event of this view's window hits (at its root location).
    IView* GetEventView(const IEvent& event) const;

    // Events, forwarded to the behaviour.
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    void OnEndMouseTracking() override;
    bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event) override;
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint& point) const override;
    CursorType GetDefaultCursor() const override;
    bool HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) override;
    void ResignActive(const IEvent* event);
    virtual void OnResignActive() {}
    // Stops work the view started in the background (a portal's load).
    virtual void CancelAsynchronousTasks() {}

    // IRenderProxyView
    LayoutObjectRenderProxy* GetProxy() const override { return m_proxy; }
    uint64_t GetMainRow() const override;
    // In a portal row: the related record shown (0 for an empty row) and
    // the row number from 1; 0 and 0 outside portals.
    uint64_t GetPortalRow() const override { return m_portalRecord; }
    int64_t GetPortalRowOffset() const { return m_portalRowOffset; }
    void SetPortalRow(uint64_t record, int64_t offset) { m_portalRecord = record; m_portalRowOffset = offset; }
    const Vireo::LayoutObject* GetLayoutObject() const override;
    bool HasBehavior() const override { return m_behavior != nullptr; }
    int16_t GetRepetition() const override;

    // IBlockHostView
    Vireo::CoordRect GetHostBounds() const override;
    State GetState() const override;
    void ScheduleComponentLayout(bool layoutNeeded, bool styleChanged) override;
    RenderStyle* GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state) override;
    const RenderStyle* GetStyle(const Vireo::CoordRect& rect, Component component, State state) const override;
    bool DrawActiveBorders() const override;
    bool DrawBordersAndBackground(Component c) const override;
    bool DrawInnerShadow(Component c) const override;
    bool DrawOuterShadow(Component c) const override;
    bool DrawRoundedCorners() const override { return true; }
    bool DrawIconOrScrollbar() const override;
    bool ReserveSpaceForOnePtBorder(bool isBottom) const override;
    bool DrawContent() const override;
    // An outer shadow goes below its block, in the block's parent.
    void InstallShadowView(IView* shadow, CSSBlockView* block) override;
    bool IsCoreTableView() const override;
    bool IsInHeaderOrFooterOrNav() const override;
    bool IsLayoutMode() const override;
    bool ShouldUseCachedLayout(Component c) const override;

    void OnViewOrphanedFromTopLevelHierarchy() override;
    std::string DebugStr() const override;

protected:
    ~LayoutObjectView() override;
    // Installs the self and inner-border blocks; answers the inner border.
    CSSBlockView* InstallBaseComponentViews();
    // The block of the self component; views of non-rectangular boxes give their own.
    virtual Vireo::RefCountedObjPtr<CSSBlockView> CreateSelfBlock() const;
    // A block of the "contents" component inside the self component, for
    // views that show their content in a child view.
    Vireo::RefCountedObjPtr<CSSBlockView> InstallContentsComponent();
    // Where such a child goes: the self component's content box, else the host bounds.
    Vireo::CoordRect GetContentsFrame() const;
    Vireo::ScriptRuntimeBase* GetScriptRuntime() const;
    void RequestVisibilityNotice() { m_wantsVisibleNotice = true; }
    bool OnMessageImpl(int32_t message);
    // Gives back what the view holds of its proxy manager's caches.
    virtual void ReleaseCaches() {}
    // Draws the image of the view's key, made on first use; false when the
    // view draws itself.
    bool DrawFromImageCacheEntry(IGraphics& graphics);
    // The key when the kind caches its image and the view allows it.
    std::string ProvidedImageCacheKey() const { return ShouldProvideImageCacheKey() ? CreateImageCacheKey() : ""; }
    // Draws the block views below the view, and no other views.
    static void DrawBlockViews(IView& view, IGraphics& graphics);
    // Gives the copy this view's data and behaviour.
    void InitClone(LayoutObjectView& clone) const;

private:
    bool LayoutViewAwaitsRebuild() const;
    bool IsInPrintingLayoutView() const;
    void Queue(int32_t message);
    void RemoveFromLayoutView();

    ILayoutObjectViewDelegate* m_delegate = nullptr;
    std::shared_ptr<LayoutObjectBehavior> m_behavior;
    std::deque<uint64_t> m_queued;
    Vireo::RefCountedObjPtr<CSSBlockView> m_self;
    Vireo::RefCountedObjPtr<CSSBlockView> m_innerBorder;
    // By id: a row may go (a rebuild while a button's script runs) before
    // the object's view does.
    IView::ViewID m_partsView = IView::kNullViewID;
    uint64_t m_portalRecord = 0;
    int64_t m_portalRowOffset = 0;
    Vireo::CoordRect m_hostBounds;
    bool m_hasHostBounds = false;
    uint8_t m_flags = kComponentsNeedLayout | kDynamicGuides;
    int32_t m_messageDepth = 0;
    bool m_wantsVisibleNotice = false;
    bool m_observingRuntime = false;
    bool m_scrollBar = false;
    bool m_drawnFromImage = false;
    LayoutObjectRenderProxyManager* m_manager = nullptr;
    LayoutObjectRenderProxy* m_proxy = nullptr;
};
