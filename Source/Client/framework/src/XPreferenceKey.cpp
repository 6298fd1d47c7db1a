/*
 * Supplies the key for enciphered preferences, kept as hex text in a file owned by the user. Get
 * reads the file and, only when it does not exist, creates one from random bytes and reads it
 * back. Other failures, such as a wrong owner or damaged text, are returned with a message and do
 * not lead to a new key, since values enciphered with the old one could not be read with another.
 */
#include "framework/XPreferenceKey.h"

#include "AppKit/CFPreferences.h"
#include "Plinth/AESCipher.h"
#include "Plinth/PercentText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kHexLength = XPreferenceKey::kLength * 2;

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// Reads an existing key file; ENOENT is reported through `missing`.
bool ReadKeyFile(const std::string& path, uint8_t (&key)[XPreferenceKey::kLength], bool& missing, std::string* error)
{
    missing = false;
    // O_NOFOLLOW makes a symbolic link at this name fail with an error other than ENOENT, so it is
    // not taken for a missing file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        SetError(error, "cannot open the key file " + path + ": " + std::strerror(errno));
        return false;
    }
    // fstat checks the file that was opened, not whatever the path names by now.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        SetError(error, "the key file " + path + " is not a file of this user");
        return false;
    }
    // Only the user may read it, whatever happened to it since.
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    // One byte more than the longest accepted text, so an overlong file shows up as a read of
    // kHexLength + 2 bytes and is refused.
    char text[kHexLength + 2] = {};
    ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    bool ok = n == static_cast<ssize_t>(kHexLength) || (n == static_cast<ssize_t>(kHexLength + 1) && text[kHexLength] == '\n');
    for (size_t i = 0; ok && i < XPreferenceKey::kLength; ++i) {
        // Two digits make a byte, high half first: "3f" gives 3 * 16 + 15 = 63.
        int hi = Vireo::PercentText::HexDigit(static_cast<unsigned char>(text[2 * i]));
        int lo = Vireo::PercentText::HexDigit(static_cast<unsigned char>(text[2 * i + 1]));
        ok = hi >= 0 && lo >= 0;
        if (ok)
            key[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    Vireo::Encrypt_Wipe(text, sizeof text);
    if (!ok) {
        // Damage may be found halfway, so the bytes already decoded are cleared from the caller's
        // array.
        Vireo::Encrypt_Wipe(key, sizeof key);
        SetError(error, "the key file " + path + " is damaged");
    }
    return ok;
}

// Makes a new key file: written whole under a private temporary name, then
// linked to its name, so no reader ever sees half a key and an existing file
// is never replaced.
bool CreateKeyFile(const std::string& path, std::string* error)
{
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The process ID keeps two processes that start together from sharing a temporary file.
    std::string temp = path + ".new-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, "cannot create the key file " + temp + ": " + std::strerror(errno));
        return false;
    }
    uint8_t key[XPreferenceKey::kLength];
    char text[kHexLength + 1];
    bool ok = Vireo::Encrypt_RandomBytes(key, sizeof key);
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < sizeof key; ++i) {
        text[2 * i] = kHex[key[i] >> 4];
        text[2 * i + 1] = kHex[key[i] & 15];
    }
    text[kHexLength] = '\n';
    // fsync comes before the link, so the final name is given only to text already flushed.
    ok = ok && ::write(fd, text, sizeof text) == static_cast<ssize_t>(sizeof text) && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    Vireo::Encrypt_Wipe(key, sizeof key);
    Vireo::Encrypt_Wipe(text, sizeof text);
    // EEXIST means another process linked its key first. That counts as success, and the key made
    // here is dropped.
    if (ok && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        ok = false;
    if (!ok)
        SetError(error, "cannot write the key file " + path + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return ok;
}

}

std::string XPreferenceKey::FilePath()
{
    const char* setting = std::getenv("TN_PREFERENCES_KEY_FILE");
    // Only an absolute path is accepted from the environment; a relative one is ignored and the
    // default is used.
    if (setting && setting[0] == '/')
        return setting;
    fs::path prefs = CFPreferencesFilePath(kCFPreferencesCurrentApplication);
    prefs.replace_extension(".key");
    return prefs.string();
}

bool XPreferenceKey::Get(uint8_t (&key)[kLength], std::string* error)
{
    std::string path = FilePath();
    bool missing = false;
    if (ReadKeyFile(path, key, missing, error))
        return true;
    if (!missing || !CreateKeyFile(path, error))
        return false;
    // The file is read again instead of taking the key from CreateKeyFile, so processes racing to
    // create it all end up with the one that was linked first.
    return ReadKeyFile(path, key, missing, error);
}
