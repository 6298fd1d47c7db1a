#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>

namespace Vireo {

// A recurring import as the open panel and the automatic-import dialog
// fill it: the source, the names of what is made for it, the new table
// occurrence (0 until it exists), whether the user asked for it, and
// whether the source's first row names the fields.
struct TNImportLinkToInfo {
    std::filesystem::path source;
    unistring displayName;
    unistring scriptName;
    uint64_t occurrence = 0;
    bool autoImport = false;
    bool firstRowNames = false;
};

}
