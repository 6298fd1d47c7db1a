// Pictures pasted in layout mode: a PNG or JPEG on the clipboard becomes a
// graphic object of the picture's size at its resolution, holding the
// picture, which its view shows and the saved layout keeps.
#include "LayoutModeFixture.h"

#include "FileSizeLimit.h"

#include "DesignSurface/GraphicLayoutObjectView.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_Paste.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionViewManager.h"
#include "text/XScrap.h"

#include "AppKit/NSSavePanel.h"
#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/GraphicLayoutObject.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;
constexpr uint32_t kPaste = 57637;

// The next save panel is confirmed for path; offered takes the name it proposed.
void AnswerSavePanel(const std::filesystem::path& path, std::string& offered)
{
    // Answers wait in a queue until a modal panel opens, so this must run before the command that
    // opens it. The path is copied into the closure, but offered is held by reference and must
    // outlive the panel. The proposed name is read before setURL, so it can't be the name of path.
    NSModalAnswers::push({ NSModalResponseOK, 0, [path, &offered](NSWindow* w) {
                              auto* panel = NSDynamicCast<NSSavePanel>(w);
                              offered = panel->nameFieldStringValue();
                              panel->setURL(path);
                          } });
}

// The CRC-32 that ends each PNG chunk, worked out bit by bit without a table. It starts from all
// ones and is inverted at the end, so zero bytes of input give 0.
uint32_t Crc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

