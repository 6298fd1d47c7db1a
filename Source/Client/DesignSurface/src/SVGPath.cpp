/*
 * Turns the text of a "d" or "points" attribute into a list of segments and draws that list.
 * Parsing keeps the coordinates as written, relative ones included; they become absolute only when
 * DrawSegments replays the list with the current point kept in the renderer state. RenderImpl
 * builds the path that way, then picks fill, stroke or gradient from the same state.
 */
#include "DesignSurface/SVGPath.h"

#include "DesignSurface/SVGGradient.h"
#include "SVGGradientDrawing.h"
#include "SVGImageRendererState.h"
#include "Lattice/IGraphics.h"

#include <boost/regex.hpp>

#include <cctype>
#include <cstdlib>

void SVGPath::MoveTo(Vireo::CoordPoint p, bool abs) { m_segments.push_back(std::make_unique<SVGPathSegMoveTo>(p, abs)); }
void SVGPath::LineTo(Vireo::CoordPoint p, bool abs) { m_segments.push_back(std::make_unique<SVGPathSegLineTo>(p, abs)); }
void SVGPath::ClosePath() { m_segments.push_back(std::make_unique<SVGPathSegClosePath>()); }

void SVGPath::CubicCurveTo(Vireo::CoordPoint c1, Vireo::CoordPoint c2, Vireo::CoordPoint end, bool abs)
{
    m_segments.push_back(std::make_unique<SVGPathSegCubicCurveTo>(c1, c2, end, abs));
}

// Takes no first control point: the segment works it out from its predecessor while drawing, so
// the order of the list matters.
void SVGPath::ShortCubicCurveTo(Vireo::CoordPoint c2, Vireo::CoordPoint end, bool abs)
{
    m_segments.push_back(std::make_unique<SVGPathSegSmoothCubicCurveTo>(c2, end, abs));
}

void SVGPath::QuadraticCurveTo(Vireo::CoordPoint c, Vireo::CoordPoint end, bool abs)
{
    m_segments.push_back(std::make_unique<SVGPathSegQuadraticCurveTo>(c, end, abs));
}

void SVGPath::ShortQuadraticCurveTo(Vireo::CoordPoint end, bool abs)
{
    m_segments.push_back(std::make_unique<SVGPathSegSmoothQuadraticCurveTo>(end, abs));
}

void SVGPath::EllipticArcTo(Vireo::CoordPoint radii, Vireo::Coord rotation, bool largeArc, bool sweep,
    Vireo::CoordPoint end, bool abs)
{
    m_segments.push_back(std::make_unique<SVGPathSegEllipticArcTo>(radii, rotation, largeArc, sweep, end, abs));
}

// Stores one coordinate; the other is taken from the current point at drawing time.
void SVGPath::AxleLineTo(Vireo::Coord c, bool horizontal, bool abs)
{
    m_segments.push_back(std::make_unique<SVGPathSegAxleLineTo>(c, horizontal, abs));
}

// The names count only for the matching type: "d" on a polygon or "points" on a path goes on to
// SVGShape.
bool SVGPath::ParseAttributeImpl(const std::string& name, const std::string& value, SVGIdMap& ids,
    SVGReferenceList& refs)
{
    if (name == "d" && GetType() == kPath) {
        ParsePathData(value);
        return true;
    }
    if (name == "points" && (GetType() == kPolyline || GetType() == kPolygon)) {
        ParsePoints(value);
        return true;
    }
    return SVGShape::ParseAttributeImpl(name, value, ids, refs);
}

namespace {

// The arguments of arcs, seven at a time: the large-arc and sweep flags are
// one character each, so "a7 7 0 100 14" holds the flags 1 and 0 and the
// end point (0, 14). Reading stops at the first argument that does not parse.
std::vector<double> ParseArcArguments(const std::string& s)
{
    // This form also accepts a number that ends in a dot, such as "5.".
    static const boost::regex number("[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?");
    std::vector<double> out;
    size_t pos = 0;
    auto skip = [&] {
        while (pos < s.size() && (std::isspace(static_cast<unsigned char>(s[pos])) || s[pos] == ','))
            ++pos;
    };
    for (;;) {
        skip();
        if (pos >= s.size())
            break;
        // The count of values read so far gives the place within the current arc: with 10 values
        // stored, the next is 10 % 7 = 3, a large-arc flag.
        const size_t slot = out.size() % 7;
        if (slot == 3 || slot == 4) {
            if (s[pos] != '0' && s[pos] != '1')
                break;
            out.push_back(s[pos] == '1' ? 1 : 0);
            ++pos;
            continue;
        }
        boost::smatch m;
        // match_continuous ties the match to pos; without it the search would jump over bad
        // characters to a later number.
        if (!boost::regex_search(s.cbegin() + std::ptrdiff_t(pos), s.cend(), m, number, boost::match_continuous))
            break;
        out.push_back(std::strtod(m.str().c_str(), nullptr));
        pos += size_t(m.length());
    }
    return out;
}

}

