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
};

}
