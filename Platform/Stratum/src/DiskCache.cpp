/*
 * Stores byte buffers as files in a per-user cache folder, named by their SHA-256 digest, so equal
 * bytes under the same name are written once. StoreByteBuffer checks the name, gets the folder
 * from SharedFolder, and returns an existing file if SameContent confirms it. Otherwise it writes
 * a temporary file and renames it into place.
 */
#include "Stratum/DiskCache.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vireo {

namespace {

constexpr int16_t kNotWritten = 3, kBadName = 5;

bool SameContent(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Checked on the open descriptor, so the file examined is the one read below. The size must
    // match first, which also bounds the read.
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && uint64_t(st.st_size) == bytes.size();
    std::vector<uint8_t> read(bytes.size());
    size_t at = 0;
    while (same && at < read.size()) {
        // An error or an early end counts as different content, which only makes StoreByteBuffer
        // write the file again.
        const ssize_t n = ::read(fd, read.data() + at, read.size() - at);
        if (n <= 0)
            same = false;
        else
            at += size_t(n);
    }
    ::close(fd);
    return same && read == bytes;
}

}

Error DiskCache::SharedFolder(std::filesystem::path& out)
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    // Only absolute paths count: a relative XDG_CACHE_HOME is passed over in favour of .cache
    // under HOME.
    if (cache && *cache == '/')
        base = cache;
    else if (home && *home == '/')
        base = std::filesystem::path(home) / ".cache";
    else
        return Error(kNotWritten);
    std::error_code ec;
    // The error is not looked at here, because mkdir below fails if the base folder is missing.
    std::filesystem::create_directories(base, ec);
    const std::filesystem::path folder = base / "TablinumNova";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Error(kNotWritten);
    struct stat st {};
    // Never a link, and never a folder of another user.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return Error(kNotWritten);
    // A folder that already existed may have a wider mode, and the umask may have narrowed a new
    // one.
    if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return Error(kNotWritten);
    out = folder;
    return {};
}

std::string DiskCache::FileNameFor(const std::vector<uint8_t>& bytes, const std::string& name)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "tn_";
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    // The prefix, 64 hex digits and underscore take 68 bytes, so a name at the 128-byte limit
    // gives 196, within the usual 255-byte limit for file names.
    return text + "_" + name;
}

Error DiskCache::StoreByteBuffer(const std::vector<uint8_t>& bytes, const std::string& name, std::filesystem::path& out)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name.size() > 128)
        return Error(kBadName);
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass and only control characters are refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return Error(kBadName);
    std::filesystem::path folder;
    if (Error e = SharedFolder(folder))
        return e;
    const std::filesystem::path file = folder / FileNameFor(bytes, name);
    if (SameContent(file, bytes)) {
        out = file;
        return {};
    }
    // Written whole into a new file of its own, then put in place: a file
    // or link planted under the name is replaced, never written through.
    std::string temp = (folder / ".tn-XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Error(kNotWritten);
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0)
            break;
        at += size_t(n);
    }
    const bool written = at == bytes.size() && ::fsync(fd) == 0;
    // The close comes first so that it runs even after a failed write; the rename is reached only
    // when the data is written, synced and closed.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Error(kNotWritten);
    }
    out = file;
    return {};
}

}
