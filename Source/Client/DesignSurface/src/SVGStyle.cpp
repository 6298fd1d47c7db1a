/*
 * Parses single style declarations into paint, opacity, width and dash fields, with types and
 * flags that tell a set value from an unset one. A fill that refers to a gradient stores only the
 * id and queues the style in refs; ResolveReferences later turns the id into a pointer.
 * SVGShape::Render reads the result.
 */
#include "DesignSurface/SVGStyle.h"

#include "DesignSurface/SVGGradient.h"

#include <algorithm>

namespace {

// The id of a paint reference such as url(#name): the text between "#"
// and the next ")".
bool ReferenceId(const std::string& value, std::string& id)
{
    size_t hash = value.find('#');
    if (hash == std::string::npos)
        return false;
    size_t close = value.find(')', hash);
    if (close == std::string::npos)
        return false;
    id = value.substr(hash + 1, close - hash - 1);
    return true;
}

bool IsReference(const std::string& value) { return value.find("url(") != std::string::npos; }

}

bool SVGStyle::ParseDeclaration(const std::string& name, const std::string& value, bool inStyle, SVGReferenceList& refs)
{
    if (name == "fill") {
        std::string id;
        // A reference holds "#" and would otherwise read as a hexadecimal colour.
        if (IsReference(value) && ReferenceId(value, id)) {
            fillRefId = id;
            fillType = kGradient;
            refs.push_back(this);
            return true;
        }
        if (GetColorFromStr(value, fillColor)) {
            fillType = kColor;
            // Opacity and colour may come in either order. "fill-opacity" 0.5 before a colour is
            // applied here; after the colour, the fill-opacity branch sets the alpha.
            if (fillOpacitySet)
                fillColor.alpha = fillOpacity;
            return true;
        }
        if (value == "none") {
            fillType = kPaintNone;
            return true;
        }
        // Reached when the value is no colour: text with "#" and a later ")" counts as a reference
        // even without "url(".
        if (ReferenceId(value, id)) {
            fillRefId = id;
            fillType = kGradient;
            refs.push_back(this);
            return true;
        }
        return false;
    }
    if (name == "stroke") {
        if (GetColorFromStr(value, strokeColor)) {
            strokeType = kColor;
            if (strokeOpacitySet)
                strokeColor.alpha = strokeOpacity;
            return true;
        }
        if (value == "none") {
            strokeType = kPaintNone;
            return true;
        }
        return false;
    }
    double v = 0;
    if (name == "fill-opacity") {
        if (!ParseFloatFromString(value, v))
            return false;
        fillOpacity = float(std::clamp(v, 0.0, 1.0));
        fillOpacitySet = true;
        fillColor.alpha = fillOpacity;
        return true;
    }
    if (name == "stroke-opacity") {
        if (!ParseFloatFromString(value, v))
            return false;
        // As an attribute, 1.5 is refused and the earlier opacity stays; inside a style attribute
        // it is clamped to 1.
        if (!inStyle && (v < 0 || v > 1))
            return false;
        strokeOpacity = float(std::clamp(v, 0.0, 1.0));
        strokeOpacitySet = true;
        strokeColor.alpha = strokeOpacity;
        return true;
    }
    if (name == "stroke-width") {
        if (!ParseFloatFromString(value, v))
            return false;
        strokeWidthSet = true;
        strokeWidth = float(v);
        return true;
    }
    if (name == "stroke-dasharray") {
        hasDashArray = true;
        for (double d : ParseFloatArrayFromStr(value)) {
            // One negative length switches the pattern off, and Render then sets no dash for this
            // shape.
            if (d < 0)
                hasDashArray = false;
            // Lengths beyond kMaxDashes are dropped.
            if (dashCount < kMaxDashes)
                dashes[size_t(dashCount++)] = float(d);
        }
        return true;
    }
    return false;
}

void SVGStyle::ResolveReferences(SVGIdMap& ids)
{
    auto it = ids.find(fillRefId);
    if (it == ids.end())
        return;
    // The map can hold objects of other kinds, so the type is checked. An unknown id or another
    // kind leaves fillGradient as it was; the pointer is borrowed from the drawing.
    if (auto* g = dynamic_cast<SVGGradient*>(it->second))
        fillGradient = g;
}
