#pragma once

#include "Trellis/TNStyle.h"

#include <string>

namespace Vireo {

// The style of one layout object: the theme style it names (empty: the
// theme's style of its kind) and the values set on the object itself.
struct ObjectStyle {
    std::string styleName;
    TNStyle local;
    // The style type where it is not the object's kind (a field's control
    // style); kUnknown: the kind's own.
    uint8_t objectType = TNStyle::kUnknown;

    uint8_t GetObjectType() const { return objectType; }
    // With refresh the style is read afresh against the theme; styles are
    // resolved at each read here, so both forms only set the type.
    void SetObjectType(uint8_t type, bool /*refresh*/) { objectType = type; }
    friend bool operator==(const ObjectStyle&, const ObjectStyle&) = default;
};

}
