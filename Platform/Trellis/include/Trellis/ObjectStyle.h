#pragma once

#include "Trellis/TNStyle.h"

#include <string>

namespace Vireo {

// The style of one layout object: the theme style it names (empty: the
// theme's style of its kind) and the values set on the object itself.
struct ObjectStyle {
    std::string styleName;
    TNStyle local;
    friend bool operator==(const ObjectStyle&, const ObjectStyle&) = default;
};

}
