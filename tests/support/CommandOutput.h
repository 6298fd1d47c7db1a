#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tn::test {

// What a shell command writes to its standard output; empty when it cannot run.
std::string CommandOutput(const std::string& command);

// Starts args[0] (a full path) with args, its output and errors appended
// to log; the child's id, or -1.
pid_t SpawnLogged(const std::vector<std::string>& args, const std::filesystem::path& log);

}
