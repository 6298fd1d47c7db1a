#pragma once

#include "Plinth/Error.h"

#include <filesystem>
#include <string>

namespace Vireo {

// Builds a solution file from its description: an XML file naming the
// account, tables with fields, occurrences' relationships, value lists,
// records, layouts (in the layout XML form), scripts and custom menus.
// The file is made beside the output and moved into place only when
// complete, so a failed build leaves no half-made file.
class TNSolutionBuilder {
public:
    static Error Build(const std::filesystem::path& description, const std::filesystem::path& output,
        std::string& message);
    // The file name the program opens at start: the solution's name and the
    // engine's extension, from the resource texts.
    static std::string PrimaryFileName();
};

}
