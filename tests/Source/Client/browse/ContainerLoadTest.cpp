// Loading files into container values: the streams each kind of file leaves,
// compression, plug-in packages, references, and files that cannot go in.
#include "BrowseWindowFixture.h"
#include "CommandOutput.h"

#include "browse/ContainerTransfer.h"
#include "docwindow/ContainerData.h"

#include "dialogs/StandardAlert.h"

#include "AppKit/NSModalAnswers.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Trellis/PluginHelper.h"

#include <zlib.h>

#include <fstream>

namespace {

using Vireo::DBBinaryData;
using Vireo::DBData;
using tn::test::CommandOutput;

// Wraps a path for the shell command lines below, which keeps spaces in it together. The path must
// not contain a single quote itself, as that would end the quoting early.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Gives the stream types in stored order as four-character strings, trailing spaces included, so
// that a test can compare the whole list at once. A missing, extra or misplaced stream all show up
// as a difference.
std::vector<std::string> Order(const DBBinaryData& binary)
{
    std::vector<std::string> out;
    for (const auto& t : binary.GetStreamOrder())
        out.emplace_back(t.begin(), t.end());
    return out;
}

std::string FileName(const DBBinaryData& binary) { return binary.GetFileName().GetUserEntryText().ToUTF8(); }

// Gives "0x0" when no dimensions are to be had, as for a movie. A SIZE stream is not the only
// source: a PNG stored as a plain FILE still reports 30x20.
std::string SizeOf(const DBBinaryData& binary)
{
    double w = 0, h = 0;
    binary.GetImageDimensions(w, h);
    return std::to_string(int(w)) + "x" + std::to_string(int(h));
}

// Helpers that create their input inside the test's own folder and return its full path. The tests
// need convert, identify, gs, pdfinfo, bsdtar and realpath as commands on the machine.
class ContainerLoadTest : public tn::test::BrowseWindowTest {
protected:
    std::string PathOf(const std::string& name) { return (m_dir.path() / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }
    // A picture drawn by ImageMagick, 30 by 20 pixels.
    std::string Picture(const std::string& name)
    {
        // ImageMagick picks the output format from the extension, so the name given here also
        // decides the kind of picture.
        CommandOutput("convert -size 30x20 xc:orange " + Quote(PathOf(name)));
        return PathOf(name);
    }
    // A one-page PDF of 200 by 100 points drawn by Ghostscript.
    std::string Pdf(const std::string& name)
    {
        // The fixed page of 200 by 100 points is what the test expects back as the image size,
        // 200x100.
        CommandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -dDEVICEWIDTHPOINTS=200 -dDEVICEHEIGHTPOINTS=100"
                      " -dFIXEDMEDIA -o "
            + Quote(PathOf(name)) + " -c '0 0 1 setrgbcolor 10 10 50 50 rectfill showpage'");
        return PathOf(name);
    }
    // The bounding box from 0 0 to 40 30 is where the expected size of 40x30 comes from.
    std::string Eps(const std::string& name)
    {
        return Write(name, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n1 0 0 setrgbcolor 0 0 40 30 rectfill\n%%EOF\n");
    }
    // What identify makes of the bytes of a stream, written to a file.
    std::string Identify(const std::vector<uint8_t>& bytes, const std::string& name)
    {
        // The unnamed stream closes with this statement; identify would otherwise read a file that
        // might still lack its last bytes.
        std::ofstream(PathOf(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return CommandOutput("identify -format '%m %wx%h' " + Quote(PathOf(name)));
    }
};

TEST_F(ContainerLoadTest, PicturesAndDocumentsLeaveTheirStreamsInOrder)
{
    struct Case {
        std::string path;
        ContainerData::InsertAsType as;
        std::vector<std::string> streams;
        std::string size;
        std::string name;
    };
    // Entries are built from top to bottom, and some rely on that: the second a.tif entry and the
    // last a.png entry use PathOf alone, because an earlier entry has already created the file.
    const Case cases[] = {
        // The engine's own loader: the picture, its size and its name.
        { Picture("a.png"), ContainerData::kInsertAsPicture, { "PNGf", "SIZE", "FNAM" }, "30x20", "image:a.png" },
        { Picture("a.jpg"), ContainerData::kInsertAsPicture, { "JPEG", "SIZE", "FNAM" }, "30x20", "image:a.jpg" },
        { Picture("a.gif"), ContainerData::kInsertAsPictureNoPreview, { "GIFf", "SIZE", "FNAM" }, "30x20", "image:a.gif" },
        { Pdf("a.pdf"), ContainerData::kInsertAsPDF, { "PDF ", "SIZE", "FNAM" }, "200x100", "image:a.pdf" },
        // Other pictures get a JPEG preview before their size, unless told not to.
        { Picture("a.tif"), ContainerData::kInsertAsPicture, { "TIFF", "JPEG", "SIZE", "FNAM" }, "30x20", "image:a.tif" },
        { PathOf("a.tif"), ContainerData::kInsertAsPictureNoPreview, { "TIFF", "FNAM" }, "0x0", "image:a.tif" },
        { Eps("a.eps"), ContainerData::kInsertAsPicture, { "EPS ", "JPEG", "SIZE", "FNAM" }, "40x30", "image:a.eps" },
        { Write("clip.mov", "not really a movie"), ContainerData::kInsertAsMovie, { "MooV", "FNAM" }, "0x0", "movie:clip.mov" },
        { PathOf("a.png"), ContainerData::kInsertAsFile, { "FILE", "FNAM" }, "30x20", "file:a.png" },
    };
    // Each loaded value is also stored in the Photo field of a new Patients record, so that the
    // second half of the test can read it back from the file.
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    const uint64_t photo = schema.FindField(schema.FindTable(u"Patients"), u"Photo");
    // The row keys are kept in the order of the cases, so rows[i] belongs to cases[i] after the
    // reopen.
    std::vector<Vireo::DBRowKey> rows;
    for (const Case& c : cases) {
        DBData value;
        ContainerData container(value, nullptr);
        ASSERT_FALSE(container.LoadFile(*m_w, c.path, c.as, false, nullptr)) << c.path;
        Vireo::DBTableProxy proxy(*m_fu, alias);
        ASSERT_FALSE(proxy.NewRecord(rows.emplace_back()));
        ASSERT_FALSE(proxy.SetField(rows.back().Value(), photo, 1, value)) << c.path;
        const DBBinaryData& binary = value.GetBinary();
        EXPECT_EQ(Order(binary), c.streams) << c.path;
        EXPECT_EQ(SizeOf(binary), c.size) << c.path;
        EXPECT_EQ(FileName(binary), c.name) << c.path;
        EXPECT_EQ(container.GetKind(), ContainerData::kKind_Embedded);
        // A JPEG stream counts as a preview only when it is not the picture itself, which is the
        // first stream. The preview must have the full size of the original, for example "JPEG
        // 40x30" for a.eps.
        if (const auto* jpeg = binary.GetStream(DBBinaryData::Type("JPEG")); jpeg && c.streams[0] != "JPEG") {
            EXPECT_EQ(Identify(*jpeg, "preview.jpg"), "JPEG " + c.size) << "the preview of " << c.path;
        }
    }
    EXPECT_NE(CommandOutput("pdfinfo " + Quote(PathOf("a.pdf"))).find(" 200 x 100 pts\n"), std::string::npos)
        << "the size pdfinfo gives";

    // The stored values keep their streams in order across a reopen.
    m_w = nullptr;
    // Closing and opening again makes the reads below come from the database file and not from the
    // values still held in memory.
    m_session.CloseFileUser(m_file);
    ASSERT_FALSE(m_session.OpenFileUser(m_file, { m_dir.path() / "Praxis.tnp12" }));
    // m_fu has to be fetched again because it points to the file user just opened. The cast gives
    // null for another type, hence the check. The table alias, field id and row keys are plain
    // values taken before the close and are used again as they are.
    m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
    ASSERT_NE(m_fu, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        DBData read;
        ASSERT_FALSE(Vireo::DBTableProxy(*m_fu, alias).GetField(rows[i].Value(), photo, 1, read)) << cases[i].path;
        EXPECT_EQ(Order(read.GetBinary()), cases[i].streams) << cases[i].path << " after reopening";
        EXPECT_EQ(FileName(read.GetBinary()), cases[i].name) << cases[i].path << " after reopening";
    }
}

TEST_F(ContainerLoadTest, FilesAreCompressedUnlessPackedAlreadyOrEmpty)
{
    // 5000 equal characters shrink under zlib, so the size comparison at the end cannot fail for
    // want of compressible data.
    const std::string text(5000, 'x');
    struct Case {
        std::string path;
        const char* type;
    };
    // All but the empty file hold the same text, so only the name can make the difference. The
    // extension is matched in either case: bundle.ZIP stays a FILE although its content is no
    // archive. An empty file has nothing to compress, and a missing extension does not prevent
    // compression.
    const Case cases[] = {
        { Write("notes.txt", text), "ZLIB" },
        { Write("bundle.ZIP", text), "FILE" },
        { Write("empty.txt", ""), "FILE" },
        { Write("no-extension", text), "ZLIB" },
    };
    for (const Case& c : cases) {
        DBData value;
        ASSERT_FALSE(ContainerData(value, nullptr).LoadFile(*m_w, c.path, ContainerData::kInsertAsFile, true, nullptr)) << c.path;
        // The compressed stream replaces the plain one; a value with both ZLIB and FILE would fail
        // here.
        ASSERT_EQ(Order(value.GetBinary()), (std::vector<std::string> { c.type, "FNAM" })) << c.path;
    }
    DBData value;
    ASSERT_FALSE(ContainerData(value, nullptr).LoadFile(*m_w, PathOf("notes.txt"), ContainerData::kInsertAsFile, true, nullptr));
    const std::vector<uint8_t>& packed = *value.GetBinary().GetStream(DBBinaryData::Type("ZLIB"));
    EXPECT_LT(packed.size(), text.size());
    std::string back(text.size(), '\0');
    // uncompress reads the room available from length and writes the inflated size back. The
    // buffer has exactly the size of the text, so a longer result would give an error and a
    // shorter one would leave zero bytes that fail the comparison.
    uLongf length = uLongf(back.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &length, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(back, text) << "the stream inflates to the file";
}

TEST_F(ContainerLoadTest, FilesThatCannotGoInLeaveNoStreams)
{
    const std::string png = Picture("whole.png");
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::create_directory(PathOf("plain folder"));
    struct Case {
        std::string path;
        ContainerData::InsertAsType as;
        int16_t code;
    };
    // 734 means that the file cannot be read as a picture, whatever its extension says. The first
    // half of a PNG keeps an intact header, so looking at the header alone would not be enough to
    // refuse it. 732 is given for a folder that is not a plug-in package, and 100 for a file that
    // does not exist.
    const Case cases[] = {
        { Write("cut.png", bytes.substr(0, bytes.size() / 2)), ContainerData::kInsertAsPicture, 734 },
        { Write("text.png", "plain words"), ContainerData::kInsertAsPicture, 734 },
        { Write("cut.tif", "II*\0garbage"), ContainerData::kInsertAsPicture, 734 },
        { Write("notes.txt", "words"), ContainerData::kInsertAsPicture, 734 },
        { PathOf("plain folder"), ContainerData::kInsertAsFile, 732 },
        { PathOf("missing.bin"), ContainerData::kInsertAsFile, 100 },
    };
    for (const Case& c : cases) {
        DBData value;
        ContainerData container(value, nullptr);
        EXPECT_EQ(container.LoadFile(*m_w, c.path, c.as, false, nullptr).Code(), c.code) << c.path;
        // The value must be empty after each failure, so a caller never has to remove streams from
        // a load that broke off.
        EXPECT_TRUE(value.GetBinary().IsEmpty()) << c.path;
    }

    // A damaged PDF is kept without its preview.
    DBData pdf;
    ASSERT_FALSE(ContainerData(pdf, nullptr).LoadFile(*m_w, Write("bad.pdf", "%PDF-1.4 nothing more"), ContainerData::kInsertAsPDF,
        false, nullptr));
    // A damaged picture fails with 734, but here the load succeeds and the bytes are kept.
    // Compared with the good PDF above, only SIZE is missing.
    EXPECT_EQ(Order(pdf.GetBinary()), (std::vector<std::string> { "PDF ", "FNAM" }));
}

TEST_F(ContainerLoadTest, StoppedProgressAddsNothing)
{
    // The file has to be larger than one step of the copy, or progress would be reported only once
    // and the stop on the second call could not happen.
    const std::string path = Write("big.bin", std::string(3 << 20, 'b'));
    DBBinaryData binary;
    int calls = 0;
    const Vireo::Error e = binary.AddStreamFromFile(Vireo::QuadChar::kType_FILE, path, [&](int64_t done, int64_t total) {
        EXPECT_EQ(total, 3 << 20);
        EXPECT_GT(done, 0);
        // True lets the copy go on and false stops it: the first call gives 1 < 2, the second 2 <
        // 2. The count of exactly 2 below shows that no further call follows the stop.
        return ++calls < 2;
    });
    // A stop comes back as error 1, and the part already read is not left behind as a stream.
    EXPECT_EQ(e.Code(), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(binary.IsEmpty());
}

TEST_F(ContainerLoadTest, APluginPackageBecomesOneArchiveAndLeavesNothingBehind)
{
    const std::filesystem::path package = m_dir.path() / "Tool.tnplugin";
    std::filesystem::create_directories(package / "lib");
    std::ofstream(package / "lib" / "Tool.so") << "binary";
    // The link leads out of the package. Packing has to store the link itself; following it would
    // copy a file from elsewhere into the database.
    std::filesystem::create_symlink("/etc/passwd", package / "outside");
    const std::filesystem::path temp = m_dir.path() / "tmp";
    std::filesystem::create_directory(temp);
    const char* before = getenv("TMPDIR");
    // The text is copied because setenv below may invalidate the pointer that getenv returned.
    const std::string kept = before ? before : "";
    // Temporary files now go to a folder that starts empty, so anything the load leaves behind can
    // be seen there.
    setenv("TMPDIR", temp.c_str(), 1);

    DBData value;
    // The path ends in a slash here and has none in the compressed load below. Both are accepted,
    // and the slash does not get into the stored name, Tool.tnplugin.xar.
    ASSERT_FALSE(ContainerData(value, nullptr).LoadFile(*m_w, package.string() + "/", ContainerData::kInsertAsFile, false, nullptr));
    EXPECT_EQ(Order(value.GetBinary()), (std::vector<std::string> { "FILE", "FNAM" }));
    EXPECT_EQ(FileName(value.GetBinary()), "file:Tool.tnplugin.xar");
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the archive and its private folder are gone";

    const std::vector<uint8_t>& xar = *value.GetBinary().GetStream(DBBinaryData::Type("FILE"));
    std::ofstream(PathOf("out.xar"), std::ios::binary).write(reinterpret_cast<const char*>(xar.data()), std::streamsize(xar.size()));
    // Sorting makes the result independent of the order inside the archive. The package folder
    // itself is the top entry, so unpacking gives one folder and not loose files.
    EXPECT_EQ(CommandOutput("bsdtar -tf " + Quote(PathOf("out.xar")) + " | sort"),
        "Tool.tnplugin\nTool.tnplugin/lib\nTool.tnplugin/lib/Tool.so\nTool.tnplugin/outside\n");
    // The long listing shows the target of a link after an arrow. The double dash keeps grep from
    // taking the pattern for an option, and the count of 1 means that one entry is such a link.
    EXPECT_EQ(CommandOutput("bsdtar -tvf " + Quote(PathOf("out.xar")) + " | grep -c -- '-> /etc/passwd'"), "1\n")
        << "a link is stored as a link";

    DBData packed;
    // With compression asked for, the archive is treated like any other file and ends up as ZLIB.
    ASSERT_FALSE(ContainerData(packed, nullptr).LoadFile(*m_w, package.string(), ContainerData::kInsertAsFile, true, nullptr));
    EXPECT_EQ(Order(packed.GetBinary()), (std::vector<std::string> { "ZLIB", "FNAM" }));

    // An archive that cannot be written leaves nothing either.
    std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string archive;
    // Root may write to the folder whatever its permissions say, so the error is expected only for
    // other users. The checks after it hold either way.
    if (geteuid() != 0) {
        EXPECT_EQ(Vireo::PluginHelper::CreateXarFile(package.string(), temp.string(), archive).Code(), 800);
    }
    std::filesystem::permissions(temp, std::filesystem::perms::owner_all);
    // The output path stays empty on failure, so a caller cannot take it for the name of a
    // finished archive.
    EXPECT_TRUE(archive.empty());
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    // The variable belongs to the whole process, so it is put back for later tests. An empty text
    // stands for a variable that was not set.
    kept.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", kept.c_str(), 1);
}

TEST_F(ContainerLoadTest, ReferencesKeepSizeRelativeAndAbsoluteLines)
{
    const std::filesystem::path folder = m_dir.path() / "pictures";
    std::filesystem::create_directory(folder);
    const std::string png = (folder / "shot.png").string();
    CommandOutput("convert -size 30x20 xc:orange " + Quote(png));
    const std::string base = m_fu->GetFile().GetPath().string();
    // The expected relative path comes from the realpath command, so the result is not compared
    // with the program's own path code. It is taken from the folder of the database file.
    const std::string relative
        = CommandOutput("realpath --relative-to=" + Quote(std::filesystem::path(base).parent_path().string()) + " " + Quote(png));
    // An empty result would also make size() - 1 below wrap around.
    ASSERT_FALSE(relative.empty());

    struct Case {
        ContainerData::InsertAsType as;
        std::string text;
        int32_t type;
    };
    // Drops the newline that ends the command's output.
    const std::string rel = relative.substr(0, relative.size() - 1);
    // The lines stand in a fixed order: the size if it is a picture, the path relative to the
    // database file, then the absolute path under the key with the linux ending. Plain files get
    // no size line.
    const Case cases[] = {
        { ContainerData::kInsertAsPicture, "size:30,20\rimage:" + rel + "\rimagelinux:" + png, ContainerData::kContent_Picture },
        { ContainerData::kInsertAsFile, "file:" + rel + "\rfilelinux:" + png, ContainerData::kContent_File },
        // A movie reference to a picture is a picture reference.
        { ContainerData::kInsertAsMovie, "size:30,20\rimage:" + rel + "\rimagelinux:" + png, ContainerData::kContent_Picture },
    };
    for (const Case& c : cases) {
        DBData value;
        ContainerData container(value, nullptr);
        ASSERT_FALSE(container.LoadFileByReference(m_fu, png, c.as)) << c.as;
        EXPECT_EQ(value.GetAsText().ToUTF8(), c.text);
        EXPECT_EQ(container.GetKind(), ContainerData::kKind_Reference);
        EXPECT_EQ(container.GetType(), c.type);
        // A second container is built from the stored text, so its type has to be read from that
        // text and cannot be left over from the load.
        ContainerData again(value, nullptr);
        EXPECT_EQ(again.GetType(), c.type) << "the text reads back as the same kind";
    }

    // A picture whose name does not tell is known by its content.
    const std::string unnamed = (folder / "shot.bin").string();
    std::filesystem::copy_file(png, unnamed);
    DBData byContent;
    ASSERT_FALSE(ContainerData(byContent, nullptr).LoadFileByReference(m_fu, unnamed, ContainerData::kInsertAsPicture));
    // The first 11 characters are the whole size line with its carriage return. It is there only
    // if the file was recognised as a picture, since shot.bin has no picture extension.
    EXPECT_EQ(byContent.GetAsText().ToUTF8().substr(0, 11), "size:30,20\r");

    DBData loose;
    ASSERT_FALSE(ContainerData(loose, nullptr).LoadFileByReference(nullptr, png, ContainerData::kInsertAsFile));
    EXPECT_EQ(loose.GetAsText().ToUTF8(), "file:shot.png\rfilelinux:" + png) << "without a file only the name is relative";

    DBData value;
    ContainerData container(value, nullptr);
    // The source must be an absolute path; a relative one is refused with 802. The error carries
    // the path exactly as it was passed, which the next lines read back.
    const Vireo::Error e = container.LoadFileByReference(m_fu, "pictures/shot.png", ContainerData::kInsertAsFile);
    EXPECT_EQ(e.Code(), 802);
    Vireo::DBFileError info;
    ASSERT_TRUE(Vireo::DBFileError::Retrieve(e, info));
    EXPECT_EQ(info.path, u"pictures/shot.png");
    // The same container goes through three failures in a row, and the check at the end covers
    // them all.
    EXPECT_EQ(container.LoadFileByReference(m_fu, folder.string() + "/", ContainerData::kInsertAsFile).Code(), 732);
    EXPECT_EQ(container.LoadFileByReference(m_fu, Write("words.png", "words"), ContainerData::kInsertAsPicture).Code(), 734);
    EXPECT_TRUE(value.IsEmpty()) << "a failed reference stores nothing";
}

TEST_F(ContainerLoadTest, DroppedFilesChooseTheirKind)
{
    struct Case {
        const char* name;
        ContainerData::InsertAsType as;
    };
    // The files do not exist, so the name alone decides here. Case is ignored, office documents go
    // the way of PDFs, sounds go the way of movies, and extensions without a rule of their own
    // become plain files.
    const Case cases[] = {
        { "a.JPG", ContainerData::kInsertAsPicture }, { "a.tiff", ContainerData::kInsertAsPicture },
        { "a.docx", ContainerData::kInsertAsPDF }, { "a.mp3", ContainerData::kInsertAsMovie },
        { "a.mov", ContainerData::kInsertAsMovie }, { "a.txt", ContainerData::kInsertAsFile },
        { "a.tnplugin", ContainerData::kInsertAsFile },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainerData::GetFileInsertType(c.name), c.as) << c.name;

    // A picture that cannot be read goes in as a file after alert 735.
    std::string path = Write("broken.png", "no picture here");
    DBData value;
    ClearLastStandardAlert();
    // The alert takes its answer from this queue, so one must be waiting before the insert begins.
    NSModalAnswers::push({});
    ASSERT_FALSE(ContainerTransfer(value, nullptr).InsertFileFromPath(*m_w, nullptr, path));
    ASSERT_TRUE(LastStandardAlert().has_value());
    EXPECT_EQ(LastStandardAlert()->message.ToUTF8(), "This kind of file cannot be shown as a picture. It will be inserted as a file.");
    EXPECT_EQ(Order(value.GetBinary()), (std::vector<std::string> { "FILE", "FNAM" }));
    NSModalAnswers::clear();

    // A link goes in as the file it points to; a file of the shared cache not at all.
    std::filesystem::create_symlink(Picture("real.gif"), PathOf("link.gif"));
    // The path is a variable because the call may change it: a link is replaced by the file it
    // points to, which the caller then sees.
    std::string link = PathOf("link.gif");
    DBData picture;
    ASSERT_FALSE(ContainerTransfer(picture, nullptr).InsertFileFromPath(*m_w, nullptr, link));
    EXPECT_EQ(link, PathOf("real.gif"));
    EXPECT_EQ(Order(picture.GetBinary()), (std::vector<std::string> { "GIFf", "SIZE", "FNAM" }));
    // With the cache set to the test's folder, real.gif lies inside it. The call returns the same
    // false as for a file that was inserted, so only the empty value tells that nothing went in.
    Vireo::gSharedCachePath = m_dir.path().string();
    std::string cached = PathOf("real.gif");
    DBData none;
    EXPECT_FALSE(ContainerTransfer(none, nullptr).InsertFileFromPath(*m_w, nullptr, cached));
    EXPECT_TRUE(none.IsEmpty());
    // The cache path is global; left set, it would still name this folder when later tests insert
    // their files.
    Vireo::gSharedCachePath.clear();
}

}
