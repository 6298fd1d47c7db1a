#pragma once

#include "Plinth/Error.h"

#include <string>

namespace Vireo {

// Plug-in packages: folders named "<name>.tnplugin" that travel as one
// archive (xar) when stored in a container.
class PluginHelper {
public:
    static bool IsTNPluginPackage(const std::string& path);
    // Archives the package into a private folder made for it (mode 0700)
    // inside tempFolder; archive is set to the archive's path. The caller
    // removes the archive's folder with RemoveXarFile when done, and
    // nothing is left behind on failure. Links are stored as links, never
    // followed.
    static Error CreateXarFile(const std::string& package, const std::string& tempFolder, std::string& archive);
    static void RemoveXarFile(const std::string& archive);
    // Unpacks an archive made by CreateXarFile as the package folder
    // `package`, which must not exist yet: kNotAnArchive when the file is
    // no such archive (the caller keeps it as a plain file), 800 when an
    // entry is absolute, climbs out with "..", is a link or a device, or
    // lies outside the archive's one top folder. Nothing is written outside
    // the package, nothing existing is replaced, and nothing is left on
    // failure.
    static constexpr int16_t kNotAnArchive = 824;
    static Error ExtractXarFile(const std::string& archive, const std::string& package);
};

}
