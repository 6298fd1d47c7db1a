#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TLayoutObjectAttrs.h"

class TNDocWindow;

namespace Vireo {
class TNLayout;
}

// The object attributes a table view's new columns and rows take.

// The attributes of the body's first field object showing the field
// ("table occurrence::field"); false without a body part or such an object.
bool TABLE_GetColumnObjAttrs(const Vireo::TNLayout& layout, const Vireo::unistring& field,
    Vireo::TLayoutObjectAttrs& attrs);
// The window's default attributes, read afresh, with the theme's field
// style as their object style and the line height of their text style.
Vireo::TLayoutObjectAttrs TABLE_GetDefaultObjAttrs(TNDocWindow& window);
