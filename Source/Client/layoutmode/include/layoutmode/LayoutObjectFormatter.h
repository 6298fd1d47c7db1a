#pragma once

#include "Plinth/Geometry.h"

#include <cstdint>

namespace Vireo {
class LayoutObject;
class LayoutObjectStore;
}

// Applies one formatting command to one object, by what the object is;
// every object's bounds end on whole units.
class LayoutObjectFormatter {
public:
    enum Code : uint8_t { kRotate = 25, kRefresh = 30 };

    LayoutObjectFormatter(Vireo::LayoutObjectStore& store, uint8_t code);
    void Apply(Vireo::LayoutObject& object);
    // A quarter turn more, the bounds turned with it.
    void Apply_Rotation(Vireo::LayoutObject& object);
    // The object's bounds turned about their middle by degrees (a quarter
    // turn exchanges width and height), kept inside its container unless
    // that is a group, and off the layout's negative side; what the object
    // holds moves along.
    void RotateBoundsRect(Vireo::LayoutObject& object, int degrees);
    // A line's direction bits take their next quarter turn.
    void RotateLineStartFlags(Vireo::LayoutObject& object);
    void RotateGroup(Vireo::LayoutObject& group);

private:
    void SetBounds(Vireo::LayoutObject& object, const Vireo::XRect& bounds);

    Vireo::LayoutObjectStore& m_store;
    uint8_t m_code;
};
