/*
 * Replaces a file as a whole: the new content goes to a temporary file in the same folder, which
 * is renamed over the destination only when it is complete. The order is Open, Write as often as
 * needed, then Commit; a failed write makes the later ones and Commit fail, and destruction
 * without a Commit leaves the destination as it was.
 */
#include "Plinth/ReplacingFile.h"

#include "Plinth/HeldFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace Vireo {

ReplacingFile::ReplacingFile(std::filesystem::path destination) : m_destination(std::move(destination)) { }

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open()
{
    if (m_fd >= 0)
        return !m_failed;
    const std::string name = m_destination.filename().string();
    if (name.empty() || name == "." || name == "..")
        return false;
    struct stat existing {};
    const bool exists = ::stat(m_destination.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return false;
    if (exists && HeldFile::IsOpenHere(m_destination))
        return false;
    const std::filesystem::path folder = m_destination.has_parent_path() ? m_destination.parent_path() : ".";
    // The temporary file sits beside the destination because a rename cannot cross file systems.
    // For "a/b.txt" the pattern is "a/.b.txt.XXXXXX", and mkostemp writes the chosen name into
    // temp.
    std::string temp = (folder / ("." + name + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The new file gets the old one's permissions, or the usual ones.
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    m_fd = fd;
    m_temporary = temp;
    m_failed = false;
    return true;
}

bool ReplacingFile::Write(const void* bytes, size_t length)
{
    if (m_fd < 0 || m_failed)
        return false;
    const char* at = static_cast<const char*>(bytes);
    // A write may take only part of the bytes, so the rest is offered again.
    while (length > 0) {
        const ssize_t n = ::write(m_fd, at, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        at += n;
        length -= size_t(n);
    }
    return true;
}

bool ReplacingFile::Commit()
{
    if (m_fd < 0 || m_failed) {
        Discard();
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    bool ok = ::fsync(m_fd) == 0;
    ok = ::close(m_fd) == 0 && ok;
    // Cleared even if closing failed, so that Discard does not close the number again.
    m_fd = -1;
    if (ok)
        ok = ::rename(m_temporary.c_str(), m_destination.c_str()) == 0;
    if (!ok) {
        Discard();
        return false;
    }
    m_temporary.clear();
    // The rename lasts once the folder is synced too.
    const std::filesystem::path folder = m_destination.has_parent_path() ? m_destination.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void ReplacingFile::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    m_failed = true;
}

}
