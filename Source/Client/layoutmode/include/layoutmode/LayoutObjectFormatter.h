#pragma once

#include "Plinth/Geometry.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class LayoutObject;
class LayoutObjectStore;
}

// Applies one formatting command to one object, by what the object is;
// every object's bounds end on whole units.
class LayoutObjectFormatter {
public:
    enum Code : uint8_t { kRotate = 25, kRefresh = 30 };

    LayoutObjectFormatter(TNDocWindow& window, Vireo::LayoutObjectStore& store, uint8_t code);
    void Apply(Vireo::LayoutObject& object);
    // A quarter turn more, the bounds turned with it.
    void Apply_Rotation(Vireo::LayoutObject& object);
    // rect turned about its middle by degrees, kept inside the object's
    // panel or popover and off the layout's negative side; moves what the
    // object holds along.
    void RotateBoundsRect(Vireo::LayoutObject& object, int degrees);
    // A line's direction bits take their next quarter turn.
    void RotateLineStartFlags(Vireo::LayoutObject& object);
    void RotateGroup(Vireo::LayoutObject& group);

private:
    void SetBounds(Vireo::LayoutObject& object, const Vireo::XRect& bounds);

    TNDocWindow& m_window;
    Vireo::LayoutObjectStore& m_store;
    uint8_t m_code;
};
