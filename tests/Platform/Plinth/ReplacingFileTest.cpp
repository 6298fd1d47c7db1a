#include "FileSizeLimit.h"
#include "TempDir.h"

#include "Plinth/HeldFile.h"
#include "Plinth/ReplacingFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

bool Replace(const fs::path& path, const std::string& bytes)
{
    Vireo::ReplacingFile file(path);
    return file.Open() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}

// The new contents take the old file's place whole, with its permissions;
// until then, and when any write fails, the old file is as it was and no
// part-written file is left beside it.
TEST(ReplacingFileTest, TheOldFileIsReplacedOnlyByACompleteOne)
{
    tn::test::TempDir dir;
    const fs::path file = dir / "notes.txt";
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0640);
    {
        Vireo::ReplacingFile pending(file);
        ASSERT_TRUE(pending.Open());
        ASSERT_TRUE(pending.Write("new", 3));
        EXPECT_EQ(Contents(file), "old") << "before the commit";
    }
    EXPECT_EQ(Contents(file), "old") << "never committed";
    EXPECT_EQ(Names(dir.path()), std::set<std::string> { "notes.txt" });
    {
        tn::test::FileSizeLimit limit(2);
        EXPECT_FALSE(Replace(file, "longer than the limit"));
    }
    EXPECT_EQ(Contents(file), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string> { "notes.txt" });

    EXPECT_TRUE(Replace(file, "new contents"));
    EXPECT_EQ(Contents(file), "new contents");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir.path()), std::set<std::string> { "notes.txt" });
}

// Nothing is removed to make room: a folder, a name that is no file's, and
// a file this process holds open are refused and stay as they are.
TEST(ReplacingFileTest, FoldersAndFilesHeldOpenAreRefused)
{
    tn::test::TempDir dir;
    fs::create_directory(dir / "Letters");
    std::ofstream(dir / "Letters" / "a.txt") << "a";
    std::ofstream(dir / "held.db") << "held";
    const int fd = ::open((dir / "held.db").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Vireo::HeldFile::IsOpenHere(dir / "held.db"));
    EXPECT_FALSE(Vireo::HeldFile::IsOpenHere(dir / "Letters" / "a.txt"));
    const std::set<std::string> before = Names(dir.path());
    for (const fs::path& target : { dir / "Letters", dir / "Letters" / "", dir / "Letters" / "..",
             dir / "Letters" / ".", dir / "held.db" })
        EXPECT_FALSE(Replace(target, "x")) << target;
    EXPECT_EQ(Names(dir.path()), before);
    EXPECT_EQ(Contents(dir / "held.db"), "held");
    ::close(fd);
    EXPECT_FALSE(Vireo::HeldFile::IsOpenHere(dir / "held.db"));
    EXPECT_TRUE(Replace(dir / "held.db", "free"));
    EXPECT_EQ(Contents(dir / "held.db"), "free");
}
