#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What another program drops, made safe to hand to the program's views.
//
// A file comes only as a file URI of this machine (no host, or
// "localhost"), percent-decoded, holding no NUL, absolute, and resolving to
// a regular file; its resolved path is answered. Every other URI is
// ignored.
std::optional<std::string> GTKDROP_FileFromUri(std::string_view uri);
// The files of a text/uri-list, in order: comment lines and lines that are
// not such files are left out.
std::vector<std::string> GTKDROP_FilesFromUriList(std::string_view list);
// The first file of a text/uri-list, named again as the file URI of its
// resolved path; nullopt when the list names no such file.
std::optional<std::string> GTKDROP_FirstFileUri(std::string_view list);
// Dropped text: valid UTF-8 without NUL, cut at a character boundary to at
// most limit bytes; nullopt for anything else.
std::optional<std::string> GTKDROP_Text(std::string_view data, size_t limit);
