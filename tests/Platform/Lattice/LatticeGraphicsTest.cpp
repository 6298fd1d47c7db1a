/*
 * Checks drawing, image decoding and PDF recording by rendering into small white images and
 * reading chosen pixels back. Most tests make a Device, draw through its graphics and compare
 * pixels whose place follows from the geometry. Encoded images are made on the spot, by cairo, by
 * ImageMagick or byte by byte, then decoded whole, cut short or damaged, where the expected answer
 * is null and not a partial picture. Several tests run outside tools such as identify, convert and
 * pdftotext, which must be installed.
 */
#include "Lattice/GIFFrames.h"
#include "SurfacePixels.h"
#include "Lattice/IGraphics.h"
#include "Lattice/Image2D.h"
#include "Lattice/NativeImage.h"
#include "Lattice/XMacPDFRecorder.h"
#include "Lattice/XPDFRecordingRaster.h"
#include "XPC/CGPSConverter.h"
#include "CommandOutput.h"
#include "LetterPage.h"
#include "TempDir.h"

#include <cairo.h>
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// A white image device of the size, with one pixel per point.
struct Device {
    std::unique_ptr<IImage> image;
    // Declared after the image it draws on, so it is destroyed before the image is.
    std::unique_ptr<IGraphics> g;
    // With no height given the device is square: Device(10) is 10 by 10, Device(100, 10) is a
    // strip.
    explicit Device(int w, int h = -1)
    {
        image = IImage::CreateWithSize({ 0, 0, double(w), double(h < 0 ? w : h) }, false, false, 1);
        g = image->CreateGraphics();
        // The white ground makes an untouched pixel read 0xFFFFFFFF, which the tests use as the
        // sign that nothing was drawn there.
        g->SetFillColor(igColor::kWhite);
        g->FillRect({ 0, 0, double(w), double(h < 0 ? w : h) });
    }
    // The pixel comes as alpha, red, green, blue from the top byte down, so opaque red is
    // 0xFFFF0000.
    uint32_t At(int x, int y) const
    {
        return tn::test::Pixel(image->GetSurface(), x, y);
    }
};

const igColor kRed { 1, 0, 0, 1 }, kBlue { 0, 0, 1, 1 };

TEST(LatticeGraphics, SaveAndRestoreKeepColours)
{
    Device d(10);
    d.g->SetFillColor(kRed);
    d.g->SaveState();
    d.g->SetFillColor(kBlue);
    d.g->RestoreState();
    EXPECT_EQ(d.g->GetFillColor(), kRed);
    d.g->RestoreState(); // unbalanced: ignored
    d.g->FillRect({ 0, 0, 10, 10 });
    EXPECT_EQ(d.At(5, 5), 0xFFFF0000u) << "the device still draws";
}

TEST(LatticeGraphics, EvenOddRingClip)
{
    Device d(40);
    d.g->SaveState();
    d.g->BeginPath();
    d.g->AddRect({ 0, 0, 40, 40 });
    d.g->AddRect({ 10, 10, 20, 20 });
    // True asks for the even-odd rule. A point in the inner rectangle lies inside both rectangles,
    // an even count, so it is outside the clip; by the winding rule the inner part would be
    // painted too.
    d.g->ClipToPath(true);
    d.g->SetFillColor(kRed);
    d.g->FillRect({ 0, 0, 40, 40 });
    d.g->RestoreState();
    EXPECT_EQ(d.At(5, 5), 0xFFFF0000u);
    EXPECT_EQ(d.At(20, 20), 0xFFFFFFFFu);
}

TEST(LatticeGraphics, RoundedRectsAndTheirBorderEdges)
{
    Device d(40);
    d.g->SetFillColor(kRed);
    d.g->FillRoundedRect({ 0, 0, 40, 40 }, 10, 10);
    // The centre of pixel (1, 1) is about 12 points from the corner circle's centre at (10, 10),
    // more than the radius of 10, so it stays white.
    EXPECT_EQ(d.At(1, 1), 0xFFFFFFFFu) << "corner outside the curve";
    EXPECT_EQ(d.At(20, 1), 0xFFFF0000u);
    d.g->BeginPath();
    // The four widths of 5 move the path inwards, so the blue fill starts at 5: pixel (20, 3) is
    // still in the red border band and (20, 7) is inside.
    d.g->EmitRoundedRectPathInsideBorder({ 0, 0, 40, 40 }, 5, 5, 5, 5, { 10, 10 }, { 10, 10 }, { 10, 10 }, { 10, 10 });
    d.g->SetFillColor(kBlue);
    d.g->FillPath();
    EXPECT_EQ(d.At(20, 3), 0xFFFF0000u);
    EXPECT_EQ(d.At(20, 7), 0xFF0000FFu);
    // Without radii the length is the plain outline, 2 times (30 + 20). With radii of 50 on a
    // square of 100 the straight parts vanish and a circle of diameter 100 remains.
    EXPECT_NEAR(IGraphics::RoundedRectPathLength({ 0, 0, 30, 20 }, {}, {}, {}, {}), 100, 1e-9);
    Vireo::CoordSize r { 50, 50 };
    EXPECT_NEAR(IGraphics::RoundedRectPathLength({ 0, 0, 100, 100 }, r, r, r, r), M_PI * 100, 1e-6);
}

