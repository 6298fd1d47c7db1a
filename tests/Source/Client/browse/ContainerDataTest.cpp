// Container values: kind and content type from the streams in their stored
// order and from reference texts, the paths references name, sizes, and
// opening a referenced file.
#include "BrowseWindowFixture.h"

#include "docwindow/ContainerData.h"

#include "dialogs/StandardAlert.h"
#include "framework/XURL.h"

#include "AppKit/NSModalAnswers.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"

#include <sys/stat.h>

#include <fstream>

namespace {

using Vireo::DBBinaryData;
using Vireo::DBData;

// Builds a container value whose streams are stored in the order of the arguments. Each text must
// have four characters, so short types carry a trailing space, as in "PDF ". The single byte in
// each stream is a filler: the tests using this look at types and order, not at content.
DBData Streams(std::initializer_list<const char*> types)
{
    DBBinaryData binary;
    for (const char* t : types)
        binary.SetStream({ t[0], t[1], t[2], t[3] }, { 1 });
    return DBData::Container(binary);
}

TEST(ContainerDataTest, StreamsInStoredOrderGiveKindAndType)
{
    struct Case {
        std::initializer_list<const char*> streams;
        int32_t type;
    };
    // For some pairs the order decides: JPEG then DOC is a document, DOC then JPEG a picture. For
    // others it does not: FILE with JPEG is a file either way round. A PDF after a JPEG leaves the
    // value a picture. One unknown type alone counts as a file, but two unknown types give no
    // content type at all.
    const Case cases[] = {
        { { "JPEG", "FILE" }, ContainerData::kContent_File },
        { { "FILE", "JPEG" }, ContainerData::kContent_File },
        { { "JPEG", "PDF " }, ContainerData::kContent_Picture },
        { { "JPEG", "DOC " }, ContainerData::kContent_Document },
        { { "DOC ", "JPEG" }, ContainerData::kContent_Picture },
        { { "JPEG", "snd ", "DOC " }, ContainerData::kContent_Sound },
        { { "EMBO" }, ContainerData::kContent_EmbeddedObject },
        { { "XML2" }, ContainerData::kContent_LayoutObjects },
        { { "METO", "FILE" }, ContainerData::kContent_Picture },
        { { "ABCD" }, ContainerData::kContent_File },
        { { "ABCD", "WXYZ" }, ContainerData::kContent_None },
    };
    for (const Case& c : cases) {
        DBData value = Streams(c.streams);
        ContainerData container(value, nullptr);
        EXPECT_EQ(container.GetKind(), ContainerData::kKind_Embedded) << *c.streams.begin();
        EXPECT_EQ(container.GetType(), c.type) << *c.streams.begin() << " then " << c.streams.size() - 1 << " more";
    }
    // A value without streams is empty, which is a kind of its own and not an embedded container
    // without a type.
    DBData empty;
    ContainerData none(empty, nullptr);
    EXPECT_EQ(none.GetKind(), ContainerData::kKind_Empty);
    EXPECT_EQ(none.GetType(), ContainerData::kContent_None);
}

TEST(ContainerDataTest, ReferenceTextsGiveKindAndType)
{
    struct Case {
        const char* text;
        int32_t kind, type;
    };
    // Lines end with a carriage return and start with a key. Keys match in either case, empty
    // lines at the start are skipped, and a platform key such as movielinux is enough alone. A
    // size line may come first but is no reference by itself. An unknown key in front, as in
    // "remote:x", makes the whole text plain even though an image line follows.
    const Case cases[] = {
        { "size:10,20\rimage:pictures/a.png\rimagelinux:/tmp/a.png", ContainerData::kKind_Reference, ContainerData::kContent_Picture },
        { "IMAGE:a.png", ContainerData::kKind_Reference, ContainerData::kContent_Picture },
        { "\r\rfile:notes.txt", ContainerData::kKind_Reference, ContainerData::kContent_File },
        { "movielinux:/videos/a.mov", ContainerData::kKind_Reference, ContainerData::kContent_Movie },
        { "remote:x\rimage:y.png", ContainerData::kKind_Text, ContainerData::kContent_None },
        { "size:1,2", ContainerData::kKind_Text, ContainerData::kContent_None },
        { "no colon at all", ContainerData::kKind_Text, ContainerData::kContent_None },
    };
    for (const Case& c : cases) {
        DBData value = DBData::Text(Vireo::unistring::FromUTF8(c.text));
        ContainerData container(value, nullptr);
        EXPECT_EQ(container.GetKind(), c.kind) << c.text;
        EXPECT_EQ(container.GetType(), c.type) << c.text;
        // Only file references can be launched; picture and movie references cannot, nor can plain
        // text.
        EXPECT_EQ(container.IsLaunchable(), c.type == ContainerData::kContent_File) << c.text;
    }
}

class ContainerFileTest : public tn::test::BrowseWindowTest {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_dir.path() / name).string();
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The path of the database file itself, not of its folder; relative lines are resolved against
    // the folder that holds it.
    std::string Base() { return m_fu->GetFile().GetPath().string(); }
};

