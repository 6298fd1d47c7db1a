#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/IEvent.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>

class IPartElementDelegate;

// The common part of a part's line and label: which part it stands for,
// its delegate, and the auto-scroll timer that runs while it is dragged.
class PartElementView : public BaseBackedView {
public:
    static constexpr double kAutoScrollSeconds = 0.1;
    // Modifier meanings of a press on a part element.
    static constexpr uint32_t kReorderModifier = 1, kPassOnModifier = 2, kOptionModifier = 4, kToggleModifier = 8;

    virtual void Init(int16_t index, IPartElementDelegate* delegate);
    int16_t GetPartIndex() const { return m_index; }
    bool ShouldAutoScroll() const { return m_dragging; }
    bool IsDragging() const { return m_dragging; }
    // Where the latest mouse event was, in root coordinates: the view may
    // have left the tree while it is dragged (the layout view was rebuilt).
    const Vireo::CoordPoint& GetLastRootPoint() const { return m_rootPoint; }
    // True when the event goes on to the parent view instead.
    virtual bool ShouldIgnoreEvent(const IEvent& event);

    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnTimer(uint64_t timerID) override;
    bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event) override;

protected:
    ~PartElementView() override;
    // Passes an ignored event on; true when it was.
    bool PassedOn(const IEvent& event);
    void StartDrag(const IMouseEvent& event);
    void StopAutoScroll();
    void Track(const IEvent& event) { m_rootPoint = event.rootLocation; }
    void EndDrag();

    int16_t m_index = -1;
    IPartElementDelegate* m_delegate = nullptr;
    uint64_t m_timer = 0;
    Vireo::CoordPoint m_lastScreen;
    Vireo::CoordPoint m_current;
    bool m_dragging = false;
    Vireo::CoordPoint m_rootPoint;
    // Held while dragged: a rebuilt layout view drops its part views.
    Vireo::RefCountedObjPtr<PartElementView> m_self;
};