TEST(LatticeGraphics, Gradients)
{
    Device d(100, 10);
    igGradient g;
    g.AddColorStop(kRed, 0);
    g.AddColorStop(kBlue, 1);
    d.g->SetLinearGradient(g, { 0, 0 }, { 100, 0 });
    d.g->FillRectWithGradient({ 0, 0, 100, 10 });
    uint32_t left = d.At(0, 5), mid = d.At(50, 5);
    EXPECT_GT((left >> 16) & 0xFF, 0xF0u);
    // Half-way along, red has fallen to about half of 255 while blue has risen to the same; the
    // margin of 4 covers rounding and the pixel's centre lying at 50.5.
    EXPECT_NEAR(double((mid >> 16) & 0xFF), 127, 4);
    EXPECT_NEAR(double(mid & 0xFF), 127, 4);
    Device r(20);
    // The second point sets the radius, here 10 from the centre at (10, 10). Pixel (0, 0) is about
    // 13 away, so it takes the colour of the last stop.
    r.g->SetRadialGradient(g, { 10, 10 }, { 20, 10 });
    r.g->PaintGradient();
    EXPECT_GT((r.At(10, 10) >> 16) & 0xFF, 0xE0u);
    EXPECT_GT(r.At(0, 0) & 0xFF, 0xE0u) << "outside the radius the last stop extends";
}

TEST(LatticeGraphics, TransformsConcatenate)
{
    Device d(10);
    d.g->Translate(2, 3);
    d.g->ConcatCTM(Vireo::Coord3x3Matrix::Scaling(2, 2));
    // The scale is applied inside the translation, so the offset stays (2, 3) and is not doubled.
    // The unit square then covers x 2 to 4 and y 3 to 5, which includes pixel (3, 4).
    EXPECT_EQ(d.g->GetCTM(), (Vireo::Coord3x3Matrix { 2, 0, 0, 2, 2, 3 }));
    d.g->SetFillColor(kRed);
    d.g->FillRect({ 0, 0, 1, 1 });
    EXPECT_EQ(d.At(3, 4), 0xFFFF0000u);
    EXPECT_EQ(d.At(1, 1), 0xFFFFFFFFu);
}

std::unique_ptr<IImage> Checker()
{
    // 4 × 2: left half red, right half blue.
    auto img = IImage::CreateWithSize({ 0, 0, 4, 2 }, false, false, 1);
    auto g = img->CreateGraphics();
    g->SetFillColor(kRed);
    g->FillRect({ 0, 0, 2, 2 });
    g->SetFillColor(kBlue);
    g->FillRect({ 2, 0, 2, 2 });
    return img;
}

