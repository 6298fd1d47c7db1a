/*
 * Holds child shapes and draws them in a coordinate system fitted from position, size and viewBox.
 * RenderInGraphicsContext starts a whole drawing: it centres the group in the rectangle, sets the
 * default paint and fills the renderer state. Render then leads to RenderImpl, which applies the
 * group's own geometry and draws the children in list order. m_children holds plain pointers for
 * drawing, while m_owned keeps alive those shapes the group owns.
 */
#include "DesignSurface/SVGShapeGroup.h"

#include "SVGImageRendererState.h"
#include "Lattice/IGraphics.h"

#include <algorithm>

namespace {

// How many "use" expansions one drawing may draw: a chain of uses that
// each show the previous one several times grows exponentially.
constexpr int32_t kUseBudget = 2000;

}

void SVGShapeGroup::AppendShape(std::unique_ptr<SVGShape> shape)
{
    if (!shape)
        return;
    // Taken before the move below, which leaves shape null.
    m_children.push_back(shape.get());
    m_owned.push_back(std::move(shape));
}

// The shape stays owned elsewhere and must outlive this group.
void SVGShapeGroup::AppendShapeReference(SVGShape* shape)
{
    if (shape)
        m_children.push_back(shape);
}

// Copies the child pointers but not m_owned, so the source must outlive the copy. Style and
// transform are shared, not duplicated.
void SVGShapeGroup::ShallowCopy(const SVGShapeGroup& other)
{
    m_children = other.m_children;
    m_style = other.m_style;
    m_transform = other.m_transform;
    x = other.x, y = other.y, width = other.width, height = other.height;
    sizeIsFraction = other.sizeIsFraction;
    hasPositionOrSize = other.hasPositionOrSize;
    viewBoxOrigin = other.viewBoxOrigin;
    viewBoxWidth = other.viewBoxWidth, viewBoxHeight = other.viewBoxHeight;
    hasViewBox = other.hasViewBox;
}

bool SVGShapeGroup::ParseGeometry(const std::string& name, const std::string& value)
{
    Vireo::Coord* target = name == "x" ? &x : name == "y" ? &y : name == "width" ? &width
        : name == "height"                                                        ? &height
                                                                                  : nullptr;
    if (!target || !ParseFloatFromString(value, *target))
        return false;
    hasPositionOrSize = true;
    // One flag serves both sizes: a percent sign in either makes width and height count as
    // fractions.
    if ((name == "width" || name == "height") && value.find('%') != std::string::npos)
        sizeIsFraction = true;
    return true;
}

bool SVGShapeGroup::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    if (GetType() == kSVG && (name == "x" || name == "y" || name == "width" || name == "height"))
        return ParseGeometry(name, value);
    if (name == "viewBox" && (GetType() == kSVG || GetType() == kSymbol)) {
        auto n = ParseFloatArrayFromStr(value);
        // Fewer than four numbers leave any earlier viewBox in place; extra numbers are ignored.
        if (n.size() < 4)
            return false;
        viewBoxOrigin = { n[0], n[1] };
        viewBoxWidth = n[2];
        viewBoxHeight = n[3];
        hasViewBox = true;
        return true;
    }
    return SVGShape::ParseAttributeImpl(name, value, ids, refs);
}

void SVGShapeGroup::RenderInGraphicsContext(IGraphics& g, const Vireo::CoordRect& rect, const SVGRenderStyle* rs) const
{
    if (hasViewBox && (viewBoxWidth == 0 || viewBoxHeight == 0))
        return;
    g.SaveState();
    g.Translate(rect.left, rect.top);
    double W = rect.width, H = rect.height;
    if (sizeIsFraction || (hasViewBox && (viewBoxWidth < 0 || viewBoxHeight < 0))) {
        // Only centres; the scaling is left to RenderImpl. A width of 0.5 in a 200 wide rectangle
        // shifts by 50.
        g.Translate((W - width * W) / 2, (H - height * H) / 2);
    } else if (hasPositionOrSize && width > 0 && height > 0) {
        // The smaller ratio keeps the proportions. A 48 by 24 drawing in a 24 by 24 rectangle gets
        // s = 0.5 and moves down by 6.
        double s = std::min(W / width, H / height);
        g.Translate((W - s * width) / 2, (H - s * height) / 2);
        g.Scale(s, s);
    }
    // The paint that shapes inherit when neither they nor a parent set one.
    g.SetStrokeColor(igColor::kBlack);
    g.SetFillColor(igColor::kBlack);
    g.SetLineWidth(1);
    SVGImageRendererState state;
    state.viewport = rect;
    // Lives on this stack frame and is reached through the state pointer, so all uses in one
    // drawing draw on the same count.
    int32_t budget = kUseBudget;
    state.useBudget = &budget;
    Render(g, state, rs);
    g.RestoreState();
}

void SVGShapeGroup::RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const
{
    if (hasViewBox && (viewBoxWidth == 0 || viewBoxHeight == 0))
        return;
    g.SaveState();
    if (x != 0 || y != 0)
        g.Translate(x, y);
    bool positiveViewBox = hasViewBox && viewBoxWidth > 0 && viewBoxHeight > 0;
    if (sizeIsFraction || (hasViewBox && (viewBoxWidth < 0 || viewBoxHeight < 0))) {
        if (positiveViewBox && hasPositionOrSize && width > 0 && height > 0) {
            // Fractions are taken of the current viewport: 0.5 of 200 gives 100, and a viewBox 50
            // wide then allows a scale of 2.
            double aw = width * state.viewport.width, ah = height * state.viewport.height;
            double s = std::min(aw / viewBoxWidth, ah / viewBoxHeight);
            g.Translate((aw - s * viewBoxWidth) / 2, (ah - s * viewBoxHeight) / 2);
            g.Scale(s, s);
            g.Translate(-viewBoxOrigin.x, -viewBoxOrigin.y);
        }
    } else {
        // Clips before the viewBox scale is applied, because width and height are in the units
        // outside the viewBox.
        if (hasPositionOrSize)
            g.ClipToRect({ 0, 0, width, height });
        if (positiveViewBox && width > 0 && height > 0) {
            double s = std::min(width / viewBoxWidth, height / viewBoxHeight);
            g.Translate((width - s * viewBoxWidth) / 2, (height - s * viewBoxHeight) / 2);
            g.Scale(s, s);
            // Must follow the scale, since the origin is in viewBox units. With viewBox "10 10 20
            // 20" in a 40 by 40 size, s is 2 and the point (10, 10) lands on the corner.
            g.Translate(-viewBoxOrigin.x, -viewBoxOrigin.y);
        }
    }
    Vireo::CoordRect viewport = state.viewport;
    // Children with fractional sizes measure against the viewBox; the old viewport is put back
    // after the loop.
    if (hasViewBox)
        state.viewport = { viewBoxOrigin.x, viewBoxOrigin.y, viewBoxWidth, viewBoxHeight };
    for (SVGShape* child : m_children)
        child->Render(g, state, rs);
    state.viewport = viewport;
    g.RestoreState();
}
