#pragma once

#include <filesystem>

// Copies the character maps of the resource folder's "CMap" folder into
// the user's "Tablinum/CMap" folder below the data folder, each file only
// when the copy there is missing or older. Folders inside "CMap" are not
// entered; errors leave start-up going. Answers how many files it copied.
int CopyCharacterMaps(const std::filesystem::path& resources, const std::filesystem::path& userData);
// The user's data folder: $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path UserDataFolder();
