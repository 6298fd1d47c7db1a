/*
 * Parses an SVG transform list into one matrix. A regular expression finds each function call, its
 * numbers make a matrix, and that is multiplied onto the result. A call with too few numbers makes
 * the whole parse return null, while text that matches no call is skipped.
 */
#include "DesignSurface/SVGTransform.h"

#include <boost/regex.hpp>

#include <cmath>

namespace {

constexpr double kDegrees = M_PI / 180;

}

std::unique_ptr<SVGTransform> SVGTransform::Parse(const std::string& value)
{
    static const boost::regex re("(translate\\([0-9\\.,\\s\\-+Ee]*\\))|(scale\\([0-9\\.,\\s\\-+Ee]*\\))|"
                                 "(rotate\\([0-9\\.,\\s\\-+Ee]*\\))|(skewX\\([0-9\\.,\\s\\-+Ee]*\\))|"
                                 "(skewY\\([0-9\\.,\\s\\-+Ee]*\\))|(matrix\\([0-9\\.,\\s\\-+Ee]*\\))");
    auto t = std::make_unique<SVGTransform>();
    using M = Vireo::Coord3x3Matrix;
    for (boost::sregex_iterator it(value.begin(), value.end(), re), end; it != end; ++it) {
        std::string fn = it->str();
        // The number pattern would read the "e" of "scale" as nothing, so
        // numbers are read after the opening parenthesis only.
        std::vector<double> n = ParseFloatArrayFromStr(fn.substr(fn.find('(')));
        M m;
        if (fn.find("translate") != std::string::npos) {
            if (n.empty())
                return nullptr;
            m = M::Translation(n[0], n.size() > 1 ? n[1] : 0);
        } else if (fn.find("scale") != std::string::npos) {
            if (n.empty())
                return nullptr;
            // One number scales both axes alike, whereas a single translate number moves x only.
            m = M::Scaling(n[0], n.size() > 1 ? n[1] : n[0]);
        } else if (fn.find("rotate") != std::string::npos) {
            if (n.empty())
                return nullptr;
            M r = M::Rotation(n[0] * kDegrees);
            // Moves the centre to the origin, turns, and moves back, so rotate(90 10 10) leaves
            // (10, 10) in place.
            m = n.size() >= 3 ? M::Translation(n[1], n[2]) * r * M::Translation(-n[1], -n[2]) : r;
        } else if (fn.find("skewX") != std::string::npos) {
            if (n.empty())
                return nullptr;
            // Same element order as matrix(): skewX(45) moves (0, 10) to (10, 10).
            m = { 1, 0, std::tan(n[0] * kDegrees), 1, 0, 0 };
        } else if (fn.find("skewY") != std::string::npos) {
            if (n.empty())
                return nullptr;
            m = { 1, std::tan(n[0] * kDegrees), 0, 1, 0, 0 };
        } else {
            if (n.size() < 6)
                return nullptr;
            m = { n[0], n[1], n[2], n[3], n[4], n[5] };
        }
        // Multiplying on the right applies the last call first: "translate(10) scale(2)" takes x =
        // 3 to 6, then 16.
        t->matrix = t->matrix * m;
    }
    return t;
}