TEST(LatticeGraphics, TiledImages)
{
    auto img = Checker();
    Device d(16, 4);
    // The rectangles are the area to fill, the first tile and the part of the image used. A source
    // of 4 by 2 in a tile of 8 by 4 is doubled: red for x 0 to 4, blue for 4 to 8, then red again
    // from 8.
    d.g->DrawTiledImage(*img, { 0, 0, 16, 4 }, { 0, 0, 8, 4 }, { 0, 0, 4, 2 });
    EXPECT_EQ(d.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(d.At(6, 1), 0xFF0000FFu);
    EXPECT_EQ(d.At(9, 1), 0xFFFF0000u) << "second tile";
    // A wider source leaves transparent space after each tile.
    Device s(16, 2);
    // The source is 8 wide but the image only 4, so the image covers half of each tile. Pixel 6
    // falls in the other half and shows the white ground.
    s.g->DrawTiledImage(*img, { 0, 0, 16, 2 }, { 0, 0, 8, 2 }, { 0, 0, 8, 2 });
    EXPECT_EQ(s.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(s.At(6, 1), 0xFFFFFFFFu);
}

TEST(LatticeGraphics, NineSliceLeavesTheMiddleEmpty)
{
    auto img = IImage::CreateWithSize({ 0, 0, 9, 9 }, false, false, 1);
    {
        // The inner block ends this graphics before the image is moved into the box.
        auto g = img->CreateGraphics();
        g->SetFillColor(kRed);
        g->FillRect({ 0, 0, 9, 9 });
    }
    IGraphics::ImagedBox box;
    box.image = std::move(img);
    // Slices of 3 cut the 9 by 9 image into nine equal pieces, and the outer ones are drawn in a
    // border 4 wide. The middle piece is red as well, so a white centre shows that it was left
    // out.
    box.slice = { 3, 3, 3, 3 };
    box.widths = { 4, 4, 4, 4 };
    Device d(40);
    d.g->DrawImagedBox(box, { 0, 0, 40, 40 });
    EXPECT_EQ(d.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(d.At(20, 2), 0xFFFF0000u);
    EXPECT_EQ(d.At(20, 20), 0xFFFFFFFFu);
}

TEST(LatticeGraphics, DecodingImageBytes)
{
    auto img = Checker();
    std::vector<uint8_t> png;
    cairo_surface_write_to_png_stream(
        img->GetSurface(),
        [](void* c, const unsigned char* data, unsigned int len) {
            // Cairo hands over the PNG in several pieces, so each one is added at the end of the
            // vector passed as the closure.
            auto* v = static_cast<std::vector<uint8_t>*>(c);
            v->insert(v->end(), data, data + len);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    auto back = IImage::CreateFromEncodedRawBits(png.data(), png.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixelWidth(), 4);
    // Half a PNG still has a valid signature and size, so the decoder must notice the missing rows
    // and give null, not a picture filled in part.
    EXPECT_EQ(IImage::CreateFromEncodedRawBits(png.data(), png.size() / 2), nullptr) << "truncated";
    const uint8_t junk[] = "not an image at all";
    EXPECT_EQ(IImage::CreateFromEncodedRawBits(junk, sizeof junk), nullptr);
    // An image without width and one a thousand million points wide are both refused with null.
    EXPECT_EQ(IImage::CreateWithSize({ 0, 0, 0, 5 }, false, false, 1), nullptr);
    EXPECT_EQ(IImage::CreateWithSize({ 0, 0, 1e9, 5 }, false, false, 1), nullptr);
}

TEST(LatticeGraphics, JPEGBytesDecodeAndBitmapsEncodeAsJPEGsThatOthersRead)
{
    Device d(40, 20);
    d.g->SetFillColor(kRed);
    d.g->FillRect({ 0, 0, 20, 20 });
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(d.image->GetJPEGEncoding(jpeg, 90));
    char path[] = "/tmp/preview-XXXXXX";
    // mkstemp replaces the X's in path with the real name, so the command further down can be put
    // together only after this call.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, jpeg.data(), jpeg.size()), ssize_t(jpeg.size()));
    close(fd);
    const std::string command = std::string("identify -format '%m %w %h' ") + path;
    FILE* identify = popen(command.c_str(), "r");
    ASSERT_NE(identify, nullptr);
    char said[64] = {};
    ASSERT_NE(fgets(said, sizeof said, identify), nullptr);
    pclose(identify);
    unlink(path);
    // The format string has no newline in it, so the text read is compared as it stands.
    EXPECT_STREQ(said, "JPEG 40 20");

    auto back = IImage::CreateFromEncodedRawBits(jpeg.data(), jpeg.size(), Vireo::QuadChar::kType_JPEG);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixelWidth(), 40);
    EXPECT_EQ(back->GetPixelHeight(), 20);
    cairo_surface_flush(back->GetSurface());
    auto at = [&](int x) {
        // Row 10 is half-way down, and the stride, not the width, gives the distance between rows.
        // Bytes 2, 1 and 0 of a pixel are red, green and blue on a little-endian machine.
        const unsigned char* p = cairo_image_surface_get_data(back->GetSurface()) + 10 * cairo_image_surface_get_stride(back->GetSurface()) + x * 4;
        return std::tuple(int(p[2]), int(p[1]), int(p[0]));
    };
    auto [r, g, b] = at(5);
    // JPEG does not keep exact values, so the colours are checked against limits, at points well
    // away from the border between red and white.
    EXPECT_GT(r, 230);
    EXPECT_LT(g + b, 40);
    auto [r2, g2, b2] = at(35);
    EXPECT_GT(r2 + g2 + b2, 700) << "white";

    EXPECT_EQ(IImage::CreateFromEncodedRawBits(jpeg.data(), 40, Vireo::QuadChar::kType_JPEG), nullptr) << "no pixels";
    // These bytes begin as a JPEG does, so a check of the signature alone would let them through.
    const uint8_t junk[] = "\xFF\xD8\xFF not really";
    EXPECT_EQ(IImage::CreateFromEncodedRawBits(junk, sizeof junk, Vireo::QuadChar::kType_JPEG), nullptr);
}

// A JPEG with an Exif block giving an orientation, in either byte order.
std::vector<uint8_t> WithOrientation(const std::vector<uint8_t>& jpeg, uint16_t orientation, bool little)
{
    // Writes a 16-bit number in the chosen byte order; the 32-bit numbers below are spelled out in
    // both orders.
    auto u16 = [little](uint16_t v) {
        return little ? std::vector<uint8_t> { uint8_t(v), uint8_t(v >> 8) } : std::vector<uint8_t> { uint8_t(v >> 8), uint8_t(v) };
    };
    // The TIFF header opens with II for little-endian or MM for big-endian, and every number after
    // it follows that order.
    std::vector<uint8_t> tiff { uint8_t(little ? 'I' : 'M'), uint8_t(little ? 'I' : 'M') };
    auto append = [&tiff](const std::vector<uint8_t>& b) { tiff.insert(tiff.end(), b.begin(), b.end()); };
    append(u16(42));
    // The offset of the entry table, counted from the TIFF header's start: 8 puts it straight
    // after the header.
    append(little ? std::vector<uint8_t> { 8, 0, 0, 0 } : std::vector<uint8_t> { 0, 0, 0, 8 });
    // The table has a single entry: the orientation tag 0x0112, type 3 for a 16-bit number, a
    // count of one, then the value.
    append(u16(1));
    append(u16(0x0112));
    append(u16(3));
    append(little ? std::vector<uint8_t> { 1, 0, 0, 0 } : std::vector<uint8_t> { 0, 0, 0, 1 });
    append(u16(orientation));
    // The first two zeros fill up the entry's four-byte value field; the other four say that no
    // further table follows.
    append({ 0, 0, 0, 0, 0, 0 });
    std::vector<uint8_t> app1 { 0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0 };
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // The segment's length counts its own two bytes but not the marker before them. Here 10 bytes
    // of opening and 26 of TIFF data make 36, so 34 is stored, high byte first whatever the TIFF
    // order.
    const size_t size = app1.size() - 2;
    app1[2] = uint8_t(size >> 8);
    app1[3] = uint8_t(size);
    // The block goes right behind the JPEG's two-byte start marker, and the rest of the picture
    // follows unchanged.
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// A photo taken on its side turns upright by its Exif orientation; damaged
// Exif data counts as upright.
TEST(LatticeGraphics, AJPEGsExifOrientationTurnsItUpright)
{
    Device d(40, 20);
    d.g->SetFillColor(kRed);
    d.g->FillRect({ 0, 0, 20, 20 });
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(d.image->GetJPEGEncoding(jpeg, 95));
    // A JPEG without an Exif block counts as upright, which is orientation 1.
    EXPECT_EQ(IImage::GetJPEGOrientation(jpeg.data(), jpeg.size()), 1);
    const struct {
        uint16_t orientation;
        bool little;
        // The size after turning and a point in the middle of the red half. The picture starts
        // with red on the left: orientation 2 mirrors it to the right, 6 brings it to the top and
        // 8 to the bottom, the last two swapping width and height.
        int width, height, redX, redY;
    } cases[] = { { 1, false, 40, 20, 5, 10 }, { 2, true, 40, 20, 35, 10 }, { 3, false, 40, 20, 35, 10 },
        { 6, true, 20, 40, 10, 5 }, { 8, false, 20, 40, 10, 35 }, { 5, false, 20, 40, 10, 5 } };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = WithOrientation(jpeg, c.orientation, c.little);
        ASSERT_EQ(IImage::GetJPEGOrientation(bytes.data(), bytes.size()), c.orientation);
        auto image = IImage::CreateFromEncodedRawBits(bytes.data(), bytes.size(), Vireo::QuadChar::kType_JPEG);
        ASSERT_TRUE(image) << "the Exif block does not stop decoding";
        // Decoding leaves the picture as stored and the caller turns it. If the decoder turned it
        // as well, a 40 by 20 picture with orientation 6 would end up 40 by 20 again, not 20 by
        // 40.
        auto upright = image->CreateOriented(c.orientation);
        ASSERT_TRUE(upright);
        EXPECT_EQ(upright->GetPixelWidth(), c.width) << c.orientation;
        EXPECT_EQ(upright->GetPixelHeight(), c.height) << c.orientation;
        cairo_surface_flush(upright->GetSurface());
        auto red = [&](int x, int y) {
            const unsigned char* p = cairo_image_surface_get_data(upright->GetSurface())
                + y * cairo_image_surface_get_stride(upright->GetSurface()) + x * 4;
            return p[2] > 200 && p[1] < 60;
        };
        EXPECT_TRUE(red(c.redX, c.redY)) << c.orientation;
        // The point opposite through the centre must be in the white half, so a picture that came
        // out red all over would fail.
        EXPECT_FALSE(red(c.width - 1 - c.redX, c.height - 1 - c.redY)) << c.orientation;
    }
    // Orientations run from 1 to 8, so 9 gives null.
    EXPECT_EQ(d.image->CreateOriented(9), nullptr);

    // Positions in these big-endian bytes: the segment length at 4, the 42 at 14, the table's
    // offset at 16, its entry count at 20 and the orientation at 30. The low byte of each number
    // comes second or last, which is why 15, 19 and 31 are changed below.
    const std::vector<uint8_t> good = WithOrientation(jpeg, 6, false);
    std::vector<std::vector<uint8_t>> damaged;
    damaged.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 20)); // cut inside the block
    damaged.push_back(good);
    damaged.back()[15] = 0x2B; // not 42
    damaged.push_back(good);
    damaged.back()[19] = 0xF0; // the entry table past the block
    damaged.push_back(good);
    damaged.back()[31] = 9; // no orientation 9
    damaged.push_back(good);
    damaged.back()[4] = 0; // a block shorter than its header
    // A length of 1 is less than the two bytes the length itself takes up, so subtracting the
    // header from it without a check would wrap around.
    damaged.back()[5] = 1;
    for (size_t i = 0; i < damaged.size(); ++i)
        EXPECT_EQ(IImage::GetJPEGOrientation(damaged[i].data(), damaged[i].size()), 1) << i;
    EXPECT_EQ(IImage::GetJPEGOrientation(nullptr, 0), 1);
}

// A 30 by 10 blue image that ImageMagick writes in the format.
std::vector<uint8_t> MadeByImageMagick(const std::string& extension, const std::string& options)
{
    char folder[] = "/tmp/image-XXXXXX";
    // Failure to make the folder or to run the tool gives an empty vector, so callers check the
    // size before they use the bytes.
    if (!mkdtemp(folder))
        return {};
    const std::string path = std::string(folder) + "/blue." + extension;
    std::vector<uint8_t> bytes;
    // The options stand after the blue image and before the output name, so further images given
    // there become further frames of the file.
    if (std::system(("convert -size 30x10 xc:blue " + options + " " + path).c_str()) == 0) {
        if (FILE* f = fopen(path.c_str(), "rb")) {
            uint8_t chunk[4096];
            for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;)
                bytes.insert(bytes.end(), chunk, chunk + n);
            fclose(f);
        }
    }
    std::filesystem::remove_all(folder);
    return bytes;
}

TEST(LatticeGraphics, TIFFAndGIFBytesMadeByImageMagickDecodeAndDamagedOnesDoNot)
{
    struct Case {
        const char* extension;
        const char* options;
        Vireo::QuadChar type;
    };
    for (const Case& c : { Case { "tif", "-compress lzw", Vireo::QuadChar::kType_TIFF },
             Case { "gif", "", Vireo::QuadChar::kType_GIFf } }) {
        SCOPED_TRACE(c.extension);
        const std::vector<uint8_t> bytes = MadeByImageMagick(c.extension, c.options);
        ASSERT_GT(bytes.size(), 8u);
        auto image = IImage::CreateFromEncodedRawBits(bytes.data(), bytes.size(), c.type);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixelWidth(), 30);
        EXPECT_EQ(image->GetPixelHeight(), 10);
        cairo_surface_flush(image->GetSurface());
        // Four bytes on from the start is the second pixel of the first row, expected to be opaque
        // blue.
        EXPECT_EQ(*reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image->GetSurface()) + 4), 0xFF0000FFu);
        // Eight bytes hold little more than the signature, and a third of the file ends before the
        // picture is complete; both must give null.
        for (size_t length : { size_t(8), bytes.size() / 3 })
            EXPECT_EQ(IImage::CreateFromEncodedRawBits(bytes.data(), length, c.type), nullptr) << length;
    }
    // A 6 by 4 picture whose one frame claims 33796 by 43407 pixels: refused
    // before the decoder allocates that frame.
    const std::vector<uint8_t> huge { 'G', 'I', 'F', '8', '9', 'a', 6, 0, 4, 0, 0xF0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0x21,
        0xF9, 4, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 2, 0x04, 0x84, 0x8F, 0xA9, 0x57, 0, 0x3B };
    EXPECT_EQ(IImage::CreateFromEncodedRawBits(huge.data(), huge.size(), Vireo::QuadChar::kType_GIFf), nullptr);
}

