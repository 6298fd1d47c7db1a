#pragma once

#include "Trellis/ItemEx.h"

#include <string>

namespace Vireo {

// What a theme carries between files: its name, the built-in theme whose
// styles it has, and whether it is a custom copy.
struct TNThemeData {
    unistring name;
    std::string baseName;
    bool custom = false;
};

// What every item that is one theme answers, wherever it is kept.
class ThemeItemEx {
public:
    virtual ~ThemeItemEx() = default;
    // False when the item holds no readable theme.
    virtual bool GetTheme(TNThemeData& out) const = 0;
};

}
