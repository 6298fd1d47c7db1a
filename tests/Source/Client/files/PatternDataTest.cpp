// The pattern bitmaps of older layout records, read back by ImageMagick.
#include "CommandOutput.h"
#include "SurfacePixels.h"
#include "TempDir.h"

#include "files/PatternData.h"

#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/ImageMemoryManager.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

using tn::test::Pixel;

namespace {

using tn::test::CommandOutput;

// The path carries the pattern number, so writing the same pattern twice into one directory
// replaces the first file.
std::string WriteBmp(const tn::test::TempDir& dir, int pattern, uint8_t r, uint8_t g, uint8_t b)
{
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    EXPECT_TRUE(Vireo::CreatePatternData(pattern, r, g, b, data, size).IsOK());
    auto path = (dir / ("p" + std::to_string(pattern) + ".bmp")).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // command is started on the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.get()), std::streamsize(size));
    return path;
}

// The picture as ImageMagick sees it, one line of eight 0/1 a row, top row
// first, 1 for a dark pixel.
std::string Rows(const std::string& bmp)
{
    // Plain PBM starts with a line "P1" and a line "8 8"; tail drops both, or the 1 of "P1" would
    // be counted as a pixel. In PBM a 1 is black, so after the threshold a dark pixel reads as 1.
    std::string pbm = CommandOutput("convert '" + bmp + "' -alpha off -threshold 50% -compress none pbm:- | tail -n +3");
    std::string out;
    for (char c : pbm) {
        if (c == '0' || c == '1')
            out += c;
        // A finished row takes nine characters, eight digits and the newline. The eighth digit
        // brings the size to 8, the next row's eighth to 17, and both leave 8 modulo 9. The
        // newline follows at once, so blanks in the input cannot add a second one.
        if (out.size() % 9 == 8)
            out += '\n';
    }
    return out;
}

TEST(PatternData, ImageMagickReadsTheBitmapTopRowFirst)
{
    if (CommandOutput("command -v convert").empty())
        GTEST_SKIP() << "ImageMagick is not installed";
    tn::test::TempDir dir;

    struct Case { int pattern; const char* rows; };
    // Patterns 24, 16 and 22 are not symmetric, so a picture read upside down would fail: the line
    // of 24 would move to the bottom and the diagonal of 22 would lean the other way.
    const Case cases[] = {
        { 7, "01010101\n10101010\n01010101\n10101010\n01010101\n10101010\n01010101\n10101010\n" },
        { 24, "11111111\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n" },
        { 16, "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n10000000\n" },
        { 22, "10000000\n01000000\n00100000\n00010000\n00001000\n00000100\n00000010\n00000001\n" },
        { 1, "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n" },
    };
    for (const auto& c : cases) {
        auto bmp = WriteBmp(dir, c.pattern, 0, 0, 0);
        EXPECT_EQ(CommandOutput("identify -format '%m %wx%h %z' '" + bmp + "'"), "BMP3 8x8 8") << c.pattern;
        EXPECT_EQ(Rows(bmp), c.rows) << "pattern " << c.pattern;
    }
}

TEST(PatternData, SetBitsTakeTheColourAndClearBitsStayOpaqueWhite)
{
    if (CommandOutput("command -v convert").empty())
        GTEST_SKIP() << "ImageMagick is not installed";
    tn::test::TempDir dir;
    auto bmp = WriteBmp(dir, 24, 0xC0, 0x20, 0x10);
    // ImageMagick gives channels as 0 to 1. Red, green and blue are scaled to 255, while alpha is
    // printed as it is, so an opaque pixel ends in 1.
    auto pixel = [&](int x, int y) {
        return CommandOutput("convert '" + bmp + "' -format '%[fx:int(255*p{" + std::to_string(x) + ","
            + std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y)
            + "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)],%[fx:p{"
            + std::to_string(x) + "," + std::to_string(y) + "}.a]' info:");
    };
    // Pattern 24 sets just its top row: y 0 shows the colour, 0xC0 0x20 0x10 as 192,32,16, and y 5
    // shows the background.
    EXPECT_EQ(pixel(3, 0), "192,32,16,1");
    EXPECT_EQ(pixel(3, 5), "255,255,255,1");
}

