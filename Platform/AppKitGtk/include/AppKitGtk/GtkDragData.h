#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Files a drag offers to another program.
//
// The name a copy takes: the base name without separators, control
// characters or leading dots; "file" when nothing is left.
std::string GTKDRAG_PlainName(const std::string& name);
// A regular file copied for another program under its plain name, in a
// folder of its own inside the program's private folder (0700, made on
// first use and removed when the program ends), created anew (never over a
// link) readable and writable by the user alone; null when it cannot be.
std::optional<std::filesystem::path> GTKDRAG_PrivateCopy(const std::filesystem::path& file);
// A new empty folder inside the program's private folder, for files a
// drag's source writes; null when it cannot be made.
std::optional<std::filesystem::path> GTKDRAG_PrivateFolder();
