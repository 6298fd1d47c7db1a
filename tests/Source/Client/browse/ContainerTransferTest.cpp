// Container values through the clipboard and drags: copy and paste keep
// the streams in order through the type list, references travel as their
// text, and a drop takes the flavours in their order of preference.
#include "BrowseWindowFixture.h"
#include "CommandOutput.h"
#include "DragBoardData.h"

#include "browse/ContainerTransfer.h"
#include "docwindow/ContainerData.h"
#include "browse/ContainerDragSource.h"
#include "browse/TransferObject.h"

#include "cocoa/XCocoaDragReference.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using Vireo::DBBinaryData;
using Vireo::DBData;
using Vireo::QuadChar;

// Copies the stream types into strings, so that whole lists can be compared with == and a failed
// check prints them readably.
std::vector<std::string> Order(const DBBinaryData& binary)
{
    std::vector<std::string> out;
    for (const auto& t : binary.GetStreamOrder())
        out.emplace_back(t.begin(), t.end());
    return out;
}

// Pasteboards are found by name and shared across the process, so the fixture empties both the
// general and the drag board before each test; otherwise types declared by one test could be read
// by the next.
class ContainerTransferTest : public tn::test::BrowseWindowTest {
protected:
    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        NSPasteboard::pasteboardWithName(NSGeneralPboard).declareTypes({});
        NSPasteboard::pasteboardWithName(NSDragPboard).declareTypes({});
    }
    // The extension of the name picks the format that convert writes. The path stands in single
    // quotes for the shell, so a name with a space such as "drop me.png" stays one argument. The
    // 30 by 20 size is what the thumbnail test later expects.
    std::string Picture(const std::string& name)
    {
        const std::string path = (m_dir.path() / name).string();
        tn::test::CommandOutput("convert -size 30x20 xc:orange '" + path + "'");
        return path;
    }
    // A drag whose one item offers the flavours.
    std::shared_ptr<XCocoaDragReference> Drag(const std::vector<std::pair<QuadChar, std::string>>& flavours)
    {
        // The flavours are written through one reference to the board, and a second one, created
        // over the same board with true, is returned to be dropped. Clearing the board first keeps
        // the flavours of an earlier call out of this drag.
        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
        board.declareTypes({});
        std::shared_ptr<XCocoaDragReference> out = XCocoaDragReference::Create(nullptr, &board, false);
        for (const auto& [type, bytes] : flavours)
            out->AddDragItemFlavor(1, type, bytes.data(), long(bytes.size()), 0);
        return XCocoaDragReference::Create(nullptr, &board, true);
    }
    // Gives the UTF-16 units as raw bytes in memory order, two per unit. No terminator is added,
    // so "plain words" with 11 units gives 22 bytes.
    static std::string Units(const std::u16string& text) { return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2); }
};

TEST_F(ContainerTransferTest, CopyAndPasteKeepTheStreamsInOrder)
{
    DBData picture;
    ContainerData source(picture, nullptr);
    ASSERT_FALSE(source.LoadFile(*m_w, Picture("a.jpg"), ContainerData::kInsertAsPicture, false, nullptr));
    // This stream is set on the value itself and not through source, so DetermineState is called
    // afterwards. It also gives the value a stream besides those LoadFile stored, without which
    // the order would be tested less.
    picture.GetBinaryData().SetStream(DBBinaryData::Type("FILE"), { 1, 2, 3 });
    source.DetermineState();
    ContainerTransfer(picture, nullptr).CopyToClipboard(*m_w);

    // The target starts empty, so whatever it holds after the paste came from the clipboard. Paste
    // returns an error object that tests false on success.
    DBData pasted;
    ContainerTransfer target(pasted, nullptr);
    ASSERT_FALSE(target.Paste(*m_w, nullptr));
    // The order is compared on its own first, so a failure shows both lists of types and not just
    // that the values differ.
    EXPECT_EQ(Order(pasted.GetBinary()), Order(picture.GetBinary()));
    EXPECT_EQ(pasted.GetBinary(), picture.GetBinary()) << "every stream's bytes came back";
    EXPECT_EQ(target.Value().GetKind(), ContainerData::kKind_Embedded);
}