TEST(PatternData, FileLayoutAndRefusedNumbers)
{
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    ASSERT_TRUE(Vireo::CreatePatternData(2, 1, 2, 3, data, size).IsOK());
    // 14 bytes of file header, 40 of info header and 8 x 8 pixels of 4 bytes: 54 + 256 = 310.
    ASSERT_EQ(size, 310u);
    // The numbers are little-endian: 0x36 0x01 is the file size 310, 0x36 the pixel offset 54, and
    // 0, 1, 0, 0 at the end the 256 bytes of pixels. The height is a positive 8, which in a BMP
    // means the bottom row is stored first.
    const uint8_t header[] = { 0x42, 0x4D, 0x36, 0x01, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0,
        8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 0, 1, 0, 0 };
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), data.get()));
    EXPECT_TRUE(std::all_of(data.get() + 38, data.get() + 54, [](uint8_t b) { return b == 0; }));
    // A pixel is stored blue, green, red, alpha, so the colour 1, 2, 3 comes out as 3, 2, 1, 0xFF.
    EXPECT_EQ(data[54], 3);
    EXPECT_EQ(data[55], 2);
    EXPECT_EQ(data[56], 1);
    EXPECT_EQ(data[57], 0xFF);

    // The first refused number meets the data and size of the good call above, so the checks show
    // that a refusal clears both outputs and does not just leave them alone.
    for (int bad : { 0, 65, -1, 1000 }) {
        EXPECT_EQ(Vireo::CreatePatternData(bad, 0, 0, 0, data, size), 14) << bad;
        EXPECT_FALSE(data);
        EXPECT_EQ(size, 0u);
    }
}

std::vector<uint8_t> PatternBytes(int pattern, uint8_t r, uint8_t g, uint8_t b)
{
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    EXPECT_TRUE(Vireo::CreatePatternData(pattern, r, g, b, data, size).IsOK());
    return std::vector<uint8_t>(data.get(), data.get() + size);
}

// Members are destroyed in reverse order: the user goes before the session, and the directory with
// the file goes last. The directory must also come first because the constructor body already asks
// for Path().
struct PatternFile {
    tn::test::TempDir dir;
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
    PatternFile() { EXPECT_FALSE(session.CreateFileUser(user, Path(), Vireo::DBAuthenticationInfo(u"Admin", u"pw"))); }
    std::filesystem::path Path() const { return dir / "patterns.tnp12"; }
    // A failed ASSERT here leaves only Reopen; the calling test carries on with its next line.
    void Reopen()
    {
        ASSERT_FALSE(session.CloseFileUser(user));
        ASSERT_FALSE(session.OpenFileUser(user, { Path() }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"pw")));
    }
};

