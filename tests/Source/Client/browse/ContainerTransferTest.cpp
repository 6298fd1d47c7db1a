// Container values through the clipboard and drags: copy and paste keep
// the streams in order through the type list, references travel as their
// text, and a drop takes the flavours in their order of preference.
#include "BrowseWindowFixture.h"
#include "CommandOutput.h"

#include "browse/ContainerData.h"
#include "browse/TransferObject.h"

#include "cocoa/XCocoaDragReference.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"

#include <fstream>

namespace {

using Vireo::DBBinaryData;
using Vireo::DBData;
using Vireo::QuadChar;

std::vector<std::string> Order(const DBBinaryData& binary)
{
    std::vector<std::string> out;
    for (const auto& t : binary.GetStreamOrder())
        out.emplace_back(t.begin(), t.end());
    return out;
}

class ContainerTransferTest : public tn::test::BrowseWindowTest {
protected:
    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        NSPasteboard::pasteboardWithName(NSGeneralPboard).declareTypes({});
        NSPasteboard::pasteboardWithName(NSDragPboard).declareTypes({});
    }
    std::string Picture(const std::string& name)
    {
        const std::string path = (m_dir.path() / name).string();
        tn::test::CommandOutput("convert -size 30x20 xc:orange '" + path + "'");
        return path;
    }
    // A drag whose one item offers the flavours.
    std::shared_ptr<XCocoaDragReference> Drag(const std::vector<std::pair<QuadChar, std::string>>& flavours)
    {
        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
        board.declareTypes({});
        std::shared_ptr<XCocoaDragReference> out = XCocoaDragReference::Create(nullptr, &board, false);
        for (const auto& [type, bytes] : flavours)
            out->AddDragItemFlavor(1, type, bytes.data(), long(bytes.size()), 0);
        return XCocoaDragReference::Create(nullptr, &board, true);
    }
    static std::string Units(const std::u16string& text) { return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2); }
};

TEST_F(ContainerTransferTest, CopyAndPasteKeepTheStreamsInOrder)
{
    DBData picture;
    ContainerData source(picture, nullptr);
    ASSERT_FALSE(source.LoadFile(*m_w, Picture("a.jpg"), ContainerData::kInsertAsPicture, false, nullptr));
    picture.GetBinaryData().SetStream(DBBinaryData::Type("FILE"), { 1, 2, 3 });
    source.DetermineState();
    source.CopyToClipboard(*m_w);

    DBData pasted;
    ContainerData target(pasted, nullptr);
    ASSERT_FALSE(target.Paste(*m_w, nullptr));
    EXPECT_EQ(Order(pasted.GetBinary()), Order(picture.GetBinary()));
    EXPECT_EQ(pasted.GetBinary(), picture.GetBinary()) << "every stream's bytes came back";
    EXPECT_EQ(target.GetKind(), ContainerData::kKind_Embedded);
}

TEST_F(ContainerTransferTest, APictureWithoutJPEGOrPNGGetsAThumbnailAndReferencesTravelAsText)
{
    const std::string tif = Picture("a.tif");
    std::ifstream in(tif, std::ios::binary);
    DBBinaryData binary;
    binary.SetStream(DBBinaryData::Type("TIFF"), std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}));
    DBData value = DBData::Container(binary);
    ContainerData(value, nullptr).CopyToClipboard(*m_w);
    TransferObject clipboard(nullptr);
    std::vector<uint8_t> list, thumbnail;
    ASSERT_TRUE(clipboard.GetStreamHandle(QuadChar('L', 'I', 'S', 'T'), list));
    EXPECT_EQ(std::string(list.begin(), list.end()), "TIFF");
    ASSERT_TRUE(clipboard.GetStreamHandle(QuadChar::kType_JPEG, thumbnail));
    DBBinaryData shown;
    shown.SetStream(DBBinaryData::Type("JPEG"), thumbnail);
    double w = 0, h = 0;
    shown.GetImageDimensions(w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);

    DBData reference = DBData::Text(u"image:pic.png\rimagelinux:/tmp/pic.png");
    ContainerData(reference, nullptr).CopyToClipboard(*m_w);
    std::vector<uint8_t> units;
    ASSERT_TRUE(TransferObject(nullptr).GetStreamHandle(QuadChar('F', 'P', 't', 'h'), units));
    EXPECT_EQ(units.size(), reference.GetAsText().size() * 2) << "no terminator";
    DBData pasted;
    ASSERT_FALSE(ContainerData(pasted, nullptr).Paste(*m_w, nullptr));
    EXPECT_EQ(pasted.GetAsText(), reference.GetAsText());
}

TEST_F(ContainerTransferTest, DropsTakeTheFlavoursInTheirOrder)
{
    const std::string png = Picture("drop me.png");
    struct Case {
        std::vector<std::pair<QuadChar, std::string>> flavours;
        int16_t code;
        std::vector<std::string> streams;
        const char* text;
    };
    const QuadChar furl('f', 'u', 'r', 'l'), utxt('u', 't', 'x', 't');
    const Case cases[] = {
        { { { furl, "file://" + png.substr(0, png.find(' ')) + "%20me.png" } }, 0, { "PNGf", "SIZE", "FNAM" }, "" },
        { { { QuadChar::kType_moov, "x" }, { furl, "file://" + png } }, 408, {}, "" },
        { { { furl, "http://example.com/a.png" } }, 0, {}, "" },
        { { { furl, "file:///tmp/a%zz.png" } }, 0, {}, "" },
        { { { utxt, Units(u"plain words") } }, 0, {}, "plain words" },
        { { { QuadChar('Q', 'Q', 'Q', 'Q'), "x" } }, 408, {}, "" },
    };
    for (const Case& c : cases) {
        std::shared_ptr<XCocoaDragReference> drag = Drag(c.flavours);
        DBData value;
        ContainerData container(value, nullptr);
        EXPECT_EQ(container.Drop(*m_w, drag.get(), nullptr).Code(), c.code) << c.flavours.size();
        EXPECT_EQ(Order(value.GetBinary()), c.streams);
        if (value.GetKind() != DBData::Kind::kContainer) {
            EXPECT_EQ(value.GetAsText().ToUTF8(), c.text);
        }
    }
}

}
