/*
 * Runs CopyCharacterMaps on temporary folders: maps in the CMap folder of the resources go to
 * Tablinum/CMap under the data folder, and the result is the number of files copied. A file is
 * copied when its target is missing or older than the source, so the tests steer the outcome by
 * setting file times.
 */
#include "app/CharacterMaps.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed before the function returns and a
// test sets its time.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CharacterMapsTest, NewAndNewerMapsAreCopiedOthersLeftAlone)
{
    tn::test::TempDir resources, data;
    Write(resources / "CMap/UniJIS-UTF16-H", "jis");
    Write(resources / "CMap/Adobe-GB1-UCS2", "gb");
    Write(resources / "CMap/inner/Skipped", "folder");
    const fs::path target = data.path() / "Tablinum" / "CMap";

    EXPECT_EQ(CopyCharacterMaps(resources.path(), data.path()), 2);
    EXPECT_EQ(Read(target / "UniJIS-UTF16-H"), "jis");
    EXPECT_FALSE(fs::exists(target / "inner")) << "folders inside are not entered";

    // A copy as new as its source stays; a newer source replaces it.
    Write(target / "Adobe-GB1-UCS2", "edited");
    // Five seconds keep the two times apart even where the file system stores them coarsely.
    fs::last_write_time(target / "Adobe-GB1-UCS2", fs::last_write_time(resources / "CMap/Adobe-GB1-UCS2") + std::chrono::seconds(5));
    EXPECT_EQ(CopyCharacterMaps(resources.path(), data.path()), 0);
    EXPECT_EQ(Read(target / "Adobe-GB1-UCS2"), "edited");
    Write(resources / "CMap/UniJIS-UTF16-H", "jis 2");
    fs::last_write_time(resources / "CMap/UniJIS-UTF16-H", fs::last_write_time(target / "UniJIS-UTF16-H") + std::chrono::seconds(5));
    EXPECT_EQ(CopyCharacterMaps(resources.path(), data.path()), 1);
    EXPECT_EQ(Read(target / "UniJIS-UTF16-H"), "jis 2");
}

TEST(CharacterMapsTest, WithoutMapsNothingIsCopiedAndTheFolderExists)
{
    tn::test::TempDir resources, data;
    EXPECT_EQ(CopyCharacterMaps(resources.path(), data.path()), 0);
    EXPECT_TRUE(fs::is_directory(data.path() / "Tablinum" / "CMap"));
}

}
