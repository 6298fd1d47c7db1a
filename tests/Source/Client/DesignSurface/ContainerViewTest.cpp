// The patient form's photo container: a stored picture shows in the
// field's pixels placed as its picture format says, another file shows its
// type's icon and name, and drops store a picture or change nothing.
#include "../browse/BrowseWindowFixture.h"
#include "ViewImage.h"
#include "SurfacePixels.h"
#include "app/SoundPlayback.h"
#include "CommandOutput.h"
#include "FileLocks.h"

#include "browse/ActiveObject.h"
#include "docwindow/ContainerData.h"
#include "browse/NovaDropTargetSupport.h"

#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"
#include "DesignSurface/DSResources.h"
#include "DesignSurface/ContainerImageView.h"
#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/ContainerRenderer.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/NovaContainerRenderer.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/TextDataFetchRequest.h"
#include "cocoa/XCocoaDragReference.h"
#include "framework/XURL.h"
#include "text/TextView.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XText.h"

#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/Image2D.h"
#include "Plinth/Task.h"
#include "Plinth/Text.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBError.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <optional>

using tn::test::Pixel;

namespace {

using Vireo::DBBinaryData;
using Vireo::DBData;
using Vireo::FieldLayoutObject;
using Vireo::QuadChar;

// The photo field's key in the form's layout. The same number finds the layout object in the
// object store, its view through ViewOf, and the place data entry goes to with GotoObject, so
// these tests depend on the form keeping it.
constexpr Vireo::LayoutObject::Key kPhoto = 35;

// Tests look at the photo from two sides that must be kept apart. Store writes the current record
// through the engine and then has the window show it; StoredPhoto reads the record back, whatever
// the view or an open edit holds. Photo, its content view and its renderer tell what is shown, and
// DrawContent turns that into pixels. Drops start from Drag, which passes the data through the
// drag pasteboard as another program would.
class ContainerViewTest : public tn::test::BrowseWindowTest {
protected:
    // The window is built first, then the drag pasteboard is emptied. That board is found by name
    // and shared by whoever asks for it, so flavours left by an earlier test would otherwise still
    // be there.
    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        NSPasteboard::pasteboardWithName(NSDragPboard).declareTypes({});
    }
    // Has ImageMagick write a picture into the test's own folder; the extension of the name
    // chooses the encoding. The arguments go to the shell unquoted, so they can carry quotes of
    // their own, while the path is put in single quotes and the name must therefore hold none.
    std::string MakeFile(const std::string& name, const std::string& convertArgs)
    {
        const std::string path = (m_dir.path() / name).string();
        tn::test::CommandOutput("convert " + convertArgs + " '" + path + "'");
        return path;
    }
    // The whole file, byte for byte. A path that cannot be opened gives an empty vector and no
    // error.
    static std::vector<uint8_t> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
    // Goes from the table alias to its table and then to the field, by name, so the tests need no
    // field number.
    uint64_t PhotoField()
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        return schema.FindField(schema.GetAliasTable(schema.FindTableAlias(u"Patients")), u"Photo");
    }
    // Reads the first repetition from the engine for the window's current record. An edit that is
    // still open is not seen here, which is what lets a test tell a changed field from a written
    // record. The engine's calls return an error that tests false on success, hence EXPECT_FALSE.
    DBData StoredPhoto()
    {
        Vireo::DBTableProxy proxy(*m_fu, m_fu->GetSchema().FindTableAlias(u"Patients"));
        DBData value;
        EXPECT_FALSE(proxy.GetField(m_w->GetCurrentRecordID(), PhotoField(), 1, value));
        return value;
    }
    // Writes the value into the current record through the engine and shows it.
    void Store(const DBData& value)
    {
        // The value goes straight to the engine, past the window's data entry, so the window has
        // to be told of the change before it is refreshed. A failed ASSERT here leaves this
        // helper, not the test that called it.
        Vireo::DBTableProxy proxy(*m_fu, m_fu->GetSchema().FindTableAlias(u"Patients"));
        ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), PhotoField(), 1, value));
        m_w->NotifyDataChange(m_w->GetCurrentRecordID());
        Refresh();
    }
    // Loads the file into a fresh value and stores that. The first of the two false arguments asks
    // for no compression: the compressed file test passes true there and gets a zlib stream.
    void StoreFile(const std::string& path, ContainerData::InsertAsType as)
    {
        DBData value;
        ASSERT_FALSE(ContainerData::LoadFileIntoBinaryData(value.GetBinaryData(), path, as, false, false, nullptr));
        Store(value);
    }
    // Brings the view up to date with the field's data: it tells the layout object's proxy, runs
    // the application for 0.05 seconds so that waiting work gets done, then updates the window.
    // Without a container view the first step is skipped.
    void Refresh()
    {
        if (ContainerLayoutObjectView* view = Photo())
            view->GetProxy()->NotifyChangeInLayoutObjectFieldData();
        m_app.runFor(0.05);
        m_w->UpdateWindow();
    }
    // Looked up again on each call. The cast gives null when the object has no view or one of
    // another type, and the tests that rely on it check that first.
    ContainerLayoutObjectView* Photo() { return dynamic_cast<ContainerLayoutObjectView*>(ViewOf(kPhoto)); }
    ContainerBrowseLayoutObjectBehavior* Behavior()
    {
        ContainerLayoutObjectView* view = Photo();
        return view ? dynamic_cast<ContainerBrowseLayoutObjectBehavior*>(view->GetBehavior()) : nullptr;
    }
    // The container's content view drawn alone, on white.
    std::unique_ptr<IImage> DrawContent()
    {
        // Null when the container has no content view, as when it is empty. The picture covers the
        // content view's bounds alone, and what the content leaves unpainted reads as opaque
        // white, 0xffffffff.
        ContainerImageView* content = Photo() ? Photo()->GetContentView() : nullptr;
        if (!content)
            return nullptr;
        XGraphicsTextEmulation text;
        return tn::test::DrawOverWhite(*content, content->GetBounds(), &text);
    }
    // Writes one flavour to the drag pasteboard through a first reference, then returns a second
    // one made for reading. What a test drops has thus travelled through the board. The caller has
    // to hold the returned pointer while the drop runs.
    std::shared_ptr<XCocoaDragReference> Drag(QuadChar type, const std::string& bytes)
    {
        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
        // Empties the board first, so that a flavour from the previous drag cannot be taken in
        // place of this one.
        board.declareTypes({});
        XCocoaDragReference::Create(nullptr, &board, false)->AddDragItemFlavor(1, type, bytes.data(), long(bytes.size()), 0);
        return XCocoaDragReference::Create(nullptr, &board, true);
    }
    // The path is appended to the scheme as it is, with nothing escaped, so it must be absolute
    // and free of characters that a URL has to encode.
    std::shared_ptr<XCocoaDragReference> FileDrag(const std::string& path) { return Drag(QuadChar('f', 'u', 'r', 'l'), "file://" + path); }
};

// PlacePicture is called directly, without a stored picture or a view, so the table checks the
// arithmetic alone. A factor is chosen from the box and the picture's size, then the scaled
// picture is set in the box by its alignment bits.
TEST_F(ContainerViewTest, PicturesArePlacedByTheirFormat)
{
    using P = Vireo::IPictFormat;
    // The box starts away from the origin, so a result that forgets its left or top shows up.
    // Reducing 400 by 100 takes the smaller of 100/400 and 50/100, that is 0.25, giving 100 by 25;
    // centred, the top is 20 + (50 - 25) / 2 = 32.5. Cropping keeps 400 by 100, so the left is 10
    // + (100 - 400) / 2 = -140.
    const Vireo::CoordRect box { 10, 20, 100, 50 };
    constexpr uint16_t kReduce = uint16_t(FieldLayoutObject::kPictureReduce) | P::kProportional,
                       kScale = uint16_t(FieldLayoutObject::kPictureScaleToFit) | P::kProportional;
    // A picture's size and format word with the rectangle expected for it. A picture without width
    // gets an empty rectangle, which also spares a division by zero. The last row sets two further
    // bits in the format and expects the same place as the first row.
    struct Case {
        double width, height;
        uint16_t format;
        Vireo::CoordRect placed;
    } const cases[] = {
        { 40, 20, kReduce, { 40, 35, 40, 20 } },
        { 400, 100, kReduce, { 10, 32.5, 100, 25 } },
        { 40, 20, kScale, { 10, 20, 100, 50 } },
        { 10, 50, kScale, { 55, 20, 10, 50 } },
        { 400, 100, FieldLayoutObject::kPictureCrop, { -140, -5, 400, 100 } },
        { 0, 10, kReduce, {} },
        // Without proportions each side fits on its own.
        { 10, 100, FieldLayoutObject::kPictureScaleToFit, { 10, 20, 100, 50 } },
        { 400, 20, FieldLayoutObject::kPictureReduce, { 10, 35, 100, 20 } },
        { 10, 100, 3, { 10, 20, 100, 50 } },
        // The alignment bits place it at a side, the centre without them.
        { 10, 50, kScale | P::kAlignLeft, { 10, 20, 10, 50 } },
        { 10, 50, kScale | P::kAlignRight, { 100, 20, 10, 50 } },
        { 40, 20, kReduce | P::kAlignBottom, { 40, 50, 40, 20 } },
        { 40, 20, kReduce | P::kAlignTop | P::kAlignRight, { 70, 20, 40, 20 } },
        { 400, 100, uint16_t(FieldLayoutObject::kPictureCrop) | P::kAlignLeft | P::kAlignBottom, { 10, -30, 400, 100 } },
        { 40, 20, kReduce | 0x0040 | 0x0100, { 40, 35, 40, 20 } },
    };
    for (const Case& c : cases) {
        // Aligned right, a 10 wide picture starts at 10 + 100 - 10 = 100. Aligned to the bottom, a
        // 20 high one starts at 20 + 50 - 20 = 50, and a cropped 100 high one at 20 + 50 - 100 =
        // -30, above the box.
        const Vireo::CoordRect r = ContainerRenderer::PlacePicture(box, c.width, c.height, c.format);
        // Exact comparison of doubles holds here because the expected values and the factors
        // behind them, such as 0.25 and 2.5, have exact binary forms. A row with a factor like 1/3
        // would need a tolerance.
        EXPECT_EQ(r.left, c.placed.left) << c.width << "x" << c.height << " format " << c.format;
        EXPECT_EQ(r.top, c.placed.top) << c.width << "x" << c.height << " format " << c.format;
        EXPECT_EQ(r.width, c.placed.width) << c.width << "x" << c.height << " format " << c.format;
        EXPECT_EQ(r.height, c.placed.height) << c.width << "x" << c.height << " format " << c.format;
    }
}

