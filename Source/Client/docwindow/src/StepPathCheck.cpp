/*
 * Decides whether a script step may use a path on this machine; an empty error means yes.
 * FLTR_CheckStepFile picks the first candidate that is a regular file and passes it to
 * FLTR_CheckStepPath, which tries the cheap tests and remembered answers before asking the user.
 * Answers last as long as the process.
 */
#include "docwindow/StepPathCheck.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

using Vireo::unistring;
namespace fs = std::filesystem;

namespace {

constexpr int16_t kCancelled = 1, kCannotWrite = 800;

Vireo::Error FileError(int16_t code, const fs::path& path)
{
    return Vireo::DBFileError::Make(code, Vireo::DBFileError(code, unistring::FromUTF8(path.string())));
}

constexpr int16_t kConfirmHostedPath = 1127;

bool IsHosted(TNDocWindow& window)
{
    return window.GetFileUser().IsRemote() || window.GetFileUser().GetFile().IsHosted();
}

// Both paths are resolved first, so a link inside the folder is judged by its target. Any failure
// counts as not below, as does an empty folder, which is what a missing HOME gives.
bool IsBelow(const fs::path& path, const fs::path& folder)
{
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec || root.empty() || folder.empty())
        return false;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    // Whole components are compared: /tmp/ab isn't below /tmp/a, while the folder itself counts as
    // below.
    auto r = root.begin(), p = real.begin();
    for (; r != root.end() && !r->empty(); ++r, ++p)
        if (p == real.end() || *p != *r)
            return false;
    return true;
}

fs::path DocumentsFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) / "Documents" : fs::path();
}

// The files on a host whose scripts the user allowed to reach further.
std::set<std::string>& AllowedHostedFiles()
{
    static std::set<std::string> files;
    return files;
}

}

// A file on a host is someone else's code: a path on this machine its steps
// name is used only below the user's documents or the temporary folder, or
// once the user agrees for that file; a path that climbs with ".." never.
Vireo::Error FLTR_CheckStepPath(TNDocWindow& window, const fs::path& path)
{
    if (!IsHosted(window))
        return {};
    // This has to look at the path as given, because resolving it in IsBelow removes the "..".
    for (const fs::path& part : path)
        if (part == "..")
            return FileError(kCannotWrite, path);
    std::error_code ec;
    // If there is no temporary folder the call returns an empty path, which IsBelow rejects.
    if (IsBelow(path, DocumentsFolder()) || IsBelow(path, fs::temp_directory_path(ec)))
        return {};
    Vireo::TNFileUser& user = window.GetFileUser();
    const unistring host = user.GetHostConnection() ? user.GetHostConnection()->hostName : unistring();
    // The line break keeps host and path apart, so "a" with "bc" differs from "ab" with "c".
    const std::string key = host.ToUTF8() + '\n' + user.GetFile().GetPath().string();
    if (AllowedHostedFiles().count(key))
        return {};
    TNError::ErrorParamText(unistring::FromUTF8(user.GetFile().GetPath().filename().string()),
        unistring::FromUTF8(path.string()));
    // A refusal isn't remembered, so the next attempt asks again.
    if (TNError::ConfirmAlert(TNError(kConfirmHostedPath)) != 1)
        return Vireo::Error(kCancelled);
    AllowedHostedFiles().insert(key);
    return {};
}

Vireo::Error FLTR_CheckStepFile(TNDocWindow& window, const std::vector<fs::path>& candidates)
{
    std::error_code ec;
    const auto found = std::find_if(candidates.begin(), candidates.end(),
        [&](const fs::path& p) { return fs::is_regular_file(p, ec); });
    // When no candidate exists there is nothing to check, and the result is no error.
    return found == candidates.end() ? Vireo::Error() : FLTR_CheckStepPath(window, *found);
}
