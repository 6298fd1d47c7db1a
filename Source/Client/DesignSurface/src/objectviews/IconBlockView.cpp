#include "DesignSurface/IconBlockView.h"

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/SVGGradient.h"
#include "DesignSurface/SVGImage.h"
#include "DesignSurface/SVGParser.h"
#include "DesignSurface/SVGRenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Trellis/FieldLayoutObject.h"

#include <map>
#include <memory>

namespace {

std::map<std::string, std::unique_ptr<SVGImage>>& SVGImageCache()
{
    static std::map<std::string, std::unique_ptr<SVGImage>> sSVGImageCache;
    return sSVGImageCache;
}

}

void IconBlockView::InitIcon(IBlockHostView* host, Component component, const Vireo::CoordRect& rect,
    IBlockViewDelegate* delegate)
{
    m_owner = dynamic_cast<LayoutObjectView*>(host);
    Init(host, component, rect, delegate, true);
}

const SVGImage* IconBlockView::GetSVGImage(const std::string& svg)
{
    auto& cache = SVGImageCache();
    auto it = cache.find(svg);
    if (it == cache.end())
        it = cache.emplace(svg, SVGParser(svg).Parse()).first;
    return it->second.get();
}

void IconBlockView::DrawSVGIcon(IGraphics& graphics, const std::string& svg, const Vireo::CoordRect& rect,
    const igColor& color)
{
    if (const SVGImage* image = GetSVGImage(svg)) {
        SVGRenderStyle style(color, nullptr);
        image->Render(graphics, rect, &style);
    }
}

void IconBlockView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    const IBlockHostView* host = GetHostView();
    if (!host || !m_owner || !host->DrawBordersAndBackground(GetComponent()) || !host->DrawIconOrScrollbar())
        return;
    CSSBlockView::DrawView(graphics, dirty);
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(m_owner->GetLayoutObject());
    if (!field || !field->HasIcon())
        return;
    const Vireo::CoordRect bounds = GetBounds();
    // A square icon box centred in the block, its side 0.6 of the smaller extent.
    const double side = std::min(bounds.width, bounds.height) * 0.6;
    if (side <= 0)
        return;
    const Vireo::CoordRect icon { bounds.left + (bounds.width - side) / 2, bounds.top + (bounds.height - side) / 2,
        side, side };
    igColor color = igColor::kBlack;
    if (const RenderStyle* style = GetStyle())
        if (style->IconColor().alpha > 0)
            color = style->IconColor();
    igColor override;
    if (host->HasIconColorOverride(GetComponent(), Vireo::TNStyle::kNormal, &override))
        color = override;
    const char* svg = field->GetDisplayType() == Vireo::FieldLayoutObject::kCalendar
        ? Vireo::FieldLayoutObject::kCalendarSVG : Vireo::FieldLayoutObject::kDropDownArrowSVG;
    DrawSVGIcon(graphics, svg, icon, color);
}