// A small picture drawn at the side its field's alignment names.
TEST_F(ContainerViewTest, APictureIsDrawnWhereItsAlignmentPlacesIt)
{
    using P = Vireo::IPictFormat;
    ASSERT_NE(Photo(), nullptr);
    StoreFile(MakeFile("red.png", "-size 30x20 xc:red"), ContainerData::kInsertAsPicture);
    // A reference to the layout's own object, not a copy, so the format set in the loop is the one
    // the view reads.
    auto& field = static_cast<FieldLayoutObject&>(*m_w->GetLayout()->GetObjectStore().GetObject(kPhoto));
    // Points are given as parts of the box because the field's size belongs to the form. Parts of
    // 0.03 and 0.97 lie just inside an edge, where a 30 by 20 picture covers them only if it is
    // aligned to that side.
    const struct {
        uint16_t alignment;
        double x, y; // where the picture is, as parts of the box
        bool red;
    } cases[] = {
        { P::kAlignBottom, 0.5, 0.97, true },
        { P::kAlignBottom, 0.5, 0.5, false },
        { P::kAlignBottom, 0.5, 0.03, false },
        { P::kAlignTop | P::kAlignRight, 0.97, 0.03, true },
        { P::kAlignTop | P::kAlignRight, 0.03, 0.03, false },
        { P::kAlignTop | P::kAlignRight, 0.5, 0.97, false },
        { 0, 0.5, 0.5, true },
    };
    for (const auto& c : cases) {
        // This setter takes the whole format word: the way of fitting, the proportional bit and
        // the alignment together. The cast back is needed since the bitwise or yields an int.
        field.SetPictFormat(uint16_t(uint16_t(FieldLayoutObject::kPictureReduce) | P::kProportional | c.alignment));
        // The layout object was changed behind the view's back, so the view is made to render its
        // content again before it is drawn.
        Photo()->UpdateContent();
        std::unique_ptr<IImage> shown = DrawContent();
        ASSERT_NE(shown, nullptr);
        const int w = shown->GetPixelWidth(), h = shown->GetPixelHeight();
        // The picture must be smaller than the box for the white points to mean something. With 41
        // rows, a picture aligned to the bottom covers rows 21 to 40 and the middle row is 20,
        // just outside it; a lower box would fail the second case.
        ASSERT_GT(w, 40);
        ASSERT_GT(h, 40);
        // Scaled by the last index, not the count, so that a part of 1 would still be a pixel of
        // the image.
        const uint32_t pixel = Pixel(*shown, int(c.x * (w - 1)), int(c.y * (h - 1)));
        EXPECT_EQ(pixel, c.red ? 0xffff0000u : 0xffffffffu) << std::hex << c.alignment << " at " << c.x << "," << c.y;
    }
}

// One field is taken through its states in turn: empty, a picture in two formats, damaged data,
// emptied again, a placeholder and a placeholder that does not parse. Each step starts from what
// the one before left, so the order matters.
TEST_F(ContainerViewTest, AStoredPictureShowsInTheFieldsPixels)
{
    ASSERT_NE(Photo(), nullptr) << "the photo field has a container view";
    EXPECT_EQ(Photo()->GetContentView(), nullptr) << "an empty container shows only its box";

    StoreFile(MakeFile("red.png", "-size 30x20 xc:red"), ContainerData::kInsertAsPicture);
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture);
    std::unique_ptr<IImage> shown = DrawContent();
    ASSERT_NE(shown, nullptr);
    const int w = shown->GetPixelWidth(), h = shown->GetPixelHeight();
    // Larger than the picture in both directions. In a width of 41 a centred picture of 30 starts
    // 5.5 in, so the pixel at 2, 2 checked below lies outside it as long as it is not enlarged.
    ASSERT_GT(w, 40);
    ASSERT_GT(h, 40);
    EXPECT_EQ(Pixel(*shown, w / 2, h / 2), 0xffff0000u) << "the picture in the middle";
    EXPECT_EQ(Pixel(*shown, 2, 2), 0xffffffffu) << "reduced only: the small picture is not enlarged";

    // The field's format enlarges it to the box's width.
    static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto))
        ->SetPictureFormat(FieldLayoutObject::kPictureScaleToFit);
    // Kept from before the update so that the next check compares identity: the view object itself
    // has to survive, not just one of the same kind.
    ContainerImageView* content = Photo()->GetContentView();
    Photo()->UpdateContent();
    EXPECT_EQ(Photo()->GetContentView(), content) << "the same kind of content keeps its view";
    ASSERT_NE(Photo()->GetContentView(), nullptr);
    // Width is the side that limits this 3 by 2 picture here. In a field much wider than that
    // shape, a picture keeping its proportions would reach the height first and this would not
    // hold.
    EXPECT_EQ(Photo()->GetContainerRenderer()->GetImageRect().width, Photo()->GetContentView()->GetBounds().width);
    // A new format renders again at the next layout pass, though the bounds stay.
    ContainerRenderer* renderer = Photo()->GetContainerRenderer();
    // A copy, because the renderer's own rectangle changes with the relayout below.
    const Vireo::CoordRect scaled = renderer->GetImageRect();
    static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto))
        ->SetPictureFormat(FieldLayoutObject::kPictureReduce);
    const Vireo::CoordRect box = Photo()->GetContentView()->GetBounds();
    // UpdateContent is left out on purpose and the size passed is the one already in use. The
    // renderer has to notice the changed format by itself; one that compared bounds alone would
    // keep the enlarged rectangle.
    renderer->RelayoutComponents({ 0, 0, box.width, box.height });
    EXPECT_LT(renderer->GetImageRect().width, scaled.width) << "reduced only again";
    static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto))
        ->SetPictureFormat(FieldLayoutObject::kPictureScaleToFit);
    Photo()->UpdateContent();

    // Damaged picture data shows as a file, by its icon and name.
    DBData damaged;
    // The stream's type says picture but its seven bytes cannot be decoded, so the renderer has to
    // find that out by trying. It then falls back to the file icon, for which the name generated
    // on the next line becomes the caption.
    damaged.GetBinaryData().SetStream(DBBinaryData::Type("PNGf"), { 0x89, 'P', 'N', 'G', 1, 2, 3 });
    damaged.GetBinaryData().GenerateFNAM("broken.png", Vireo::UniversalPath::kType_Image);
    Store(damaged);
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon);
    EXPECT_EQ(Photo()->GetContainerRenderer()->GetText(), u"broken.png");
    // Emptied, it shows nothing.
    Store(DBData());
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutNothing);
    EXPECT_EQ(Photo()->GetContentView(), nullptr);

    // Or its placeholder, worked out for the record, in the placeholder state.
    auto* photo = static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto));
    // A placeholder is a calculation, not plain text: the quoted part is a literal and the field
    // is read from the current record. The layout object is changed directly, so UpdateContent has
    // to follow.
    photo->SetPlaceholder(u"\"Photo of \" & Patients::FirstName");
    Photo()->UpdateContent();
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutText);
    EXPECT_TRUE(Photo()->GetContainerRenderer()->IsPlaceholderShown());
    EXPECT_TRUE(Photo()->GetContainerRenderer()->GetText().starts_with(u"Photo of "));
    // "Photo of " is 9 characters long, its closing space included, so a longer text proves that a
    // name came after it.
    EXPECT_GT(Photo()->GetContainerRenderer()->GetText().size(), 9u) << "the record's first name";
    EXPECT_TRUE(Photo()->GetBehavior()->HasStateOn(Vireo::TNStyle::kPlaceholder));
    photo->SetPlaceholder(u"1 +");
    Photo()->UpdateContent();
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutNothing) << "a calculation that does not parse";
    // The state has to be switched off again too, not just the text removed; it was on a moment
    // ago for the valid placeholder.
    EXPECT_FALSE(Photo()->GetBehavior()->HasStateOn(Vireo::TNStyle::kPlaceholder));
}