// The engine takes a BMP from memory as the picture it is: the bitmap's
// top row shows first, the dimensions are stored, and what it cannot
// decode adds nothing.
TEST(PatternImage, TheBitmapLoadsFromMemoryAndBadBitmapsAddNothing)
{
    const std::vector<uint8_t> bmp = PatternBytes(7, 0, 0, 0);
    Vireo::DBBinaryData image;
    // The name is given with folders, but only its last part, p7.bmp, is kept as the file name.
    ASSERT_FALSE(image.LoadImageFromMemory(bmp.data(), bmp.size(), Vireo::QuadChar::kType_BMP, "/some/folder/p7.bmp"));
    EXPECT_EQ(image.GetMasterType(), Vireo::QuadChar::kType_BMP);
    // The stream holds the bytes exactly as handed in, not a re-encoded picture.
    EXPECT_EQ(*image.GetStream(Vireo::DBBinaryData::Type("BMPf")), bmp);
    double w = 0, h = 0;
    image.GetImageDimensions(w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(image.GetFileName().GetFileName(), "p7.bmp");

    auto decoded = IImage::CreateFromEncodedRawBits(bmp.data(), bmp.size(), Vireo::QuadChar::kType_BMP);
    ASSERT_TRUE(decoded);
    // Row 0 of pattern 7 is aa: pixels 1, 3, 5 and 7 set.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Pixel(*decoded, x, 0), x % 2 ? 0xFF000000u : 0xFFFFFFFFu) << x;
    // Row 1 starts dark where row 0 starts white, so a picture with its rows reversed would fail
    // here.
    EXPECT_EQ(Pixel(*decoded, 0, 1), 0xFF000000u);

    // A top-down bitmap (negative height) keeps its first stored row on top.
    std::vector<uint8_t> topDown = bmp;
    // The height sits at byte 22. With -8 the first stored row, until now the bottom one, becomes
    // the top; row 7 of the pattern is 10101010, so pixel 0,0 turns from white to black.
    const int32_t minus8 = -8;
    std::memcpy(topDown.data() + 22, &minus8, 4);
    decoded = IImage::CreateFromEncodedRawBits(topDown.data(), topDown.size(), Vireo::QuadChar::kType_BMP);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Pixel(*decoded, 0, 0), 0xFF000000u);

    // The bytes are written over the good bitmap at offset at, then the result is shortened to cut
    // bytes; a cut of 0 keeps the full length.
    struct Bad { const char* what; size_t at; std::vector<uint8_t> bytes; size_t cut; };
    // Each entry breaks one thing. Nine rows would need 288 bytes of pixels where 256 follow; the
    // bytes 0, 0, 0, 0x80 are the lowest 32-bit number, whose negation does not fit in 32 bits; an
    // offset of 20 points into the 54 bytes of headers.
    const Bad bad[] = {
        { "signature", 0, { 'X' }, 0 },
        { "8 bits a pixel", 28, { 8, 0 }, 0 },
        { "compressed", 30, { 1, 0, 0, 0 }, 0 },
        { "no width", 18, { 0, 0, 0, 0 }, 0 },
        { "taller than its pixels", 22, { 9, 0, 0, 0 }, 0 },
        { "the tallest negative height", 22, { 0, 0, 0, 0x80 }, 0 },
        { "pixels before the header ends", 10, { 20, 0, 0, 0 }, 0 },
        { "cut short", 0, {}, 300 },
        { "header only", 0, {}, 54 },
    };
    for (const Bad& b : bad) {
        std::vector<uint8_t> bytes = bmp;
        std::copy(b.bytes.begin(), b.bytes.end(), bytes.begin() + std::ptrdiff_t(b.at));
        if (b.cut)
            bytes.resize(b.cut);
        Vireo::DBBinaryData none;
        EXPECT_EQ(none.LoadImageFromMemory(bytes.data(), bytes.size(), Vireo::QuadChar::kType_BMP), 734) << b.what;
        EXPECT_TRUE(none.IsEmpty()) << b.what;
    }
    Vireo::DBBinaryData none;
    // These bytes are a good bitmap, so the refusal comes from the type they are declared as.
    EXPECT_EQ(none.LoadImageFromMemory(bmp.data(), bmp.size(), Vireo::QuadChar::kType_PNG), 734);
    EXPECT_EQ(none.LoadImageFromMemory(nullptr, 0, Vireo::QuadChar::kType_BMP), 734);
    EXPECT_TRUE(none.IsEmpty());
}

