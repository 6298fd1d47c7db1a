#pragma once

#include <filesystem>

// Opens a log file of a recovery or consistency check in the desktop's
// default application (the address opener, started with the path as its
// one argument). False when the file is missing or the opener failed.
bool LOG_OpenLogFile(const std::filesystem::path& path);