// Appends v with its highest byte first, the order PNG uses for its integers: 9 becomes 0, 0, 0,
// 9.
void PutBig(std::vector<uint8_t>& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

// A red PNG of the size; with dpi, a pHYs chunk after the header.
std::vector<uint8_t> Png(int width, int height, int dpi)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> png;
    // Cairo hands over the file in pieces, so each call appends to what is there. The lambda
    // captures nothing because it must convert to a plain C function pointer; the vector comes in
    // through the closure argument instead.
    cairo_surface_write_to_png_stream(surface, [](void* out, const unsigned char* data, unsigned int length) {
        auto& bytes = *static_cast<std::vector<uint8_t>*>(out);
        bytes.insert(bytes.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    }, &png);
    cairo_surface_destroy(surface);
    if (dpi <= 0)
        return png;
    // pHYs holds whole pixels per metre, so the resolution is rounded to the nearest: 144 / 0.0254
    // is 5669.29, stored as 5669. Read back, that is slightly under 144 dpi.
    const uint32_t perMetre = uint32_t(dpi / 0.0254 + 0.5);
    // Type and data are gathered apart from the length, because the checksum covers these two and
    // not the length.
    std::vector<uint8_t> chunk { 'p', 'H', 'Y', 's' };
    PutBig(chunk, perMetre);
    PutBig(chunk, perMetre);
    // Unit 1 says the two densities are per metre; with 0 they would give only the shape of a
    // pixel.
    chunk.push_back(1);
    std::vector<uint8_t> framed;
    // The length counts the data alone, 4 + 4 + 1 bytes, without the type or the checksum. The
    // chunk has to stand before the image data, hence the insertion right behind the header.
    PutBig(framed, 9);
    framed.insert(framed.end(), chunk.begin(), chunk.end());
    PutBig(framed, Crc32(chunk.data(), chunk.size()));
    // After the signature and the 25 bytes of the header chunk.
    png.insert(png.begin() + 33, framed.begin(), framed.end());
    return png;
}

// The header of a JPEG: its JFIF density and a frame of the size.
std::vector<uint8_t> JpegHeader(int units, int density, int width, int height)
{
    // The density is written twice, across and down, in two bytes each with the high one first:
    // 300 becomes 1, 44. Units are 0 for an aspect ratio, 1 for dots per inch and 2 for dots per
    // centimetre.
    std::vector<uint8_t> b { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, uint8_t(units),
        uint8_t(density >> 8), uint8_t(density), uint8_t(density >> 8), uint8_t(density), 0, 0 };
    // A baseline frame header, in which the height comes before the width. No scan follows, so
    // these bytes can be measured but not decoded.
    const uint8_t frame[] = { 0xFF, 0xC0, 0, 17, 8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), 3,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    b.insert(b.end(), std::begin(frame), std::end(frame));
    return b;
}

Vireo::DBBinaryData Picture(Vireo::QuadChar type, std::vector<uint8_t> bytes)
{
    Vireo::DBBinaryData picture;
    picture.SetStream(Vireo::DBBinaryData::Type(type), std::move(bytes));
    return picture;
}

class PastePictureTest : public tn::test::LayoutModeTest {};

TEST_F(PastePictureTest, APictureTakesItsSizeInPointsFromItsResolution)
{
    // A point is 1/72 inch, so the size is pixels * 72 / dpi: 600 at 300 dpi gives 144. 50 dots
    // per centimetre are 127 dpi, and 254 * 72 / 127 is 144 again. With no resolution, or with
    // units 0 where the density is a mere ratio, one pixel counts as one point. Bytes that can't
    // be read and an empty container both give error 734.
    const struct {
        const char* what;
        Vireo::DBBinaryData picture;
        double width, height;
        int16_t error;
    } cases[] = {
        { "144 dpi PNG", Picture(Vireo::QuadChar::kType_PNG, Png(200, 100, 144)), 100, 50, 0 },
        { "PNG without resolution", Picture(Vireo::QuadChar::kType_PNG, Png(200, 100, 0)), 200, 100, 0 },
        { "300 dpi JPEG", Picture(Vireo::QuadChar::kType_JPEG, JpegHeader(1, 300, 600, 300)), 144, 72, 0 },
        { "JPEG in dots per centimetre", Picture(Vireo::QuadChar::kType_JPEG, JpegHeader(2, 50, 254, 127)), 144, 72, 0 },
        { "JPEG with an aspect ratio only", Picture(Vireo::QuadChar::kType_JPEG, JpegHeader(0, 2, 80, 40)), 80, 40, 0 },
        { "no picture", Picture(Vireo::QuadChar::kType_PNG, { 1, 2, 3 }), 0, 0, 734 },
        { "nothing", Vireo::DBBinaryData(), 0, 0, 734 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::CoordRect rect;
        EXPECT_EQ(GetPictBounds(c.picture, rect).Code(), c.error);
        if (c.error)
            continue;
        // The comparison is exact although the PNG's stored density is a rounded one, so a size of
        // 100.005 would fail here.
        EXPECT_EQ(rect.width, c.width);
        EXPECT_EQ(rect.height, c.height);
    }
}

TEST_F(PastePictureTest, APastedPngBecomesAGraphicThatShowsAndKeepsIt)
{
    const std::vector<uint8_t> png = Png(200, 100, 144);
    ASSERT_TRUE(XScrap::Clear());
    ASSERT_TRUE(XScrap::PutScrap(kScrapTypePNG, png.data(), int64_t(png.size())));
    // The paste is centred on the last press. With 550 across, 150 down and a picture of 100 x 50
    // points, the bounds run from 500 to 600 and from 125 to 175; XRect lists them as top, left,
    // bottom, right.
    m_w->GetSelectionViewManager()->SetLastMouseDown({ 550, 150 });
    ASSERT_TRUE(LayoutCommands::IsEditCommandEnabled(*m_w, kPaste));
    const std::set<LO::Key> before = Keys();
    // Filled in by the checks below, and needed after them to find the view and the saved object.
    LO::Key key = LO::kNoObjectKey;
    OneUndoStep([&] { LayoutCommands::Handle(*m_w, kPaste); }, [&] {
        const std::vector<LO*> added = Added(before);
        // A failed ASSERT leaves only this lambda, not the test; key would then still be
        // kNoObjectKey further down.
        ASSERT_EQ(added.size(), 1u);
        ASSERT_EQ(added.front()->GetKind(), LO::kGraphic);
        key = added.front()->GetKey();
        EXPECT_EQ(added.front()->GetBounds(), (Vireo::XRect { 125, 500, 175, 600 })) << "100 x 50 about the press";
        EXPECT_TRUE(added.front()->HasFlag(LO::kSelected));
        const auto& graphic = static_cast<const Vireo::GraphicLayoutObject&>(*added.front());
        // The stream equals the clipboard's bytes, pHYs chunk included, so the picture is kept as
        // it came and not encoded anew.
        EXPECT_EQ(*graphic.GetPicture().GetStream(Vireo::DBBinaryData::Type("PNGf")), png);
    });
    m_w->UpdateWindow(true, true);
    auto* view = dynamic_cast<GraphicLayoutObjectView*>(ViewOf(key));
    ASSERT_NE(view, nullptr);
    const IImage* image = view->GetImage();
    ASSERT_NE(image, nullptr) << "the view decodes the picture";
    // The decoded image has the 200 pixels of the file, not the 100 points of the object's width.
    EXPECT_EQ(image->GetPixelWidth(), 200);
    const auto stored = Stored(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(static_cast<const Vireo::GraphicLayoutObject&>(*stored).GetPicture().GetStreamCount(), 1u) << "saved";

    // Bytes that are no picture paste nothing and leave no undo step.
    const std::vector<uint8_t> junk { 'n', 'o', 'p', 'e' };
    // Clearing first takes the PNG off the clipboard; otherwise it would still be there to paste
    // beside the junk.
    ASSERT_TRUE(XScrap::Clear());
    ASSERT_TRUE(XScrap::PutScrap(kScrapTypeJPEG, junk.data(), int64_t(junk.size())));
    // Counted after the good paste, so that the comparison covers the junk alone.
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    LayoutCommands::Handle(*m_w, kPaste);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

TEST_F(PastePictureTest, AnExportedGraphicGoesToTheChosenFileUnderTheNameOfItsPictureType)
{
    constexpr uint32_t kExportGraphic = 51426;
    EXPECT_FALSE(Enabled(kExportGraphic)) << "no graphic selected";
    const std::vector<uint8_t> png = Png(20, 10, 0);
    ASSERT_TRUE(XScrap::Clear());
    ASSERT_TRUE(XScrap::PutScrap(kScrapTypePNG, png.data(), int64_t(png.size())));
    LayoutCommands::Handle(*m_w, kPaste);
    ASSERT_TRUE(Enabled(kExportGraphic)) << "the pasted graphic is selected";

    const std::filesystem::path chosen = m_dir.path() / "exported.png";
    std::string offered;
    AnswerSavePanel(chosen, offered);
    LAY_HandleCommand(*m_w, kExportGraphic);
    // Clipboard bytes carry no file name, so the base name falls back to Untitled and the
    // extension comes from the picture type.
    EXPECT_EQ(offered, "Untitled.png");
    std::ifstream in(chosen, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, png);

    // A cancelled panel writes nothing and says nothing.
    const std::filesystem::path other = m_dir.path() / "other.png";
    // The panel is given a URL even though it is cancelled, so a command that ignored the answer
    // would leave a file to be found.
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* w) { NSDynamicCast<NSSavePanel>(w)->setURL(other); } });
    LAY_HandleCommand(*m_w, kExportGraphic);
    EXPECT_FALSE(std::filesystem::exists(other));

    // A graphic without a picture is a file error, shown, before any panel.
    auto empty = std::make_unique<Vireo::GraphicLayoutObject>();
    empty->SetBounds({ 300, 300, 320, 340 });
    LO::Key key = LO::kNoObjectKey;
    // A false result means success here. The store takes over the object, which is reached by its
    // key from now on.
    ASSERT_FALSE(Store().AddObject(std::move(empty), LO::kNoObjectKey, &key));
    Select({ key });
    ASSERT_TRUE(Enabled(kExportGraphic));
    // One answer is queued, for the error alert. None is there for a save panel, and the count of
    // 0 below shows that the alert used it up.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    LAY_HandleCommand(*m_w, kExportGraphic);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the error was shown";
}

// The chosen file is replaced only by a complete one: a write that fails
// part way shows the can't-write error and keeps the old file, and a folder
// chosen is refused, with nothing in it deleted.
TEST_F(PastePictureTest, AGraphicExportThatCannotBeWrittenKeepsWhatWasThere)
{
    constexpr uint32_t kExportGraphic = 51426;
    const std::vector<uint8_t> png = Png(20, 10, 0);
    ASSERT_TRUE(XScrap::Clear());
    ASSERT_TRUE(XScrap::PutScrap(kScrapTypePNG, png.data(), int64_t(png.size())));
    LayoutCommands::Handle(*m_w, kPaste);
    ASSERT_TRUE(Enabled(kExportGraphic));
    const std::filesystem::path old = m_dir.path() / "old.png", folder = m_dir.path() / "Pictures";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the export runs.
    std::ofstream(old) << "old picture";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "kept.png") << "kept";
    auto contents = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Lists the whole test folder, subfolders included, so a leftover partial file shows up as
    // well as a deleted one. It is sorted because directory iteration has no fixed order.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path()))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = names();
    for (const std::filesystem::path& chosen : { old, folder }) {
        std::string offered;
        AnswerSavePanel(chosen, offered);
        // The second answer in the queue: the save panel takes the first, the error alert this
        // one.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        {
            // Eight bytes are no more than the PNG signature, so the write can't finish. The inner
            // block ends the limit before the checks below.
            tn::test::FileSizeLimit limit(8);
            LAY_HandleCommand(*m_w, kExportGraphic);
        }
        EXPECT_EQ(NSModalAnswers::count(), 0u) << chosen << ": the error was shown";
        EXPECT_EQ(contents(old), "old picture") << chosen;
        EXPECT_EQ(contents(folder / "kept.png"), "kept") << chosen;
        EXPECT_EQ(names(), before) << chosen;
    }
}

