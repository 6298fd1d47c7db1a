#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"
#include "Plinth/RefCountedObj.h"

class IGuideViewDelegate;

// One straight guide line, drawn one device pixel wide across a strip
// five screen pixels thick, and dragged across its length. What the drag
// means is its delegate's business.
class GuideView : public BaseBackedView {
public:
    enum GuideOrientation : int32_t { kHorizontal = 0, kVertical = 1 };
    static const igColor kGuideColorLocal;
    static const igColor kGuideColorGlobal;
    static const igColor kGuideColorLocked;
    static constexpr double kThickness = 5;
    static constexpr double kAutoScrollSeconds = 0.05;

    GuideView() = default;

    // The strip centred on position, length long from offset, at the
    // window's scale.
    void Init(double position, double length, float scale, GuideOrientation orientation, double offset);
    GuideOrientation GetOrientation() const { return m_orientation; }
    double GetPosition() const;
    // Rounded, and kept within the delegate's limits.
    void SetPosition(double position);
    const igColor& GetGuideColor() const { return m_color; }
    void SetGuideColor(const igColor& color);
    bool IsLocked() const { return m_color == kGuideColorLocked; }
    void SetDashed(bool dashed) { m_dashed = dashed; }
    void SetDelegate(IGuideViewDelegate* delegate) { m_delegate = delegate; }
    bool IsDragging() const { return m_dragging; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent* event) override;
    void OnTimer(uint64_t timerID) override;
    std::string DebugStr() const override { return "GuideView"; }

protected:
    ~GuideView() override;

private:
    // False when the event goes on to the view below.
    bool Takes(const IEvent& event, int32_t button);
    Vireo::CoordPoint InParent(const Vireo::CoordPoint& local) const;

    GuideOrientation m_orientation = kHorizontal;
    igColor m_color = kGuideColorLocal;
    bool m_dashed = false;
    bool m_dragging = false;
    bool m_moved = false;
    Vireo::CoordPoint m_dragStart;
    uint64_t m_timer = 0;
    Vireo::CoordPoint m_lastScreen;
    IGuideViewDelegate* m_delegate = nullptr;
    // Held while dragged: a rebuilt layout view drops its guide views.
    Vireo::RefCountedObjPtr<GuideView> m_self;
};
