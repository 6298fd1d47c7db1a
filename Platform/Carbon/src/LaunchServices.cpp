/*
 * Classifies filesystem items and keeps a process-wide register of applications that can be
 * searched by signature, document extension or path. Item information comes from the file status
 * and, on request, from the first bytes of the content. The register is one list behind one mutex,
 * and the first match in list order wins. Launching does not consult it: the given path is spawned
 * directly, and a detached thread waits for the child.
 */
#include "Carbon/LaunchServices.h"

#include "Plinth/HeldFile.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace {

constexpr size_t kSniffBytes = 4096;

// The dot is kept, so "Book.XLSX" gives ".xlsx"; a name without an extension gives an empty
// string.
std::string LowerExtension(const std::filesystem::path& item)
{
    std::string extension = item.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// Judges by the first 4096 bytes at most. The two spreadsheet types need both the leading
// signature and the matching extension; anything else counts as text if no zero byte turns up. A
// held, empty or unreadable file gives the empty code.
Vireo::QuadChar TypeOfContent(const std::filesystem::path& item)
{
    // A file the process holds open (a database, its log) is not read.
    if (Vireo::HeldFile::IsOpenHere(item))
        return {};
    std::ifstream in(item, std::ios::binary);
    std::array<char, kSniffBytes> bytes {};
    in.read(bytes.data(), std::streamsize(bytes.size()));
    size_t length = size_t(in.gcount());
    std::string extension = LowerExtension(item);
    if (length >= 4 && std::memcmp(bytes.data(), "PK\3\4", 4) == 0 && extension == ".xlsx")
        return Vireo::QuadChar('X', 'L', 'S', 'X');
    if (length >= 4 && std::memcmp(bytes.data(), "\xD0\xCF\x11\xE0", 4) == 0 && extension == ".xls")
        return Vireo::QuadChar('X', 'L', 'S', '8');
    // The search ends at length because the buffer starts zero-filled: for a 10-byte file the
    // other 4086 bytes would look like zero bytes in the content.
    if (length == 0 || std::find(bytes.begin(), bytes.begin() + std::ptrdiff_t(length), '\0') != bytes.begin() + std::ptrdiff_t(length))
        return {};
    return Vireo::QuadChar('T', 'E', 'X', 'T');
}

}

int LSCopyItemInfoForURL(const std::filesystem::path& item, uint32_t whichInfo, LSItemInfoRecord& info)
{
    info = {};
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing.
    std::filesystem::file_status status = std::filesystem::symlink_status(item, error);
    if (error || !std::filesystem::exists(status))
        return kLSApplicationNotFoundErr;
    std::string name = item.filename().string();
    if (!name.empty() && name.front() == '.')
        info.flags |= kLSItemInfoIsInvisible;
    if (std::filesystem::is_symlink(status)) {
        info.flags |= kLSItemInfoIsSymlink | kLSItemInfoIsAliasFile;
        // From here on the target decides the flags, while the link and invisible flags stay those
        // of the item itself.
        status = std::filesystem::status(item, error);
    }
    if (std::filesystem::is_directory(status)) {
        // Directories end here, since their execute bits mean search permission and must not mark
        // them as applications.
        info.flags |= kLSItemInfoIsContainer;
        return 0;
    }
    info.flags |= kLSItemInfoIsPlainFile;
    // Programs and desktop launchers are this system's applications.
    constexpr auto kExecutable = std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec
        | std::filesystem::perms::others_exec;
    if (std::filesystem::is_regular_file(status)
        && ((status.permissions() & kExecutable) != std::filesystem::perms::none || item.extension() == ".desktop"))
        info.flags |= kLSItemInfoIsApplication;
    // The content is opened only when the caller asks for the type, and only for regular files,
    // since opening a pipe could block.
    if ((whichInfo & kLSRequestTypeCreator) && std::filesystem::is_regular_file(status))
        info.filetype = TypeOfContent(item);
    return 0;
}

namespace {

struct Registered {
    OSType signature;
    std::filesystem::path application;
    std::vector<std::string> extensions;
};

std::vector<Registered>& Applications()
{
    static std::vector<Registered> list;
    return list;
}

std::mutex& ApplicationsLock()
{
    static std::mutex lock;
    return lock;
}

// The caller must already hold ApplicationsLock, because a std::mutex cannot be taken twice by one
// thread.
void LSUnregisterApplication(OSType signature, std::vector<Registered>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [signature](const Registered& r) { return r.signature == signature; }),
        list.end());
}

}

// Extensions must come without the dot: "TXT" is stored as "txt" and can match, while ".txt" would
// keep its dot and never match.
void LSRegisterApplication(OSType signature, std::filesystem::path application, std::vector<std::string> extensions)
{
    for (std::string& e : extensions)
        std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::lock_guard<std::mutex> hold(ApplicationsLock());
    // Dropping the old entry keeps one per signature. The new one goes to the end, so if two
    // applications claim "txt", registering the first again hands "txt" to the second.
    LSUnregisterApplication(signature, Applications());
    Applications().push_back({ signature, std::move(application), std::move(extensions) });
}

void LSUnregisterApplication(OSType signature)
{
    std::lock_guard<std::mutex> hold(ApplicationsLock());
    LSUnregisterApplication(signature, Applications());
}

OSStatus LSFindApplicationForInfo(OSType creator, std::filesystem::path& application)
{
    std::lock_guard<std::mutex> hold(ApplicationsLock());
    for (const Registered& r : Applications())
        if (r.signature == creator) {
            application = r.application;
            return noErr;
        }
    return kLSApplicationNotFoundErr;
}

// On failure the application argument is left untouched. A name such as ".profile" has no
// extension and fails before the register is searched.
OSStatus LSGetApplicationForURL(const std::filesystem::path& document, uint32_t roles, std::filesystem::path& application)
{
    (void)roles;
    std::string extension = LowerExtension(document);
    if (extension.empty())
        return kLSApplicationNotFoundErr;
    extension.erase(0, 1);
    std::lock_guard<std::mutex> hold(ApplicationsLock());
    for (const Registered& r : Applications())
        if (std::find(r.extensions.begin(), r.extensions.end(), extension) != r.extensions.end()) {
            application = r.application;
            return noErr;
        }
    return kLSApplicationNotFoundErr;
}

// Paths are compared element by element without resolving links, so a path must be given as it was
// registered. Zero means no match.
OSType LSSignatureOfApplication(const std::filesystem::path& application)
{
    std::lock_guard<std::mutex> hold(ApplicationsLock());
    for (const Registered& r : Applications())
        if (r.application == application)
            return r.signature;
    return 0;
}

OSStatus LSLaunchExecutable(const std::filesystem::path& executable, const std::vector<std::string>& arguments)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(executable, error) || access(executable.c_str(), X_OK) != 0)
        return fnfErr;
    const std::string path = executable.string();
    std::vector<char*> argv;
    // These pointers borrow from path and arguments, which both outlive the spawn call.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so anything but 0 is a failure.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return kLSUnknownErr;
    // The started program runs on its own; reap it when it ends.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait with EINTR; giving up then would leave the ended child
        // as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return noErr;
}

OSStatus LSOpenApplication(const std::filesystem::path& application, const AppleEvent* launchEvent, uint32_t flags)
{
    (void)launchEvent, (void)flags;
    return LSLaunchExecutable(application, {});
}
