/*
 * Reads one gradient stop's offset, colour and opacity, either from separate attributes or from
 * declarations inside a style attribute.
 */
#include "DesignSurface/SVGGradientStop.h"

#include <boost/regex.hpp>

#include <algorithm>

bool SVGGradientStop::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    double v = 0;
    if (name == "offset") {
        if (!ParseFloatFromString(value, v))
            return false;
        offset = float(v);
        return true;
    }
    if (name == "stop-color") {
        // Parsed into a local first, so a bad colour leaves the stop's current one in place.
        igColor c = igColor::kBlack;
        if (!GetColorFromStr(value, c))
            return false;
        color = c;
        return true;
    }
    if (name == "stop-opacity") {
        if (!ParseFloatFromString(value, v))
            return false;
        // Opacity is held to the range 0 to 1, so 1.5 becomes 1.
        color.alpha = float(std::clamp(v, 0.0, 1.0));
        return true;
    }
    if (name == "style") {
        static const boost::regex decl("\\s*;\\s*"), colon("\\s*:\\s*");
        // The -1 asks for the text between separators: "stop-color: red; stop-opacity: 0.5" gives
        // two pieces, each then split at its first colon.
        for (boost::sregex_token_iterator it(value.begin(), value.end(), decl, -1), end; it != end; ++it) {
            std::string d = *it;
            boost::smatch m;
            if (!boost::regex_search(d, m, colon))
                continue;
            std::string n = m.prefix().str(), val = m.suffix().str();
            if (n == "stop-color")
                GetColorFromStr(val, color);
            else if (n == "stop-opacity" && ParseFloatFromString(val, v))
                color.alpha = float(std::clamp(v, 0.0, 1.0));
        }
        // The attribute counts as handled even if some declarations were unknown or did not parse.
        return true;
    }
    return SVGObject::ParseAttributeImpl(name, value, ids, refs);
}
