#pragma once

#include "Plinth/Error.h"
#include "Trellis/TNLayout.h"

#include <string>
#include <string_view>

namespace Vireo {

// The XML form of a layout, for fixtures, the clipboard and storage.
// Reading takes outside data: no DTD, no entities, no network, and limits
// on size, depth and element count. A failed read leaves the target as it
// was; a read that left out damaged style definitions says so in message.
class TNLayoutXML {
public:
    static constexpr size_t kMaxInputBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxElements = 200000;
    // The form written, in the layout's version attribute. A layout
    // without one holds the object flags' old bits, mapped on reading;
    // a newer version is refused.
    static constexpr int kVersion = 2;
    static constexpr int kVersionOldObjectFlags = 1;

    // Error codes of a failed read.
    static constexpr int16_t kErrMalformed = 1630;
    static constexpr int16_t kErrTooLarge = 1631;
    static constexpr int16_t kErrForbidden = 1632;
    static constexpr int16_t kErrBadContent = 1633;

    static std::string Write(const TNLayout& layout);
    static Error Read(std::string_view xml, TNLayout& out, std::string* message = nullptr);
};

}
