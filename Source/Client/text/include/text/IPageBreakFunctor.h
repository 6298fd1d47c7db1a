#pragma once

#include "Plinth/CoordGeometry.h"

// Tells a text being printed which of its lines lie on the page being drawn.
class IPageBreakFunctor {
public:
    virtual ~IPageBreakFunctor() = default;
    virtual bool CheckPageBreak(const Vireo::Coord& top, const Vireo::Coord& bottom) const = 0;
    virtual bool IsPrinting() const = 0;
};
