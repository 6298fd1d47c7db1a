/*
 * Gives SVG objects their id and turns attribute text into numbers and colours. ParseAttribute
 * takes the id itself and hands other names to ParseAttributeImpl, which answers false for a name
 * it does not handle. The text helpers search for numbers inside the string instead of demanding
 * an exact format, and they leave the caller's output untouched when they fail. GetColorFromStr
 * tries hex, then rgb, then the keyword table, and stores channels from 0 to 1.
 */
#include "DesignSurface/SVGObject.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/regex.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Matches one number with optional sign, fraction and exponent. No separator is needed between
// numbers, so "10-5" holds 10 and -5, and "0.5.5" holds 0.5 and .5. The expression is built once,
// at the first call.
const boost::regex& NumberPattern()
{
    static const boost::regex re("[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?");
    return re;
}

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// The colour keywords of SVG 1.1, sorted for bisection.
const NamedColor kNamedColors[] = {
    { "aliceblue", 0xf0f8ff }, { "antiquewhite", 0xfaebd7 }, { "aqua", 0x00ffff }, { "aquamarine", 0x7fffd4 },
    { "azure", 0xf0ffff }, { "beige", 0xf5f5dc }, { "bisque", 0xffe4c4 }, { "black", 0x000000 },
    { "blanchedalmond", 0xffebcd }, { "blue", 0x0000ff }, { "blueviolet", 0x8a2be2 }, { "brown", 0xa52a2a },
    { "burlywood", 0xdeb887 }, { "cadetblue", 0x5f9ea0 }, { "chartreuse", 0x7fff00 }, { "chocolate", 0xd2691e },
    { "coral", 0xff7f50 }, { "cornflowerblue", 0x6495ed }, { "cornsilk", 0xfff8dc }, { "crimson", 0xdc143c },
    { "cyan", 0x00ffff }, { "darkblue", 0x00008b }, { "darkcyan", 0x008b8b }, { "darkgoldenrod", 0xb8860b },
    { "darkgray", 0xa9a9a9 }, { "darkgreen", 0x006400 }, { "darkgrey", 0xa9a9a9 }, { "darkkhaki", 0xbdb76b },
    { "darkmagenta", 0x8b008b }, { "darkolivegreen", 0x556b2f }, { "darkorange", 0xff8c00 },
    { "darkorchid", 0x9932cc }, { "darkred", 0x8b0000 }, { "darksalmon", 0xe9967a }, { "darkseagreen", 0x8fbc8f },
    { "darkslateblue", 0x483d8b }, { "darkslategray", 0x2f4f4f }, { "darkslategrey", 0x2f4f4f },
    { "darkturquoise", 0x00ced1 }, { "darkviolet", 0x9400d3 }, { "deeppink", 0xff1493 },
    { "deepskyblue", 0x00bfff }, { "dimgray", 0x696969 }, { "dimgrey", 0x696969 }, { "dodgerblue", 0x1e90ff },
    { "firebrick", 0xb22222 }, { "floralwhite", 0xfffaf0 }, { "forestgreen", 0x228b22 }, { "fuchsia", 0xff00ff },
    { "gainsboro", 0xdcdcdc }, { "ghostwhite", 0xf8f8ff }, { "gold", 0xffd700 }, { "goldenrod", 0xdaa520 },
    { "gray", 0x808080 }, { "green", 0x008000 }, { "greenyellow", 0xadff2f }, { "grey", 0x808080 },
    { "honeydew", 0xf0fff0 }, { "hotpink", 0xff69b4 }, { "indianred", 0xcd5c5c }, { "indigo", 0x4b0082 },
    { "ivory", 0xfffff0 }, { "khaki", 0xf0e68c }, { "lavender", 0xe6e6fa }, { "lavenderblush", 0xfff0f5 },
    { "lawngreen", 0x7cfc00 }, { "lemonchiffon", 0xfffacd }, { "lightblue", 0xadd8e6 }, { "lightcoral", 0xf08080 },
    { "lightcyan", 0xe0ffff }, { "lightgoldenrodyellow", 0xfafad2 }, { "lightgray", 0xd3d3d3 },
    { "lightgreen", 0x90ee90 }, { "lightgrey", 0xd3d3d3 }, { "lightpink", 0xffb6c1 }, { "lightsalmon", 0xffa07a },
    { "lightseagreen", 0x20b2aa }, { "lightskyblue", 0x87cefa }, { "lightslategray", 0x778899 },
    { "lightslategrey", 0x778899 }, { "lightsteelblue", 0xb0c4de }, { "lightyellow", 0xffffe0 },
    { "lime", 0x00ff00 }, { "limegreen", 0x32cd32 }, { "linen", 0xfaf0e6 }, { "magenta", 0xff00ff },
    { "maroon", 0x800000 }, { "mediumaquamarine", 0x66cdaa }, { "mediumblue", 0x0000cd },
    { "mediumorchid", 0xba55d3 }, { "mediumpurple", 0x9370db }, { "mediumseagreen", 0x3cb371 },
    { "mediumslateblue", 0x7b68ee }, { "mediumspringgreen", 0x00fa9a }, { "mediumturquoise", 0x48d1cc },
    { "mediumvioletred", 0xc71585 }, { "midnightblue", 0x191970 }, { "mintcream", 0xf5fffa },
    { "mistyrose", 0xffe4e1 }, { "moccasin", 0xffe4b5 }, { "navajowhite", 0xffdead }, { "navy", 0x000080 },
    { "oldlace", 0xfdf5e6 }, { "olive", 0x808000 }, { "olivedrab", 0x6b8e23 }, { "orange", 0xffa500 },
    { "orangered", 0xff4500 }, { "orchid", 0xda70d6 }, { "palegoldenrod", 0xeee8aa }, { "palegreen", 0x98fb98 },
    { "paleturquoise", 0xafeeee }, { "palevioletred", 0xdb7093 }, { "papayawhip", 0xffefd5 },
    { "peachpuff", 0xffdab9 }, { "peru", 0xcd853f }, { "pink", 0xffc0cb }, { "plum", 0xdda0dd },
    { "powderblue", 0xb0e0e6 }, { "purple", 0x800080 }, { "red", 0xff0000 }, { "rosybrown", 0xbc8f8f },
    { "royalblue", 0x4169e1 }, { "saddlebrown", 0x8b4513 }, { "salmon", 0xfa8072 }, { "sandybrown", 0xf4a460 },
    { "seagreen", 0x2e8b57 }, { "seashell", 0xfff5ee }, { "sienna", 0xa0522d }, { "silver", 0xc0c0c0 },
    { "skyblue", 0x87ceeb }, { "slateblue", 0x6a5acd }, { "slategray", 0x708090 }, { "slategrey", 0x708090 },
    { "snow", 0xfffafa }, { "springgreen", 0x00ff7f }, { "steelblue", 0x4682b4 }, { "tan", 0xd2b48c },
    { "teal", 0x008080 }, { "thistle", 0xd8bfd8 }, { "tomato", 0xff6347 }, { "turquoise", 0x40e0d0 },
    { "violet", 0xee82ee }, { "wheat", 0xf5deb3 }, { "white", 0xffffff }, { "whitesmoke", 0xf5f5f5 },
    { "yellow", 0xffff00 }, { "yellowgreen", 0x9acd32 },
};

