/*
 * Draws and hit-tests a block whose outline need not be a rectangle and which carries a second,
 * inner border inside its own. The inner border is a separate style component that the host looks
 * up by this view's rectangle and current state, so the border widths reported here are the sum of
 * both. Painting, hit testing and the homogeneous rectangle all obtain their shape from
 * CreateBoxRenderer. Questions asked outside drawing give that renderer a throwaway one-pixel
 * graphics.
 */
#include "DesignSurface/NonStandardShapeBoxView.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/ICompositeBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <memory>

using Vireo::Coord;
using Vireo::CoordRect;
using T = Vireo::TNStyle;

namespace {

// A one-pixel device for geometry questions (homogeneous rect, hit tests).
class ScratchGraphics {
public:
    ScratchGraphics()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1))
        , m_cr(cairo_create(m_surface))
        , m_g(std::make_unique<IGraphics>(m_cr, 1, 1))
    {
    }
    // The IGraphics wraps the raw cairo context, so it goes first, then the context, then the
    // surface it draws on.
    ~ScratchGraphics()
    {
        m_g.reset();
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    IGraphics& Get() { return *m_g; }
    cairo_t* Context() { return m_cr; }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::unique_ptr<IGraphics> m_g;
};

// Sides count clockwise from the top: 0 top, 1 right, 2 bottom, and everything else is left.
Coord SideWidth(const BorderData& b, int side)
{
    switch (side) {
    case 0: return b.BorderTopWidth();
    case 1: return b.BorderRightWidth();
    case 2: return b.BorderBottomWidth();
    default: return b.BorderLeftWidth();
    }
}

} // namespace

void NonStandardShapeBoxView::Init(IBlockHostView* host, const CoordRect& frame, IBlockViewDelegate* delegate)
{
    CSSBlockView::Init(host, T::kSelf, frame, delegate, true);
}

// The view's rectangle is expressed in its parent's coordinates, so it is converted to local ones;
// a view without a parent uses it unchanged.
CoordRect NonStandardShapeBoxView::InnerRect() const
{
    return GetParent() ? ConvertRectFromView(ViewRect(), GetParent()) : ViewRect();
}

RenderStyle* NonStandardShapeBoxView::InnerStyle()
{
    IBlockHostView* host = GetHostView();
    return host ? host->GetWritableStyle(InnerRect(), T::kInnerBorder, host->GetState()) : nullptr;
}

const RenderStyle* NonStandardShapeBoxView::GetInnerStyle() const
{
    IBlockHostView* host = GetHostView();
    return host ? host->GetStyle(InnerRect(), T::kInnerBorder, host->GetState()) : nullptr;
}

Coord NonStandardShapeBoxView::OwnPadding(int side) const
{
    const RenderStyle* s = GetStyle();
    if (!s)
        return 0;
    const RenderLength& l = s->PaddingLength(side);
    // Percentages refer to the container's width for all four sides, top and bottom included: 10
    // percent in a 300 wide container is 30.
    if (l.type == RenderLength::kPercent)
        return l.value * AvailableContainerWidth(this) / 100;
    // Lengths that are neither percent nor fixed count as no padding.
    return l.type == RenderLength::kFixed ? l.value : 0;
}

#define TN_INNER_BORDER(Name, side)                                        \
    Coord NonStandardShapeBoxView::Name() const                            \
    {                                                                      \
        const RenderStyle* inner = GetInnerStyle();                        \
        return CSSBlockView::Name() + (inner ? SideWidth(inner->Borders(), side) : 0); \
    }
// Layout sees one border per side: a base width of 2 and an inner width of 3 report 5. The index
// must match SideWidth.
TN_INNER_BORDER(BorderTop, 0)
TN_INNER_BORDER(BorderRight, 1)
TN_INNER_BORDER(BorderBottom, 2)
TN_INNER_BORDER(BorderLeft, 3)
#undef TN_INNER_BORDER

CoordRect NonStandardShapeBoxView::GetHomogeneousRect() const
{
    ScratchGraphics g;
    // The renderer keeps to the scratch graphics, so it is declared after it and destroyed before
    // it.
    std::unique_ptr<CSSBoxRenderer> r = CreateBoxRenderer(&g.Get());
    return r ? r->HomogeneousRect(false) : CoordRect {};
}

void NonStandardShapeBoxView::DrawView(IGraphics& graphics, const CoordRect&)
{
    cairo_set_antialias(graphics.GetCairoContext(), CAIRO_ANTIALIAS_DEFAULT);
    IBlockHostView* host = GetHostView();
    if (!host || !GetStyle() || !GetInnerStyle())
        return;
    std::unique_ptr<CSSBoxRenderer> r = CreateBoxRenderer(&graphics);
    if (!r)
        return;
    InitBoxRenderer(*r);
    State state = host->GetState();
    if (host->HasBorderColorOverride(T::kInnerBorder, state))
        if (auto* composite = dynamic_cast<ICompositeBoxRenderer*>(r.get()))
            composite->SetInnerBorderColor(host->GetBorderColor(T::kInnerBorder, state));
    r->RenderBox();
}

bool NonStandardShapeBoxView::HitTest(const Vireo::CoordPoint& p) const
{
    if (!CSSBlockView::HitTest(p))
        return false;
    ScratchGraphics g;
    std::unique_ptr<CSSBoxRenderer> r = CreateBoxRenderer(&g.Get());
    if (!r)
        return false;
    g.Get().BeginPath();
    r->EmitBorderEdgePath();
    // cairo_in_fill ignores clipping and surface size, which is why a one-pixel device can answer
    // for points far outside it.
    return cairo_in_fill(g.Context(), p.x, p.y);
}
