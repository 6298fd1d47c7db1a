/*
 * Provides a secret kept in a small file that only the current user may access. The first call
 * creates the file with random content, and later calls read it back after checking its owner,
 * mode and size. Exclusive creation decides between the two paths, so no separate existence test
 * is needed. The path comes from the application's registry, or else from the usual configuration
 * folders.
 */
#include "app/KeyStoreSecret.h"

#include "framework/XApp.h"

#include "Plinth/AESCipher.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kSecretBytes = 32;
constexpr size_t kMaxSecretFile = 4096;

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool ReadSecret(int fd, std::string& secret, std::string* error)
{
    struct stat st {};
    // Examines the open descriptor and not the path, so the checks apply to the very file that is
    // read below.
    if (fstat(fd, &st) != 0)
        return Fail(error, "The key store secret cannot be examined.");
    // The mask 077 covers every group and other permission: mode 0600 passes, while 0640 is
    // refused for its group read bit.
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        return Fail(error, "The key store secret file is not private to this user.");
    if (st.st_size <= 0 || size_t(st.st_size) > kMaxSecretFile)
        return Fail(error, "The key store secret file is damaged.");
    std::string text(size_t(st.st_size), '\0');
    ssize_t n = read(fd, text.data(), text.size());
    // A short read is an error, since part of a secret would be taken for a different one.
    if (n != ssize_t(text.size()))
        return Fail(error, "The key store secret cannot be read.");
    // Trailing line ends are dropped, so a file saved by a text editor as "abc" and a newline
    // still gives "abc". A file of line ends alone is reported as damaged.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        return Fail(error, "The key store secret file is damaged.");
    secret = std::move(text);
    return true;
}

}

bool KSS_LoadOrCreateSecret(const std::filesystem::path& file, std::string& secret, std::string* error)
{
    std::error_code ec;
    // The error code is not examined here, because a folder that could not be made shows up as a
    // failed open below.
    std::filesystem::create_directories(file.parent_path(), ec);
    // With O_EXCL just one of several processes can create the file; the others get EEXIST and
    // read it. The mode is set at creation, so the file is never open to others, even briefly.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        uint8_t bytes[kSecretBytes];
        if (!Vireo::Encrypt_RandomBytes(bytes, sizeof bytes)) {
            close(fd);
            // The file must go, or the next call would find it and try to read a secret from an
            // empty file.
            unlink(file.c_str());
            return Fail(error, "No random secret could be made.");
        }
        static const char kHex[] = "0123456789abcdef";
        std::string text;
        // The 32 random bytes become 64 hex digits, so the file is plain text without line ends or
        // zero bytes.
        for (uint8_t b : bytes) {
            text += kHex[b >> 4];
            text += kHex[b & 15];
        }
        Vireo::Encrypt_Wipe(bytes, sizeof bytes);
        // The secret is handed out only once fsync has succeeded, so nothing comes to depend on a
        // value that a crash could lose.
        bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
        close(fd);
        if (!ok) {
            unlink(file.c_str());
            Vireo::Encrypt_Wipe(text.data(), text.size());
            return Fail(error, "The key store secret cannot be written.");
        }
        secret = std::move(text);
        return true;
    }
    if (errno != EEXIST)
        return Fail(error, std::string("The key store secret cannot be made: ") + std::strerror(errno));
    // A symbolic link at this path also makes the creation fail with EEXIST, and O_NOFOLLOW then
    // refuses to open it.
    fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, "The key store secret file cannot be opened.");
    bool ok = ReadSecret(fd, secret, error);
    close(fd);
    return ok;
}

std::filesystem::path KSS_DefaultSecretPath()
{
    std::filesystem::path base;
    // A variable that is set but empty counts as unset and the next choice is tried.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return base / "TablinumNova" / "keystore-secret";
}

std::filesystem::path KSS_ConfiguredSecretPath()
{
    if (XRegistry* registry = XGetAppRegistry()) {
        Vireo::unistring path;
        // An empty registry entry is treated like a missing one and gives the default path.
        if (registry->Read(u"Security", u"KeyStoreSecretFile", path) && !path.empty())
            return std::filesystem::path(path.ToUTF8());
    }
    return KSS_DefaultSecretPath();
}
