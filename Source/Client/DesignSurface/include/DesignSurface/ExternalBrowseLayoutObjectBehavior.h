#pragma once

#include "DesignSurface/BrowseLayoutObjectBehavior.h"
#include "Lattice/IView.h"

#include <functional>

namespace Vireo {
class DBData;
class FieldLayoutObject;
}
class ChartFocusRingView;
class ExternalLayoutObjectView;

// Browse behaviour of web viewers and charts: when they take the pointer,
// hover that stays while the pointer is over their own content, the press
// look, the context menu, dragging the content out, and a focus ring
// around a chart in the classic theme.
class ExternalBrowseLayoutObjectBehavior : public BrowseLayoutObjectBehavior {
public:
    // Runs the drag of the content (its streams as flavours) out of the
    // view; the data entry layer installs it.
    using DragOutHandler
        = std::function<bool(Vireo::TNWindowModel&, LayoutObjectView&, Vireo::DBData&, const IMouseDragEvent*)>;
    static void SetDragOutHandler(DragOutHandler handler);

    ExternalBrowseLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
        const Vireo::LayoutObject& object, int16_t repetition);

    ExternalLayoutObjectView* GetView() const;
    const Vireo::FieldLayoutObject* GetFieldLayoutObject() const;
    int16_t GetRepetition() const override { return m_repetition; }
    bool IsPrimaryRepetition() const override;
    // The kind of layout part that holds the object, or -1.
    int GetPartKind() const { return PartKindOfObject(); }

    bool IsInteractive() const;
    bool AllowHoverState() const;
    void SetState(State state, bool on, LayoutObjectView* view = nullptr) override;
    void ResignActive(const IEvent* event) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    // Whether the object's content can be dragged out.
    bool CanDragContent() const;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;

    void AddFocusRingView(LayoutObjectView& view);
    ChartFocusRingView* GetFocusRing() const;

private:
    // The viewer's page forgets the press it keeps for its replay.
    void DropPostponedPress();

    int16_t m_repetition;
    IView::weak_ptr<ChartFocusRingView> m_focusRing;
};
