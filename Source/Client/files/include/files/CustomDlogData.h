#pragma once

#include <cstdint>

namespace Vireo {
struct TNImportLinkToInfo;
}

// The options of one open panel, read by its accessory.
struct CustomDlogData {
    uint16_t flags = 0;
    int32_t count = 0;
    // Opaque: the window a sheet would hang from (every caller leaves it empty).
    void* parentWindow = nullptr;
    bool hideRemote = false;
    // A recurring import the panel may set up (its check box shows only then).
    Vireo::TNImportLinkToInfo* linkInfo = nullptr;
};