TEST_F(ContainerTransferTest, APictureWithoutJPEGOrPNGGetsAThumbnailAndReferencesTravelAsText)
{
    const std::string tif = Picture("a.tif");
    std::ifstream in(tif, std::ios::binary);
    DBBinaryData binary;
    // TIFF is the only stream of the value, so a JPEG found on the clipboard below must have been
    // made during the copy.
    binary.SetStream(DBBinaryData::Type("TIFF"), std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}));
    DBData value = DBData::Container(binary);
    ContainerTransfer(value, nullptr).CopyToClipboard(*m_w);
    TransferObject clipboard(nullptr);
    std::vector<uint8_t> list, thumbnail;
    ASSERT_TRUE(clipboard.GetStreamHandle(QuadChar('L', 'I', 'S', 'T'), list));
    // The type list names only what the value holds. The JPEG thumbnail is on the clipboard as
    // well, but is not listed.
    EXPECT_EQ(std::string(list.begin(), list.end()), "TIFF");
    ASSERT_TRUE(clipboard.GetStreamHandle(QuadChar::kType_JPEG, thumbnail));
    DBBinaryData shown;
    // The thumbnail's bytes are put into a container of their own so that its dimensions can be
    // read. They match the source picture, 30 by 20.
    shown.SetStream(DBBinaryData::Type("JPEG"), thumbnail);
    double w = 0, h = 0;
    shown.GetImageDimensions(w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);

    // A reference with two path lines parted by a carriage return: 13 units, the return and 23
    // units make 37. The clipboard must therefore hold 74 bytes; a terminator would make it 76.
    DBData reference = DBData::Text(u"image:pic.png\rimagelinux:/tmp/pic.png");
    ContainerTransfer(reference, nullptr).CopyToClipboard(*m_w);
    std::vector<uint8_t> units;
    ASSERT_TRUE(TransferObject(nullptr).GetStreamHandle(QuadChar('F', 'P', 't', 'h'), units));
    EXPECT_EQ(units.size(), reference.GetAsText().size() * 2) << "no terminator";
    DBData pasted;
    ASSERT_FALSE(ContainerTransfer(pasted, nullptr).Paste(*m_w, nullptr));
    EXPECT_EQ(pasted.GetAsText(), reference.GetAsText());
}

TEST_F(ContainerTransferTest, DropsTakeTheFlavoursInTheirOrder)
{
    // The space in the name makes the first case depend on unescaping: its URL ends in
    // "drop%20me.png" and must lead to this file.
    const std::string png = Picture("drop me.png");
    struct Case {
        std::vector<std::pair<QuadChar, std::string>> flavours;
        int16_t code;
        std::vector<std::string> streams;
        const char* text;
    };
    const QuadChar furl('f', 'u', 'r', 'l'), utxt('u', 't', 'x', 't');
    // A moov flavour next to a good file URL gives 408, so the URL is not used as a fallback. A
    // web address and a broken escape such as %zz give code 0 and leave the value empty: they are
    // passed over without an error. A drag with only an unknown flavour gives 408.
    const Case cases[] = {
        { { { furl, "file://" + png.substr(0, png.find(' ')) + "%20me.png" } }, 0, { "PNGf", "SIZE", "FNAM" }, "" },
        { { { QuadChar::kType_moov, "x" }, { furl, "file://" + png } }, 408, {}, "" },
        { { { furl, "http://example.com/a.png" } }, 0, {}, "" },
        { { { furl, "file:///tmp/a%zz.png" } }, 0, {}, "" },
        { { { utxt, Units(u"plain words") } }, 0, {}, "plain words" },
        { { { QuadChar('Q', 'Q', 'Q', 'Q'), "x" } }, 408, {}, "" },
    };
    for (const Case& c : cases) {
        // Drop gets a plain pointer, so the shared pointer is kept in a variable for the length of
        // the pass.
        std::shared_ptr<XCocoaDragReference> drag = Drag(c.flavours);
        DBData value;
        ContainerTransfer container(value, nullptr);
        EXPECT_EQ(container.Drop(*m_w, drag.get(), nullptr).Code(), c.code) << c.flavours.size();
        EXPECT_EQ(Order(value.GetBinary()), c.streams);
        // The text column counts only for values that did not become containers; for a container
        // the list of streams above is the check.
        if (value.GetKind() != DBData::Kind::kContainer) {
            EXPECT_EQ(value.GetAsText().ToUTF8(), c.text);
        }
    }
}

