#include "RapidApp/TextOutputStream.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out.push_back(entry.path().filename().string());
    return out;
}

// A file written over an old one replaces it only when every line was
// written: on a full disk (here no file may grow past 8 bytes) Close says so,
// the old file keeps its lines and nothing else is left beside it.
TEST(TextOutputStream, AWriteThatFailsKeepsTheOldFileAndSaysSo)
{
    const struct {
        const char* what;
        rlim_t limit;
        bool written;
    } cases[] = {
        { "disk full", 8, false },
        { "room enough", 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tn::test::TempDir dir;
        const RapidApp::FolderItem item(dir / "Feedback.csv");
        const std::string old = "1, Termin A\n2, Termin B\n";
        std::ofstream(item.Path(), std::ios::binary) << old;
        bool closed = false;
        {
            auto out = RapidApp::TextOutputStream::Create(item);
            ASSERT_NE(out, nullptr);
            out->WriteLine("3, Termin C");
            out->WriteLine("4, Termin D");
            std::optional<tn::test::FileSizeLimit> limit;
            if (c.limit)
                limit.emplace(c.limit);
            closed = out->Close();
        }
        EXPECT_EQ(closed, c.written);
        EXPECT_EQ(Contents(item.Path()), c.written ? "3, Termin C\n4, Termin D\n" : old);
        EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "Feedback.csv" });
    }
}

}
