#pragma once

#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/ISelectionGlowLayerSource.h"
#include "docwindow/IExplicitLayoutWidthViewDelegate.h"
#include "layoutmode/IDynamicGuideLayerSource.h"
#include "layoutmode/IGradientAngleKnobViewDelegate.h"
#include "layoutmode/ISelectionKnobViewDelegate.h"
#include "layoutmode/ISelectionLayerSource.h"
#include "layoutmode/SelectionKnob.h"
#include "layoutmode/SnappingManager.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNStyle.h"

#include <map>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vireo {
class LayoutObjectStore;
}
class DynamicGuideLayer;
class ExplicitLayoutWidthView;
class GradientAngleKnobView;
class GridView;
class IContextualHUD;
class IImage;
class IMouseDragEvent;
class IView;
class StaticGuideLayer;
class LayoutView;
class LayoutObjectView;
class PartManager;
class SelectionGlowLayer;
class SelectionKnobView;
class SelectionLayer;
class TNDocWindow;

// The layout-mode selection of one window: which objects are selected,
// the marquee, the resize knobs and gradient handles, and moving the
// selection with the mouse. Every move is one undo step of the window's
// layout. Moves and resizes snap through the window's snapping manager,
// which the selection owns.
class SelectionViewManager : public ILayoutObjectViewDelegate, public IDynamicGuideLayerSource,
                             public ISelectionKnobViewDelegate, public ISelectionLayerSource,
                             public IGradientAngleKnobViewDelegate, public IExplicitLayoutWidthViewDelegate,
                             public ISelectionGlowLayerSource, public Vireo::NotificationObserver {
public:
    explicit SelectionViewManager(TNDocWindow& window);
    ~SelectionViewManager() override;
    SelectionViewManager(const SelectionViewManager&) = delete;
    SelectionViewManager& operator=(const SelectionViewManager&) = delete;

    // Selected objects in key order.
    const std::set<Vireo::LayoutObject::Key>& GetSelectedKeys() const { return m_selected; }
    // The style state and component the inspector edits; the checked
    // state reaches only the objects that have one.
    Vireo::TNStyle::State GetState(const Vireo::LayoutObject* object) const;
    void SetState(Vireo::TNStyle::State state) { m_state = state; }
    Vireo::TNStyle::Component GetComponent() const { return m_component; }
    void SetComponent(Vireo::TNStyle::Component component) { m_component = component; }
    // The inspector's chosen sub-object, by its type.
    bool IsSubObjectSelected(int32_t subObject) const override;
    // The inspector's places in its state and sub-object lists, kept by
    // the window's selection property manager.
    int32_t GetStateSelectedIndex() const;
    void SetStateSelectedIndex(int32_t index);
    int32_t GetSubComponentSelectedIndex() const;
    void SetSubComponentSelectedIndex(int32_t index);
    // The ids of the selected objects' views, ascending.
    std::set<uint64_t> GetSelectedLayoutObjectViewIDList() const;
    // ISelectionGlowLayerSource: the same as a list.
    std::vector<IView::ViewID> GetSelectedViewIDs() const override;
    // The state bits of the inspector's chosen state (-1 for the layout
    // background) and the style type of the selection last analysed.
    int32_t GetObjectState() const override { return m_objectState; }
    void SetObjectState(int32_t state) { m_objectState = state; }
    int32_t GetLastSelectedObjectType() const { return m_lastSelectedObjectType; }
    void SetLastSelectedObjectType(int32_t type) { m_lastSelectedObjectType = type; }

    // The contextual panel, which the manager does not own. While one is
    // set, a modal run closes it first.
    IContextualHUD* GetContextualHUD() const { return m_contextualHUD; }
    void SetContextualHUD(IContextualHUD* hud);
    void CloseContextualHUDIfExists();
    // The selection properties the manager follows: a changed selection or
    // context goes to the contextual panel; choosing the segment sub-object
    // selects the first segment of each selected bar without one.
    void Update(Vireo::NotificationSubject* subject, void* data) override;
    void ClearSelection() override;
    // Drops the bookkeeping without touching the layout (it is reloaded).
    void ForgetSelection();
    // The layout was read back from a snapshot: the selection is what its
    // objects say.
    void SelectionRestored();
    // The union of the selected objects' bounds; empty without a selection.
    Vireo::CoordRect GetSelectionBoundingRect() const;
    // The same from the selected views, in the layout view's coordinates;
    // locked objects count only when nothing else is selected.
    Vireo::CoordRect GetSelectionBoundingRect(bool useKnobFrames) const;
    // One selected object turned by a quarter: its rectangle is rounded.
    bool ShouldRoundSelectionRect() const;
    // The first text baseline of a single selected text, in the layout
    // view's coordinates.
    bool GetTextBaseline(Vireo::Coord& y) const;
    // The visible objects that moved objects line up with.
    std::vector<SnappingManager::MatchObject> GetMatchObjects(bool useKnobFrames, bool includeSelected) const;
    double GetLayoutWidth() const;

    SnappingManager& GetSnappingManager() { return *m_snapping; }
    PartManager& GetPartManager() { return *m_parts; }
    GridView* GetGridView() const { return m_grid.get(); }
    // Draws a glow around each selected object.
    SelectionGlowLayer* GetSelectionGlowLayer() const { return m_glowLayer.get(); }
    IView* GetPartLabelLayer() const;
    DynamicGuideLayer* GetDynamicGuideLayer() const { return m_guideLayer.get(); }
    // Holds the outlines of screen sizes.
    IView* GetDeviceGuideLayer() const;
    IView* GetPrintColumnLayer() const;
    // Holds the views of the placed guides.
    IView* GetStaticGuideLayer() const;
    // Draws the marquee and the feedback frames of drags.
    SelectionLayer* GetSelectionLayer() const { return m_selectionLayer.get(); }
    // Rebuilds the snapping references when the visible area changed.
    void ReCalcDynamicGuidesMatchMapIfNeed(bool resizing, bool force);
    // The guides for rect (the selection's bounds when empty).
    void UpdateDynamicGuides(unsigned int edges, bool resizing, const Vireo::CoordRect& rect, bool autoClear);
    const std::vector<DynamicGuide>& GetDynamicGuides() const override { return m_dynamicGuides; }
    void ClearDynamicGuides(bool hideTooltip, bool flag) override;
    // A value in the window's ruler units, as the tooltip shows it.
    static Vireo::unistring ConvertPixelsToUnitsForDisplay(const TNDocWindow& window, double value, bool vertical);
    // Position or size of rect beside it; extraHeight -1 shows none.
    void ShowDynamicTooltip(const Vireo::CoordRect& rect, bool showPosition, double extraHeight);
    // The scroll position changed: the references are found again.
    void OnWindowScrolled() { m_visibleAreaFlags = 0; }

    // The strip beyond the layout's explicit width, whose left edge the
    // user drags to change the width. Widths outside 10 to 32000 are
    // ignored.
    ExplicitLayoutWidthView* GetExplicitLayoutWidthView() const { return m_widthView.get(); }
    void SetupExplicitLayoutWidthViewFrame();
    bool UpdateExplicitLayoutWidthViewFrame(double width);
    void UpdateExplicitLayoutWidthView();
    double GetMinLayoutWidth() const { return m_minLayoutWidth; }
    // IExplicitLayoutWidthViewDelegate
    void UpdateMinLayoutWidth() override;
    void SaveExplicitLayoutWidth() override;
    void OnDragExplicitLayoutWidth(const Vireo::CoordPoint& location, Vireo::Coord width) override;
    void WillDragExplicitLayoutWidth() override;
    void DidDragExplicitLayoutWidth() override;
    void ShowExplicitLayoutWidthView(bool show) override;
    Vireo::CoordRect GetExplicitLayoutWidthViewFrame() const override { return m_explicitWidthFrame; }

    // Marquee, in layout-view coordinates: the objects under the rectangle
    // toggle against the selection before the marquee started. A marquee
    // runs Before, Start, Update (repeatedly), End, After.
    void BeforeStartMarqueeSelection();
    void StartMarqueeSelection(const Vireo::CoordPoint& point);
    void UpdateMarqueeSelection(const Vireo::CoordRect& rect, uint64_t modifiers = 0);
    void EndMarqueeSelection();
    void AfterEndMarqueeSelection();
    bool IsMarqueeActive() const { return m_marqueeActive; }

    // Knob sides: small for a selection under 24 points across (a line:
    // under 24 points along its diagonal's square side).
    static constexpr double kKnobSizeSmall = 5, kKnobSizeLarge = 8;
    static double CalcKnobSize(const Vireo::CoordRect& rect, bool line = false);
    // After the layout view was rebuilt (its builder placed the layers) or
    // resized: the layers cover it again and the knobs follow the selection.
    void InstallViews();
    // The knob model is computed again and the layer places the knobs
    // around the selection; hidden without one.
    void UpdateKnobs();
    SelectionKnobView* GetKnob(int32_t hitCode) const;
    // True unless some selected object that has a view is unlocked.
    bool AllObjectsLocked() const;

    // ISelectionLayerSource
    bool ShowSelectionKnob() override;
    SelectionKnob GetSelectionKnobOfHitCode(int32_t code) const override;
    bool ShouldShowGradientAngleKnobView() const override { return GetGradientKnobLayoutObjView() != nullptr; }
    Vireo::CoordRect GetGradientAngleKnob(bool round) const override { return round ? m_startKnob : m_endKnob; }

    // ISelectionKnobViewDelegate: a knob drag resizes the selection.
    bool ShouldIgnoreMouseClick(const SelectionKnobView& knob) const override;
    void WillDragKnob(SelectionKnobView& knob, const Vireo::CoordPoint& point) override;
    void DraggingKnob(SelectionKnobView& knob, const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
        uint64_t modifiers) override;
    void DidDragKnob(SelectionKnobView& knob, const Vireo::CoordPoint& start, const Vireo::CoordPoint& end,
        uint64_t modifiers) override;
    IView* GetEventViewForSelectionKnobView() const override;
    bool ShouldDrawSharpKnob() const override;

    // Gradient handles. The object view whose gradient the handles show:
    // the one selected object (a tab or slide control selected with its
    // panel counts as one; a group of one member stands for the member)
    // when it is filled with a gradient.
    LayoutObjectView* GetLayoutObjectView() const;
    LayoutObjectView* GetGradientKnobLayoutObjView() const;
    // The handles' rectangles from the object's gradient; empty without one.
    void SetupGradientAngleKnobs();
    void UpdateGradientAngleKnobs();
    // The handle's centre in the object's box: (0, 0) its top left, (1, 1)
    // its bottom right.
    Vireo::CoordPoint GetGradientKnobPointInTermsOfLayoutObjectView(const GradientAngleKnobView& knob) const;
    // The handle's point becomes the gradient's start or end point.
    void UpdateGradientProperty(const GradientAngleKnobView& knob);
    // The handle follows the mouse and writes its point; the first step of
    // a drag takes the drag's one undo snapshot. Locked objects refuse.
    void DraggingGradientKnob(GradientAngleKnobView& knob, const Vireo::CoordPoint& delta) override;

    // A knob drag, in layout-view coordinates: Shift on a corner keeps the
    // proportions; a knob dragged past the opposite edge flips the rectangle.
    void WillResizeSelection(int32_t hitCode);
    void ResizeSelection(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers);
    void DidResizeSelection();
    // The selection rectangle a knob drag gives.
    // Option makes it a square of the larger side.
    static Vireo::XRect ResizedRect(const Vireo::XRect& start, int32_t hitCode, const Vireo::CoordPoint& offset,
        bool proportional, bool square = false);
    // The selected views' frames united, in the layout view's coordinates.
    Vireo::CoordRect GetSelectionFrame() const;
    // The least height (width when turned by a quarter) a field takes: one
    // line of the layout's text.
    double GetMinFieldExtent() const;

    // After a move or a drop: the selected, unlocked objects that left
    // their portal, panel or popover go onto the layout, and those now
    // inside one (a portal's first row, a shown panel, the open popover)
    // go into it. True when any changed container; the layout view is
    // then rebuilt.
    bool ReparentSelection();
    // Whether the object may go into the open popover: not its own button,
    // nor a container holding that button.
    bool IsPopoverDropAllowed(const Vireo::LayoutObject& object) const;

    const Vireo::CoordPoint& GetNextPastePoint() const { return m_nextPastePoint; }
    void SetNextPastePoint(const Vireo::CoordPoint& p) { m_nextPastePoint = p; }
    // How far pasted objects of rect move: nothing the first time, then 9
    // points further each time the same size is pasted again.
    Vireo::CoordPoint GetCascadingPasteOffset(const Vireo::CoordRect& rect);
    // Objects covering rect went to the clipboard: their first paste lands
    // 9 points right of and below them, or, without cascade (they were
    // cut), where they were.
    void SetCopySelectionPoint(const Vireo::CoordRect& rect, bool cascade);
    // Where the layout was last pressed, in layout coordinates: new
    // objects made by command go there.
    const Vireo::CoordPoint& GetLastMouseDown() const { return m_lastMouseDown; }
    void SetLastMouseDown(const Vireo::CoordPoint& p) { m_lastMouseDown = p; }

    // Every top-level object becomes selected; a tab or slide control
    // through the panel it shows.
    void SelectAll();
    // The selection becomes keys (objects that are gone are left out).
    void SetSelection(const std::set<Vireo::LayoutObject::Key>& keys);

    // The offset of the next duplicate of the selection rect: the distance
    // from the last duplicated selection of that size, (9, 9) when none.
    Vireo::CoordPoint GetCascadingDuplicateOffset(const Vireo::CoordRect& rect);
    void UpdateCascadingDuplicateLastSelection(const Vireo::CoordRect& rect) { m_lastDuplicateRect = rect; }
    const Vireo::CoordRect& GetLastDuplicateRect() const { return m_lastDuplicateRect; }

    // The views that show the selection in images: those of the selected
    // objects that are not locked and not inside a selected, unlocked
    // container.
    std::vector<LayoutObjectView*> GetViewsForSelection() const;
    // Those views drawn over the selection's rectangle in the layout view
    // at the window's scale; null, and error 2 shown, when no image can be
    // made.
    std::unique_ptr<IImage> GetSelectionAsImage() const;
    bool GetSelectionAsJPEG(std::vector<uint8_t>& data) const;
    // A one-page PDF of the selection's size.
    bool GetSelectionAsPDFData(std::string& pdf) const;

    // ILayoutObjectViewDelegate. An exclusive choice of a bar's segment
    // deselects the other segments only; a deselected bar takes its
    // segments along.
    bool WillSelectObject(LayoutObjectView& view, bool exclusive, bool force) override;
    void WillDeselectObject(LayoutObjectView& view) override;
    // The view's object joins (leaves) the selection; a member of a group
    // joins only with force. A popover is only ever selected alone, and
    // what lies in a popover never with what lies outside; a marquee
    // started in the open popover takes only its objects. A panel brings
    // its control along, which leaves with its last selected panel.
    bool AddSelectedObject(LayoutObjectView& view, bool force);
    void RemoveSelectedObject(LayoutObjectView& view);
    // Deselects the selected segments of a segmented bar's view.
    void RemoveSelectedSegmentsFromBar(LayoutObjectView& bar);
    bool WillModifyLayout() override;
    // A press on an object highlights the selection on the rulers; its release ends it.
    void ObjectClicked(LayoutObjectView& view, const Vireo::CoordPoint& point, bool down) override;
    // Opens the layout context menu for the object or the empty layout.
    void ObjectContextClicked(LayoutObjectView& view, const Vireo::CoordPoint& point) override;
    void ObjectDoubleClicked(LayoutObjectView& view) override;
    void LayoutContextClicked(const Vireo::CoordPoint& point);
    void WillMoveSelection(const Vireo::CoordPoint& start) override;
    void MoveSelection(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) override;
    void DidMovedSelection() override;
    // The arrow keys: the selection moves by whole points, kept inside the
    // layout, as one undo step. False when nothing is selected.
    bool NudgeSelection(int dx, int dy);
    bool WillReorderObjects() override;
    // A move dragged out of the window: the objects go back where they
    // were, the move ends without an undo step, and a system drag of the
    // selection starts from the view, promising layout XML, PDF and JPEG.
    bool HandleSystemDrag(LayoutObjectView& view, const IMouseDragEvent* event) override;
    // While this selection's system drag is under way: its layout XML, a
    // PDF or JPEG of it, or "XMLD" (four floats: its width and height, and
    // the pointer's offset from its top left).
    // Afterwards nothing is answered.
    bool OnDragSourceDataRequest(LayoutObjectView& view, uint32_t flavor, XInternalDragReference* drag) override;
    // A system drag of this selection is under way, from the press at the
    // move's start point (layout-view coordinates).
    bool IsSystemDragging() const { return m_systemDragInFlight; }
    const Vireo::CoordPoint& GetMoveStartPoint() const { return m_moveStartPoint; }

    // The selected flags of a store: cleared (answering which were set)
    // and set again.
    static std::vector<Vireo::LayoutObject::Key> ClearSelectedFlags(Vireo::LayoutObjectStore& store);
    static void SetSelectedFlags(Vireo::LayoutObjectStore& store, const std::vector<Vireo::LayoutObject::Key>& keys);

private:
    // The layers over the layout view, made anew (the old ones released)
    // and released.
    void CreateLayersForView();
    void DestroyLayersForView();
    bool MayJoinSelection(const Vireo::LayoutObject& object) const;
    void FindSelectedPanels();
    LayoutView* GetLayoutView() const;
    Vireo::LayoutObjectStore* GetStore() const;
    // The primary object views of top-level objects under rect; the flag
    // (Command held) goes to the view system's search.
    std::vector<LayoutObjectView*> ViewsHit(const Vireo::CoordRect& rect, bool flag) const;
    LayoutObjectView* ViewOf(Vireo::LayoutObject::Key key) const;
    // Every selected segment is deselected, bar by bar.
    void RemoveAllSelectedSegments();
    void SetSelected(Vireo::LayoutObject::Key key, bool selected);
    void PlaceMoved(const Vireo::CoordPoint& offset);
    void ShowMoved(const Vireo::CoordPoint& offset);
    // Each moving object's bounds for the selection rectangle rect.
    std::map<Vireo::LayoutObject::Key, Vireo::XRect> MapResized(const Vireo::XRect& rect) const;
    // Grows rect back to the least scale the selection's fields allow.
    void KeepMinScale(Vireo::XRect& rect) const;
    void ShowBounds(const std::map<Vireo::LayoutObject::Key, Vireo::XRect>& bounds);
    void StartTracking();
    // What is inside a moved object moves with it; its views ride along
    // inside their container's view.
    void TrackContents();
    // For a resize: a selected panel stands for its control, a group's or
    // control's objects are resized with it and what lies on a portal,
    // panel or popover rides along.
    void ResizeContents();
    void TakeControlsOfPanels();

    // The selection rectangle's movement through the snapping manager and
    // within the layout.
    Vireo::CoordPoint SnapMove(const Vireo::CoordPoint& delta, uint64_t modifiers);
    Vireo::CoordPoint KeepMoveInLayout(const Vireo::CoordPoint& delta) const;
    void FitLayersToLayoutView(LayoutView& lv);
    void InstallLayersOverLayoutView(LayoutView& lv);
    void CalcBoundingRectAndUpdateKnobModel(const Vireo::CoordPoint& offset);
    void UpdateSelectionKnobsModel();
    void UpdateKnobsVisibilty();
    // The one selected line (or the line of a group of one), else null.
    const Vireo::LayoutObject* GetSingleSelectedLine() const;
    // The knob a resize drags now, after passing the opposite edges.
    void UpdateHitKnob(const Vireo::CoordPoint& delta);

    TNDocWindow& m_window;
    std::unique_ptr<SnappingManager> m_snapping;
    Vireo::RefCountedObjPtr<GridView> m_grid;
    Vireo::RefCountedObjPtr<ExplicitLayoutWidthView> m_widthView;
    Vireo::CoordRect m_explicitWidthFrame;
    double m_minLayoutWidth = 0;
    Vireo::RefCountedObjPtr<DynamicGuideLayer> m_guideLayer;
    Vireo::RefCountedObjPtr<SelectionLayer> m_selectionLayer;
    Vireo::RefCountedObjPtr<SelectionGlowLayer> m_glowLayer;
    Vireo::RefCountedObjPtr<StaticGuideLayer> m_deviceGuideLayer;
    Vireo::RefCountedObjPtr<StaticGuideLayer> m_printColumnLayer;
    Vireo::RefCountedObjPtr<StaticGuideLayer> m_staticGuideLayer;
    std::vector<DynamicGuide> m_dynamicGuides;
    // 1: the references are the visible objects; 0: to be found again.
    uint32_t m_visibleAreaFlags = 0;
    // Shift on a move: 0 none, 1 undecided, 3 horizontal, 7 vertical.
    uint32_t m_shiftConstraint = 0;
    Vireo::CoordRect m_moveStartRect;
    Vireo::CoordPoint m_moveStartPoint;
    // A system drag took over the current move.
    bool m_systemDragged = false;
    bool m_systemDragInFlight = false;
    std::set<Vireo::LayoutObject::Key> m_selected;
    Vireo::TNStyle::State m_state = Vireo::TNStyle::kNormal;
    Vireo::TNStyle::Component m_component = Vireo::TNStyle::kSelf;
    IContextualHUD* m_contextualHUD = nullptr;
    std::set<Vireo::LayoutObject::Key> m_marqueeStart;
    bool m_marqueeActive = false;
    bool m_marqueeInPopover = false;
    // Selected tab and slide panels, whose controls joined with them.
    std::set<Vireo::LayoutObject::Key> m_selectedPanels;
    int32_t m_objectState = -1;
    int32_t m_lastSelectedObjectType = 0;
    Vireo::CoordPoint m_marqueeOrigin;
    // Start bounds of the objects being moved.
    std::map<Vireo::LayoutObject::Key, Vireo::XRect> m_moving;
    std::map<Vireo::LayoutObject::Key, Vireo::CoordRect> m_movingFrames;
    // Objects of m_moving that a resize moves without resizing.
    std::set<Vireo::LayoutObject::Key> m_riding;
    Vireo::CoordPoint m_moveOffset;
    Vireo::CoordPoint m_nextPastePoint;
    Vireo::CoordPoint m_lastMouseDown;
    Vireo::CoordPoint m_lastPasteSize;
    Vireo::CoordRect m_lastDuplicateRect;
    // The knob model: the selection rectangle and the eight knobs around it.
    std::vector<SelectionKnob> m_knobs;
    Vireo::CoordRect m_knobRect;
    bool m_knobsDirty = true;
    bool m_hasSelection = false;
    bool m_flippedX = false, m_flippedY = false;
    // The gradient handles, in the layout view's coordinates.
    Vireo::CoordRect m_startKnob, m_endKnob;
    // The current handle drag may change the layout.
    bool m_gradientDragTaken = false;
    int32_t m_resizeCode = -1;
    // The least scale a resize may give the selection: its fields' text
    // must still fit; 0 without fields.
    double m_minScaleX = 0, m_minScaleY = 0;
    bool m_resizeAbsolute = false;
    Vireo::XRect m_resizeStart;
    Vireo::XRect m_resizeRect;
    std::unique_ptr<PartManager> m_parts;
};
