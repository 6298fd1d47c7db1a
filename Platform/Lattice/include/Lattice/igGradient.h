#pragma once

#include "Lattice/igColor.h"

#include <cstddef>
#include <vector>

// Colour stops of a gradient, in stop order; positions run 0 to 1.
class igGradient {
public:
    struct Stop {
        igColor color;
        float position = 0;
        friend bool operator==(const Stop&, const Stop&) = default;
    };

    void AddColorStop(const igColor& c, float position) { m_stops.push_back({ c, position }); }
    const std::vector<Stop>& GetStops() const { return m_stops; }
    size_t Count() const { return m_stops.size(); }

private:
    std::vector<Stop> m_stops;
};
