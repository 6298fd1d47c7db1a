#pragma once

#include "Plinth/unistring.h"

#include <filesystem>
#include <functional>

namespace Vireo {

// Turns path into a free copy path in its folder: the pattern with the
// file's stem for its first placeholder, the extension kept, then " 2",
// " 3" ... while `taken` (by default: the file exists) says the name is used.
// An empty pattern keeps the stem.
void MakeDupFileName(std::filesystem::path& path, const unistring& pattern,
    const std::function<bool(const std::filesystem::path&)>& taken = {});

}
