/*
 * Tells whether this process has a regular file open, by comparing device and inode numbers with
 * those of its own descriptors in /proc. Another name for the same file, such as a hard link,
 * therefore matches too. If the file or the descriptor list cannot be read, the answer is false.
 */
#include "Plinth/HeldFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace Vireo {

bool HeldFile::IsOpenHere(const std::filesystem::path& file)
{
    struct stat wanted {};
    if (file.empty() || ::stat(file.c_str(), &wanted) != 0 || !S_ISREG(wanted.st_mode))
        return false;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return false;
    bool held = false;
    while (const dirent* entry = ::readdir(fds)) {
        // Skips "." and "..".
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        struct stat open {};
        // stat follows the descriptor's link to its file without opening it.
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (::stat(link.c_str(), &open) == 0 && open.st_dev == wanted.st_dev && open.st_ino == wanted.st_ino) {
            held = true;
            break;
        }
    }
    ::closedir(fds);
    return held;
}

}