TEST_F(ContainerFileTest, ReferencesFindTheirFileRelativeOrAbsoluteAndKeepTheSizeOfAGoneOne)
{
    // A 3 by 2 PNG header next to the database file.
    const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x03\0\0\0\x02", 24);
    const std::string path = Write("pic.png", png);
    // The stored size of 30 by 20 differs from the 3 by 2 of the file on purpose, so the bounds
    // show which of the two was used. The absolute line names a path that does not exist, which
    // leaves the relative one to be found.
    DBData value = DBData::Text(Vireo::unistring::FromUTF8("size:30,20\rimage:pic.png\rimagelinux:/nowhere/pic.png"));
    ContainerData reference(value, nullptr);
    Vireo::UniversalPath found;
    ASSERT_FALSE(reference.GetAbsolutePath(Base(), found, ContainerData::kTestIfFileExists));
    EXPECT_EQ(found.GetPath(), path) << "the relative line, read from the database file's folder";
    Vireo::CoordRect bounds { 5, 6, 0, 0 };
    ASSERT_FALSE(reference.GetImageBounds(Base(), bounds));
    EXPECT_EQ(bounds, (Vireo::CoordRect { 5, 6, 3, 2 })) << "measured from the file";

    std::filesystem::remove(path);
    // found still holds the path from the first call, so this also shows that a failed lookup
    // clears it.
    EXPECT_EQ(reference.GetAbsolutePath(Base(), found, ContainerData::kTestIfFileExists).Code(), 20405);
    EXPECT_TRUE(found.IsEmpty());
    ASSERT_FALSE(reference.GetAbsolutePath(Base(), found, ContainerData::kDontTestIfFileExists));
    EXPECT_EQ(found.GetPath(), path) << "without the test, the file the reference names";
    ASSERT_FALSE(reference.GetImageBounds(Base(), bounds));
    EXPECT_EQ(bounds, (Vireo::CoordRect { 0, 0, 30, 20 })) << "the stored size of a gone file";
    // With neither a file nor a size line there is nothing to take bounds from, so the error comes
    // through.
    DBData bare = DBData::Text(u"image:pic.png");
    EXPECT_EQ(ContainerData(bare, nullptr).GetImageBounds(Base(), bounds).Code(), 20405);
}

TEST_F(ContainerFileTest, LaunchOpensThroughTheOpenerAndReportsAMissingFileWithItsPath)
{
    // An opener that notes the argument it was given.
    const std::string log = (m_dir.path() / "opened.txt").string();
    const std::string opener = Write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + log + "'\n");
    // A file written through a stream is not executable, and the opener has to be run as a
    // program.
    ASSERT_EQ(chmod(opener.c_str(), 0700), 0);
    // The opener is a global setting; it is put back at the end so that later tests do not run
    // this script.
    const std::string previous = XURLGetOpener();
    XURLSetOpener(opener);
    const std::string doc = Write("letter; rm -rf x.txt", "hello");
    DBData value = DBData::Text(Vireo::unistring::FromUTF8("file:letter; rm -rf x.txt"));
    ContainerData reference(value, nullptr);
    // The log is read straight after this call, so Launch may return only once the opener has
    // finished. The semicolon and spaces in the name would split the argument if the path went
    // through a shell unquoted.
    reference.Launch(*m_w);
    std::ifstream in(log);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), doc) << "the path is one argument";

    // A script runs only when the user says so.
    std::filesystem::remove(log);
    Write("run.sh", "#!/bin/sh\n");
    DBData script = DBData::Text(u"file:run.sh");
    // The queued answer is the second button, which declines. A count of 0 afterwards proves that
    // it was used up by a question, and the log, removed above, would exist again if the opener
    // had run.
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    ContainerData(script, nullptr).Launch(*m_w);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the user was asked";
    EXPECT_FALSE(std::filesystem::exists(log)) << "and, declining, nothing was opened";

    std::filesystem::remove(doc);
    // Clears the alert on record, so that the one checked below can only come from launching the
    // removed file.
    ClearLastStandardAlert();
    NSModalAnswers::push({});
    reference.Launch(*m_w);
    ASSERT_TRUE(LastStandardAlert().has_value());
    EXPECT_NE(LastStandardAlert()->message.ToUTF8().find("letter; rm -rf x.txt"), std::string::npos)
        << LastStandardAlert()->message.ToUTF8();
    NSModalAnswers::clear();
    XURLSetOpener(previous);
}

}
