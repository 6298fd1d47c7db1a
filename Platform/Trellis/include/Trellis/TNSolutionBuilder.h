#pragma once

#include "Plinth/Error.h"

#include <filesystem>
#include <string>

namespace Vireo {

class DBSolutionBuilder;

// Builds a solution file from its description: the engine's solution
// description (tables, records, relationships, value lists, accounts) with
// the solution model's elements added: <layout> (the layout XML form),
// <layoutfolder>, <script>, <menu> and <menuset>. The file is made beside
// the output and moved into place only when complete, so a failed build
// leaves no file and a rebuild replaces the old one.
class TNSolutionBuilder {
public:
    static Error Build(const std::filesystem::path& description, const std::filesystem::path& output,
        std::string& message);
    // Adds the solution model's elements to an engine builder (for tests
    // that make fixtures from text).
    static void RegisterElements(DBSolutionBuilder& builder);
    // The file name the program opens at start: the solution's name and the
    // engine's extension, from the resource texts.
    static std::string PrimaryFileName();
};

}
