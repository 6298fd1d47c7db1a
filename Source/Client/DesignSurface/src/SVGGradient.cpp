/*
 * Reads gradient attributes and links gradients that borrow stops from another. Parsing only notes
 * the target id and queues the gradient in refs; ResolveReferences looks the id up later, when the
 * target may have been registered even if it comes further on in the document.
 */
#include "DesignSurface/SVGGradient.h"

namespace {

bool ParseHref(const std::string& name, const std::string& value, std::string& href)
{
    // Only local references are taken: "#a" yields "a". Anything else leaves href unchanged and
    // falls through to the later handlers.
    if ((name != "href" && name != "xlink:href") || value.empty() || value[0] != '#')
        return false;
    href = value.substr(1);
    return true;
}

}

bool SVGGradient::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    if (ParseHref(name, value, m_href)) {
        refs.push_back(this);
        return true;
    }
    if (name == "gradientUnits") {
        // Other values are accepted too, but leave the flag as it was.
        if (value == "userSpaceOnUse")
            m_userSpace = true;
        return true;
    }
    return SVGObject::ParseAttributeImpl(name, value, ids, refs);
}

void SVGGradient::ResolveReferences(SVGIdMap& ids)
{
    auto it = ids.find(m_href);
    // An unknown id, a reference to itself or a target that is not a gradient leaves the stops as
    // they are.
    if (it == ids.end() || it->second == this)
        return;
    if (auto* other = dynamic_cast<SVGGradient*>(it->second))
        m_stops = other->m_stops;
}

bool SVGLinearGradient::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    Vireo::Coord* target = name == "x1" ? &x1 : name == "y1" ? &y1 : name == "x2" ? &x2 : name == "y2" ? &y2 : nullptr;
    if (target)
        return ParseFloatFromString(value, *target);
    return SVGGradient::ParseAttributeImpl(name, value, ids, refs);
}

bool SVGRadialGradient::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    Vireo::Coord* target = name == "cx" ? &cx : name == "cy" ? &cy : name == "r" ? &r : nullptr;
    if (target)
        return ParseFloatFromString(value, *target);
    return SVGGradient::ParseAttributeImpl(name, value, ids, refs);
}