TEST_F(ContainerViewTest, AnotherFileShowsItsTypesIconAndName)
{
    const std::string path = (m_dir.path() / "notes.txt").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the file is loaded.
    std::ofstream(path) << "Bring the referral.\n";
    StoreFile(path, ContainerData::kInsertAsFile);
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon);
    ContainerRenderer* renderer = Photo()->GetContainerRenderer();
    EXPECT_EQ(renderer->GetText(), u"notes.txt");
    ASSERT_NE(renderer->GetIcon(), nullptr);
    EXPECT_EQ(renderer->GetIcon()->GetPixelWidth(), 48);
    EXPECT_EQ(renderer->GetIcon()->GetPixelHeight(), 48);
    EXPECT_GT(renderer->GetTextBounds().top, renderer->GetIconRect().Bottom()) << "the name under the icon";
    EXPECT_EQ(renderer->GetTextFormat(), ContainerRenderer::kCaptionBelowFormat);
    // A screen of scale 2 gets the icon at twice the pixels, in the same place.
    const Vireo::CoordRect iconRect = renderer->GetIconRect();
    m_w->SetDataEntryScaleFactor(2);
    Photo()->UpdateContent();
    // The renderer is fetched again after each UpdateContent, so the test does not depend on the
    // old pointer outliving the change.
    renderer = Photo()->GetContainerRenderer();
    ASSERT_NE(renderer->GetIcon(), nullptr);
    EXPECT_EQ(renderer->GetIcon()->GetPixelWidth(), 96);
    EXPECT_EQ(renderer->GetIcon()->GetPixelHeight(), 96);
    EXPECT_EQ(renderer->GetIconRect(), iconRect);
    // Back to scale 1 before the caption's rectangles are checked by exact numbers.
    m_w->SetDataEntryScaleFactor(1);
    Photo()->UpdateContent();
    renderer = Photo()->GetContainerRenderer();
    // In a target lower than the icon and its caption, the caption goes beside a smaller icon.
    renderer->RelayoutComponents({ 0, 0, 120, 30 });
    EXPECT_TRUE(renderer->IsCaptionBesideIcon());
    EXPECT_EQ(renderer->GetIconRect(), (Vireo::CoordRect { 1, 1, 28, 28 }));
    EXPECT_EQ(renderer->GetTextBounds(), (Vireo::CoordRect { 31, 0, 89, 30 }));
    EXPECT_NE(renderer->GetTextFormat(), ContainerRenderer::kCaptionBelowFormat);

    // File names and the media type expected, none where the extension is not usable. Case does
    // not count. A missing extension, one with a character such as $ or a slash in it, and one of
    // 17 letters give no type.
    struct Case {
        const char* name;
        std::optional<std::string> mime;
    } const cases[] = {
        { "letter.pdf", "application/pdf" },
        { "LETTER.PDF", "application/pdf" },
        { "photo.png", "image/png" },
        { "no extension", std::nullopt },
        { "odd.p$f", std::nullopt },
        { "odd.../../x", std::nullopt },
        { "long.abcdefghijklmnopq", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NovaContainerRenderer::MimeTypeOfName(c.name), c.mime) << c.name;
    // With no media type there is still an icon, the generic one, so a file of unknown kind is not
    // left without a picture.
    const auto generic = NovaContainerRenderer::IconPathForMimeType(std::nullopt, 48);
    ASSERT_TRUE(generic.has_value());
    EXPECT_TRUE(generic->ends_with("/48x48/mimetypes/application-x-generic.png")) << *generic;
    // Only the end of the path is compared, since the size of the folder it comes from depends on
    // the theme. What must not happen is that the 48 pixel icon answers a request for 96.
    const auto png = NovaContainerRenderer::IconPathForMimeType(std::string("image/png"), 96);
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(png->ends_with("/mimetypes/image-x-generic.png")) << "the media type's generic icon: " << *png;
    EXPECT_EQ(png->find("/48x48/"), std::string::npos) << "never a smaller one";
}

// Drops are handed straight to the behavior here, without the window. After each refused one the
// record is compared with the value read back after the good drop, so a partial write would show
// as well.
TEST_F(ContainerViewTest, ADroppedPictureIsStoredAndARefusedDropChangesNothing)
{
    ContainerBrowseLayoutObjectBehavior* behavior = Behavior();
    ASSERT_NE(behavior, nullptr);
    ASSERT_TRUE(behavior->CanBeDragTarget());
    const std::string png = MakeFile("blue.png", "-size 30x20 xc:blue");

    // The temporary drag reference lives until the end of the whole expression, so the raw pointer
    // stays valid throughout the drop. The last drop result is printed if the drop fails.
    ASSERT_TRUE(behavior->OnDragTargetDrop(FileDrag(png).get())) << behavior->GetLastDropResult();
    DBData stored = StoredPhoto();
    // Points into the value held by stored, which therefore has to outlive it. The bytes compared
    // next must equal the file's own: the picture is kept as it came, not encoded again.
    const std::vector<uint8_t>* bytes = stored.GetBinary().GetStream(DBBinaryData::Type("PNGf"));
    ASSERT_NE(bytes, nullptr) << "the engine reads the picture back";
    EXPECT_EQ(*bytes, Bytes(png));
    EXPECT_EQ(stored.GetBinary().GetFileName().GetFileName(), "blue.png");
    Refresh();
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture);
    EXPECT_EQ(Active(), nullptr) << "a drop into a field not being edited leaves it";

    // Nothing usable, a page that is no file, and a field closed to entry.
    EXPECT_FALSE(Behavior()->OnDragTargetDrop(Drag(QuadChar('Q', 'Q', 'Q', 'Q'), "x").get()));
    EXPECT_FALSE(Behavior()->OnDragTargetDrop(Drag(QuadChar('f', 'u', 'r', 'l'), "http://example.com/a.png").get()));
    EXPECT_EQ(StoredPhoto(), stored);

    // Set on the layout object, from which the behavior reads whether the field may be entered.
    // Both the question before a drop and the drop itself have to refuse, as the second can be
    // reached without the first.
    static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto))
        ->SetFieldFlags(FieldLayoutObject::kNoEntryInBrowse);
    EXPECT_FALSE(Behavior()->CanBeDragTarget());
    EXPECT_FALSE(Behavior()->OnDragTargetDrop(FileDrag(MakeFile("green.png", "-size 30x20 xc:green")).get()));
    EXPECT_EQ(Behavior()->GetLastDropResult(), ContainerBrowseLayoutObjectBehavior::kDragNotAccepted);
    EXPECT_EQ(StoredPhoto(), stored);
}

}

namespace {

// Runs the same kind of drop through the window's dragging session, so finding the container under
// the pointer is part of the check, unlike in the tests that call the behavior themselves.
TEST_F(ContainerViewTest, AFileDraggedOverTheWindowIsTakenByTheContainerUnderThePointer)
{
    const std::string png = MakeFile("red.png", "-size 30x20 xc:red");
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    const auto frame = ViewOf(kPhoto)->GetFrame();
    // The middle of the field, converted from the view's own coordinates to the ones the session
    // moves in.
    const CGPoint inPhoto = PointAt(kPhoto, { frame.width / 2, frame.height / 2 });

    // The returned reference is not needed: the session reads the pasteboard, and what was written
    // there stays after the reference is gone.
    FileDrag(png);
    NSDraggingSession session(Native(), board);
    EXPECT_EQ(session.moveTo(inPhoto), NSDragOperationCopy);
    ASSERT_TRUE(session.perform());
    const DBData stored = StoredPhoto();
    const std::vector<uint8_t>* bytes = stored.GetBinary().GetStream(DBBinaryData::Type("PNGf"));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(*bytes, Bytes(png));

    // Closed to entry, the field refuses the drag and keeps its picture.
    static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto))
        ->SetFieldFlags(FieldLayoutObject::kNoEntryInBrowse);
    // The board is filled anew and a second session started, so the refusal is not an answer
    // remembered from the first. The picture differs in colour, so had it been stored the
    // comparison with the old value would fail.
    FileDrag(MakeFile("green.png", "-size 30x20 xc:green"));
    NSDraggingSession refused(Native(), board);
    EXPECT_EQ(refused.moveTo(inPhoto), NSDragOperationNone);
    EXPECT_FALSE(refused.perform());
    EXPECT_EQ(StoredPhoto(), stored);
}

