#pragma once

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"

#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"

#include <functional>

class ContainerLayoutObjectView;
class XInternalDragReference;

// Browse behaviour of a container field: a field behaviour that also takes
// drops of pictures and files into the value.
class ContainerBrowseLayoutObjectBehavior : public BrowseFieldLayoutObjectBehavior {
public:
    static constexpr int32_t kDragNotAccepted = -1857;
    // Writes a drop into the field's value in the current record (the data
    // entry layer installs it): window, object key, repetition, drag.
    using DropHandler = std::function<Vireo::Error(Vireo::TNWindowModel&, uint32_t, int16_t, XInternalDragReference*)>;
    static void SetDropHandler(DropHandler handler);
    // Opens or plays the edited container's content (the data entry layer
    // installs it): window, whether Option was held.
    using PlayHandler = std::function<Vireo::Error(Vireo::TNWindowModel&, bool)>;
    static void SetPlayHandler(PlayHandler handler);
    // Drags the edited container's content out of its view (the data entry
    // layer installs it); whether a drag ran.
    using DragOutHandler = std::function<bool(Vireo::TNWindowModel&, LayoutObjectView&, const IMouseDragEvent*)>;
    static void SetDragOutHandler(DragOutHandler handler);
    // Makes a promised flavour of the dragged content: window, drag, type.
    using DragDataHandler = std::function<bool(Vireo::TNWindowModel&, XInternalDragReference&, Vireo::QuadChar)>;
    static void SetDragDataHandler(DragDataHandler handler);

    ContainerBrowseLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
        const Vireo::LayoutObject& object, int16_t repetition);

    ContainerLayoutObjectView* GetView() const;
    // Hover shows only where there is a value to act on.
    bool AllowHoverState() const;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    void ResignActive(const IEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    // A receiver asks for a promised flavour of the content being dragged.
    bool OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag);
    bool CanBeDragTarget() const override;
    bool OnDragTargetEntered(XInternalDragReference* drag);
    bool OnDragTargetExited(XInternalDragReference* drag);
    // Whether the drop was taken; a refused one leaves the value as it was.
    bool OnDragTargetDrop(XInternalDragReference* drag);
    // The result of the last drop (0 when it was taken).
    int32_t GetLastDropResult() const { return m_lastDropResult; }

private:
    void UpdateChildViewState() const;

    int32_t m_lastDropResult = 0;
};
