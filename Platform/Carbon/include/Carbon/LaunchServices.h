#pragma once

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <filesystem>

// What the file system says of an item: its kind from stat and its name,
// its type from its first bytes (and, for workbooks, its extension).
enum LSItemInfoFlags : uint32_t {
    kLSItemInfoIsPlainFile = 0x1,
    kLSItemInfoIsPackage = 0x2,
    kLSItemInfoIsApplication = 0x4,
    kLSItemInfoIsContainer = 0x8,
    kLSItemInfoIsAliasFile = 0x10,
    kLSItemInfoIsSymlink = 0x20,
    kLSItemInfoIsInvisible = 0x40,
};

enum LSRequestedInfo : uint32_t {
    kLSRequestTypeCreator = 0x1,
    kLSRequestBasicFlagsOnly = 0x4,
    kLSRequestAllInfo = 0xFFFFFFFF,
};

struct LSItemInfoRecord {
    uint32_t flags = 0;
    Vireo::QuadChar filetype;
    Vireo::QuadChar creator;
};

inline constexpr int kLSApplicationNotFoundErr = -10814;

// 0, or kLSApplicationNotFoundErr when the item cannot be read.
int LSCopyItemInfoForURL(const std::filesystem::path& item, uint32_t whichInfo, LSItemInfoRecord& info);
