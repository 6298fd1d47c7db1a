/*
 * Reads the attributes that shapes have in common and draws a shape with its style and transform
 * applied around RenderImpl. Presentation attributes and the style attribute land in one SVGStyle,
 * made when the first of them is met. Render changes the graphics context and the shared renderer
 * state, calls RenderImpl and puts both back, so a sibling starts from the parent's paint again.
 */
#include "DesignSurface/SVGShape.h"

#include "DesignSurface/SVGGradient.h"
#include "SVGImageRendererState.h"
#include "DesignSurface/SVGRenderStyle.h"
#include "Lattice/IGraphics.h"

#include <boost/regex.hpp>

namespace {

bool IsStyleName(const std::string& n)
{
    return n == "fill" || n == "stroke" || n == "stroke-width" || n == "stroke-opacity" || n == "stroke-dasharray"
        || n == "fill-opacity";
}

}

bool SVGShape::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    if (SVGObject::ParseAttributeImpl(name, value, ids, refs))
        return true;
    if (IsStyleName(name)) {
        if (!m_style)
            m_style = std::make_shared<SVGStyle>();
        return m_style->ParseDeclaration(name, value, false, refs);
    }
    if (name == "style") {
        if (!m_style)
            m_style = std::make_shared<SVGStyle>();
        static const boost::regex decl("\\s*;\\s*"), colon("\\s*:\\s*");
        // The -1 yields the text between separators. "fill : red; stroke:none" gives "fill : red"
        // and "stroke:none", each then split at its first colon.
        for (boost::sregex_token_iterator it(value.begin(), value.end(), decl, -1), end; it != end; ++it) {
            std::string d = *it;
            boost::smatch m;
            if (!boost::regex_search(d, m, colon))
                continue;
            std::string n = m.prefix().str();
            size_t lead = n.find_first_not_of(" \t\r\n");
            n = lead == std::string::npos ? std::string() : n.substr(lead);
            // The result is ignored, so one bad declaration does not reject the others.
            if (IsStyleName(n))
                m_style->ParseDeclaration(n, m.suffix().str(), true, refs);
        }
        return true;
    }
    if (name == "transform" && TakesTransform()) {
        auto t = SVGTransform::Parse(value);
        if (!t) {
            // A transform that fails to parse also drops one set earlier.
            m_transform.reset();
            return false;
        }
        m_transform = std::move(t);
        return true;
    }
    return false;
}

void SVGShape::Render(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle* rs) const
{
    // A degenerate transform (scale(0)) shows nothing of the shape.
    if (m_transform && !IGraphics::IsDrawableTransform(m_transform->matrix))
        return;
    // A recolorable shape takes the override even with a fill of its own; other shapes inherit it
    // from the parent only while their own fill is unset.
    bool override = IsRecolorable()
        || (state.fillOverride && (!m_style || m_style->fillType == SVGStyle::kUnset));
    bool saveGraphics = m_style || m_transform || override;
    // The copy restores plain fields only. useBudget is a pointer, so what children spend stays
    // spent.
    SVGImageRendererState saved = state;
    if (saveGraphics)
        g.SaveState();
    state.fillOverride = override;
    if (m_style) {
        const SVGStyle& s = *m_style;
        if (s.fillType != SVGStyle::kUnset) {
            state.fillPaintType = s.fillType;
            // A child that sets only its stroke keeps the gradient it inherits.
            state.gradient = s.fillGradient;
        }
        if (s.strokeType != SVGStyle::kUnset)
            state.strokeOn = s.strokeType == SVGStyle::kColor;
        if (s.fillType == SVGStyle::kColor) {
            g.SetFillColor(s.fillColor);
        } else if (s.fillType == SVGStyle::kUnset && s.fillOpacitySet) {
            // Opacity without a fill applies to the inherited colour and replaces its alpha
            // instead of multiplying it.
            igColor inherited = g.GetFillColor();
            inherited.alpha = s.fillOpacity;
            g.SetFillColor(inherited);
        }
        if (s.strokeType == SVGStyle::kColor) {
            g.SetStrokeColor(s.strokeColor);
        } else if (s.strokeType == SVGStyle::kUnset && s.strokeOpacitySet) {
            igColor inherited = g.GetStrokeColor();
            inherited.alpha = s.strokeOpacity;
            g.SetStrokeColor(inherited);
        }
        if (s.strokeWidthSet)
            g.SetLineWidth(s.strokeWidth);
        if (s.hasDashArray && s.dashCount > 0) {
            // ParseDeclaration stops storing at kMaxDashes, so dashCount fits this array.
            double d[SVGStyle::kMaxDashes];
            for (int i = 0; i < s.dashCount; ++i)
                d[i] = s.dashes[size_t(i)];
            g.SetLineDash(0, d, s.dashCount);
        }
    }
    // Comes after the shape's own style so that the override wins. The gradient pointer is
    // borrowed from rs, which must live through RenderImpl.
    if (rs && override) {
        state.fillPaintType = rs->kind;
        state.gradient = rs->gradient.get();
        if (rs->kind == SVGRenderStyle::kColorFill)
            g.SetFillColor(rs->color);
    }
    if (m_transform)
        g.ConcatCTM(m_transform->matrix);
    RenderImpl(g, state, rs);
    if (saveGraphics)
        g.RestoreState();
    state = saved;
}
