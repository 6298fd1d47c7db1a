/*
 * Stores the bytes of a promised file in a folder and polls for a drop to complete. The folder
 * maker gives a private temporary folder, and the writer cleans the name and extension, asks for a
 * free name and creates the file exclusively, so the earlier look is only a hint and the create
 * decides. Those two report failure as an empty result, with the reason in the error string if the
 * caller passed one. The wait stands apart: it keeps the current run loop turning between
 * attempts.
 */
#include "docwindow/DragPromisedFiles.h"

#include "AppKit/NSRunLoop.h"
#include "AppKit/NSClock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Closes the descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool WriteAll(int fd, const std::vector<uint8_t>& data)
{
    // write may take fewer bytes than it was given, so the loop goes on from the count already
    // written. Empty data skips the loop and leaves the result to fsync.
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing ends the loop as a failure; otherwise it could spin here
        // without progress.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return ::fsync(fd) == 0;
}

// Puts the number before the last extension: "a.tar.gz" with 2 becomes "a.tar 2.gz". A name with
// no dot, or with only a leading one, gets it at the end: "notes 2".
std::string Numbered(const std::string& name, int n)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name + " " + std::to_string(n);
    return name.substr(0, dot) + " " + std::to_string(n) + name.substr(dot);
}

}

std::filesystem::path DRAG_MakePrivatePromiseFolder(std::string* error)
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "tn-promised-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on the pattern is the path of the new
    // folder.
    if (!::mkdtemp(pattern.data())) {
        SetError(error, std::strerror(errno));
        return {};
    }
    // mkdtemp makes it 0700; say so in case the umask said more.
    ::chmod(pattern.c_str(), S_IRWXU);
    return pattern;
}

// Refuses a doubtful name instead of repairing it: a leading dot, a separator, a control character
// or ".." anywhere gives an empty string. A name that passes comes back unchanged.
std::string DRAG_SafeBaseName(const std::string& name)
{
    if (name.empty() || name.front() == '.' || name == "..")
        return {};
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == '\0' || IsControl(static_cast<unsigned char>(c)))
            return {};
    }
    if (name.find("..") != std::string::npos)
        return {};
    return name;
}

// Cleans where the base name check refuses: "./t..x." loses the slash, then the outer dots, then
// one of the doubled dots, and ends as "t.x". The result may be empty, which means no extension.
std::string DRAG_SafeExtension(const std::string& extension)
{
    std::string out;
    for (const char c : extension) {
        if (c == '/' || c == '\\' || c == '\0' || IsControl(static_cast<unsigned char>(c)))
            continue;
        out.push_back(c);
    }
    while (!out.empty() && out.front() == '.')
        out.erase(out.begin());
    while (!out.empty() && out.back() == '.')
        out.pop_back();
    // "a..b" would still read as a step up in some tools.
    for (size_t at = out.find(".."); at != std::string::npos; at = out.find(".."))
        out.erase(at, 1);
    return out;
}

// Tries the name itself, then numbers 2 to 9999, and returns an empty string when they are used
// up. symlink_status does not follow links, so a dangling link still counts as a taken name.
std::string MakeDupFileName(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec)))
        return name;
    for (int n = 2; n < 10000; ++n) {
        const std::string candidate = Numbered(name, n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(folder / candidate, ec)))
            return candidate;
    }
    return {};
}

std::string DRAG_WritePromisedFile(const std::filesystem::path& folder, const std::string& base,
    const std::string& extension, const std::vector<uint8_t>& data, std::string* error)
{
    const std::string safeBase = DRAG_SafeBaseName(base);
    if (safeBase.empty()) {
        SetError(error, "the promised file has no plain name");
        return {};
    }
    const std::string safeExtension = DRAG_SafeExtension(extension);
    const std::string name = safeExtension.empty() ? safeBase : safeBase + "." + safeExtension;
    // The file is created relative to this descriptor, so it lands in the folder opened here even
    // if the path is changed meanwhile.
    Descriptor dir { ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) };
    if (dir.fd < 0) {
        SetError(error, std::strerror(errno));
        return {};
    }
    // The name is plain, so the file lies in the folder; O_EXCL and O_NOFOLLOW
    // refuse anything planted under it, and a taken name moves on to the next.
    std::string candidate = MakeDupFileName(folder, name);
    for (int n = 2; !candidate.empty() && n < 10000; ++n) {
        Descriptor file { ::openat(dir.fd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) };
        if (file.fd < 0) {
            if (errno != EEXIST) {
                SetError(error, std::strerror(errno));
                return {};
            }
            // Numbers are added to the original name, not to the last candidate, so "a.txt" never
            // grows into "a 2 3.txt".
            candidate = Numbered(name, n);
            continue;
        }
        if (!WriteAll(file.fd, data)) {
            // The reason is taken before unlinkat, which may change errno. The partly written file
            // is then removed.
            SetError(error, std::strerror(errno ? errno : EIO));
            ::unlinkat(dir.fd, candidate.c_str(), 0);
            return {};
        }
        return candidate;
    }
    SetError(error, "no free name for the promised file");
    return {};
}

// Waits one interval before each attempt, the first included: 50 tries at 0.1 give up after about
// five seconds plus the time of the attempts. With no tries it returns false without calling
// attempt. The cancelled function may be empty, but attempt must be callable.
bool DRAG_WaitForPromisedDrop(const std::function<bool()>& attempt, const std::function<bool()>& cancelled,
    double interval, int tries)
{
    NSRunLoop& loop = NSRunLoop::currentRunLoop();
    for (int i = 0; i < tries; ++i) {
        if (cancelled && cancelled())
            return false;
        // The run loop serves its timers and input until the next try.
        const double until = NSClock::Current().now() + interval;
        // The run loop may come back before the date, so the clock decides when the interval is
        // over. If the loop did not run, waitUntil passes the time instead of a busy spin.
        while (NSClock::Current().now() < until) {
            if (!loop.runModeBeforeDate(NSDefaultRunLoopMode, until))
                NSClock::Current().waitUntil(until);
            if (cancelled && cancelled())
                return false;
        }
        if (attempt())
            return true;
    }
    return false;
}
