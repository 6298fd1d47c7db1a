#pragma once

#include "Plinth/CoordGeometry.h"

// A view whose text has a first baseline that other objects line up with.
class ITextBaselineAlignable {
public:
    virtual ~ITextBaselineAlignable() = default;
    // The y of the first baseline in the view's own coordinates, as the
    // text is drawn; false without text.
    virtual bool GetFirstBaselinePosition(Vireo::Coord& y) const = 0;
};