// The program's own open file, or its log, dropped onto a container is in
// use: it is not read (closing it would drop the engine's locks on it), and
// the field keeps what it had.
TEST_F(ContainerViewTest, TheOpenDatabaseFileDroppedOntoAContainerIsNotRead)
{
    const std::filesystem::path file = m_w->GetFileUser().GetFile().GetPath();
    // A precondition, not a result: if the process held no lock here, the checks after the drop
    // could not show that one was lost. POSIX record locks belong to the process, and closing any
    // descriptor of the file releases them.
    ASSERT_TRUE(tn::test::HoldsLock(getpid(), file));
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    const auto frame = ViewOf(kPhoto)->GetFrame();
    const CGPoint inPhoto = PointAt(kPhoto, { frame.width / 2, frame.height / 2 });
    const DBData before = StoredPhoto();
    // The database file and the file beside it with the suffix -shm, on which a lock is checked as
    // well.
    for (const std::string& dropped : { file.string(), file.string() + "-shm" }) {
        FileDrag(dropped);
        NSDraggingSession session(Native(), board);
        session.moveTo(inPhoto);
        // Answers are queued before the drop because an alert runs modally: the test gets no turn
        // until it is dismissed. An answer that was not used is cleared afterwards, so it cannot
        // reply to a later alert. The drop's own result is not looked at; the record and the locks
        // decide.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        session.perform();
        NSModalAnswers::clear();
        EXPECT_EQ(StoredPhoto(), before) << dropped;
        EXPECT_TRUE(tn::test::HoldsLock(getpid(), file)) << dropped;
        EXPECT_TRUE(tn::test::HoldsLock(getpid(), file.string() + "-shm")) << dropped;
    }
}

}

namespace {

// Follows one edit through clearing, pasting and clearing again, then leaves it without saving.
// The view has to show the edited value while the field is active and the record's value
// afterwards.
TEST_F(ContainerViewTest, APictureClearedOrPastedInTheEditedFieldShowsAtOnceAndTheRecordsOnceLeftUnsaved)
{
    StoreFile(MakeFile("red.png", "-size 30x20 xc:red"), ContainerData::kInsertAsPicture);
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture);
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    ASSERT_NE(Active(), nullptr);
    // Puts the picture on the clipboard, from which the paste further down takes it after the
    // field has been cleared.
    ASSERT_FALSE(Active()->DoCopy());
    const Vireo::unistring nothing;
    // Pasting with a text given uses that text in place of the clipboard; an empty one therefore
    // clears the field.
    ASSERT_FALSE(Active()->DoPaste(true, &nothing));
    Refresh();
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutNothing) << "cleared";
    ASSERT_FALSE(Active()->DoPaste(false));
    Refresh();
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture) << "pasted";
    // Cleared once more so that the edit differs from the record when the field is left. Had it
    // ended on the pasted picture, the last check would pass even if the view went on showing the
    // edit.
    ASSERT_FALSE(Active()->DoPaste(true, &nothing));
    Refresh();
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutNothing);
    // Passing false leaves the field without saving, so the record still holds the picture stored
    // at the start.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(false));
    Refresh();
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture) << "left unsaved: the record's picture";
    EXPECT_FALSE(StoredPhoto().IsEmpty());
}

}

namespace {

// Pictures in and beside the database, smaller than the field: each shows
// at its own size, as ImageMagick and Poppler measure the file; a reference
// that finds no file shows its name after the missing-file text.
TEST_F(ContainerViewTest, PicturesShowAtTheSizeTheirToolsMeasure)
{
    // Cropping does not scale, so the picture keeps its own size and the later look at the middle
    // pixel finds its colour.
    static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto))
        ->SetPictureFormat(FieldLayoutObject::kPictureCrop);
    const std::string pdf = (m_dir.path() / "letter.pdf").string();
    {
        // A page of 48 by 36 points. The file is complete once the surface has been destroyed,
        // which is why this block ends before the path is used by pdfinfo or the container.
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 48, 36);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 10, 10, 20, 10);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Whether the file is stored in the field or just referred to by an "image:" path, and the
    // start of the command that measures it; the quoted path is added in the loop. The PDF is
    // tried both ways.
    struct Case {
        std::string path;
        bool embedded;
        std::string measure;
    } const cases[] = {
        { MakeFile("wide.jpg", "-size 70x30 xc:orange"), true, "identify -format '%w %h' " },
        { MakeFile("tall.tif", "-size 20x50 xc:green"), false, "identify -format '%w %h' " },
        { MakeFile("small.png", "-size 12x9 xc:red"), false, "identify -format '%w %h' " },
        { pdf, false, "pdfinfo " },
        { pdf, true, "pdfinfo " },
    };
    for (const Case& c : cases) {
        std::string measured = tn::test::CommandOutput(c.measure + "'" + c.path + "'");
        double width = 0, height = 0;
        if (c.measure.starts_with("pdfinfo")) {
            // pdfinfo prints many lines, so the reading starts at the one wanted. In the scanf
            // pattern a space matches any run of blanks, so the padding after the label does not
            // matter.
            const size_t at = measured.find("Page size:");
            ASSERT_NE(at, std::string::npos) << measured;
            std::sscanf(measured.c_str() + at, "Page size: %lf x %lf", &width, &height);
        } else {
            std::sscanf(measured.c_str(), "%lf %lf", &width, &height);
        }
        // Catches output that could not be read: the numbers would still be 0 and the comparison
        // below would blame the renderer.
        ASSERT_GT(width, 0) << c.path;
        if (c.embedded)
            StoreFile(c.path, ContainerData::kInsertAsPicture);
        else
            Store(DBData::Text(Vireo::unistring::FromUTF8("image:" + c.path)));
        ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture) << c.path;
        const Vireo::CoordSize shown = Photo()->GetContainerRenderer()->GetActualDimensions();
        EXPECT_EQ(shown.width, width) << c.path << (c.embedded ? " embedded" : " referenced");
        EXPECT_EQ(shown.height, height) << c.path << (c.embedded ? " embedded" : " referenced");
        // Expected for the PDFs and for no other file in the table.
        EXPECT_EQ(Photo()->GetContainerRenderer()->HasWhiteBackground(), c.measure.starts_with("pdfinfo")) << c.path;
    }

    // The picture is drawn where it was placed.
    Store(DBData::Text(Vireo::unistring::FromUTF8("image:" + cases[1].path)));
    std::unique_ptr<IImage> shown = DrawContent();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Pixel(*shown, shown->GetPixelWidth() / 2, shown->GetPixelHeight() / 2), 0xff008000u);

    // A pipe is no file to read (opening it would block).
    const std::string pipe = (m_dir.path() / "pipe.jpg").string();
    // Nothing writes to this pipe, so a renderer that opened it for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A named string, because the table below keeps a bare pointer to its characters.
    const std::string pipeReference = "image:" + pipe;
    // A reference and the text shown for it. References may come as a list separated by carriage
    // returns; when none is found the caption names the first, here gone.txt. Text without a known
    // prefix is shown as it stands.
    struct Missing {
        const char* reference;
        const char16_t* caption;
    } const missing[] = {
        { "image:no such folder/photo.jpg", u"File not found: photo.jpg" },
        { pipeReference.c_str(), u"File not found: pipe.jpg" },
        { "file:gone.txt\rimage:/nowhere/else.png", u"File not found: gone.txt" },
        { "just some words", u"just some words" },
    };
    for (const Missing& m : missing) {
        Store(DBData::Text(Vireo::unistring::FromUTF8(m.reference)));
        ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutText) << m.reference;
        EXPECT_EQ(Photo()->GetContainerRenderer()->GetText(), Vireo::unistring(m.caption)) << m.reference;
        EXPECT_NE(Photo()->GetContentView(), nullptr) << "the caption has its view";
    }

}

}