// A GIF's frames, counted from its blocks, are the frames ImageMagick reads
// back; a stream cut inside a frame, or no GIF, has none.
TEST(LatticeGraphics, AGIFsFramesAreCountedFromItsBlocks)
{
    tn::test::TempDir dir;
    // MadeByImageMagick supplies one blue frame and every xc: adds another, so the three cases
    // have one, two and three frames.
    for (const char* frames : { "", "xc:red -loop 0", "xc:red xc:lime -loop 0" }) {
        SCOPED_TRACE(frames);
        const std::vector<uint8_t> bytes = MadeByImageMagick("gif", frames);
        ASSERT_GT(bytes.size(), 13u);
        const std::string file = (dir / "frames.gif").string();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // identify prints one line for each frame, so the number of lines is the count to agree
        // with.
        const int read = std::stoi(tn::test::CommandOutput("identify '" + file + "' | wc -l"));
        EXPECT_EQ(GIFFrames::Count(bytes.data(), bytes.size()), read);
        EXPECT_EQ(GIFFrames::IsAnimated(bytes.data(), bytes.size()), read > 1);
        // Four bytes off the end reach into the last frame's data. The answer must then be 0, even
        // where complete frames come before it.
        EXPECT_EQ(GIFFrames::Count(bytes.data(), bytes.size() - 4), 0) << "cut inside the last frame";
    }
    const std::vector<uint8_t> png = MadeByImageMagick("png", "");
    EXPECT_EQ(GIFFrames::Count(png.data(), png.size()), 0);
    EXPECT_EQ(GIFFrames::Count(nullptr, 0), 0);
}

