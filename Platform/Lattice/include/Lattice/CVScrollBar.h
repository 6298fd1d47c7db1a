#pragma once

#include "Lattice/BaseBackedView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The view system's scroll bar: part rectangles, a value v and a knob
// proportion p (0 to 1 each), presses tracked with auto-repeat on the
// view's timer and thumb drags turned into values. Actions reach the
// callbacks with the part code.
class CVScrollBar : public BaseBackedView {
public:
    enum EPartKind : int32_t {
        kNoPart = -1,
        kBackground = 0,
        kEndArrow = 1,
        kStartArrow = 2,
        kPageAfter = 3,
        kPageBefore = 4,
        kThumb = 5,
    };
    static constexpr int32_t kPartCount = 6;
    // First repeat after the press, then every interval.
    static constexpr double kRepeatDelay = 0.3;
    static constexpr double kRepeatInterval = 0.05;

    using ActionCallback = std::function<void(int32_t part)>;

    CVScrollBar() = default;

    // Vertical, value 0, proportion 0, enabled.
    virtual void Init();
    virtual void InitWithPositionAndSize(const Vireo::CoordRect& frame, bool vertical);
    virtual void CalcThumbPartRects();
    virtual void CalcAllPartRects(const Vireo::CoordRect& bounds);
    virtual void DrawPart(IGraphics& graphics, int32_t part, const Vireo::CoordRect& rect);

    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool vertical);
    bool IsDisabled() const { return m_disabled; }
    void SetDisabled(bool disabled);
    double GetProportionalValue() const { return m_value; }
    double GetProportionalView() const { return m_proportion; }
    // Clamped to 0..1; the thumb moves and the bar is redrawn.
    void SetProportionalValue(double value);
    void SetProportionalView(double proportion);

    const Vireo::CoordRect& GetPartRect(int32_t part) const;
    const Vireo::CoordRect& GetTrackRect() const { return m_track; }
    // The part under a point of the bar's bounds; kNoPart outside.
    int32_t FindPart(const Vireo::CoordPoint& point) const;

    bool IsTracking() const { return m_tracking; }
    int32_t GetPressedPart() const { return m_pressedPart; }
    bool IsPointerOverPressedPart() const { return m_overPressedPart; }

    void AddActionCallback(ActionCallback callback) { m_actions.push_back(std::move(callback)); }

    void SetFrame(const Vireo::CoordRect& frame) override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnTimer(uint64_t timerID) override;
    std::string DebugStr() const override { return "CVScrollBar"; }

protected:
    ~CVScrollBar() override;
    void SetPartRect(int32_t part, const Vireo::CoordRect& rect);
    void SetTrackRect(const Vireo::CoordRect& rect) { m_track = rect; }
    void FireAction(int32_t part);
    void StopRepeat();

private:
    void DragThumbTo(const Vireo::CoordPoint& point);

    std::array<Vireo::CoordRect, kPartCount> m_parts {};
    Vireo::CoordRect m_track;
    double m_value = 0;
    double m_proportion = 0;
    bool m_vertical = true;
    bool m_disabled = false;
    bool m_tracking = false;
    int32_t m_pressedPart = kNoPart;
    bool m_overPressedPart = false;
    Vireo::Coord m_grabOffset = 0;
    Vireo::CoordPoint m_pointer;
    uint64_t m_repeatTimer = 0;
    bool m_repeating = false;
    std::vector<ActionCallback> m_actions;
};
