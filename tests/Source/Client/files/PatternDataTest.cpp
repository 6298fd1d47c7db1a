// The pattern bitmaps of older layout records, read back by ImageMagick.
#include "CommandOutput.h"
#include "TempDir.h"

#include "files/PatternData.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using tn::test::CommandOutput;

std::string WriteBmp(const tn::test::TempDir& dir, int pattern, uint8_t r, uint8_t g, uint8_t b)
{
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    EXPECT_TRUE(Vireo::CreatePatternData(pattern, r, g, b, data, size).IsOK());
    auto path = (dir / ("p" + std::to_string(pattern) + ".bmp")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.get()), std::streamsize(size));
    return path;
}

// The picture as ImageMagick sees it, one line of eight 0/1 a row, top row
// first, 1 for a dark pixel.
std::string Rows(const std::string& bmp)
{
    std::string pbm = CommandOutput("convert '" + bmp + "' -alpha off -threshold 50% -compress none pbm:- | tail -n +3");
    std::string out;
    for (char c : pbm) {
        if (c == '0' || c == '1')
            out += c;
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
    auto pixel = [&](int x, int y) {
        return CommandOutput("convert '" + bmp + "' -format '%[fx:int(255*p{" + std::to_string(x) + ","
            + std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y)
            + "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)],%[fx:p{"
            + std::to_string(x) + "," + std::to_string(y) + "}.a]' info:");
    };
    EXPECT_EQ(pixel(3, 0), "192,32,16,1");
    EXPECT_EQ(pixel(3, 5), "255,255,255,1");
}

TEST(PatternData, FileLayoutAndRefusedNumbers)
{
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    ASSERT_TRUE(Vireo::CreatePatternData(2, 1, 2, 3, data, size).IsOK());
    ASSERT_EQ(size, 310u);
    const uint8_t header[] = { 0x42, 0x4D, 0x36, 0x01, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0,
        8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 0, 1, 0, 0 };
    EXPECT_TRUE(std::equal(std::begin(header), std::end(header), data.get()));
    EXPECT_TRUE(std::all_of(data.get() + 38, data.get() + 54, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(data[54], 3);
    EXPECT_EQ(data[55], 2);
    EXPECT_EQ(data[56], 1);
    EXPECT_EQ(data[57], 0xFF);

    for (int bad : { 0, 65, -1, 1000 }) {
        EXPECT_EQ(Vireo::CreatePatternData(bad, 0, 0, 0, data, size), 14) << bad;
        EXPECT_FALSE(data);
        EXPECT_EQ(size, 0u);
    }
}

}