// Splits 0xRRGGBB into channels and leaves the rest of the colour alone: 0xff8c00 gives 1, 140 /
// 255 = 0.549 and 0.
void SetRGB(igColor& c, uint32_t rgb)
{
    c.red = float((rgb >> 16) & 0xFF) / 255.f;
    c.green = float((rgb >> 8) & 0xFF) / 255.f;
    c.blue = float(rgb & 0xFF) / 255.f;
}

// Reads the text after the '#', so the caller must have found one first. The colour is written
// only when the digits have passed the checks.
bool ReadHex(const std::string& v, igColor& c)
{
    size_t hash = v.find('#');
    std::string digits = v.substr(hash + 1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
        digits.pop_back();
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
        digits.erase(digits.begin());
    // The short form doubles its digits: "f80" becomes "ff8800". The list is built from the old
    // digits before the assignment replaces them.
    if (digits.size() == 3)
        digits = { digits[0], digits[0], digits[1], digits[1], digits[2], digits[2] };
    // Six digits at most keep the value within the 24 bits that SetRGB takes apart.
    if (digits.empty() || digits.size() > 6)
        return false;
    // strtoul would stop quietly at a bad character and would accept a sign, so the digits are
    // checked first.
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); }))
        return false;
    SetRGB(c, uint32_t(std::strtoul(digits.c_str(), nullptr, 16)));
    return true;
}