TEST(LatticeGraphics, EPSBytesRenderThroughGhostscriptWithinItsSafeModeAndLimits)
{
    auto decode = [](const std::string& eps) {
        return IImage::CreateFromEncodedRawBits(reinterpret_cast<const uint8_t*>(eps.data()), eps.size(),
            Vireo::QuadChar::kType_EPS);
    };
    // The bounding box of 40 by 20 points decides the size of the decoded image: 40 by 20 pixels.
    const std::string header = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n";
    auto image = decode(header + "1 0 0 setrgbcolor 0 0 40 20 rectfill showpage\n");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelWidth(), 40);
    EXPECT_EQ(image->GetPixelHeight(), 20);
    cairo_surface_flush(image->GetSurface());
    const unsigned char* pixel = cairo_image_surface_get_data(image->GetSurface());
    // The alpha byte is masked off, so this compares the colour alone.
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(pixel) & 0xFFFFFFu, 0xFF0000u);

    // The limits are set through global functions, so the old ones are kept here and put back
    // below for whatever runs next.
    const CGPSConverterLimits limits = CGPSConverterGetLimits();
    CGPSConverterLimits tight = limits;
    tight.cpuSeconds = 1;
    tight.wallSeconds = 3;
    CGPSConverterSetLimits(tight);
    char pattern[] = "/tmp/eps-written-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string target = std::string(pattern) + "/written";
    // The loop has no end, so only a limit can stop it. With one second of processor time and
    // three of waiting the test stays short.
    EXPECT_EQ(decode(header + "{ } loop\n"), nullptr) << "stopped at its time limit";
    // The program tries to write into a folder that exists and is writable, so if the file is
    // missing afterwards, that is due to the refusal and not to a wrong path.
    EXPECT_EQ(decode(header + "(" + target + ") (w) file (x) writestring showpage\n"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(target)) << "the safe mode refuses to write files";
    EXPECT_EQ(decode("not PostScript"), nullptr);
    CGPSConverterSetLimits(limits);
    std::filesystem::remove_all(pattern);
    EXPECT_EQ(IImage::CreateFromEncodedRawBits(nullptr, 0, Vireo::QuadChar::kType_EPS), nullptr);
}

}

