// What a drag offers, read back from the drag pasteboard as a receiver would.
#pragma once

#include "cocoa/XCocoaDragReference.h"

#include "AppKit/NSPasteboard.h"
#include "Plinth/QuadChar.h"

#include <optional>
#include <string>

namespace tn::test {

// The data of the flavour of drag item 1; none when it is not offered or
// carries no data yet.
inline std::optional<std::string> DragFlavorData(NSPasteboard& board, Vireo::QuadChar type)
{
    std::shared_ptr<XCocoaDragReference> in = XCocoaDragReference::Create(nullptr, &board, true);
    long size = 0;
    if (in->GetFlavorDataSize(1, type, &size) != kXDragNoErr)
        return std::nullopt;
    std::string bytes(size_t(size), '\0');
    if (in->GetFlavorData(1, type, bytes.data(), &size, 0) != kXDragNoErr)
        return std::nullopt;
    bytes.resize(size_t(size));
    return bytes;
}

}