// Collects the numbers in text such as "rgb(255, 128, 0)" and needs exactly three; a fourth, as in
// an rgba form, makes it fail.
bool ReadRGB(const std::string& v, igColor& c)
{
    static const boost::regex re("[0-9]+\\.?[0-9]*");
    std::vector<double> n;
    for (boost::sregex_iterator it(v.begin(), v.end(), re), end; it != end; ++it)
        n.push_back(std::strtod(it->str().c_str(), nullptr));
    if (n.size() != 3)
        return false;
    // One '%' anywhere makes the three numbers percentages: 50 becomes 50 * 255 / 100 = 127.5,
    // which the cast to int cuts to 127. Values above 255 are clamped, so a plain 300 counts as
    // 255.
    bool percent = v.find('%') != std::string::npos;
    float* out[3] = { &c.red, &c.green, &c.blue };
    for (int i = 0; i < 3; ++i) {
        double x = percent ? n[i] * 255 / 100 : n[i];
        x = std::clamp(x, 0.0, 255.0);
        *out[i] = float(int(x)) / 255.f;
    }
    return true;
}

}

bool SVGObject::ParseAttribute(const std::string& name, const std::string& value, SVGIdMap& ids, SVGReferenceList& refs)
{
    if (name == "id") {
        m_id = value;
        // The map holds a bare pointer, so an entry must go before its object does;
        // SVGParser::Parse sees to that for the objects it drops. A later object with the same id
        // takes over the entry.
        if (!m_id.empty())
            ids[m_id] = this;
        return true;
    }
    return ParseAttributeImpl(name, value, ids, refs);
}

// Reached from ParseAttribute for names other than "id". True means the name was recognised, even
// if the value changed nothing.
bool SVGObject::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap&, SVGReferenceList&)
{
    if (name != "class")
        return false;
    // This is a substring test, so the word may stand among other class names.
    if (value.find("tn_fill") != std::string::npos)
        m_recolor = true;
    return true;
}

// Takes the first number found anywhere in the text, so a unit is ignored: "12px" gives 12. With a
// '%' the result is a fraction: "50%" gives 0.5.
bool SVGObject::ParseFloatFromString(const std::string& value, double& out)
{
    boost::smatch m;
    if (!boost::regex_search(value, m, NumberPattern()))
        return false;
    double v = std::strtod(m.str().c_str(), nullptr);
    if (value.find('%') != std::string::npos)
        v /= 100;
    out = v;
    return true;
}

// Returns the numbers in their order and skips what lies between them; text without numbers gives
// an empty vector. Unlike ParseFloatFromString, it does not scale percentages.
std::vector<double> SVGObject::ParseFloatArrayFromStr(const std::string& value)
{
    std::vector<double> out;
    for (boost::sregex_iterator it(value.begin(), value.end(), NumberPattern()), end; it != end; ++it)
        out.push_back(std::strtod(it->str().c_str(), nullptr));
    return out;
}

bool SVGObject::GetColorFromStr(const std::string& value, igColor& color)
{
    std::string v = boost::algorithm::to_lower_copy(value);
    if (v.find('#') != std::string::npos)
        return ReadHex(v, color);
    if (v.find("rgb") != std::string::npos)
        return ReadRGB(v, color);
    // The longest keyword, "lightgoldenrodyellow", has 20 letters. The length is taken before
    // trimming, so surrounding spaces count towards the 22.
    if (v.size() > 22)
        return false;
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.pop_back();
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.erase(v.begin());
    // The bisection needs the table in strcmp order and in lower case, which is why the text was
    // lowered above. A new keyword must go in at its sorted place.
    auto it = std::lower_bound(std::begin(kNamedColors), std::end(kNamedColors), v,
        [](const NamedColor& a, const std::string& b) { return std::strcmp(a.name, b.c_str()) < 0; });
    // lower_bound finds the first name that is not smaller, which need not be equal: "pinkish"
    // lands on "plum" and is turned down here.
    if (it == std::end(kNamedColors) || v != it->name)
        return false;
    SetRGB(color, it->rgb);
    return true;
}