// A pattern image stored through the file user is in the file after it
// is closed and opened again, under a key of its own for each call.
TEST(PatternImage, TheFileUserFormStoresTheBitmapInTheFile)
{
    PatternFile f;
    Vireo::HBAbstractKey red, again;
    ASSERT_FALSE(Vireo::CreatePatternImage(*f.user, 7, 255, 0, 0, red));
    ASSERT_FALSE(Vireo::CreatePatternImage(*f.user, 7, 255, 0, 0, again));
    EXPECT_FALSE(red.IsNull());
    EXPECT_NE(red, again);
    for (int outside : { 0, 65 }) {
        // The key starts out valid, so a null key afterwards shows that the refusal cleared it.
        Vireo::HBAbstractKey key = red;
        EXPECT_EQ(Vireo::CreatePatternImage(*f.user, outside, 0, 0, 0, key), 14) << outside;
        EXPECT_TRUE(key.IsNull());
    }
    f.Reopen();

    Vireo::DBBinaryData stored;
    ASSERT_FALSE(stored.Load(*f.user, red));
    EXPECT_EQ(*stored.GetStream(Vireo::DBBinaryData::Type("BMPf")), PatternBytes(7, 255, 0, 0));
    EXPECT_TRUE(stored.HasDimensions());

    // Missing and damaged stored values leave the value as it was.
    EXPECT_EQ(stored.Load(*f.user, Vireo::HBAbstractKey::Serial(99)), 100);
    // The encoding of a good value is the base for the damaged ones. They are written under the
    // second key, which leaves the first record as it was.
    const std::vector<uint8_t> whole = stored.EncodeStored();
    for (size_t cut : { size_t(0), size_t(2), size_t(10), whole.size() - 1 }) {
        std::vector<uint8_t> damaged(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        ASSERT_FALSE(f.user->GetHBFile().Put(Vireo::KBinaryData + again, damaged));
        EXPECT_EQ(stored.Load(*f.user, again), 805) << cut;
        // The two streams are those of the earlier good load: a record that cannot be read does
        // not empty the value it was to be loaded into.
        EXPECT_EQ(stored.GetStreamCount(), 2u);
    }
    // One byte too many is refused like one too few, so a record has to end exactly where its
    // content does.
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    ASSERT_FALSE(f.user->GetHBFile().Put(Vireo::KBinaryData + again, longer));
    EXPECT_EQ(stored.Load(*f.user, again), 805);
}

// Through a layout's pictures one pattern in one colour is one stored
// picture; the key finds it again in the reopened file.
TEST(PatternImage, TheLayoutFormGivesOneKeyForOnePatternInOneColour)
{
    PatternFile f;
    std::string red, redAgain, blue, checker;
    {
        // The manager works on the file user, so the block ends its life before Reopen closes that
        // user. The keys are plain strings outside the block and carry over.
        Vireo::ImageMemoryManager images(*f.user);
        ASSERT_FALSE(Vireo::CreatePatternImage(images, 7, 255, 0, 0, red));
        ASSERT_FALSE(Vireo::CreatePatternImage(images, 7, 255, 0, 0, redAgain));
        // Blue differs from red in colour only, and the checker in pattern only, so both must
        // count towards the key.
        ASSERT_FALSE(Vireo::CreatePatternImage(images, 7, 0, 0, 255, blue));
        ASSERT_FALSE(Vireo::CreatePatternImage(images, 9, 255, 0, 0, checker));
        EXPECT_FALSE(red.empty());
        EXPECT_EQ(red, redAgain);
        EXPECT_NE(red, blue);
        EXPECT_NE(red, checker);
        std::string key = "left";
        EXPECT_EQ(Vireo::CreatePatternImage(images, 65, 0, 0, 0, key), 14);
        EXPECT_TRUE(key.empty());
        EXPECT_EQ(images.GetImage("zz"), nullptr);
    }
    f.Reopen();
    // This manager has seen none of the calls above, so the picture can be found only through what
    // the file kept.
    Vireo::ImageMemoryManager images(*f.user);
    const Vireo::DBBinaryData* image = images.GetImage(blue);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(*image->GetStream(Vireo::DBBinaryData::Type("BMPf")), PatternBytes(7, 0, 0, 255));
}

}
