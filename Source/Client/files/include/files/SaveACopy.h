#pragma once

#include "Stratum/DBError.h"

#include <cstdint>
#include <filesystem>

namespace Vireo {
class DBFileUser;
}

// Options of SaveACopy.
enum SaveCopyOption : uint32_t {
    kSaveCopyPerform = 0x1,
    kSaveCopyAsk = 0x2,
    kSaveCopyKeepName = 0x4,
    kSaveCopyNoAccessory = 0x8,
    kSaveCopyOpen = 0x10,
    kSaveCopyEmail = 0x20,
};

// Copy kinds: a copy, a compacted copy, a compressed copy and a copy that
// brings along the container data kept outside the file.
enum SaveCopyKind : int32_t { kSaveCopyPlain, kSaveCopyCompacted, kSaveCopyCompressed, kSaveCopySelfContained };

// Writes a copy of an open file to path in the given kind (kind 3 moves no
// container data: none is kept outside the files here). kSaveCopyAsk asks
// for the path, the kind and the afterwards choices with the save panel
// (Cancel gives 1). 2022 when new databases are not allowed; the file's
// own path and the engine's failures give a file error 800 on the path;
// lack of space gives what CheckDiskSpace gives. A written copy is then
// mailed or opened as asked.
Vireo::DBError SaveACopy(Vireo::DBFileUser& user, std::filesystem::path& path, int32_t& kind, uint32_t options);
// 0 when the copy's volume has room for the file and extra bytes. Else a
// script capturing errors gets 809 and the user is asked to go on anyway
// (0) or not (1).
Vireo::Error CheckDiskSpace(Vireo::DBFileUser& user, const std::filesystem::path& path, int64_t extra);