// A file URL on the clipboard (what the desktop's bridge makes of a copied
// file list) pastes that file into the photo field; the stored streams are
// read back from the file by the sqlite3 tool.
TEST_F(ContainerTransferTest, APastedFileUrlStoresOnlyALocalFileInThePhoto)
{
    const std::string png = Picture("a photo.png");
    const std::string dir = m_dir.path().string();
    std::filesystem::create_directory(m_dir.path() / "plain folder");
    constexpr Vireo::LayoutObject::Key kPhoto = 35;
    Vireo::DBSchema& schema = m_fu->GetSchema();
    // Table and field ids are looked up in the schema by name. The container table has one row per
    // stream, so table, field and record together select the streams of this one photo.
    const uint64_t patients = schema.FindTable(u"Patients");
    const std::string where = " FROM container WHERE tbl=" + std::to_string(patients) + " AND field="
        + std::to_string(schema.FindField(patients, u"Photo")) + " AND rid=" + std::to_string(m_w->GetCurrentRecordID());
    // The statement is passed to the shell in double quotes, so literals inside it must use single
    // quotes. The result keeps the newline that the tool prints.
    auto sqlite = [&](const std::string& sql) {
        return tn::test::CommandOutput("sqlite3 '" + (m_dir.path() / "Praxis.tnp12").string() + "' \"" + sql + "\"");
    };
    struct Case {
        std::string url;
        const char* streams;
    };
    // Refused ones first: each would leave what it stored for the next.
    const Case cases[] = {
        { "file://otherhost" + png, "" },
        { "file://" + dir + "/plain%20folder", "" },
        { "file://" + dir + "/missing.png", "" },
        { "http://localhost" + png, "" },
        { "file://" + dir + "/a%20photo.png", "PNGf,SIZE,FNAM" },
    };
    for (const Case& c : cases) {
        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
        // The type is declared before its data is set, and declaring also drops what the previous
        // pass left on the board.
        board.declareTypes({ "public.file-url" });
        board.setDataForType(c.url, "public.file-url");
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPhoto)) << c.url;
        ASSERT_NE(Active(), nullptr);
        Active()->DoPaste(false);
        // The tool reads the database file from outside the program, so the record has to be
        // committed before the query can see the pasted streams.
        ASSERT_FALSE(m_w->GetDataEntryModel().CommitRecord()) << c.url;
        // The inner query sorts by ord so that the names are joined in stream order. With no rows
        // group_concat gives NULL, which prints as an empty line; that is why a refused URL
        // expects just "\n".
        EXPECT_EQ(sqlite("SELECT group_concat(stream) FROM (SELECT stream" + where + " ORDER BY ord)"),
            std::string(c.streams) + "\n") << c.url;
    }
    // The comparison is done inside SQL with the tool's readfile function, so no binary data has
    // to pass through its text output.
    EXPECT_EQ(sqlite("SELECT count(*)" + where + " AND stream='PNGf' AND data=readfile('" + png + "')"), "1\n")
        << "the stored picture is the file's bytes";
}

}

