#pragma once

#include <filesystem>

namespace RapidApp {

// The folder of the running program's file.
std::filesystem::path ExecutableFolder();

}
