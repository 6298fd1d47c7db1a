#include "Trellis/PluginHelper.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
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

struct ArchiveCloser {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFreer {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - std::ptrdiff_t(tail.size()),
        [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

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
    archive_entry_set_size(entry.get(), st.st_size);
    bool ok = archive_write_header(out, entry.get()) == ARCHIVE_OK;
    std::vector<char> buffer(1 << 16);
    for (ssize_t n; ok && (n = read(fd, buffer.data(), buffer.size())) != 0;)
        ok = n > 0 && archive_write_data(out, buffer.data(), size_t(n)) == n;
    close(fd);
    return ok;
}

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
    ok = ok && !ec && archive_write_close(out.get()) == ARCHIVE_OK;
    out.reset();
    close(fd);
    return ok;
}

}

bool PluginHelper::IsTNPluginPackage(const std::string& path)
{
    std::string name = fs::path(path).filename().string();
    if (name.empty())
        name = fs::path(path).parent_path().filename().string();
    std::error_code ec;
    return EndsWithNoCase(name, kExtension) && fs::is_directory(path, ec);
}

Error PluginHelper::CreateXarFile(const std::string& package, const std::string& tempFolder, std::string& archive)
{
    archive.clear();
    fs::path folder = fs::path(package);
    if (folder.filename().empty())
        folder = folder.parent_path();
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

void PluginHelper::RemoveXarFile(const std::string& archive)
{
    if (archive.empty())
        return;
    std::error_code ec;
    fs::remove(archive, ec);
    fs::remove(fs::path(archive).parent_path(), ec);
}

}
