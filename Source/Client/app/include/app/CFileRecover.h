#pragma once

#include "dialogs/TNError.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Vireo {
struct HRecoverStats;
class RecoverInfo;
}

// File > Recover and the Recover File step: salvages a damaged file into a
// new one beside it, which then takes the damaged file's name while the
// damaged file stays beside it under a new name; a log and a summary tell
// what was found.
class CFileRecover {
public:
    // The files a script step names (candidates, the first that exists is
    // taken) and whether it runs without dialog; none: the user chooses.
    struct ScriptRequest {
        std::vector<std::filesystem::path> files;
        bool withoutDialog = false;
    };

    // 0, 1 when the user cancelled, else a file error on the damaged file.
    TNError Recover(const std::optional<ScriptRequest>& script = std::nullopt);
    static TNError MapError(const Vireo::Error& error, const std::filesystem::path& path);
    // The log's account of a recovery; mended counts the layouts, scripts,
    // orders and menus left out or mended.
    static void ReportRecoveryStats(const Vireo::HRecoverStats& statistics, Vireo::RecoverInfo& info, uint64_t mended = 0);
    static bool RenameFile(const std::filesystem::path& path, const std::filesystem::path& name);
    // The path with the name made by the pattern (list 329) from its base
    // name, made unique in its folder.
    static std::filesystem::path UniqueName(const std::filesystem::path& path, int16_t pattern);

    // The summary shown after a recovery: its kind (1 nothing found, 2
    // problems) and text; set to watch it instead of showing it.
    struct Summary {
        int kind = 0;
        Vireo::unistring text;
    };
    static Summary sLastSummary;
};
