#pragma once

#include <filesystem>

class NSWindow;

// Asks for a folder (the folder panel with the import's prompt); false,
// with folder unchanged, when cancelled.
bool IMP_ChooseFolder(std::filesystem::path& folder, NSWindow* parent);
