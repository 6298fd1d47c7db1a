// A file copied in another program, offered as a text/uri-list on the
// clipboard, pastes into the Patient Form's photo field; a file of another
// machine or a folder stores nothing. The file is read by the sqlite3 tool.
#include "ProgramDesktopFixture.h"

#include <fstream>

using namespace tn::test;

namespace {

// The Patient Form's photo field in the window, and its middle.
constexpr int kPhotoLeft = 620, kPhotoTop = kMenuBarHeight + kTopArea + 70, kPhotoWidth = 80, kPhotoHeight = 120;
constexpr int kPhotoX = kPhotoLeft + kPhotoWidth / 2, kPhotoY = kPhotoTop + kPhotoHeight / 2;

// The pixels of the photo field in the screenshot that show the orange of
// the copied picture.
int OrangePixels(const std::string& png)
{
    const std::string pixels = Region(png, kPhotoLeft, kPhotoTop, kPhotoWidth, kPhotoHeight);
    return int(tn::test::CountRegionPixels(pixels, [](uint32_t p) {
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return r > 240 && g > 150 && g < 180 && b < 30;
    }));
}

class ProgramFileListPasteTest : public ProgramDesktopTest {
protected:
    std::string sql(const std::string& query)
    {
        std::string out;
        RunToEnd({ "sqlite3", m_file.string(), query }, m_server.display(), &out);
        return out;
    }
    // Another program copies the list; true once the clipboard holds it.
    bool offer(const std::string& list)
    {
        const std::filesystem::path in = m_dir / "offered.txt";
        std::ofstream(in, std::ios::binary) << list;
        if (RunToEnd({ "xclip", "-selection", "clipboard", "-t", "text/uri-list", "-i", in.string() },
                m_server.display())
            != 0)
            return false;
        return WaitFor([&] {
            std::string out;
            RunToEnd({ "xclip", "-selection", "clipboard", "-t", "text/uri-list", "-o" }, m_server.display(), &out);
            return out == list;
        });
    }
    // Pastes into the photo field, then types the marker over the last name
    // and commits the record: once the marker is stored, so is the photo.
    bool pasteAndCommit(unsigned long window, const std::string& marker)
    {
        return xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(kPhotoX),
                   std::to_string(kPhotoY), "click", "1" })
            && xdotool({ "key", "ctrl+v" }) && typeLastName(window, marker)
            && waitForStored("'" + marker + "'").find("'" + marker + "'") != std::string::npos;
    }
};

TEST_F(ProgramFileListPasteTest, ACopiedLocalPictureFilePastesIntoThePhotoAndOtherEntriesStoreNothing)
{
    const std::filesystem::path png = m_dir / "copied photo.png";
    ASSERT_EQ(RunToEnd({ "convert", "-size", "40x30", "xc:orange", png.string() }, m_server.display()), 0);
    std::filesystem::create_directory(m_dir / "folder");
    const std::string photoRows
        = "SELECT count(*) FROM container WHERE field IN (SELECT id FROM member WHERE name='Photo')";
    const std::string before = sql(photoRows);
    ASSERT_FALSE(before.empty());

    const std::string started = Screenshot("DesktopFileListPaste.png");
    const unsigned long window = startAndWait("DesktopFileListPaste.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    EXPECT_EQ(OrangePixels(started), 0) << "the photo field shows a picture before any paste";
    const struct {
        std::string list;
        const char* marker;
    } refused[] = {
        { "file://otherhost" + png.string() + "\r\n", "Otherhostpaste" },
        { "file://" + m_dir.path().string() + "/folder/\r\n", "Folderpaste" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.list);
        ASSERT_TRUE(offer(c.list)) << "xclip does not offer the list";
        ASSERT_TRUE(pasteAndCommit(window, c.marker)) << "the record is not stored";
        EXPECT_EQ(sql(photoRows), before) << "something was stored in the photo";
    }

    const std::string uri = "file://" + m_dir.path().string() + "/copied%20photo.png";
    ASSERT_TRUE(offer("# copied\r\nfile://otherhost/x.png\r\n" + uri + "\r\n"));
    ASSERT_TRUE(pasteAndCommit(window, "Photopaste")) << "the record is not stored";
    EXPECT_EQ(sql(photoRows + " AND stream='PNGf' AND data=readfile('" + png.string() + "')"), "1\n")
        << "the photo does not hold the copied file";
    const std::string shot = Screenshot("DesktopFileListPasted.png");
    int orange = 0;
    EXPECT_TRUE(WaitFor([&] { return shoot(window, shot) && (orange = OrangePixels(shot)) >= 40 * 30 * 9 / 10; }))
        << "the photo field shows " << orange << " pixels of the 40 by 30 picture";
    m_child->terminate();
}

}
