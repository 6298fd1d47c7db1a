#pragma once

#include <cstdint>

class DSDocWindow;
namespace Vireo {
struct CoordSize;
class FieldLayoutObject;
struct ObjectStyle;
}

// The smallest size of a field in the style on the window's layout: a line
// of its font inside the box's content offsets, a point more on a side
// without a border; turned by 900 or 2700 the sides change places.
void GetMinFieldSize(const DSDocWindow& window, const Vireo::ObjectStyle& style, int16_t repetitions, int16_t rotation,
    Vireo::CoordSize& size, const Vireo::FieldLayoutObject* field);