TEST_F(PastePictureTest, AnExportOffersTheStoredBaseNameOrUntitledWithTheTypesExtension)
{
    const std::vector<uint8_t> bytes { 1, 2, 3 };
    // The part before the colon and any folders are dropped from a stored name. What is then only
    // ".." or holds a control character is not offered, and Untitled takes its place. The
    // extension in that case follows the stream type, as GIFf gives .gif.
    struct Case {
        const char* stored; // the stored file name stream, none when null
        const char* master;
        const char* offered;
    } const cases[] = {
        { "image:photo.jpg", "JPEG", "photo.jpg" },
        { "image:../../outside.png", "PNGf", "outside.png" },
        { "image:..", "PNGf", "Untitled.png" },
        { "image:bad\x01name.png", "PNGf", "Untitled.png" },
        { nullptr, "EMBO", "Untitled.jpg" }, // an embedded picture is a JPEG
        { nullptr, "GIFf", "Untitled.gif" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        Vireo::DBBinaryData data;
        if (c.stored)
            data.SetStream(Vireo::DBBinaryData::Type("FNAM"), std::vector<uint8_t>(c.stored, c.stored + std::strlen(c.stored)));
        // The picture goes in under its four-letter type; for EMBO a JPEG stream is added beside
        // it.
        data.SetStream({ c.master[0], c.master[1], c.master[2], c.master[3] }, bytes);
        if (std::string(c.master) == "EMBO")
            data.SetStream(Vireo::DBBinaryData::Type("JPEG"), bytes);
        Vireo::unistring name;
        const std::vector<uint8_t>* found = LayoutCommands::GraphicDBBinaryDataToFileData(data, name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, bytes);
        EXPECT_EQ(name.ToUTF8(), c.offered);
    }
    Vireo::unistring name;
    // Without any stream there is nothing to export, and the result is null instead of an empty
    // vector.
    EXPECT_EQ(LayoutCommands::GraphicDBBinaryDataToFileData(Vireo::DBBinaryData(), name), nullptr);
}

TEST_F(PastePictureTest, AnObjectFilledWithAStoredImageExportsThatImage)
{
    constexpr uint32_t kExportGraphicFill = 51427;
    using S = Vireo::TNStyle;
    Select({ tn::test::kLastName });
    EXPECT_FALSE(Enabled(kExportGraphicFill)) << "a field without an image";
    // The image is a background in the field's own style, given by name, so the field has a fill
    // to export without being a graphic object.
    Object(tn::test::kLastName).GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundImage,
        S::Image { "FindBadge_SearchGlass", S::Image::kTile });
    ASSERT_TRUE(Enabled(kExportGraphicFill));
    Select({ tn::test::kLastName, tn::test::kFirstName });
    EXPECT_FALSE(Enabled(kExportGraphicFill)) << "only for one object";
    Select({ tn::test::kLastName });

    const std::filesystem::path chosen = m_dir.path() / "fill.png";
    std::string offered;
    AnswerSavePanel(chosen, offered);
    LAY_HandleCommand(*m_w, kExportGraphicFill);
    EXPECT_EQ(offered, "Untitled.png");
    std::ifstream in(chosen, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stored image's bytes aren't known to the test, so it looks only at the first four of the
    // PNG signature.
    EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
}

}