namespace {

// A press enters the container for editing; a double press opens the file
// it refers to with the desktop's opener, the path as its one argument.
TEST_F(ContainerViewTest, APressEntersTheContainerAndADoublePressOpensTheFileItRefersTo)
{
    const std::string notes = (m_dir.path() / "notes.txt").string();
    std::ofstream(notes) << "Bring the referral.\n";
    const std::filesystem::path log = m_dir.path() / "opened.txt";
    const std::filesystem::path opener = m_dir.path() / "opener.sh";
    // The script adds one line for each argument it gets. The log's existence shows that something
    // was opened, and a single line equal to the path shows that the path was the one argument.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The opener is a setting of the whole program, so the former one is kept and put back once
    // the file part of the test is over.
    const std::string saved = XURLGetOpener();
    XURLSetOpener(opener.string());
    // The opener runs as a process of its own, so the log appears some time after the press. The
    // application is run in steps of 0.02 seconds, 100 at the most, which gives it about 2
    // seconds.
    auto opened = [&] {
        for (int i = 0; i < 100 && !std::filesystem::exists(log); ++i)
            m_app.runFor(0.02);
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    Store(DBData::Text(Vireo::unistring::FromUTF8("file:" + notes)));
    ASSERT_EQ(Active(), nullptr);
    IMouseButtonDownEvent press;
    press.location = { 5, 5 };
    press.clickCount = 1;
    Behavior()->OnMouseDown(&press);
    ASSERT_NE(Active(), nullptr) << "the press entered the field";
    EXPECT_EQ(Active()->GetObjectKey(), kPhoto);
    // Gives a wrongly started opener time to write its log; checking at once would pass even if a
    // single press had opened the file.
    m_app.runFor(0.2);
    EXPECT_FALSE(std::filesystem::exists(log)) << "a single press opens nothing";

    press.clickCount = 2;
    Behavior()->OnMouseDown(&press);
    EXPECT_EQ(opened(), notes + "\n");

    // A picture kept in the field is no file to open.
    std::filesystem::remove(log);
    // The presses left the field active. It is left unsaved before a new value is stored through
    // the engine, so the next press meets the record's value and not an old edit.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(false));
    StoreFile(MakeFile("red.png", "-size 30x20 xc:red"), ContainerData::kInsertAsPicture);
    Behavior()->OnMouseDown(&press);
    m_app.runFor(0.2);
    EXPECT_FALSE(std::filesystem::exists(log));
    XURLSetOpener(saved);

    // An embedded sound plays on a double press and on Space.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(false));
    std::vector<uint8_t> snd;
    // Low byte first, so 22050, or 0x5622, is written as 22 56. The 32-bit helper below sends its
    // low half first for the same order.
    auto u16 = [&snd](uint16_t v) { snd.push_back(uint8_t(v)); snd.push_back(uint8_t(v >> 8)); };
    auto u32 = [&u16](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
    // Format 1 in machine order: one buffer command, then 8 frames at 22050 Hz.
    u16(1), u16(0), u16(1), u16(0x8000 | 81), u16(0), u32(14);
    // The 14 just written is the offset at which this header starts: five 16-bit values make 10
    // bytes and the 32-bit one itself 4 more. The 8 must match the number of samples appended
    // below, and the rate is fixed point with its whole part in the upper 16 bits.
    u32(0), u32(8), u32(22050u << 16), u32(0), u32(0), snd.push_back(0), snd.push_back(60);
    for (int i = 0; i < 8; ++i)
        snd.push_back(uint8_t(128 + i));
    DBData sound;
    sound.GetBinaryData().SetStream(Vireo::DBBinaryData::Type(QuadChar::kType_snd), snd);
    Store(sound);
    const std::filesystem::path wave = m_dir.path() / "played.wav";
    SndSetPlaybackSink(SndFileSink(wave.string()));
    // Returns the first four bytes of the recorded file and removes it, so a second "RIFF" can
    // come only from a new playback. With no file the four characters stay zero and the comparison
    // fails.
    auto played = [&] {
        std::ifstream in(wave, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        std::filesystem::remove(wave);
        return head;
    };
    Behavior()->OnMouseDown(&press);
    EXPECT_EQ(played(), "RIFF");
    ASSERT_NE(Active(), nullptr);
    // The key goes through the application, not the behavior, so it reaches the container only
    // because the double press made it the active field; that is checked just before.
    m_app.keyDown(" ", 49);
    m_app.runFor(0.2);
    EXPECT_EQ(played(), "RIFF") << "Space plays it too";
    // The sink refers to a file in this test's folder and is set for the whole program, so it is
    // taken away again.
    SndSetPlaybackSink(nullptr);
}

}

namespace {

// The edited container dragged out offers its picture's type with the data
// made when the receiver asks; dropped back onto itself it changes nothing.
TEST_F(ContainerViewTest, TheEditedContainerDraggedOutOffersItsPictureAndIgnoresADropOntoItself)
{
    const std::string png = MakeFile("red.png", "-size 30x20 xc:red");
    StoreFile(png, ContainerData::kInsertAsPicture);
    const DBData stored = StoredPhoto();
    IMouseDragEvent begin(IEvent::kMouseDragBegin);
    bool ran = false;
    // Just notes that a drag began. The field has not been entered yet, so it must not be called.
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& drag, bool) { ran = true; (void)drag; });
    Behavior()->OnMouseDragBegin(&begin);
    EXPECT_FALSE(ran) << "only the field being edited is dragged";

    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    std::string made;
    std::optional<uint32_t> middle;
    Vireo::CoordPoint imageSize;
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& drag, bool) {
        ran = true;
        if (const IImage* image = drag.GetDragImage()) {
            imageSize = { double(image->GetPixelWidth()), double(image->GetPixelHeight()) };
            middle = Pixel(*image, image->GetPixelWidth() / 2, image->GetPixelHeight() / 2);
        }
        // The offered type stands on the board as a promise; this makes the data, as happens when
        // a receiver asks for it. Zero means success. After that a second reference reads the
        // board from the receiver's side.
        EXPECT_EQ(drag.SendFlavor(QuadChar::kType_PNG), 0);
        std::shared_ptr<XCocoaDragReference> in = XCocoaDragReference::Create(nullptr, &board, true);
        long size = 0;
        // The size is asked for first, so the buffer can be made large enough before the data is
        // copied into it.
        if (in->GetFlavorDataSize(1, QuadChar::kType_PNG, &size) == 0 && size > 0) {
            made.resize(size_t(size));
            in->GetFlavorData(1, QuadChar::kType_PNG, made.data(), &size, 0);
        }
        // Tried from inside the loop, while the container still counts as the source of the drag.
        // Once the loop has returned, the same drop would not test this rule.
        EXPECT_FALSE(Behavior()->OnDragTargetDrop(in.get())) << "no drop onto the field dragged from";
    });
    Behavior()->OnMouseDragBegin(&begin);
    // The loop is shared by the whole program and the function refers to this test's local
    // variables, so it has to go before they do.
    XCocoaDragReference::SetDragLoop(nullptr);
    EXPECT_TRUE(ran);
    // The picture follows the pointer, the content's size, see-through.
    ASSERT_TRUE(middle.has_value()) << "the drag carries an image";
    const Vireo::CoordRect content = Photo()->GetContentView()->GetBounds();
    EXPECT_EQ(imageSize, (Vireo::CoordPoint { std::round(content.width), std::round(content.height) }));
    // The pixel is alpha, red, green, blue from the top byte down. Seven tenths of 255 is 178.5,
    // so 178 and 179 both pass. With premultiplied colour the red byte equals alpha: for 0xb3 the
    // whole pixel is 0xb3b30000.
    const uint32_t alpha = *middle >> 24;
    EXPECT_NEAR(alpha, 0.7 * 255, 1) << std::hex << *middle;
    EXPECT_EQ(*middle & 0x00ffffffu, alpha << 16) << "red, premultiplied: " << std::hex << *middle;
    const std::vector<uint8_t> bytes = Bytes(png);
    // The receiver gets the file's own bytes, not a picture encoded again from the pixels.
    EXPECT_EQ(made, std::string(bytes.begin(), bytes.end()));
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(false));
    EXPECT_EQ(StoredPhoto(), stored);
}

}

namespace {

// A drop onto the field being edited is one undoable step of its value and
// leaves the record open; onto a field not being edited it is written and
// committed inside the drop's progress task, named by the dropped file.
TEST_F(ContainerViewTest, ADropOntoTheEditedFieldUndoesAndOneOntoAnotherIsCommittedInItsNamedTask)
{
    StoreFile(MakeFile("red.png", "-size 30x20 xc:red"), ContainerData::kInsertAsPicture);
    const DBData red = StoredPhoto();
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto));
    ASSERT_NE(Active(), nullptr);
    const std::string blue = MakeFile("blue.png", "-size 30x20 xc:blue");
    ASSERT_TRUE(Behavior()->OnDragTargetDrop(FileDrag(blue).get())) << Behavior()->GetLastDropResult();
    ASSERT_NE(Active(), nullptr) << "the field stays entered";
    // The active object's value has the new picture already, while the record below still has the
    // old one; the two part here until the field is left.
    EXPECT_EQ(Active()->GetData().GetBinary().GetFileName().GetFileName(), "blue.png");
    EXPECT_EQ(StoredPhoto(), red) << "the record is written when the field is left";
    ASSERT_TRUE(Active()->CanUndo());
    EXPECT_EQ(Active()->GetUndoOperation(), ActiveObject::kUndoDrop);
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(Active()->GetData(), red) << "undo puts the old picture back";
    EXPECT_TRUE(Active()->IsRedo());
    // There is one step, and undoing twice turns it back: after the first call IsRedo is true and
    // the second call restores the dropped picture.
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(Active()->GetData().GetBinary().GetFileName().GetFileName(), "blue.png") << "and redo the dropped one";
    // A movie is refused and changes nothing.
    EXPECT_FALSE(Behavior()->OnDragTargetDrop(Drag(QuadChar('m', 'o', 'o', 'v'), "movie").get()));
    EXPECT_EQ(Active()->GetData().GetBinary().GetFileName().GetFileName(), "blue.png");
    // Left unsaved, so the drop is lost and the record is still red. The next drop then starts
    // from a known value with no field active.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(false));
    EXPECT_EQ(StoredPhoto(), red);

    // Not edited: the value is taken from the record and written back.
    ASSERT_TRUE(Behavior()->OnDragTargetDrop(FileDrag(blue).get())) << Behavior()->GetLastDropResult();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(StoredPhoto().GetBinary().GetFileName().GetFileName(), "blue.png");

    // Listens to the drop's task. Begin keeps the task's type and title; End keeps the record's
    // value as it stands at that moment. Both pass the call on to the base class.
    class Recorder : public Vireo::TaskHandler {
    public:
        // The record is read through a function handed in, since this class has no fixture object
        // of its own to ask.
        explicit Recorder(std::function<DBData()> stored) : m_stored(std::move(stored)) {}
        void Begin(Vireo::Task* task, const Vireo::unistring* text) override
        {
            Vireo::TaskHandler::Begin(task, text);
            type = task->GetType();
            // The title may be null, which is kept as an empty string.
            name = text ? *text : Vireo::unistring();
        }
        void End(Vireo::Task* task) override
        {
            // Read before the base class ends the task. A value committed after the task would not
            // be here yet, and the comparison below would fail.
            atEnd = m_stored();
            Vireo::TaskHandler::End(task);
        }
        int32_t type = 0;
        Vireo::unistring name;
        DBData atEnd;

    private:
        std::function<DBData()> m_stored;
    } recorder([this] { return StoredPhoto(); });
    DBData green;
    ASSERT_FALSE(ContainerData::LoadFileIntoBinaryData(green.GetBinaryData(),
        MakeFile("green.png", "-size 30x20 xc:green"), ContainerData::kInsertAsPicture, false, false, nullptr));
    // Called directly so that the recorder can be passed as the task's handler; the behavior's own
    // drop offers no place for one.
    ASSERT_FALSE(NovaDropTargetSupport::PutDropData(*m_w, kPhoto, 1, green, &recorder));
    EXPECT_EQ(recorder.type, NovaDropTargetSupport::kDropTask);
    EXPECT_EQ(recorder.name, u"green.png");
    EXPECT_EQ(recorder.atEnd, green) << "committed before the task ends";
    EXPECT_EQ(Active(), nullptr);
}

