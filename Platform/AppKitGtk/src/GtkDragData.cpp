/*
 * Prepares files for a drag to other programs by copying them into folders that belong to this
 * process. One folder is made at first use, and each request gets a fresh subfolder in it, so two
 * files of the same name can both be offered. A copy passes through name cleaning, an exclusive
 * create and a bounded read, and a failure on the way yields nullopt. The whole tree goes when the
 * static folder object is destroyed.
 */
#include "AppKitGtk/GtkDragData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kMaxBytes = 64u << 20;

// The program's folder of copies offered to other programs, removed at exit.
class PrivateFolder {
public:
    const std::filesystem::path& path()
    {
        // mkdtemp writes the real name over the X's in the pattern. If it fails the path stays
        // empty, which callers take as failure, and the next call tries again.
        if (m_path.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "tn-drag-XXXXXX").string();
            if (mkdtemp(pattern.data()))
                m_path = pattern;
        }
        return m_path;
    }
    ~PrivateFolder()
    {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::filesystem::path m_path;
};

PrivateFolder& Folder()
{
    static PrivateFolder folder;
    return folder;
}

bool CopyInto(int out, const std::filesystem::path& from)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. The check that follows is
    // made on the descriptor, so it concerns the very file that is read.
    const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    bool ok = fstat(in, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxBytes;
    std::vector<char> buffer(1 << 16);
    for (ssize_t n = 0; ok && (n = read(in, buffer.data(), buffer.size())) != 0;) {
        if (n < 0) {
            ok = false;
            break;
        }
        // write may take fewer bytes than asked, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, buffer.data() + done, size_t(n - done));
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    close(in);
    return ok;
}

}

std::string GTKDRAG_PlainName(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string plain;
    // The char is unsigned so that UTF-8 bytes above 0x7F pass the test; as negative values they
    // would be dropped.
    for (unsigned char c : base)
        if (c >= 0x20 && c != 0x7F && c != '\\')
            plain.push_back(char(c));
    // Leading dots go, so ".profile" becomes "profile", and ".." becomes empty and then "file".
    while (!plain.empty() && plain.front() == '.')
        plain.erase(plain.begin());
    return plain.empty() ? "file" : plain;
}

std::optional<std::filesystem::path> GTKDRAG_PrivateFolder()
{
    const std::filesystem::path& folder = Folder().path();
    if (folder.empty())
        return std::nullopt;
    std::string pattern = (folder / "XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    return std::filesystem::path(pattern);
}

std::optional<std::filesystem::path> GTKDRAG_PrivateCopy(const std::filesystem::path& file)
{
    // Each copy in a folder of its own, so that names never meet.
    const std::optional<std::filesystem::path> folder = GTKDRAG_PrivateFolder();
    if (!folder)
        return std::nullopt;
    const std::filesystem::path copy = *folder / GTKDRAG_PlainName(file.filename().string());
    const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool ok = out >= 0 && CopyInto(out, file);
    // close can report a late write error, so it counts as a failure too. The file is unlinked
    // first, since rmdir takes only an empty folder.
    if ((out >= 0 && close(out) != 0) || !ok) {
        unlink(copy.c_str());
        rmdir(folder->c_str());
        return std::nullopt;
    }
    return copy;
}