namespace {

// Dragged out, a container offers the types of its streams with their data
// promised and made on request; a reference offers its path and, for a
// picture, JPEG read from the file; a text goes as text.
TEST_F(ContainerTransferTest, AContainerDraggedOutOffersItsFlavoursAndMakesPromisedOnesOnRequest)
{
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    const std::string base = m_fu->GetFile().GetPath().string();
    std::shared_ptr<XCocoaDragReference> drag;
    // Each call clears the board and replaces drag, so the later SupplyFlavor calls must follow
    // the start of the value they belong to.
    auto start = [&](DBData& value) {
        board.declareTypes({});
        drag = XCocoaDragReference::Create(nullptr, &board, false);
        return ContainerDragSource::PrepareDragData(*drag, value);
    };
    // Asks only whether item 1 has the flavour, through a fresh reference on the reading side. A
    // promised flavour therefore counts as offered even before it has data.
    auto offered = [&](QuadChar type) {
        uint32_t flags = 0;
        return XCocoaDragReference::Create(nullptr, &board, true)->GetFlavorFlags(1, type, &flags) == kXDragNoErr;
    };
    auto data = [&](QuadChar type) { return tn::test::DragFlavorData(board, type); };
    auto Name = [](QuadChar t) { return std::string { char(t.At(0)), char(t.At(1)), char(t.At(2)), char(t.At(3)) }; };
    const QuadChar gif('G', 'I', 'F', 'f'), jpeg('J', 'P', 'E', 'G'), mp3('M', 'P', '3', ' '), remote('R', 'E', 'M', 'O');

    DBData empty;
    EXPECT_FALSE(start(empty)) << "nothing to drag";

    DBData stored;
    stored.GetBinaryData().SetStream(DBBinaryData::Type("GIFf"), { 'G', 'I', 'F', '8' });
    stored.GetBinaryData().SetStream(DBBinaryData::Type("MP3 "), { 1, 2, 3 });
    stored.GetBinaryData().SetStream(DBBinaryData::Type("REMO"), { 9 });
    ASSERT_TRUE(start(stored));
    const std::optional<std::string> list = data(QuadChar('L', 'I', 'S', 'T'));
    ASSERT_TRUE(list.has_value());
    // The list is there without any request. It is the four-character types run together with no
    // separator, so the space at the end belongs to "MP3 ". REMO is held by the value but left
    // out.
    EXPECT_EQ(*list, "GIFfMP3 ") << "the streams' types, without where the value is kept";
    EXPECT_TRUE(offered(gif));
    EXPECT_TRUE(offered(mp3));
    EXPECT_TRUE(offered(jpeg)) << "a GIF is promised as JPEG too";
    EXPECT_FALSE(offered(remote));
    // This check has to stand before the requests below, since SupplyFlavor puts the data on the
    // board.
    EXPECT_EQ(data(gif), std::nullopt) << "promised, not yet made";

    // The type asked for and the one the data appears under can differ: a request for MPG3 is
    // answered under "MP3 ". Requests without bytes must be turned down. JPEG is among them
    // although it was offered, because the four stored bytes "GIF8" are no complete picture to
    // convert.
    struct Request {
        QuadChar asked, shownAs;
        std::optional<std::string> bytes;
    } const requests[] = {
        { gif, gif, std::string("GIF8") },
        { QuadChar('M', 'P', 'G', '3'), mp3, std::string("\1\2\3") },
        { jpeg, jpeg, std::nullopt },
        { remote, remote, std::nullopt },
    };
    for (const Request& r : requests) {
        EXPECT_EQ(ContainerDragSource::SupplyFlavor(*drag, stored, r.asked, base), r.bytes.has_value()) << Name(r.asked);
        if (r.bytes) {
            EXPECT_EQ(data(r.shownAs), r.bytes) << Name(r.asked);
        }
    }

    // A picture kept outside the database gives its path and JPEG from the file, nothing else.
    const std::string path = (m_dir.path() / "photo.jpg").string();
    tn::test::CommandOutput("convert -size 30x20 xc:orange '" + path + "'");
    DBData reference = DBData::Text(Vireo::unistring::FromUTF8("image:" + path));
    ASSERT_TRUE(start(reference));
    const std::optional<std::string> filePath = data(QuadChar('F', 'P', 't', 'h'));
    ASSERT_TRUE(filePath.has_value());
    // In a drag the path ends in a zero unit, unlike the reference copied to the clipboard, which
    // must have none. Units counts the appended zero because it is part of the string.
    EXPECT_EQ(*filePath, Units(u"image:" + Vireo::unistring::FromUTF8(path).str() + u'\0'));
    EXPECT_TRUE(offered(jpeg));
    // JPEG is the one picture flavour made for a reference here, so a request for PNGf is refused.
    EXPECT_FALSE(ContainerDragSource::SupplyFlavor(*drag, reference, QuadChar('P', 'N', 'G', 'f'), base));
    ASSERT_TRUE(ContainerDragSource::SupplyFlavor(*drag, reference, jpeg, base));
    std::ifstream file(path, std::ios::binary);
    // The promised JPEG is the file byte for byte, not a newly encoded picture.
    EXPECT_EQ(data(jpeg), std::string(std::istreambuf_iterator<char>(file), {}));

    DBData words = DBData::Text(u"plain words");
    ASSERT_TRUE(start(words));
    // Text is on the board right after the start, with no SupplyFlavor call, and without a
    // terminator.
    EXPECT_EQ(data(QuadChar('u', 't', 'x', 't')), Units(u"plain words"));
}

}