// The renderer's caption shows in a text view of the content view, at the
// renderer's rectangle, centred under an icon and from the left beside one;
// an empty caption hides its view, which stays for the next caption.
TEST_F(ContainerViewTest, TheCaptionIsATextViewAtTheRenderersRectangleHiddenWhenEmpty)
{
    const std::string path = (m_dir.path() / "notes.txt").string();
    std::ofstream(path) << "Bring the referral.\n";
    StoreFile(path, ContainerData::kInsertAsFile);
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon);
    ContainerImageView* content = Photo()->GetContentView();
    ASSERT_NE(content, nullptr);
    auto* caption = dynamic_cast<TextView*>(content->GetCaptionView());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetParent(), content);
    EXPECT_TRUE(caption->IsVisible());
    EXPECT_EQ(content->GetSecondCaptionView(), nullptr) << "no second caption, no view";
    ContainerRenderer* renderer = Photo()->GetContainerRenderer();
    // Both rectangles are in the content view's coordinates, the caption being its child, so they
    // can be compared without converting.
    EXPECT_EQ(caption->GetFrame(), renderer->GetTextBounds());
    Vireo::unistring shown;
    caption->GetDisplayingText(shown);
    EXPECT_EQ(shown, u"notes.txt");
    // A text object that is acquired has to be released again, which is done in pairs throughout
    // this test before the view is used further.
    XText* text = caption->AcquireCurrentTextObject();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetVerticalJustification(), DSText::kTop) << "the name hangs under the icon";
    EXPECT_EQ(int(text->GetParagraphStyle(0).justification), ObjectLabelView::TextAlign(*Photo()))
        << "the field's own alignment";
    caption->ReleaseCurrentTextObject(text, false);
    // The name is drawn: ink in the caption's rectangle.
    std::unique_ptr<IImage> image = DrawContent();
    ASSERT_NE(image, nullptr);
    const Vireo::CoordRect r = renderer->GetTextBounds();
    // The content is drawn on white, so a pixel of another colour inside the caption's rectangle
    // belongs to the name. The count need only be above zero, as the font decides how many there
    // are.
    const int ink = tn::test::CountPixels(image->GetSurface(), { int(r.left), int(r.top), int(r.Right()), int(r.Bottom()) },
        [](uint32_t p) { return p != 0xffffffffu; });
    EXPECT_GT(ink, 0);
    // A press on the name reaches the container, which enters the field.
    ASSERT_EQ(Active(), nullptr);
    // In the caption's own coordinates. The text hangs from the top, so a point 4 below the upper
    // edge is near the first line whatever the rectangle's height.
    const Vireo::CoordPoint onName { caption->GetBounds().width / 2, 4 };
    caption->SynthesizeMouseButtonDown(onName, 0, 0);
    caption->SynthesizeMouseButtonUp(onName, 0, 0);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kPhoto);
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(false));

    // Beside a smaller icon the caption starts at the left, centred in height.
    content->SetFrame({ 0, 0, 120, 30 });
    content->UpdateComponents();
    ASSERT_TRUE(renderer->IsCaptionBesideIcon());
    EXPECT_EQ(caption->GetFrame(), renderer->GetTextBounds());
    text = caption->AcquireCurrentTextObject();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParagraphStyle(0).justification, Vireo::ParagraphStyle::kLeft);
    EXPECT_EQ(text->GetVerticalJustification(), DSText::kCenter);
    caption->ReleaseCurrentTextObject(text, false);

    // Set on the renderer, not on the view: the view takes the text over, and hides or shows
    // itself, when the components are updated.
    renderer->SetText({});
    content->UpdateComponents();
    EXPECT_EQ(content->GetCaptionView(), caption) << "kept";
    EXPECT_FALSE(caption->IsVisible());
    renderer->SetText(u"again.txt");
    content->UpdateComponents();
    EXPECT_EQ(content->GetCaptionView(), caption);
    EXPECT_TRUE(caption->IsVisible());

    text = caption->AcquireCurrentTextObject();
    ASSERT_NE(text, nullptr);
    // Kept for the last check, where the placeholder's colour must differ from this one.
    const uint32_t plain = text->GetStyle(0).color;
    caption->ReleaseCurrentTextObject(text, false);

    // A picture has no caption: its fresh content view makes none.
    StoreFile(MakeFile("red.png", "-size 30x20 xc:red"), ContainerData::kInsertAsPicture);
    // The kind of content has changed, so the content view is a new one. The pointers taken above
    // belong to the former content and are not used from here on.
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture);
    ASSERT_NE(Photo()->GetContentView(), nullptr);
    EXPECT_EQ(Photo()->GetContentView()->GetCaptionView(), nullptr);

    // Emptied, the placeholder is the caption, in the placeholder state's colour.
    auto* photo = static_cast<FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kPhoto));
    Store(DBData());
    photo->SetPlaceholder(u"\"No photo yet\"");
    Photo()->UpdateContent();
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutText);
    auto* placeholder = dynamic_cast<TextView*>(Photo()->GetContentView()->GetCaptionView());
    ASSERT_NE(placeholder, nullptr);
    placeholder->GetDisplayingText(shown);
    EXPECT_EQ(shown, u"No photo yet");
    Vireo::Text expected;
    // Works out the placeholder's text and style by the request itself, so the expected colour
    // follows the field's style and is not a number fixed in the test.
    TextDataFetchRequest::GetFormattedPlaceholderText(*m_w, nullptr, *photo, expected);
    text = placeholder->AcquireCurrentTextObject();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetStyle(0).color, expected.GetDefaultStyle().color);
    EXPECT_NE(text->GetStyle(0).color, plain) << "not the plain caption's colour";
    placeholder->ReleaseCurrentTextObject(text, false);
}