// Cuts the text into pieces of one command letter and its arguments, then takes the arguments in
// groups of the size the command needs. "M10 10 20 20z" becomes a move to (10, 10), a line to (20,
// 20) and a close.
void SVGPath::ParsePathData(const std::string& d)
{
    // E and e appear among the argument characters for exponents; another letter ends the piece.
    static const boost::regex command("[MmZzLlCcSsHhVvAaQqTt][0-9\\.,\\s\\-+Ee]*");
    static const boost::regex token("([-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?)|([A-Za-z])");
    for (boost::sregex_iterator it(d.begin(), d.end(), command), end; it != end; ++it) {
        std::string cmd = it->str();
        char letter = cmd[0];
        std::vector<double> n;
        std::string rest = cmd.substr(1);
        if (std::toupper(static_cast<unsigned char>(letter)) == 'A') {
            n = ParseArcArguments(rest);
        } else {
            for (boost::sregex_iterator t(rest.begin(), rest.end(), token), te; t != te; ++t) {
                // Group 1 is the number. A stray letter matches the other alternative and is
                // skipped.
                if ((*t)[1].matched)
                    n.push_back(std::strtod(t->str().c_str(), nullptr));
            }
        }
        // A capital letter means absolute coordinates, for the repeated groups as well.
        bool abs = std::isupper(static_cast<unsigned char>(letter));
        size_t i = 0;
        // Tests for k more arguments. Adding on the left avoids an unsigned subtraction that could
        // wrap, and an incomplete last group is dropped: "L1 2 3" draws one line.
        auto have = [&](size_t k) { return i + k <= n.size(); };
        switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'M':
            // Pairs after the first are implicit lines.
            for (bool first = true; have(2); i += 2, first = false) {
                if (first)
                    MoveTo({ n[i], n[i + 1] }, abs);
                else
                    LineTo({ n[i], n[i + 1] }, abs);
            }
            break;
        case 'L':
            for (; have(2); i += 2)
                LineTo({ n[i], n[i + 1] }, abs);
            break;
        // H and V take one number per line, so "H10 20" makes two lines.
        case 'H':
        case 'V':
            for (; have(1); i += 1)
                AxleLineTo(n[i], std::toupper(static_cast<unsigned char>(letter)) == 'H', abs);
            break;
        case 'C':
            for (; have(6); i += 6)
                CubicCurveTo({ n[i], n[i + 1] }, { n[i + 2], n[i + 3] }, { n[i + 4], n[i + 5] }, abs);
            break;
        case 'S':
            for (; have(4); i += 4)
                ShortCubicCurveTo({ n[i], n[i + 1] }, { n[i + 2], n[i + 3] }, abs);
            break;
        case 'Q':
            for (; have(4); i += 4)
                QuadraticCurveTo({ n[i], n[i + 1] }, { n[i + 2], n[i + 3] }, abs);
            break;
        case 'T':
            for (; have(2); i += 2)
                ShortQuadraticCurveTo({ n[i], n[i + 1] }, abs);
            break;
        // Incomplete arcs end here too: ParseArcArguments may stop inside a group of seven, and
        // have(7) leaves that rest out.
        case 'A':
            for (; have(7); i += 7)
                EllipticArcTo({ n[i], n[i + 1] }, n[i + 2], n[i + 3] != 0, n[i + 4] != 0, { n[i + 5], n[i + 6] }, abs);
            break;
        case 'Z':
            ClosePath();
            break;
        }
    }
}

// Points are absolute: the first pair is a move and the others are lines. An odd last number is
// ignored, so "0,0 10,0 5" gives two points.
void SVGPath::ParsePoints(const std::string& points)
{
    auto n = ParseFloatArrayFromStr(points);
    for (size_t i = 0; i + 2 <= n.size(); i += 2) {
        if (i == 0)
            MoveTo({ n[0], n[1] }, true);
        else
            LineTo({ n[i], n[i + 1] }, true);
    }
    // A polygon is closed only if there is at least one point to return to.
    if (GetType() == kPolygon && n.size() >= 2)
        ClosePath();
}

// Starts a new path and resets the state, so it can run twice in one rendering with the same
// result. Afterwards state.boundingBox covers the drawn segments.
void SVGPath::DrawSegments(IGraphics& g, SVGImageRendererState& state) const
{
    g.BeginPath();
    // The flag is needed because a zero rectangle would pull the origin into the box.
    state.boundingBoxEmpty = true;
    state.boundingBox = {};
    state.previousWasCubic = state.previousWasQuadratic = false;
    // Every path starts at the origin, so its first relative move is absolute.
    state.currentPoint = state.subpathStart = state.lastControlPoint = {};
    for (const auto& seg : m_segments)
        seg->RenderPathSeg(g, state);
}

// Without a gradient, a set stroke goes with a fill only for paint type 2. With no stroke, type 1
// paints nothing and the rest are filled.
void SVGPath::RenderImpl(IGraphics& g, SVGImageRendererState& state, const SVGRenderStyle*) const
{
    if (m_segments.empty())
        return;
    DrawSegments(g, state);
    if (state.fillPaintType == 3 && state.gradient) {
        const auto& stops = state.gradient->GetStops();
        g.SaveState();
        // A blend needs two stops. One stop gives its plain colour, and none gives the colour { 1,
        // 1, 1, 0 }.
        if (stops.size() < 2) {
            g.SetFillColor(stops.empty() ? igColor { 1, 1, 1, 0 } : stops[0]->color);
            g.FillPath();
        } else {
            // The box is the one DrawSegments has just measured, so it must be read after that
            // call.
            Vireo::CoordRect box = state.boundingBox;
            g.ClipToPath();
            SVG_SetGradientForBox(g, *state.gradient, box);
            g.PaintGradient();
        }
        // The stroke is drawn outside the fill's clip.
        g.RestoreState();
        if (!state.strokeOn)
            return;
        // The path is built again for the stroke, as the first one went to the fill or the clip.
        DrawSegments(g, state);
        g.StrokePath();
        return;
    }
    if (state.strokeOn) {
        if (state.fillPaintType == 2)
            g.FillAndStrokePath();
        else
            g.StrokePath();
        return;
    }
    if (state.fillPaintType == 1) {
        // Begins a new path in place of painting the one just built.
        g.BeginPath();
        return;
    }
    g.FillPath();
}
