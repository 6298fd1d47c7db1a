#pragma once

#include <filesystem>

// Checks a possibly damaged file, logs what it finds beside the file and
// shows the summary (or the alert of an error that stopped the check).
void APP_CheckConsistency(const std::filesystem::path& file);
