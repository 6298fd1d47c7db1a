#pragma once

#include "Lattice/IView.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Trellis/TNStyle.h"

#include <memory>

class IGraphicsTextStyle;
class LayoutObjectView;

// The one-line label of a button or a tab: its object's text from the
// render proxy, in the layout view's font and the colour of the object's
// text component, aligned in the view and centred vertically.
class ObjectLabelView : public IView {
public:
    explicit ObjectLabelView(LayoutObjectView& owner) : m_owner(owner) {}

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "ObjectLabelView"; }

    // The text style for the owner's text component in a state; null
    // without a layout view.
    static std::unique_ptr<IGraphicsTextStyle> LabelStyle(const LayoutObjectView& owner, Vireo::TNStyle::State state);
    // 1 left, 2 centre, 3 right, 4 justified.
    static int32_t TextAlign(const LayoutObjectView& owner);
    // The size of the owner's text as drawn in a state.
    static Vireo::CoordSize Measure(const LayoutObjectView& owner, Vireo::TNStyle::State state);

protected:
    ~ObjectLabelView() override = default;

private:
    LayoutObjectView& m_owner;
};
