#pragma once

#include "layoutmode/XGraphicsPolygon.h"

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"
#include "Trellis/LayoutObject.h"

#include <string>

class LayoutObjectView;
class LayoutView;
class TabOrderLayer;
class TNDocWindow;

// Which side of its tip the arrow's body lies.
enum Arrow_Direction : int32_t {
    kArrowBodyLeft = 1,  // tip to the right: fields and most objects
    kArrowBodyRight = 2, // tip to the left: buttons
};

// The numbered arrow of one repetition of an object while the tab order
// is set; clicked, it takes the next number or becomes editable.
class TabOrderTagView : public BaseBackedView {
public:
    static const igColor kNormalFillColor;
    static const igColor kInvertFillColor;

    TabOrderTagView(TabOrderLayer& layer, LayoutObjectView* view, const XGraphicsPolygon& polygon,
        Arrow_Direction direction, TNDocWindow& window, int16_t repetitionIndex);

    int16_t GetTabNumber() const { return m_number; }
    // Keeps the layer's count of numbered tags.
    void SetTabNumber(int16_t n);
    const igColor& GetFillColor() const { return m_fill; }
    void SetFillColor(const igColor& color);
    void MakeActiveTag();
    void MakeNormalTag();
    // The label's frame inside the arrow's body.
    void UpdateTextView();
    Vireo::CoordRect GetLabelFrame() const { return m_labelFrame; }
    // What the label shows: the number when it is at least 1.
    const std::string& GetLabelText() const { return m_label; }
    bool IsLabelShown() const { return m_labelShown; }
    // Black on the normal fill, white otherwise.
    const igColor& GetLabelColor() const { return m_labelColor; }

    bool IsTagVisible() const;
    bool HitTest(const Vireo::CoordPoint& localPoint) const override;
    bool PointInPoly(const Vireo::CoordPoint& localPoint) const;
    LayoutObjectView* GetLayoutObjectView() const;
    LayoutView* GetLayoutView() const;

    Vireo::LayoutObject::Key GetObjectKey() const { return m_key; }
    int16_t GetRepetitionIndex() const { return m_repetition; }
    Arrow_Direction GetDirection() const { return m_direction; }
    // In the layer's coordinates.
    const XGraphicsPolygon& GetPolygon() const { return m_polygon; }
    IView* GetSibling() const { return m_sibling; }
    void SetSibling(IView* sibling) { m_sibling = sibling; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    std::string DebugStr() const override { return "TabOrderTagView"; }

protected:
    ~TabOrderTagView() override = default;

private:
    void SetLabel();

    TabOrderLayer* m_layer;
    TNDocWindow* m_window;
    int16_t m_number = 0;
    XGraphicsPolygon m_polygon;
    Arrow_Direction m_direction;
    int16_t m_repetition;
    Vireo::LayoutObject::Key m_key;
    igColor m_fill;
    IView* m_sibling = nullptr;
    std::string m_label;
    bool m_labelShown = true;
    igColor m_labelColor;
    Vireo::CoordRect m_labelFrame;
};