// A DOS EPS binary file: the PostScript, then a TIFF preview; preview
// offsets past the end make a damaged one.
void WriteDOSEPS(const std::string& path, const std::vector<uint8_t>& ps, const std::vector<uint8_t>& tiff, bool damaged = false)
{
    // Low byte first: 30 becomes 1E 00 00 00.
    auto le = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    // The header is 4 bytes of mark, six 32-bit numbers and 2 closing bytes: 4 + 24 + 2 = 30. The
    // slack is added to the offsets but not to the file. With 4 bytes of PostScript and 4 of
    // preview the file ends at 38, while the damaged offsets say 1030 and 1034.
    const uint32_t header = 30, slack = damaged ? 1000 : 0;
    std::vector<uint8_t> out { 0xC5, 0xD0, 0xD3, 0xC6 };
    // Three pairs of offset and length follow: the PostScript, an absent part written as zeros,
    // and the TIFF preview. The PostScript's offset is the header's size and the preview's adds
    // the PostScript's length, so the bodies have to be appended below in that order.
    le(out, header + slack);
    le(out, uint32_t(ps.size()));
    le(out, 0);
    le(out, 0);
    le(out, header + uint32_t(ps.size()) + slack);
    le(out, uint32_t(tiff.size()));
    out.push_back(0xFF);
    out.push_back(0xFF);
    out.insert(out.end(), ps.begin(), ps.end());
    out.insert(out.end(), tiff.begin(), tiff.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

// Pixels that differ by more than the fuzz, as ImageMagick counts them; -1
// when it cannot compare (sizes differ, unreadable file).
long DifferingPixels(const std::string& a, const std::string& b)
{
    // compare prints its count to the error stream, hence the redirection, and "null:" throws away
    // the picture of differences it would otherwise write.
    const std::string out = tn::test::CommandOutput("compare -metric AE -fuzz 2% '" + a + "' '" + b + "' null: 2>&1");
    char* end = nullptr;
    const long n = std::strtol(out.c_str(), &end, 10);
    // The output has to be a whole number up to the end or a line break. "0" gives 0, while a
    // message that starts with a word, or a number with more text behind it, gives -1 and so fails
    // a test that expects 0.
    return end != out.c_str() && (*end == '\0' || *end == '\n') ? n : -1;
}

void WritePNG(const IImage& image, const std::string& path)
{
    // Finishes drawing that cairo may still hold back, so the file has the final pixels.
    cairo_surface_flush(image.GetSurface());
    cairo_surface_write_to_png(image.GetSurface(), path.c_str());
}

// The picture is rendered at its own size onto white and compared with what another tool decodes
// from the same file. Dropped and referenced are tried separately because the two ways may show
// different parts of a file.
TEST_F(ContainerViewTest, DroppedAndReferencedPicturesShowThePixelsTheirToolsDecode)
{
    const std::string gradient = MakeFile("gradient.png", "-size 40x30 gradient:red-blue");
    // Two frames, a pattern with a red rectangle and then plain blue. The field has to show the
    // first, which the expected file names with "[0]"; a decoder stopping at the last frame would
    // give blue.
    MakeFile("anim.gif", "-size 40x30 pattern:checkerboard -fill red -draw 'rectangle 5,5 20,12' -size 40x30 xc:blue");
    tn::test::CommandOutput("convert '" + gradient + "' 'eps2:" + (m_dir.path() / "drawing.eps").string() + "'");
    // A DOS EPS whose preview differs from its PostScript: a reference shows
    // the preview, a stored copy its PostScript.
    const std::string previewTIFF = MakeFile("preview.tif", "-size 40x30 pattern:checkerboard -fill lime -draw 'circle 20,15 20,5'");
    const std::string dos = (m_dir.path() / "dos.eps").string();
    WriteDOSEPS(dos, Bytes((m_dir.path() / "drawing.eps").string()), Bytes(previewTIFF));
    const std::string extracted = (m_dir.path() / "extracted.tif").string();
    tn::test::CommandOutput("epstool --extract-preview '" + dos + "' '" + extracted + "' 2>&1");
    // Checks this test's own writer with a separate tool before the container is judged by its
    // file.
    ASSERT_EQ(Bytes(extracted), Bytes(previewTIFF)) << "epstool finds the preview written";

    // The rows for dos.eps expect different pictures for the same file: dropped, the one its
    // PostScript draws, and referenced, its preview.
    struct Case {
        const char* file;
        bool dropped;
        std::string expected; // what ImageMagick decodes, or epstool extracts
    } const cases[] = {
        { "gradient.png", true, gradient },
        { "gradient.png", false, gradient },
        { "anim.gif", true, (m_dir.path() / "anim.gif").string() + "[0]" },
        { "anim.gif", false, (m_dir.path() / "anim.gif").string() + "[0]" },
        { "drawing.eps", true, gradient },
        { "drawing.eps", false, gradient },
        { "dos.eps", true, gradient },
        { "dos.eps", false, extracted },
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = (m_dir.path() / c.file).string();
        const std::string label = std::string(c.file) + (c.dropped ? " dropped" : " referenced");
        // The field is emptied before each case, so a picture left over from the one before cannot
        // pass for the new one.
        Store(DBData());
        if (c.dropped)
            ASSERT_TRUE(Behavior()->OnDragTargetDrop(FileDrag(path).get())) << label;
        else
            Store(DBData::Text(Vireo::unistring::FromUTF8("image:" + path)));
        // A drop writes the record without the helper's refresh, so the view is brought up to date
        // here for both ways.
        Refresh();
        ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture) << label;
        ContainerRenderer* renderer = Photo()->GetContainerRenderer();
        const Vireo::CoordSize size = renderer->GetActualDimensions();
        ASSERT_EQ(size.width, 40) << label;
        ASSERT_EQ(size.height, 30) << label;
        // Drawn into a target of its own size, a pixel a point.
        renderer->RelayoutComponents({ 0, 0, 40, 30 });
        std::unique_ptr<IImage> shown = IImage::CreateWithSize({ 0, 0, 40, 30 }, true, false, 1);
        {
            // The graphics object is gone at the end of this block, before the image is written to
            // a file.
            std::unique_ptr<IGraphics> g = shown->CreateGraphics();
            g->SetFillColor(igColor::kWhite);
            g->FillRect({ 0, 0, 40, 30 });
            renderer->Draw(*g);
        }
        const std::string shownPath = (m_dir.path() / ("shown" + std::to_string(n) + ".png")).string();
        // The number goes up here, after both names have used it, so each case keeps its own pair
        // of files for a look after a failure.
        const std::string expectedPath = (m_dir.path() / ("expected" + std::to_string(n++) + ".png")).string();
        WritePNG(*shown, shownPath);
        // Flattened on white just as the field's picture was drawn on white, so transparent parts
        // compare as equal.
        tn::test::CommandOutput("convert '" + c.expected + "' -background white -flatten '" + expectedPath + "'");
        EXPECT_EQ(DifferingPixels(shownPath, expectedPath), 0) << label;
    }
}

// Four files that fail in different ways: text under a picture's name, preview offsets past the
// end, PostScript with a string left open and no preview, and PostScript that is stopped while it
// runs. The outcome must be the same icon and name, without a change to the record.
TEST_F(ContainerViewTest, AFileThatDoesNotDecodeShowsItsTypesIconReferencedOrDropped)
{
    const std::string broken = (m_dir.path() / "broken.png").string();
    std::ofstream(broken) << "not a picture at all";
    const std::string damaged = (m_dir.path() / "damaged.eps").string();
    WriteDOSEPS(damaged, { '%', '!', 'P', 'S' }, { 'I', 'I', '*', 0 }, true);
    const std::string noPreview = (m_dir.path() / "unreadable.eps").string();
    WriteDOSEPS(noPreview, { '%', '!', 'P', 'S', '-', 'A', 'd', 'o', 'b', 'e', '\n', '(', '\n' }, {});
    // An EPS that reads another file: Ghostscript's safe mode stops it.
    const std::string reaching = (m_dir.path() / "reaching.eps").string();
    // The line that reads the file comes before the one that paints, so a run stopped there leaves
    // no page; had it gone on, a blue square would be shown as a picture.
    std::ofstream(reaching) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 20\n"
                               "(/etc/passwd) (r) file 100 string readstring pop pop\n"
                               "0 0 1 setrgbcolor 0 0 20 20 rectfill\nshowpage\n";
    for (const std::string& path : { broken, damaged, noPreview, reaching }) {
        Store(DBData::Text(Vireo::unistring::FromUTF8("image:" + path)));
        const std::string name = std::filesystem::path(path).filename().string();
        ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon) << name;
        EXPECT_EQ(Photo()->GetContainerRenderer()->GetText(), Vireo::unistring::FromUTF8(name));
        EXPECT_NE(Photo()->GetContainerRenderer()->GetIcon(), nullptr) << name;
        EXPECT_EQ(StoredPhoto().GetText(), Vireo::unistring::FromUTF8("image:" + path)) << "the reference stays as it was";
    }

    // Dropped, the same EPS makes no picture: it is kept as a file.
    Store(DBData());
    // The drop succeeds even though no picture can be made. The bytes are kept under the general
    // file type, with neither an EPS nor a JPEG stream beside them.
    ASSERT_TRUE(Behavior()->OnDragTargetDrop(FileDrag(reaching).get())) << Behavior()->GetLastDropResult();
    const DBData stored = StoredPhoto();
    EXPECT_FALSE(stored.GetBinary().HasStream(DBBinaryData::Type("JPEG"))) << "no preview was drawn";
    EXPECT_FALSE(stored.GetBinary().HasStream(DBBinaryData::Type(QuadChar::kType_EPS)));
    const std::vector<uint8_t>* file = stored.GetBinary().GetStream(DBBinaryData::Type(QuadChar::kType_FILE));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(*file, Bytes(reaching));
    Refresh();
    EXPECT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon);
    EXPECT_EQ(Photo()->GetContainerRenderer()->GetText(), u"reaching.eps");
}

