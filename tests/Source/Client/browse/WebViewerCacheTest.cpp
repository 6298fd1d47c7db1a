// The per-user folder of files that container pages show: private, named by
// content, never written twice or through a planted link.
#include "TempDir.h"

#include "Stratum/DiskCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Points XDG_CACHE_HOME at a temporary folder for each test, so what DiskCache stores lands under
// m_home and no test sees another's files. TearDown puts the environment back, since it belongs to
// the whole process.
class WebViewerCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* saved = std::getenv("XDG_CACHE_HOME");
        // Copied, as the pointer from getenv may not survive the setenv below. An unset variable
        // stays nullopt and so differs from an empty one.
        m_saved = saved ? std::optional<std::string>(saved) : std::nullopt;
        setenv("XDG_CACHE_HOME", m_home.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_saved)
            setenv("XDG_CACHE_HOME", m_saved->c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    tn::test::TempDir m_home;
    std::optional<std::string> m_saved;
    const std::vector<uint8_t> m_icon { 0x89, 'P', 'N', 'G', 1, 2, 3 };
};

TEST_F(WebViewerCacheTest, AFileIsWrittenOnceInAPrivateFolder)
{
    fs::path file;
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(m_icon, "pdf.png", file));
    EXPECT_EQ(file.parent_path(), m_home / "TablinumNova");
    EXPECT_EQ(file.filename().string(), Vireo::DiskCache::FileNameFor(m_icon, "pdf.png"));
    EXPECT_TRUE(file.filename().string().starts_with("tn_"));
    EXPECT_EQ(Read(file), std::string(m_icon.begin(), m_icon.end()));
    struct stat folder {}, first {}, again {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.c_str(), &first), 0);
    // 0077 picks out the group and other bits; the owner's own bits are left open.
    EXPECT_EQ(first.st_mode & 0077, 0u) << "the file is the user's alone";

    fs::path second;
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(m_icon, "pdf.png", second));
    ASSERT_EQ(::stat(second.c_str(), &again), 0);
    EXPECT_EQ(second, file);
    // A file replaced by rename would have a new inode, so equal numbers show that the first file
    // still stands.
    EXPECT_EQ(again.st_ino, first.st_ino) << "a repeated request writes nothing";
    EXPECT_EQ(fs::directory_iterator(file.parent_path())->path(), file) << "no temporary file is left";

    // Other bytes, another file.
    fs::path other;
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer({ 1, 2 }, "pdf.png", other));
    EXPECT_NE(other, file);
}

TEST_F(WebViewerCacheTest, AWrongOrPlantedFileIsReplacedNeverWrittenThrough)
{
    fs::path file;
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(m_icon, "icon.png", file));
    // The temporary stream closes at the end of the statement, so the damaged bytes are on disk,
    // under the unchanged name, before the next store.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "damaged";
    fs::path again;
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(m_icon, "icon.png", again));
    EXPECT_EQ(Read(again), std::string(m_icon.begin(), m_icon.end())) << "a file with wrong content is rewritten";

    const fs::path outside = m_home / "outside.txt";
    std::ofstream(outside) << "keep";
    // create_symlink fails on a path that exists, so the stored file has to go first.
    fs::remove(file);
    fs::create_symlink(outside, file);
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(m_icon, "icon.png", again));
    // A store that followed the link would have put the icon's bytes here.
    EXPECT_EQ(Read(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(again));
    EXPECT_EQ(Read(again), std::string(m_icon.begin(), m_icon.end()));
}

TEST_F(WebViewerCacheTest, TheFolderStaysTheUsersOwn)
{
    const fs::path folder = m_home / "TablinumNova";
    fs::create_directory(folder);
    // Mode 0744: the folder exists already and others may read it, so SharedFolder has to narrow
    // it to 0700, not just create it.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    fs::path out;
    ASSERT_FALSE(Vireo::DiskCache::SharedFolder(out));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // fs::remove takes a directory only when it is empty; nothing has been stored in this one yet.
    fs::remove(folder);
    tn::test::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), folder);
    EXPECT_EQ(Vireo::DiskCache::SharedFolder(out).Code(), 3) << "a link in its place is refused";
    EXPECT_EQ(Vireo::DiskCache::StoreByteBuffer(m_icon, "icon.png", out).Code(), 3);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    // Removes the link itself and leaves its target alone, so the stores below can make a real
    // folder again.
    fs::remove(folder);

    // Names that are empty, mean a folder, hold a separator or hold a control character answer 5,
    // unlike the 3 for a refused folder.
    for (const char* name : { "", ".", "..", "a/b.png", "bad\nname" })
        EXPECT_EQ(Vireo::DiskCache::StoreByteBuffer(m_icon, name, out).Code(), 5) << name;

    // Nothing lands in the current folder.
    tn::test::TempDir cwd;
    const fs::path saved = fs::current_path();
    // The current folder belongs to the whole process; it is put back before the check and before
    // cwd is deleted.
    fs::current_path(cwd.path());
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer(m_icon, "icon.png", out));
    fs::current_path(saved);
    EXPECT_TRUE(fs::is_empty(cwd.path()));
}

}
