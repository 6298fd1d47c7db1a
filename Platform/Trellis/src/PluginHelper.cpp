/*
 * Packs a plug-in folder into a xar archive with libarchive and unpacks such an archive again.
 * CreateXarFile writes into a fresh temporary folder, and its caller later hands the path to
 * RemoveXarFile, which clears both. ExtractXarFile builds the package in a staging folder and
 * renames it into place at the end, so a failure leaves no partial package at the target.
 */
#include "Trellis/PluginHelper.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace Vireo {

namespace {

namespace fs = std::filesystem;

constexpr int16_t kArchiveFailed = 800;
const std::string kExtension = ".tnplugin";

// The deleters drop the result of freeing, so code that needs to know whether the archive was
// finished must close it first.
struct ArchiveCloser {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct ReaderCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryFreer {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    // The casts matter because tolower is undefined for negative char values.
    return std::equal(tail.begin(), tail.end(), text.end() - std::ptrdiff_t(tail.size()),
        [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

// Adds one file, folder or symbolic link under the given name. Links are stored as links and not
// followed; sockets, devices and the like are left out and count as success.
bool AddEntry(archive* out, const fs::path& file, const std::string& name)
{
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0)
        return false;
    std::unique_ptr<archive_entry, EntryFreer> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_perm(entry.get(), st.st_mode & 07777);
    archive_entry_set_mtime(entry.get(), st.st_mtime, 0);
    std::vector<char> link(size_t(st.st_size) + 1);
    if (S_ISLNK(st.st_mode)) {
        const ssize_t n = readlink(file.c_str(), link.data(), link.size());
        // A full buffer means the target grew after lstat and may be cut off; it would also leave
        // no room for the terminator.
        if (n < 0 || size_t(n) >= link.size())
            return false;
        link[size_t(n)] = 0;
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_set_symlink(entry.get(), link.data());
        return archive_write_header(out, entry.get()) == ARCHIVE_OK;
    }
    if (S_ISDIR(st.st_mode)) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        return archive_write_header(out, entry.get()) == ARCHIVE_OK;
    }
    if (!S_ISREG(st.st_mode))
        return true;
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    // The size is part of the header, so it must be set before the header is written.
    archive_entry_set_size(entry.get(), st.st_size);
    bool ok = archive_write_header(out, entry.get()) == ARCHIVE_OK;
    std::vector<char> buffer(1 << 16);
    // A read of 0 is the normal end. A read error or a short write fails the entry.
    for (ssize_t n; ok && (n = read(fd, buffer.data(), buffer.size())) != 0;)
        ok = n > 0 && archive_write_data(out, buffer.data(), size_t(n)) == n;
    close(fd);
    return ok;
}

// The package path must not end in a slash, because its last component becomes the archive's top
// folder: for Foo.tnplugin, the file Contents/a is stored as Foo.tnplugin/Contents/a.
bool WriteArchive(const fs::path& package, const std::string& archivePath)
{
    const int fd = open(archivePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::unique_ptr<archive, ArchiveCloser> out(archive_write_new());
    bool ok = archive_write_set_format_xar(out.get()) == ARCHIVE_OK && archive_write_open_fd(out.get(), fd) == ARCHIVE_OK;
    const fs::path top = package.filename();
    ok = ok && AddEntry(out.get(), package, top.string());
    std::error_code ec;
    for (fs::recursive_directory_iterator it(package, ec), end; ok && !ec && it != end; it.increment(ec))
        ok = AddEntry(out.get(), it->path(), (top / it->path().lexically_relative(package)).string());
    // Closing writes what is still pending, so its result decides whether the archive is complete.
    ok = ok && !ec && archive_write_close(out.get()) == ARCHIVE_OK;
    // The archive goes before the descriptor, since freeing one that is still open may write to
    // it.
    out.reset();
    close(fd);
    return ok;
}

}

bool PluginHelper::IsTNPluginPackage(const std::string& path)
{
    std::string name = fs::path(path).filename().string();
    // A path with a trailing slash has an empty last component, so the name is taken from its
    // parent.
    if (name.empty())
        name = fs::path(path).parent_path().filename().string();
    std::error_code ec;
    return EndsWithNoCase(name, kExtension) && fs::is_directory(path, ec);
}

// The output path stays empty on failure. On success it is the package's name plus .xar inside the
// new folder.
Error PluginHelper::CreateXarFile(const std::string& package, const std::string& tempFolder, std::string& archive)
{
    archive.clear();
    fs::path folder = fs::path(package);
    if (folder.filename().empty())
        folder = folder.parent_path();
    // mkdtemp replaces the X's in this very string, so afterwards it holds the real folder name.
    std::string pattern = (fs::path(tempFolder) / "tnplugin-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return Error(kArchiveFailed);
    const std::string made = (fs::path(pattern) / (folder.filename().string() + ".xar")).string();
    if (!WriteArchive(folder, made)) {
        RemoveXarFile(made);
        return Error(kArchiveFailed);
    }
    archive = made;
    return {};
}

namespace {

// The entry's path below the archive's top folder, or false for one that
// is absolute, climbs with "..", or names another top folder.
bool EntryPath(const char* name, std::string& top, fs::path& below)
{
    if (!name || !*name || name[0] == '/')
        return false;
    // Normalizing first folds inner steps: a/../../b becomes ../b and is refused by its first
    // piece.
    const fs::path path = fs::path(name).lexically_normal();
    auto part = path.begin();
    if (part == path.end())
        return false;
    const std::string first = part->string();
    if (first.empty() || first == "." || first == "..")
        return false;
    // The first entry sets the top folder and later ones must agree. Foo/Contents/x gives
    // Contents/x below, and Foo itself gives an empty path.
    if (top.empty())
        top = first;
    else if (first != top)
        return false;
    below.clear();
    for (++part; part != path.end(); ++part) {
        const std::string piece = part->string();
        if (piece == "..")
            return false;
        if (!piece.empty() && piece != ".")
            below /= piece;
    }
    return true;
}

// Creates the file and fills it from the archive's current entry. O_EXCL makes a second entry of
// the same name fail.
bool WriteEntryData(archive* in, const fs::path& file, mode_t mode)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool ok = true;
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0, written = 0;
    for (int r; ok && (r = archive_read_data_block(in, &block, &size, &offset)) != ARCHIVE_EOF;) {
        // Blocks must come in rising order, so one that starts before the end of the last is
        // refused.
        if (r != ARCHIVE_OK || offset < written) {
            ok = false;
            break;
        }
        // A sparse gap is a run of zeros.
        if (offset > written && lseek(fd, offset, SEEK_SET) < 0)
            ok = false;
        // A write may take only part of a block, so it repeats until the block is done.
        for (size_t done = 0; ok && done < size;) {
            const ssize_t n = write(fd, static_cast<const char*>(block) + done, size - done);
            ok = n > 0;
            done += ok ? size_t(n) : 0;
        }
        written = offset + la_int64_t(size);
    }
    // Seeking alone does not lengthen a file, so a gap at the very end needs its length set here.
    ok = ok && ftruncate(fd, written) == 0;
    return close(fd) == 0 && ok;
}

}

Error PluginHelper::ExtractXarFile(const std::string& archivePath, const std::string& package)
{
    std::unique_ptr<archive, ReaderCloser> in(archive_read_new());
    if (!in || archive_read_support_format_xar(in.get()) != ARCHIVE_OK)
        return Error(kArchiveFailed);
    if (archive_read_open_filename(in.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK)
        return Error(kNotAnArchive);
    fs::path target = fs::path(package);
    if (target.filename().empty())
        target = target.parent_path();
    std::error_code ec;
    // The link itself is examined, so even a link that leads nowhere counts as an existing target.
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found)
        return Error(kArchiveFailed);
    // Unpacked beside the package in a folder of its own, then moved into place.
    std::string staging = (target.parent_path() / ".tnplugin-XXXXXX").string();
    if (!mkdtemp(staging.data()))
        return Error(kArchiveFailed);
    const fs::path root = fs::path(staging) / "package";
    bool ok = mkdir(root.c_str(), 0755) == 0;
    std::string top;
    archive_entry* entry = nullptr;
    bool any = false;
    for (int r; ok && (r = archive_read_next_header(in.get(), &entry)) != ARCHIVE_EOF;) {
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            // Not one entry could be read: the file is no archive.
            if (!any) {
                fs::remove_all(staging, ec);
                return Error(kNotAnArchive);
            }
            ok = false;
            break;
        }
        any = true;
        fs::path below;
        const mode_t type = archive_entry_filetype(entry);
        // A symbolic link, a hard link or any other special entry ends the unpacking with failure.
        if (!EntryPath(archive_entry_pathname(entry), top, below) || archive_entry_hardlink(entry)
            || (type != AE_IFDIR && type != AE_IFREG)) {
            ok = false;
            break;
        }
        const fs::path out = root / below;
        // Drops set-id bits and write permission for group and others: 04775 becomes 0755.
        const mode_t mode = mode_t(archive_entry_perm(entry)) & 0755;
        if (type == AE_IFDIR) {
            // The owner keeps full access so that later entries can be created inside. A folder
            // listed twice is accepted.
            if (!below.empty() && mkdir(out.c_str(), mode | 0700) != 0 && errno != EEXIST)
                ok = false;
            // Only folders this unpacking made are entered.
            ok = ok && fs::symlink_status(out, ec).type() == fs::file_type::directory;
        } else {
            // The parent folder must exist already, so the archive has to list folders before
            // their contents, as WriteArchive does.
            ok = !below.empty() && fs::symlink_status(out.parent_path(), ec).type() == fs::file_type::directory
                && WriteEntryData(in.get(), out, mode | 0600);
        }
    }
    ok = ok && any;
    if (ok)
        ok = renameat2(AT_FDCWD, root.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    fs::remove_all(staging, ec);
    return ok ? Error() : Error(kArchiveFailed);
}

void PluginHelper::RemoveXarFile(const std::string& archive)
{
    if (archive.empty())
        return;
    std::error_code ec;
    fs::remove(archive, ec);
    // Removes the folder only if it is empty, so pass only paths that came from CreateXarFile.
    fs::remove(fs::path(archive).parent_path(), ec);
}

}
