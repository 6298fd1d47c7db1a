#pragma once

#include "DesignSurface/LayoutViewController.h"
#include "Trellis/LayoutObject.h"

#include <functional>
#include <memory>

class DesignModeLayoutViewBuilder;
class NovaLayoutObjectViewFactory;
class TNDocWindow;

// The layout view controller of a document window: the window's model and
// screen render proxies, and a rebuild through the builder of the window's
// view type.
class SelectionViewManager;

class NovaLayoutViewController : public LayoutViewController {
public:
    explicit NovaLayoutViewController(TNDocWindow& window);
    ~NovaLayoutViewController() override;

    // The object views below the view give their proxies back before the views go.
    static void UninstallObjectViewsIn(IView* view);

    void Init(IView* parent) override;
    // In layout mode the selection manager is the object views' delegate.
    ILayoutObjectViewDelegate* GetObjectViewDelegate() const override;
    SelectionViewManager* GetSelectionViewManager() const;
    // The object kind a layout tool draws; 0 for the pointer, the painter
    // and unknown tools.
    static uint8_t GetTypeFromTool(TNDocWindow& window, int tool);
    // A press on the layout itself clears the selection (Shift keeps it)
    // and its drag runs the marquee. With a drawing tool the drag draws a
    // new object instead, snapped to the grid, as one undo step; the
    // release completes it and the pointer returns unless the tool is
    // locked.
    bool OnMouseDown(const IMouseButtonDownEvent* event) override;
    bool HandleDrag(const Vireo::CoordPoint& from, const Vireo::CoordPoint& to, uint32_t modifiers) override;
    bool OnMouseUp(const IMouseButtonUpEvent* event) override;
    // Follows the pressed pointer until it is let go: over the layout a
    // new field 79 wide follows it, snapped unless Command is held, and the
    // window scrolls near its edges; let go over the layout Specify Field
    // runs for it, let go outside it the field goes again. False when no
    // field stays.
    bool TrackNewField(const Vireo::CoordPoint& point) override;
    // Follows the pressed pointer of the part tool; let go over the layout,
    // the band from the top of the part below the pointer down to the
    // pointer becomes a new part that the part definition dialog defines.
    // False when no part was added.
    bool TrackNewPart(const Vireo::CoordPoint& point) override;
    // The first part not marked removed whose span holds y; -1 below all.
    int16_t TrackNewPart_GetTargetPart(double y) const;
    // Where a part dropped with its bottom at y goes and how high it is;
    // false (after error 3752) when it cannot go there.
    bool TrackNewPart_GetNewPart(int16_t& index, int& height, double y) const;
    // The new part's frame (its bottom edge follows the pointer) and its
    // label's, as the drag draws them.
    const Vireo::CoordRect& GetNewPartFrame() const { return m_newPartFrame; }
    const Vireo::CoordRect& GetNewPartLabelFrame() const { return m_newPartLabelFrame; }
    // In layout mode the layout takes drops of layout objects, pictures and
    // text, and of its own selection, each as one undo step. Dragged layout
    // objects show their frame as the marquee, snapped unless Command is
    // held, kept on one axis with Shift, with its size beside it and on the
    // rulers. Objects dragged from a window that is not the front document
    // window are refused.
    bool OnDragTargetEntered(XInternalDragReference*& drag) override;
    bool OnDragTargetUpdated(XInternalDragReference*& drag) override;
    bool OnDragTargetExited(XInternalDragReference*& drag) override;
    bool OnDragTargetDrop(XInternalDragReference*& drag) override;
    // The dragged objects' size and the pointer's offset from their top
    // left, from the drag's "XMLD": only when it holds at least the two
    // sizes, finite and within (0, 32000].
    static bool ReadDragSize(XInternalDragReference* drag, Vireo::CoordRect& size);
    // The frame a drop of layout objects lands in, in layout coordinates.
    const Vireo::CoordRect& GetDropRect() const { return m_dropRect; }
    // 0 free, 3 horizontal moves only, 7 vertical moves only.
    int GetDropConstraint() const { return m_dropConstraint; }
    // The front document window; the application's unless set.
    static std::function<Vireo::TNWindowModel*()> sFrontDocumentWindow;
    IView* GetActiveObjectView() const override;
    // A form in layout mode has the layout-mode builder, made once.
    LayoutViewBuilder* GetLayoutViewBuilder() override;
    Vireo::TNWindowModel* GetWindowModel() const override;
    LayoutObjectViewFactory* GetLayoutObjectViewFactory() const override;
    LayoutObjectRenderProxyManager* GetRenderProxyManager() const override;
    // The part of the layout the window's scroll view shows.
    Vireo::CoordRect GetScrollableViewportBoundsInTermsOfLayoutView() const override;
    // The rows' document sizes the window's scroll view.
    void SetDocumentBoundsInTermsOfLayoutView(const Vireo::CoordRect& bounds) override;
    void NeedsToUpdateMultiRowView(bool refresh) override;
    // Builds the layout's view tree for the height shown.
    void Rebuild(double viewportHeight);
    int GetRebuildCount() const { return m_rebuilds; }

private:
    bool AcceptsDrop(XInternalDragReference* drag);
    void TrackNewField_HandleDrag(Vireo::LayoutObject::Key key, const Vireo::CoordRect& start,
        const Vireo::CoordPoint& anchor, const Vireo::CoordPoint& point, bool free);
    // The frame for the pointer of the drag: its top left where the pointer
    // holds the objects, or the pointer itself without a readable size.
    Vireo::CoordRect DropRectAtPointer(XInternalDragReference* drag) const;
    void ClearDropFeedback();
    void TrackNewPart_StartFrames();
    void TrackNewPart_HandleDrag(const Vireo::CoordPoint& point);
    bool IsDrawingTool() const;
    void DrawNewObject(const Vireo::CoordPoint& from, const Vireo::CoordPoint& to);
    void CompleteNewObject();
    void TextToolClick(const Vireo::CoordPoint& point);

    TNDocWindow& m_window;
    // The object being drawn, from the corner where the drag began.
    Vireo::LayoutObject::Key m_newObjectKey = Vireo::LayoutObject::kNoObjectKey;
    Vireo::CoordPoint m_newObjectAnchor;
    Vireo::CoordRect m_newPartFrame, m_newPartLabelFrame;
    Vireo::CoordPoint m_newPartStart;
    Vireo::CoordRect m_dropRect, m_dropStart;
    int m_dropConstraint = 0;
    bool m_dropRefused = false;
    // This press draws nothing (refused, or below the layout's end).
    bool m_drawRefused = false;
    std::unique_ptr<NovaLayoutObjectViewFactory> m_factory;
    mutable std::unique_ptr<SelectionViewManager> m_selection;
    std::unique_ptr<DesignModeLayoutViewBuilder> m_designBuilder;
    int m_rebuilds = 0;
};
