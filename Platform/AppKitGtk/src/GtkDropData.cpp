/*
 * Checks and converts what another program drops, without touching GTK widgets or the pasteboard.
 * A URI list is split into lines, and each line must lead to an existing regular file on this
 * machine before its resolved path is kept. The first of those paths that converts is written as a
 * new URI, so callers receive a resolved path and not the sender's spelling. Text is tested as
 * UTF-8 and then cut to a limit.
 */
#include "AppKitGtk/GtkDropData.h"

#include "Plinth/PercentText.h"
#include "Plinth/UTF8Text.h"

#include <glib.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// The length is compared first because a string_view need not end in a NUL.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && g_ascii_strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Percent-decoded; nullopt for a bad escape or a NUL, raw or escaped.
std::optional<std::string> Decoded(std::string_view text)
{
    std::optional<std::string> out = Vireo::PercentText::Decode(text);
    // A NUL would end the C string early, and realpath would then look up a shorter path than the
    // one decoded.
    if (out && out->find('\0') != std::string::npos)
        return std::nullopt;
    return out;
}

}

std::optional<std::string> GTKDROP_FileFromUri(std::string_view uri)
{
    if (!StartsWithNoCase(uri, "file:"))
        return std::nullopt;
    std::string_view rest = uri.substr(5);
    // A query or fragment names no file.
    if (rest.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        // 9 is the length of "localhost", so the prefix test becomes a whole match and
        // "localhost2" fails.
        if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost")))
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    const std::optional<std::string> path = Decoded(rest);
    if (!path)
        return std::nullopt;
    // realpath follows links and removes ".." steps, and fails for a path that does not exist. It
    // allocates the result, which is freed once copied.
    char* resolved = realpath(path->c_str(), nullptr);
    if (!resolved)
        return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    struct stat st {};
    // Folders, devices and FIFOs are refused here, after links have been resolved.
    if (stat(result.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return result;
}

std::vector<std::string> GTKDROP_FilesFromUriList(std::string_view list)
{
    std::vector<std::string> files;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line without a newline is still read: find gives npos, substr takes the rest, and
        // the emptied list ends the loop.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // In a URI list a line that starts with "#" is a comment.
        if (line.empty() || line.front() == '#')
            continue;
        if (std::optional<std::string> file = GTKDROP_FileFromUri(line))
            files.push_back(std::move(*file));
    }
    return files;
}

std::optional<std::string> GTKDROP_FirstFileUri(std::string_view list)
{
    for (const std::string& file : GTKDROP_FilesFromUriList(list)) {
        if (gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr)) {
            std::string out(uri);
            g_free(uri);
            return out;
        }
    }
    return std::nullopt;
}

std::optional<std::string> GTKDROP_Text(std::string_view data, size_t limit)
{
    // Empty input is valid and gives an empty string, apart from the nullopt for bad UTF-8.
    if (data.empty())
        return std::string();
    // GLib refuses a NUL within the length as invalid.
    const char* end = nullptr;
    // The whole text is tested before it is cut, so a bad byte beyond the limit still refuses all
    // of it.
    if (!g_utf8_validate(data.data(), gssize(data.size()), &end) || end != data.data() + data.size())
        return std::nullopt;
    return std::string(Vireo::UTF8Text::Prefix(data, limit));
}
