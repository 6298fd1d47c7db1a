#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Files a drag promises, written where a drop asks for them. Names come
// from outside: only a plain base name is used, the extension keeps no
// separators or control characters, and a file is only ever created new,
// never through a link, inside the folder it is meant for.

// A private folder (0700) of its own under the temporary folder; empty on failure.
std::filesystem::path DRAG_MakePrivatePromiseFolder(std::string* error = nullptr);
// The name when it is a plain base name (no "/", "..", NUL or leading "."), else empty.
std::string DRAG_SafeBaseName(const std::string& name);
// The extension without separators, dots at its ends and control characters.
std::string DRAG_SafeExtension(const std::string& extension);
// The name, or "base 2.ext", "base 3.ext", ... the first not in the folder.
std::string MakeDupFileName(const std::filesystem::path& folder, const std::string& name);
// Writes the data to a new file "base.ext" (made unique) in the folder;
// answers the name written, empty when nothing was written.
std::string DRAG_WritePromisedFile(const std::filesystem::path& folder, const std::string& base,
    const std::string& extension, const std::vector<uint8_t>& data, std::string* error = nullptr);

// Retries a drop that waits for promised files, every interval on the run
// loop (whose timers keep firing meanwhile), until it succeeds, the cancel
// test answers true or the tries are spent; answers whether it succeeded.
bool DRAG_WaitForPromisedDrop(const std::function<bool()>& attempt, const std::function<bool()>& cancelled,
    double interval = 0.1, int tries = 600);
