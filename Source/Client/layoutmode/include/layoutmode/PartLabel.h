#pragma once

#include "layoutmode/PartElementView.h"
#include "Plinth/unistring.h"

// The name tab of a part: upright in the column left of the layout
// (vertical) or flat along the part's bottom. A click selects the part, a
// double click opens its options, a drag from a flat label or from the
// bottom of an upright one resizes the part, a quick Command-click turns
// every label.
class PartLabel : public PartElementView {
public:
    static constexpr double kResizeArea = 3;
    static constexpr double kToggleSeconds = 29.0 / 60.0;
    static constexpr double kFontSize = 9;
    static constexpr double kTransformSeconds = 0.6;

    void SetVertical(bool vertical);
    bool IsVertical() const { return m_vertical; }
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    void SetTitle(const Vireo::unistring& title);
    const Vireo::unistring& GetTitle() const { return m_title; }
    // A truncated upright title: the ellipsis alone shows the title's
    // first character, a character and the ellipsis that character.
    static Vireo::unistring GetRotatedTitle(const Vireo::unistring& text, char16_t first, double width);

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseMove(const IMouseMoveEvent* event) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDragBegin(const IMouseDragEvent* event) override;
    void OnMouseDragEnd(const IMouseDragEvent*) override {}
    void OnTimer(uint64_t timerID) override;
    bool IsTransformed() const { return m_transformed; }
    std::string DebugStr() const override { return "PartLabel"; }

protected:
    ~PartLabel() override;

private:
    bool InResizeArea(const Vireo::CoordPoint& local) const;
    void StopTransformTimer();

    bool m_vertical = true;
    bool m_selected = false;
    bool m_toggleCandidate = false;
    bool m_inResizeArea = false;
    bool m_transformed = false;
    uint64_t m_transformTimer = 0;
    double m_clickTime = 0;
    Vireo::unistring m_title;
};
