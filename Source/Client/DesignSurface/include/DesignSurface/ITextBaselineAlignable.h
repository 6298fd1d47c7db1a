#pragma once

#include "Plinth/CoordGeometry.h"

// A view whose text has a first baseline, which layout mode lines objects up by.
class ITextBaselineAlignable {
public:
    // The y of the first baseline in the view's coordinates; false without text.
    virtual bool GetFirstBaselinePosition(Vireo::Coord& y) const = 0;

protected:
    ~ITextBaselineAlignable() = default;
};