namespace {

// Values from outside (SVG attributes) must not put the context into an
// error state that silently ends every later drawing.
TEST(LatticeGraphics, RefusedValuesKeepTheDeviceDrawing)
{
    Device d(10);
    // Cairo treats a dash pattern of nothing but zeros, or one with a negative length, as an
    // error.
    double zeros[2] = { 0, 0 }, negative[2] = { 3, -1 };
    d.g->SetLineDash(0, zeros, 2);
    d.g->SetLineDash(0, negative, 2);
    d.g->SetLineDash(0, std::vector<double> { 0 });
    // A scale of zero cannot be inverted, and infinity or NaN leaves no usable matrix. Each such
    // call must be dropped with the current transform kept.
    d.g->ConcatCTM(Vireo::Coord3x3Matrix::Scaling(0, 1));
    d.g->ConcatCTM({ INFINITY, 0, 0, 1, 0, 0 });
    d.g->Scale(0, 0);
    d.g->Translate(NAN, 1);
    d.g->SetFillColor(kRed);
    d.g->FillRect({ 0, 0, 10, 10 });
    // The fill reaches this pixel only if none of the refused transforms took effect.
    EXPECT_EQ(d.At(5, 5), 0xFFFF0000u);
    // A cairo context keeps its first error for good, so one look at the end covers all the calls
    // above.
    EXPECT_EQ(cairo_status(d.g->GetCairoContext()), CAIRO_STATUS_SUCCESS);
}

// A page 200 by 100 with a black bar whose left edge lies half-way
// through a point.
std::vector<uint8_t> RecordedBar()
{
    // Old content in the buffer, which the recorder is expected to clear as soon as it is made.
    std::vector<uint8_t> pdf { 'o', 'l', 'd' };
    {
        // The inner block matters: the document is written when the recorder is destroyed, so pdf
        // may be returned only after that.
        XMacPDFRecorder recorder(pdf, { 200, 100 });
        EXPECT_TRUE(pdf.empty()) << "a new recording drops the old one";
        IGraphics* g = recorder.BeginPage();
        EXPECT_NE(g, nullptr);
        if (!g)
            return pdf;
        g->SetFillColor(igColor::kBlack);
        // The bar covers x 10.5 to 60.5 and y 10 to 30; the tests below take their dark and white
        // pixels from these numbers.
        g->FillRect({ 10.5, 10, 50, 20 });
        recorder.EndPage();
        EXPECT_TRUE(pdf.empty()) << "the document reaches the buffer when the recorder ends";
    }
    return pdf;
}

TEST(LatticeGraphics, RecordedPDFPagesDrawAtTheDeviceResolution)
{
    const std::vector<uint8_t> pdf = RecordedBar();
    ASSERT_GT(pdf.size(), 5u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");

    Device one(200, 100);
    ASSERT_TRUE(XMacPDFRecorder::DrawRecording(*one.g, pdf, { 0, 0, 200, 100 }));
    EXPECT_EQ(one.At(30, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(one.At(100, 60) & 0xFFFFFF, 0xFFFFFFu);

    // At twice the size the edge falls between two device pixels: drawn
    // from a raster of one pixel a point it would blur over both.
    Device two(400, 200);
    two.g->Scale(2, 2);
    ASSERT_TRUE(XMacPDFRecorder::DrawRecording(*two.g, pdf, { 0, 0, 200, 100 }));
    // Doubled, the left edge moves from 10.5 to 21, exactly between pixels 20 and 21, so one must
    // be pure white and the next pure black.
    EXPECT_EQ(two.At(20, 40) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(two.At(21, 40) & 0xFFFFFF, 0u);

    // Scaled into a smaller rectangle, at its place.
    Device half(200, 100);
    ASSERT_TRUE(XMacPDFRecorder::DrawRecording(*half.g, pdf, { 100, 50, 100, 50 }));
    // At half size the bar covers 5.25 to 30.25 by 5 to 15, counted from the rectangle's corner at
    // (100, 50), and the point (15, 10) is well inside.
    EXPECT_EQ(half.At(100 + 15, 50 + 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(half.At(10, 10) & 0xFFFFFF, 0xFFFFFFu) << "nothing outside the rectangle";
}

TEST(LatticeGraphics, ARecordingsRasterIsKeptUntilTheRecordingOrTheDeviceSizeChanges)
{
    const std::vector<uint8_t> bar = RecordedBar();
    std::vector<uint8_t> other;
    {
        XMacPDFRecorder recorder(other, { 200, 100 });
        IGraphics* g = recorder.BeginPage();
        ASSERT_NE(g, nullptr);
        g->SetFillColor(igColor::kBlack);
        g->FillRect({ 100, 60, 50, 20 });
    }
    ASSERT_FALSE(other.empty());
    XPDFRecordingRaster raster;
    const struct {
        const char* what;
        const std::vector<uint8_t>* pdf;
        double scale;
        // The running total of renders, not the number for one draw. It stays at 1 for the repeat
        // and then rises with each change; going back to the first recording renders again, so
        // just one raster is kept.
        unsigned renders;
        // Each point lies inside the bar drawn at that scale. The other recording's bar, 100 to
        // 150 by 60 to 80, becomes 200 to 300 by 120 to 160 when doubled, which holds (240, 140).
        int darkX, darkY; // device pixels
    } draws[] = {
        { "first", &bar, 1, 1, 30, 20 },
        { "again, from the kept raster", &bar, 1, 1, 30, 20 },
        { "at twice the size", &bar, 2, 2, 60, 40 },
        { "another recording", &other, 2, 3, 240, 140 },
        { "back to the first", &bar, 2, 4, 60, 40 },
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.what);
        Device device(int(200 * d.scale), int(100 * d.scale));
        device.g->Scale(d.scale, d.scale);
        ASSERT_TRUE(raster.Draw(*device.g, *d.pdf, { 0, 0, 200, 100 }));
        EXPECT_EQ(raster.GetRenderCount(), d.renders);
        EXPECT_EQ(device.At(d.darkX, d.darkY) & 0xFFFFFF, 0u);
        // The point (190, 5) lies outside both bars, so it must stay white whichever recording is
        // drawn.
        EXPECT_EQ(device.At(int(190 * d.scale), int(5 * d.scale)) & 0xFFFFFF, 0xFFFFFFu);
    }
    // Damaged data draws nothing and keeps no raster of it.
    Device device(200, 100);
    const std::vector<uint8_t> cut(bar.begin(), bar.begin() + std::ptrdiff_t(bar.size() / 3));
    EXPECT_FALSE(raster.Draw(*device.g, cut, { 0, 0, 200, 100 }));
    EXPECT_EQ(device.At(30, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(raster.Draw(*device.g, bar, { 0, 0, 200, 100 }));
    // The total was 4 after the loop. The failed draw adds nothing, and the good recording at the
    // original size adds one.
    EXPECT_EQ(raster.GetRenderCount(), 5u);
}

TEST(LatticeGraphics, RecordingsThatFailLeaveNothingAndDrawNothing)
{
    // Starts with bytes in it, so an empty vector afterwards shows that a failed recording also
    // drops what was there before.
    std::vector<uint8_t> pdf { 1, 2, 3 };
    {
        XMacPDFRecorder recorder(pdf, { 0, 100 });
        EXPECT_EQ(recorder.BeginPage(), nullptr) << "no page of no width";
    }
    EXPECT_TRUE(pdf.empty());
    {
        XMacPDFRecorder recorder(pdf, { 200, 100 });
    }
    EXPECT_TRUE(pdf.empty()) << "a recording without a page";

    const std::vector<uint8_t> bar = RecordedBar();
    // Nothing at all, a bare signature, and a real recording cut to a third, in rising likeness to
    // a PDF.
    const std::vector<std::vector<uint8_t>> bad {
        {},
        { '%', 'P', 'D', 'F', '-', '1', '.', '4' },
        std::vector<uint8_t>(bar.begin(), bar.begin() + std::ptrdiff_t(bar.size() / 3)),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        // A new device for each case, so that its white centre speaks for this recording alone.
        Device d(50, 50);
        EXPECT_FALSE(XMacPDFRecorder::DrawRecording(*d.g, bad[i], { 0, 0, 50, 50 })) << i;
        EXPECT_EQ(d.At(25, 25) & 0xFFFFFF, 0xFFFFFFu) << i;
    }
    Device d(50, 50);
    EXPECT_FALSE(XMacPDFRecorder::DrawRecording(*d.g, bar, { 0, 0, 0, 50 })) << "an empty rectangle";
}


// A DOS EPS header: the PostScript's and the TIFF preview's offsets and lengths.
std::vector<uint8_t> DOSEPSHeader(uint32_t psAt, uint32_t psLength, uint32_t tiffAt, uint32_t tiffLength)
{
    std::vector<uint8_t> out { 0xC5, 0xD0, 0xD3, 0xC6 };
    // The two zeros in the middle are the place of a WMF preview, which these headers do not have.
    // Numbers are written with the low byte first.
    for (uint32_t v : { psAt, psLength, 0u, 0u, tiffAt, tiffLength })
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    // Two closing bytes bring the header to 30: 4 for the signature, 6 times 4 for the numbers and
    // these 2. That is why the tests put the PostScript at 30.
    out.push_back(0xFF);
    out.push_back(0xFF);
    return out;
}

TEST(LatticeGraphics, ADOSEPSsTIFFPreviewIsFoundOnlyWithinItsBytes)
{
    const std::vector<uint8_t> ps { '%', '!', 'P', 'S' }, tiff { 'I', 'I', '*', 0, 1, 2 };
    // Joins the header, 4 bytes of PostScript and 6 of TIFF. With a full header the TIFF starts at
    // 34 and the file ends at 40.
    auto file = [&](std::vector<uint8_t> header) {
        header.insert(header.end(), ps.begin(), ps.end());
        header.insert(header.end(), tiff.begin(), tiff.end());
        return header;
    };
    std::vector<uint8_t> cut = DOSEPSHeader(30, 4, 34, 6);
    // The first 24 bytes reach to the end of the TIFF's offset but leave out its length, so the
    // header cannot be read in full.
    cut.resize(24);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool found;
    } const cases[] = {
        { "a preview after the PostScript", file(DOSEPSHeader(30, 4, 34, 6)), true },
        { "a plain EPS", file({}), false },
        { "a header cut short", cut, false },
        { "only a WMF preview", file(DOSEPSHeader(30, 4, 0, 0)), false },
        { "a preview past the end", file(DOSEPSHeader(30, 4, 34, 7)), false },
        { "a length that wraps around", file(DOSEPSHeader(30, 4, 34, 0xFFFFFFFFu)), false },
        { "a preview inside the header", file(DOSEPSHeader(30, 4, 2, 6)), false },
    };
    // A length of 7 from offset 34 ends at 41, one past the file's 40 bytes. With 0xFFFFFFFF the
    // end wraps to 33 in 32 bits and would look valid if offset and length were simply added.
    for (const Case& c : cases) {
        // Starts with a stray byte, which must be gone even when no preview is found.
        std::vector<uint8_t> preview { 9 };
        EXPECT_EQ(Vireo::Image2D::GetEPSPreview(c.bytes.data(), c.bytes.size(), preview), c.found) << c.what;
        EXPECT_EQ(preview, c.found ? tiff : std::vector<uint8_t>()) << c.what;
    }
    std::vector<uint8_t> preview;
    EXPECT_FALSE(Vireo::Image2D::GetEPSPreview(nullptr, 40, preview));
}


using Vireo::QuadChar;

// Cairo calls this for each piece of output; the closure is the vector that gathers them.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::vector<uint8_t>*>(closure)->insert(static_cast<std::vector<uint8_t>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A letter of two pages: the letter's page, then one of another size.
std::vector<uint8_t> Letter()
{
    std::vector<uint8_t> pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &pdf, 200, 300);
    cairo_t* cr = cairo_create(surface);
    tn::test::DrawLetterPage(cr);
    cairo_show_page(cr);
    // The new size applies to the page begun after cairo_show_page. Set before that call, it would
    // change the letter's own page.
    cairo_pdf_surface_set_size(surface, 500, 100);
    cairo_move_to(cr, 20, 50);
    cairo_show_text(cr, "Second");
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing the surface writes the rest of the document into pdf, so it has to come before the
    // return.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// A print job's device draws a PDF's first page as the page's own
// drawing: sharp at any size and with its text still text.
TEST(LatticeGraphics, APrintingDeviceDrawsAPDFsFirstPageAsItsOwnDrawing)
{
    Device screen(100, 150);
    EXPECT_FALSE(screen.g->CanDrawNativeType(QuadChar::kType_PDF)) << "only a print job's device";
    // Printing is a setting of the graphics, so the same device answers differently before and
    // after. PNG stays refused even then, as the next check but one shows.
    screen.g->SetPrinting(true);
    EXPECT_TRUE(screen.g->CanDrawNativeType(QuadChar::kType_PDF));
    EXPECT_FALSE(screen.g->CanDrawNativeType(QuadChar::kType_PNG));

    const std::vector<uint8_t> pdf = Letter();
    std::unique_ptr<NativeImage> page = NativeImage::Load(pdf.data(), pdf.size(), QuadChar::kType_PDF);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSize(), (Vireo::CoordSize { 200, 300 })) << "the first page";

    // Halved into the device, and at four times a point a pixel the bar's
    // edge stays on its pixel.
    screen.g->DrawNativeImage(*page, { 0, 0, 100, 150 });
    // The 200 by 300 page is halved, so device pixel (30, 20) shows the page's point (60, 40),
    // which is in the bar.
    EXPECT_EQ(screen.At(30, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(screen.At(80, 100) & 0xFFFFFF, 0xFFFFFFu);
    Device fine(800, 1200);
    fine.g->DrawNativeImage(*page, { 0, 0, 800, 1200 });
    // At four times the size the bar's edge at 20 points falls at pixel 80. Pixel 79 is pure white
    // and 80 pure black, which a page enlarged from a small raster would not give.
    EXPECT_EQ(fine.At(79, 120) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(fine.At(80, 120) & 0xFFFFFF, 0u);

    // Into a PDF, in a rectangle of its page: the word is text there.
    std::vector<uint8_t> printed;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &printed, 400, 400);
    cairo_t* cr = cairo_create(surface);
    {
        // The inner block ends this graphics before the cairo context it draws through is
        // destroyed.
        IGraphics g(cr, 400, 400);
        g.SetPrinting(true);
        g.DrawNativeImage(*page, { 200, 100, 100, 150 });
    }
    cairo_destroy(cr);
    // Without this the PDF's closing parts would not yet be in printed when it is written to the
    // file below.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    tn::test::TempDir dir;
    const std::string path = (dir.path() / "printed.pdf").string();
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(printed.data(), 1, printed.size(), out);
    std::fclose(out);
    // The options limit the search to the rectangle the page was drawn into, so finding the word
    // proves both that it is still text and that it is in the right place.
    const std::string inside = tn::test::CommandOutput("pdftotext -x 200 -y 100 -W 100 -H 150 '" + path + "' -");
    EXPECT_NE(inside.find("Referral"), std::string::npos) << inside;
    // The strip left of the rectangle must not hold the word, which rules out a page drawn at its
    // original position.
    EXPECT_EQ(tn::test::CommandOutput("pdftotext -x 0 -y 0 -W 200 -H 400 '" + path + "' -").find("Referral"), std::string::npos);
    EXPECT_EQ(tn::test::CommandOutput("pdftotext '" + path + "' -").find("Second"), std::string::npos) << "one page only";
}

TEST(LatticeGraphics, DataThatIsNoUsablePDFDoesNotLoadAsANativeImage)
{
    const std::vector<uint8_t> pdf = Letter();
    // The page measures 20000 points a side, which at 72 points an inch is about 278 inches and so
    // over the limit of 200.
    const std::string huge = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                             "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                             "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 20000 20000]>>endobj\n"
                             "trailer<</Root 1 0 R>>\n%%EOF\n";
    // A document whose list of pages is empty, so there is no first page to load.
    const std::string none = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                             "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        QuadChar type;
    };
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    for (const Case& c : { Case { "nothing", {}, QuadChar::kType_PDF }, Case { "a header alone", bytes("%PDF-"), QuadChar::kType_PDF },
             Case { "no document", bytes("%PDF-1.4\nnot a document at all\n"), QuadChar::kType_PDF },
             Case { "a PNG's signature", bytes("\x89PNG\r\n\x1a\n"), QuadChar::kType_PDF },
             Case { "a PDF of another type", pdf, QuadChar::kType_PNG },
             Case { "a page larger than 200 inches", bytes(huge), QuadChar::kType_PDF },
             Case { "no page", bytes(none), QuadChar::kType_PDF } }) {
        SCOPED_TRACE(c.what);
        // The good PDF handed over as a PNG is refused as well, so the stated type counts and not
        // just the bytes.
        EXPECT_EQ(NativeImage::Load(c.bytes.data(), c.bytes.size(), c.type), nullptr);
    }
    // Forty bytes keep the real signature but hold no complete page, so the signature must not be
    // enough.
    std::vector<uint8_t> cut(pdf.begin(), pdf.begin() + 40);
    EXPECT_EQ(NativeImage::Load(cut.data(), cut.size(), QuadChar::kType_PDF), nullptr) << "cut off before its first page";
}

}
