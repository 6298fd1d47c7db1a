/*
 * Holds a colour as four floats with member-wise equality and an order by red, then green, blue
 * and alpha, so colours can be sorted or serve as map keys.
 */
#pragma once

namespace Lattice {}

// A colour of the view library: four floats 0..1.
struct igColor {
    float red = 0, green = 0, blue = 0, alpha = 1;

    // Only declared here, as the type is still incomplete at this point; the inline definitions
    // follow the struct.
    static const igColor kWhite;
    static const igColor kBlack;

    friend bool operator==(const igColor&, const igColor&) = default;
    friend bool operator<(const igColor& a, const igColor& b)
    {
        if (a.red != b.red) return a.red < b.red;
        if (a.green != b.green) return a.green < b.green;
        if (a.blue != b.blue) return a.blue < b.blue;
        return a.alpha < b.alpha;
    }
};

inline const igColor igColor::kWhite { 1, 1, 1, 1 };
inline const igColor igColor::kBlack { 0, 0, 0, 1 };