// A file inserted compressed shows as the file it was and exports inflated;
// compressed bytes that were damaged export nothing and say so.
TEST_F(ContainerViewTest, ACompressedFileShowsAndExportsAsTheFileItWas)
{
    const std::string path = (m_dir.path() / "notes.txt").string();
    // The long run of one letter makes sure that the text gets smaller when it is compressed.
    std::ofstream(path) << std::string(4000, 'r') << "Bring the referral.\n";
    DBData value;
    // The first true asks for compression; the check after it makes sure that the value really
    // went that way, as the rest of the test would pass with a plain file too.
    ASSERT_FALSE(ContainerData::LoadFileIntoBinaryData(value.GetBinaryData(), path, ContainerData::kInsertAsFile, true, false, nullptr));
    ASSERT_TRUE(value.GetBinary().HasStream(DBBinaryData::Type(QuadChar::kType_ZLIB)));
    Store(value);
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon);
    EXPECT_EQ(Photo()->GetContainerRenderer()->GetText(), u"notes.txt");
    EXPECT_NE(Photo()->GetContainerRenderer()->GetIcon(), nullptr);

    DBData stored = StoredPhoto();
    const std::string out = (m_dir.path() / "exported.txt").string();
    ASSERT_FALSE(ContainerData(stored, nullptr).Export(*m_w, out));
    EXPECT_EQ(Bytes(out), Bytes(path));

    // A copy, so that the damaged versions are made from it while stored keeps its good stream.
    std::vector<uint8_t> packed = *stored.GetBinary().GetStream(DBBinaryData::Type(QuadChar::kType_ZLIB));
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flipped = packed;
    // An exclusive or with a number other than zero changes the byte whatever it was, so the
    // damage does not depend on what the compressor wrote.
    flipped[packed.size() / 2] ^= 0xFF;
    flipped[2] ^= 0x55;
    const Damage damages[] = {
        { "cut short", std::vector<uint8_t>(packed.begin(), packed.begin() + std::ptrdiff_t(packed.size() / 2)) },
        { "bytes changed", flipped },
        { "not deflated", { 'p', 'l', 'a', 'i', 'n' } },
    };
    for (const Damage& d : damages) {
        // Everything but the compressed stream stays as it was, the file's name included, so the
        // error can come only from inflating.
        DBData bad = stored;
        bad.GetBinaryData().SetStream(DBBinaryData::Type(QuadChar::kType_ZLIB), d.bytes);
        const std::string dest = (m_dir.path() / (std::string(d.what) + ".txt")).string();
        EXPECT_EQ(ContainerData(bad, nullptr).Export(*m_w, dest), Vireo::DBErr::kDamaged) << d.what;
        // The export must not leave a partly written file behind when it fails midway, as it may
        // for the stream cut short.
        EXPECT_FALSE(std::filesystem::exists(dest)) << d.what;
    }
}

// The file icon travels as PNG bytes: they pass pngcheck, at the screen's
// density, and hold the theme's icon.
TEST_F(ContainerViewTest, AFileIconIsAPNGThatPngcheckPasses)
{
    const std::string notes = (m_dir.path() / "notes.txt").string();
    std::ofstream(notes) << "Bring the referral.\n";
    Store(DBData::Text(Vireo::unistring::FromUTF8("file:" + notes)));
    // At scale 2 the icon is 96 pixels wide. The theme's file, the field's scale and the PNG's
    // size all follow from the same factor.
    for (int scale : { 1, 2 }) {
        const std::optional<std::string> theme = NovaContainerRenderer::IconPathForMimeType(std::string("text/plain"), 48 * scale);
        ASSERT_TRUE(theme.has_value());
        m_w->SetDataEntryScaleFactor(scale);
        Photo()->UpdateContent();
        ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutFileIcon);
        const IImage* icon = Photo()->GetContainerRenderer()->GetIcon();
        ASSERT_NE(icon, nullptr);
        const int pixels = 48 * scale;
        ASSERT_EQ(icon->GetPixelWidth(), pixels);

        std::unique_ptr<Vireo::Image2D> loaded = Vireo::Image2D::LoadFileIconImage(*theme, { double(pixels), double(pixels) });
        ASSERT_NE(loaded, nullptr);
        std::vector<uint8_t> png;
        ASSERT_FALSE(loaded->CreateThumbnail(QuadChar::kType_PNG, 1.0, { double(pixels), double(pixels) }, png));
        const std::string written = (m_dir.path() / ("icon" + std::to_string(pixels) + ".png")).string();
        std::ofstream(written, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // The command's text is what comes back, so the exit status is printed into it and looked
        // for below.
        const std::string check = tn::test::CommandOutput("pngcheck '" + written + "' 2>&1; echo rc=$?");
        EXPECT_NE(check.find("rc=0"), std::string::npos) << check;
        EXPECT_EQ(tn::test::CommandOutput("identify -format '%w %h' '" + written + "'"),
            std::to_string(pixels) + " " + std::to_string(pixels));

        const std::string shown = (m_dir.path() / ("shown" + std::to_string(pixels) + ".png")).string();
        WritePNG(*icon, shown);
        EXPECT_EQ(DifferingPixels(shown, written), 0) << "the renderer holds what the PNG holds";
        // At scale 2 the theme's file may have another size than 96 pixels, and a comparison of
        // unequal sizes gives -1; only the 48 pixel file is expected to match directly.
        if (scale == 1) {
            EXPECT_EQ(DifferingPixels(shown, *theme), 0) << "the theme's own icon at its own size";
        }
    }
    m_w->SetDataEntryScaleFactor(1);

    // Thumbnails in the other encoding, scaled down, and a type none is made in.
    const std::optional<std::string> theme = NovaContainerRenderer::IconPathForMimeType(std::string("text/plain"), 48);
    ASSERT_TRUE(theme.has_value());
    std::unique_ptr<Vireo::Image2D> loaded = Vireo::Image2D::LoadFileIconImage(*theme, { 48, 48 });
    ASSERT_NE(loaded, nullptr);
    std::vector<uint8_t> jpeg;
    // Half the size in each direction, so a thumbnail that ignored the requested size would decode
    // as 48 wide.
    ASSERT_FALSE(loaded->CreateThumbnail(QuadChar::kType_JPEG, 0.9, { 24, 24 }, jpeg));
    std::unique_ptr<IImage> decoded = IImage::CreateFromEncodedRawBits(jpeg.data(), jpeg.size(), QuadChar::kType_JPEG);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetPixelWidth(), 24);
    std::vector<uint8_t> none;
    // True means an error here: TIFF is not made, and the output has to stay empty.
    EXPECT_TRUE(loaded->CreateThumbnail(QuadChar::kType_TIFF, 1.0, { 48, 48 }, none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Vireo::Image2D::LoadFileIconImage(notes, { 48, 48 }), nullptr) << "a file that is no PNG";
}

}

namespace {

// The renderer's resource images, reachable here as its subclasses reach them.
struct ResourceImages : NovaContainerRenderer {
    using NovaContainerRenderer::CreateResourceIImage;
    using NovaContainerRenderer::NovaContainerRenderer;
};

// Each image made by the renderer is compared with the file in the program's folder that its kind
// should come from, so a mix-up between two kinds would be seen.
TEST_F(ContainerViewTest, ResourceIconsAreTheProgramsImagesByKind)
{
    // Built on the photo view's proxy but separate from the renderer the view uses, so the calls
    // below do not disturb what is shown.
    ResourceImages images(*Photo()->GetProxy());
    struct Case {
        ContainerRenderer::ResourceType type;
        const char* file; // in the program's images, or none
    } const cases[] = {
        { ContainerRenderer::kResourceDeferred, "deferred_32x32.png" },
        { ContainerRenderer::kResourceSound, "sound_32x32.png" },
        { ContainerRenderer::kResourceSampleData, "SampleData.png" },
        { ContainerRenderer::ResourceType(3), nullptr },
    };
    int n = 0;
    for (const Case& c : cases) {
        std::unique_ptr<IImage> image = images.CreateResourceIImage(c.type, 32);
        // A kind without a file must give null, and the loop goes on from there since the
        // remaining steps need an image.
        if (!c.file) {
            EXPECT_EQ(image, nullptr) << "a kind without a name of its own";
            continue;
        }
        ASSERT_NE(image, nullptr) << c.file;
        const std::string shown = (m_dir.path() / ("resource" + std::to_string(n++) + ".png")).string();
        WritePNG(*image, shown);
        EXPECT_EQ(DifferingPixels(shown, (DSResourceImageFolder() / c.file).string()), 0) << c.file;
    }

    // Embedded sound shows the sound icon at its own size.
    DBData sound;
    // Four bytes that make no playable sound; the stream's type is enough to choose the icon. The
    // layout is then a picture's, not a file icon's, though the image is still reached through
    // GetIcon.
    sound.GetBinaryData().SetStream(DBBinaryData::Type(QuadChar::kType_snd), { 0, 1, 0, 0 });
    Store(sound);
    ASSERT_EQ(Photo()->GetContentLayoutType(), ContainerRenderer::kLayoutPicture);
    const IImage* icon = Photo()->GetContainerRenderer()->GetIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetPixelWidth(), 32);
    EXPECT_EQ(Photo()->GetContainerRenderer()->GetIconRect().width, 32);
}

}
