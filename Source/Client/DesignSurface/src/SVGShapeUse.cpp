/*
 * Shows another element of the drawing by acting as a group around it. Parsing keeps the id after
 * "#" and queues the object in refs; ResolveReferences later looks the id up and adds the target
 * as a child, and RenderImpl draws it within the shared budget.
 */
#include "DesignSurface/SVGShapeUse.h"

#include "SVGImageRendererState.h"

bool SVGShapeUse::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    if (name == "x" || name == "y" || name == "width" || name == "height")
        return ParseGeometry(name, value);
    if ((name == "href" || name == "xlink:href") && !value.empty() && value[0] == '#') {
        m_href = value.substr(1);
        refs.push_back(this);
        return true;
    }
    return SVGShapeGroup::ParseAttributeImpl(name, value, ids, refs);
}

void SVGShapeUse::ResolveReferences(SVGIdMap& ids)
{
    // A use listed twice (href and xlink:href) resolves once.
    if (m_resolved)
        return;
    auto it = ids.find(m_href);
    if (it == ids.end())
        return;
    SVGObject* target = it->second;
    SVGObjectType t = target->GetType();
    // These range tests depend on the order of the SVGObjectType values.
    if ((t >= kLine && t <= kPolygon) || t == kSimpleShape) {
        AppendShapeReference(static_cast<SVGShape*>(target));
    } else if (t >= kUse && t <= kSVG) {
        const auto& group = static_cast<const SVGShapeGroup&>(*target);
        // A copy can take this element's size without changing the target that other uses show.
        auto copy = std::make_unique<SVGShapeGroup>(kGroup, true);
        copy->ShallowCopy(group);
        if (hasPositionOrSize && (t == kSymbol || t == kSVG)) {
            copy->width = width;
            copy->height = height;
            copy->sizeIsFraction = sizeIsFraction;
        }
        AppendShape(std::move(copy));
    } else {
        return;
    }
    m_resolved = true;
    // As fractions without a viewBox, these make RenderImpl apply only x and y, with no clip or
    // scale.
    width = 1;
    height = 1;
    sizeIsFraction = true;
}

void SVGShapeUse::RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const
{
    // Ends the recursion when the target contains this use.
    if (m_rendering)
        return;
    if (state.useBudget) {
        if (*state.useBudget <= 0)
            return;
        --*state.useBudget;
    }
    m_rendering = true;
    SVGShapeGroup::RenderImpl(g, state, rs);
    m_rendering = false;
}
