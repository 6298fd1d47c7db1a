// Pages of interactive containers: each kind is the markup it is made of,
// reads back through xmllint, keeps the data's text as text, and names its
// files in the user's cache, written once.
#include "CommandOutput.h"
#include "TempDir.h"

#include "DesignSurface/NovaContainerRenderer.h"
#include "DesignSurface/WebContainerContents.h"
#include "DesignSurface/WebContainerPictureCache.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DiskCache.h"
#include "Trellis/IPictFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Vireo::DBBinaryData;
using Vireo::DBData;
using Vireo::QuadChar;
using Kind = WebContainerPage::Kind;

// Expected pages are built as kHead, kStyle, kBody and then the content. kStyle stands apart
// because the background refresh replaces just that piece.
const std::string kHead = "<html style=\"height: 100%;\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=utf-8\">";
const std::string kStyle = "<style>body {background-color:rgba(255, 255, 255, 0);}</style>";
const std::string kBody = "</head><body style=\"border:0; margin:0; padding:0; overflow: hidden; height: 100%; \">";
// This is the raw form handed to the look. Inside a double-quoted attribute its own quotes would
// end the value, so pages are expected to carry the escaped form that follows.
const std::string kText = " font-size: 12pt; font-family: \"Sans\"; color: rgb(0, 0, 0);";
// As it stands in a style attribute.
const std::string kTextAttr = " font-size: 12pt; font-family: &quot;Sans&quot;; color: rgb(0, 0, 0);";

std::vector<uint8_t> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class WebContainerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The disk cache of each test lives in its own temporary folder, so counts of cached files
        // start from nothing and the user's real cache is left alone.
        setenv("XDG_CACHE_HOME", m_home.path().c_str(), 1);
        m_look.bounds = { 0, 0, 200, 100 };
        m_look.contentWidth = 200;
        m_look.fontHeight = 15;
        m_look.textStyle = kText;
    }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    // A stored file of the bytes under the name.
    static DBData Stored(QuadChar type, std::vector<uint8_t> bytes, const std::string& name)
    {
        DBBinaryData binary;
        binary.SetStream(DBBinaryData::Type(type), std::move(bytes));
        binary.SetStream(DBBinaryData::Type("FNAM"), { name.begin(), name.end() });
        return DBData::Container(binary);
    }
    DBData Picture(int width, int height)
    {
        // The file stays in m_home as red.png after the call; the reference test points at it by
        // path.
        const fs::path file = m_home / "red.png";
        const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height)
            + " xc:red '" + file.string() + "'";
        // A non-void helper cannot use ASSERT, so a failed command is reported and the function
        // goes on to load.
        EXPECT_EQ(std::system(command.c_str()), 0);
        DBBinaryData binary;
        EXPECT_FALSE(binary.LoadFromFile(file.string(), false));
        return DBData::Container(binary);
    }
    // The address a cached file of the bytes has.
    static std::string Cached(const std::vector<uint8_t>& bytes, const std::string& name)
    {
        // The file name depends on both the bytes and the given name, so an expected address can
        // be worked out without reading it from the page.
        return "tn-content:///" + Vireo::DiskCache::FileNameFor(bytes, name);
    }
    static std::string IconOf(const std::string& fileName, const std::string& cachedName, int pixels = 48)
    {
        // Goes from the name to its MIME type, from there to an icon file, and from the icon's
        // bytes to a cached address. With no icon on the system the text returned matches no
        // address, so the comparison fails instead of an empty path being read.
        auto path = NovaContainerRenderer::IconPathForMimeType(NovaContainerRenderer::MimeTypeOfName(fileName), pixels);
        return path ? Cached(Bytes(*path), cachedName) : std::string("(no icon)");
    }
    // xmllint's complaints about the page, and the text at the path.
    std::string Lint(const std::string& page)
    {
        const fs::path file = m_home / "page.html";
        std::ofstream(file, std::ios::trunc) << page;
        // xmllint writes its complaints to standard error, so that is folded into the output; an
        // empty result means it had none.
        return tn::test::CommandOutput("xmllint --html --noout '" + file.string() + "' 2>&1");
    }
    std::string XPath(const std::string& page, const std::string& path)
    {
        const fs::path file = m_home / "page.html";
        std::ofstream(file, std::ios::trunc) << page;
        // Complaints are dropped here and only the result is kept. xmllint ends it with a newline,
        // which is why expectations add one. The path stands in single quotes for the shell, so it
        // must hold none itself.
        return tn::test::CommandOutput("xmllint --html --xpath '" + path + "' '" + file.string() + "' 2>/dev/null");
    }
    size_t CachedFiles() const
    {
        fs::path folder;
        // A true result is a failure to get the folder, counted as no files.
        if (Vireo::DiskCache::SharedFolder(folder))
            return 0;
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    tn::test::TempDir m_home;
    WebContainerLook m_look;
};

TEST_F(WebContainerPageTest, EachKindIsTheMarkupItIsMadeOf)
{
    using F = Vireo::IPictFormat;
    const DBData red = Picture(40, 30);
    const std::vector<uint8_t> png = *red.GetBinary().GetStream(DBBinaryData::Type(QuadChar::kType_PNG));
    const std::string face
        = "<div style=\"display: table; height: 100%; width: 200px; position: relative; overflow: hidden;\">";
    const std::string icon = IconOf("notes.dat", "dat.png");
    // Each case is one value, with the format and bounds it is shown under; the other settings
    // stay as SetUp left them.
    struct Case {
        const char* what;
        DBData value;
        // With both side flags set, text goes right while a file's icon and name go left, so the
        // two kinds need a case each.
        uint16_t format;
        // Height picks the layout of a file: 100 puts a 48px icon above the name, 40 puts a 16px
        // icon beside it. A height of 0 gives the same page as an empty container, even for a
        // text.
        Vireo::CoordRect bounds;
        // Offsets follow from the bounds. The 40 by 30 picture in 200 by 100 sits at left (200 -
        // 40) / 2 = 80 and top (100 - 30) / 2 = 35; the file block, 66px high from the 50% line,
        // is pulled up by half of that, 33px.
        std::string page;
    } cases[] = {
        { "a text, centred, its returns as breaks", DBData::Text(u"Line one\rLine <two>"), F::kDefault,
            { 0, 0, 200, 100 },
            kHead + kStyle + kBody + face
                + "<div style=\"width:100%; height:100%; display: table-cell; vertical-align: middle; text-align: "
                  "center;"
                + kTextAttr + "\">Line one<br/>Line &lt;two&gt;</div></div></body></html>" },
        { "a text at the top, both sides set: right", DBData::Text(u"top"), F::kDefault | F::kAlignTop | F::kHorizMask,
            { 0, 0, 200, 100 },
            kHead + kStyle + kBody + face
                + "<div style=\"position: absolute; top: 0%; display: table-cell; width:100%; text-align: right;"
                + kTextAttr + "\">top</div></div></body></html>" },
        { "a text at the bottom, left", DBData::Text(u"end"), F::kDefault | F::kAlignBottom | F::kAlignLeft,
            { 0, 0, 200, 100 },
            kHead + kStyle + kBody + face
                + "<div style=\"position: relative; height: 100%; display: table-cell;\"><div style=\"position: "
                  "absolute; "
                  "bottom: 0; width:100%; text-align: left;"
                + kTextAttr + "\">end</div></div></div></body></html>" },
        { "a picture smaller than the view, centred", red, F::kDefault, { 0, 0, 200, 100 },
            kHead + kStyle + kBody + "<img src=\"" + Cached(png, "file.png")
                + "\" width=\"40\" height=\"30\" style=\"position:absolute; top:35px; left:80px;\"/></body></html>" },
        { "a file in a large view", Stored(QuadChar::kType_FILE, { 1, 2, 3 }, "notes.dat"), F::kDefault,
            { 0, 0, 200, 100 },
            kHead + kStyle + kBody
                + "<div style=\"overflow: hidden; position: absolute; width:200px;top: 50%; height: 66px; margin-top: "
                  "-33px;\">"
                  "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td align=\"center\" "
                  "height=\"48px\"><img src=\""
                + icon
                + "\" height=\"48px\" width=\"48px\"  /></td></tr><tr><td align=\"center\" height=\"15px\"><span "
                  "style=\""
                + kTextAttr + ";\">notes.dat</span></td></tr></table></div></body></html>" },
        { "a file in a compact view, both sides set: left", Stored(QuadChar::kType_FILE, { 1, 2, 3 }, "notes.dat"),
            F::kDefault | F::kHorizMask | F::kAlignBottom, { 0, 0, 200, 40 },
            kHead + kStyle + kBody
                + "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" style=\"position: absolute; top:0; "
                  "left:0;height: 100%; width: 200px;\"><tr><td align=\"left\" valign=\"bottom\"><table border=\"0\" "
                  "cellspacing=\"0\" cellpadding=\"0\"><tr><td align=\"left\" height=\"16px\" width=\"16px\"><img "
                  "src=\""
                + IconOf("notes.dat", "dat.png", 16) + "\"/></td><td align=\"left\" height=\"12px\"><span style=\""
                + kTextAttr + ";\">notes.dat</span></td></tr></table></td></tr></table></body></html>" },
        { "an empty container", DBData(), F::kDefault, { 0, 0, 200, 100 },
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + kStyle
                + "</head><body style=\"border:0\"/></html>" },
        { "a view of no height, whatever it holds", DBData::Text(u"hidden"), F::kDefault, { 0, 0, 200, 0 },
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + kStyle
                + "</head><body style=\"border:0\"/></html>" },
    };
    for (const Case& c : cases) {
        m_look.pictFormat = c.format;
        m_look.bounds = c.bounds;
        const WebContainerPage page = GenerateWebContainerContents(c.value, m_look);
        EXPECT_EQ(page.kind, Kind::kDocument) << c.what;
        EXPECT_EQ(page.text, c.page) << c.what;
        // Matching the expected string does not show that the markup is well formed, so xmllint
        // judges it separately.
        EXPECT_EQ(Lint(page.text), "") << c.what;
    }
}

TEST_F(WebContainerPageTest, PlayersPDFsAndPlaceholdersShowWhatTheyHold)
{
    const std::vector<uint8_t> movie { 0, 0, 0, 24, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm' };
    // A movie, playing by itself when asked: its player shows the stored file.
    m_look.autoplay = true;
    WebContainerPage page = GenerateWebContainerContents(Stored(QuadChar::kType_MP4, movie, "clip.mp4"), m_look);
    EXPECT_TRUE(page.interactiveFile);
    EXPECT_FALSE(page.pdfFile);
    // The cached copy is named after the kind, file.mp4, and not after the stored clip.mp4.
    EXPECT_EQ(XPath(page.text, "string(//video/@src)"), Cached(movie, "file.mp4") + "\n");
    EXPECT_EQ(XPath(page.text, "string(//video/@autoplay)"), "true\n");
    EXPECT_NE(
        page.text.find("function stop() { var thePlayer = document.getElementById('tn-player'); thePlayer.pause(); }"),
        std::string::npos);
    // Only the complaint about a repeated attribute is looked for: xmllint's HTML parser may also
    // object to newer tags such as video, which does not matter here.
    EXPECT_EQ(Lint(page.text).find("redefined"), std::string::npos) << "no attribute twice: " << Lint(page.text);
    // A sound in the middle, not playing by itself.
    m_look.autoplay = false;
    page = GenerateWebContainerContents(Stored(QuadChar::kType_MP3, { 'I', 'D', '3', 4 }, "song.mp3"), m_look);
    EXPECT_EQ(XPath(page.text, "string(//audio/@style)"),
        "margin: auto; position: absolute; top: 0; right: 0; bottom: 0; left: 0;\n");
    // A count tells a missing attribute from an empty one; as a string both would read as nothing.
    EXPECT_EQ(XPath(page.text, "count(//audio/@autoplay)"), "0\n");

    // A PDF the engine shows is its file's address; else its icon and name.
    const std::vector<uint8_t> pdf { '%', 'P', 'D', 'F', '-', '1', '.', '4', '\n' };
    m_look.pdfReader = true;
    page = GenerateWebContainerContents(Stored(QuadChar::kType_PDF, pdf, "Report.pdf"), m_look);
    EXPECT_EQ(page.kind, Kind::kAddress);
    // For an address the text is the bare URL and no markup, so it is compared directly and not
    // through XPath.
    EXPECT_EQ(page.text, Cached(pdf, "file.pdf"));
    EXPECT_TRUE(page.pdfFile);
    m_look.pdfReader = false;
    page = GenerateWebContainerContents(Stored(QuadChar::kType_PDF, pdf, "Report.pdf"), m_look);
    EXPECT_EQ(page.kind, Kind::kDocument);
    EXPECT_TRUE(page.pdfFile) << "set all the same";
    EXPECT_EQ(XPath(page.text, "string(//img/@src)"), IconOf("Report.pdf", "pdf.png") + "\n");
    EXPECT_EQ(XPath(page.text, "string(//span)"), "Report.pdf\n");

    // A picture whose size is recorded as nothing shows as a file.
    DBData flat = Stored(QuadChar::kType_PNG, { 1, 2 }, "flat.png");
    // Eight zero bytes as the recorded size give no width or height to show a picture at, so the
    // page falls back to showing the stored name.
    flat.GetBinaryData().SetStream(DBBinaryData::Type("SIZE"), std::vector<uint8_t>(8, 0));
    page = GenerateWebContainerContents(flat, m_look);
    EXPECT_EQ(XPath(page.text, "string(//span)"), "flat.png\n");

    // An empty field shows its placeholder when it may.
    m_look.placeholder = u"Drop a scan";
    page = GenerateWebContainerContents(DBData(), m_look);
    EXPECT_TRUE(page.placeholderShown);
    EXPECT_EQ(XPath(page.text, "string(//body)"), "Drop a scan\n");
}

TEST_F(WebContainerPageTest, TheDataStaysTextAndItsFilesAreWrittenOnce)
{
    // The name mixes quotes, URL characters, markup and text that already looks like an entity.
    // Its ampersand has to be escaped again, or the entity would read back as a lone & and the
    // name would differ.
    const std::string name = "Report \"final\" #3 100% <b>&amp;.dat";
    m_look.title = u"Tip \" <i>";
    // The family tries to end the string, the rule and the style element in turn. Of the colour,
    // FF 00 00 is expected back as rgb(255, 0, 0); the last byte does not show there.
    m_look.textStyle = WebContainerTextStyle(11, "Dejavu\"; } </style><script>", 0xFF000080, 0x0400);
    const WebContainerPage page = GenerateWebContainerContents(Stored(QuadChar::kType_FILE, { 9 }, name), m_look);
    EXPECT_EQ(Lint(page.text), "");
    EXPECT_EQ(XPath(page.text, "string(//span)"), name + "\n") << "a name with quotes, # and % shows whole";
    EXPECT_EQ(XPath(page.text, "string(//body/@title)"), "Tip \" <i>\n");
    // Markup in the name, the title or the family would show up here as real elements.
    EXPECT_EQ(XPath(page.text, "count(//script|//b|//i)"), "0\n");
    EXPECT_EQ(XPath(page.text, "count(//style)"), "1\n") << "the family cannot close the style";
    EXPECT_NE(page.text.find("color: rgb(255, 0, 0);"), std::string::npos);
    EXPECT_NE(page.text.find("text-decoration: underline"), std::string::npos);

    // Another file of the kind gets the same icon: found by its name, nothing written.
    ASSERT_EQ(CachedFiles(), 1u);
    fs::path folder;
    ASSERT_FALSE(Vireo::DiskCache::SharedFolder(folder));
    const std::string src = XPath(page.text, "string(//img/@src)");
    // Drops the newline xmllint adds, since the address is searched for in the second page and
    // turned into a file path.
    const std::string url = src.substr(0, src.size() - 1);
    const fs::path stored = folder / url.substr(std::string("tn-content:///").size());
    struct stat before {};
    // The inode shows a file replaced by a new one, the write time shows one rewritten in place;
    // either alone could miss a write.
    ASSERT_EQ(::stat(stored.c_str(), &before), 0) << stored;
    const auto written = fs::last_write_time(stored);
    // Different bytes and name, same extension: the icon is shared, and neither stored file is
    // itself written to the cache.
    const WebContainerPage other = GenerateWebContainerContents(Stored(QuadChar::kType_FILE, { 7 }, "other.dat"),
        m_look);
    EXPECT_NE(other.text.find("<img src=\"" + url + "\""), std::string::npos) << other.text;
    EXPECT_EQ(CachedFiles(), 1u);
    struct stat after {};
    ASSERT_EQ(::stat(stored.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fs::last_write_time(stored), written);
}

// A file reference shows the file it names, read into the cache, and a
// reference to a missing file says so by name.
TEST_F(WebContainerPageTest, AReferenceShowsItsFileOrThatItIsMissing)
{
    // Picture is called for its side effect too: it leaves red.png on disk for the first case to
    // name.
    const DBData red = Picture(20, 10);
    const std::vector<uint8_t> png = *red.GetBinary().GetStream(DBBinaryData::Type(QuadChar::kType_PNG));
    std::ofstream(m_home / "clip.mp4", std::ios::binary) << "....ftypisom";
    std::ofstream(m_home / "notes.txt") << "words";
    struct Case {
        const char* what;
        std::string file;
        bool resolved;
        std::string xpath, shown;
    } cases[] = {
        { "a picture", (m_home / "red.png").string(), true, "string(//img/@src)", Cached(png, "file.png") },
        { "a movie, told by its extension", (m_home / "clip.mp4").string(), true, "string(//video/@src)",
            Cached({ '.', '.', '.', '.', 'f', 't', 'y', 'p', 'i', 's', 'o', 'm' }, "file.mp4") },
        { "another file", (m_home / "notes.txt").string(), true, "string(//span)", "notes.txt" },
        { "a missing file", (m_home / "gone #1.pdf").string(), false, "string(//body)", "File not found: gone #1.pdf" },
    };
    for (const Case& c : cases) {
        // The look's reference decides what is shown; the value's own text is the same in every
        // case and must not matter.
        m_look.reference = WebContainerLook::Reference { c.file, c.resolved };
        const WebContainerPage page = GenerateWebContainerContents(DBData::Text(u"file:whatever"), m_look);
        ASSERT_TRUE(page.unresolved.has_value()) << c.what;
        EXPECT_EQ(*page.unresolved, !c.resolved) << c.what;
        EXPECT_EQ(XPath(page.text, c.xpath), c.shown + "\n") << c.what << ": " << page.text;
    }
}

TEST_F(WebContainerPageTest, ARefreshRenewsOnlyTheBackground)
{
    const WebContainerPage text = GenerateWebContainerContents(DBData::Text(u"words"), m_look);
    const WebContainerPage movie = GenerateWebContainerContents(Stored(QuadChar::kType_MP4, { 1 }, "m.mp4"), m_look);
    // Both earlier pages are made before the background changes, and the files are counted after
    // them, so a refresh that added one would raise the count.
    const size_t files = CachedFiles();
    m_look.background = "rgb(1, 2, 3)";
    // Another value with a previous page: the previous text, its background renewed.
    WebContainerPage again = GenerateWebContainerContents(DBData::Text(u"other"), m_look, text);
    std::string expected = text.text;
    // The expected page is the old one with its style piece swapped. The old text must hold
    // kStyle: if find missed, replace would throw.
    expected.replace(expected.find(kStyle), kStyle.size(), "<style>body {background-color:rgb(1, 2, 3);}</style>");
    EXPECT_EQ(again.text, expected);
    // A player is never renewed (it would start again), and nothing is written.
    again = GenerateWebContainerContents(Stored(QuadChar::kType_MP4, { 1 }, "m.mp4"), m_look, movie);
    EXPECT_EQ(again.text, movie.text);
    // The page handed back is not marked as interactive, although a movie's page made afresh is.
    EXPECT_FALSE(again.interactiveFile);
    EXPECT_EQ(CachedFiles(), files);
}

}

namespace {

// The stored picture of a file ImageMagick makes.
DBData PictureFrom(const fs::path& file, const std::string& command)
{
    // The file goes last on the command line, and its extension tells ImageMagick which format to
    // write.
    EXPECT_EQ(std::system((command + " '" + file.string() + "'").c_str()), 0) << command;
    DBBinaryData binary;
    EXPECT_FALSE(binary.LoadFromFile(file.string(), false));
    return DBData::Container(binary);
}

}

// A picture is shown from a file of the pixel size it is shown at: the
// stored one where it has that size (or is an animated GIF, which plays),
// else one made once per size and kept, transparent where the stored one may be.
TEST_F(WebContainerPageTest, PicturesAreShownFromFilesOfTheirShownSizeMadeOnce)
{
    // This cache is shared by the whole process, so earlier tests may have raised its count; the
    // loop compares differences, not totals.
    WebContainerPictureCache& cache = WebContainerPictureCache::Shared();
    // 200 by 150 has the proportions of the 400 by 300 sources, so these fill the view exactly
    // when scaled down.
    m_look.bounds = { 0, 0, 200, 150 };
    fs::path folder;
    ASSERT_FALSE(Vireo::DiskCache::SharedFolder(folder));
    const struct {
        const char* what;
        std::string command, extension;
        // Pixels per point: 200 by 150 points at 1.5 need 300 by 225 pixels, so the same JPEG gets
        // a second file.
        double scale;
        // The stored file itself, or the format and pixel size of the file made.
        bool stored;
        // A JPEG stays a JPEG, while the transparent GIF is remade as a PNG; both transparent
        // cases then have their alpha checked.
        std::string made;
    } cases[] = {
        { "a PNG at its own size", "convert -size 200x150 xc:red", "png", 1, true, "" },
        { "a JPEG larger than shown", "convert -size 400x300 xc:red", "jpg", 1, false, "JPEG 200x150" },
        { "the same JPEG on a finer screen", "convert -size 400x300 xc:red", "jpg", 1.5, false, "JPEG 300x225" },
        { "a transparent PNG larger than shown", "convert -size 400x300 xc:none -fill red -draw 'rectangle 0,0 199,299'",
            "png", 1, false, "PNG 200x150" },
        { "an animated GIF larger than shown", "convert -size 400x300 xc:red xc:blue -loop 0", "gif", 1, true, "" },
        { "a still GIF at its own size", "convert -size 200x150 xc:red", "gif", 1, true, "" },
        { "a transparent still GIF larger than shown",
            "convert -size 400x300 xc:none -fill red -draw 'rectangle 0,0 199,299'", "gif", 1, false, "PNG 200x150" },
    };
    for (const auto& c : cases) {
        const DBData value = PictureFrom(m_home / ("picture." + c.extension), c.command);
        m_look.screenScale = c.scale;
        const int made = cache.MadeCount();
        const WebContainerPage page = GenerateWebContainerContents(value, m_look);
        const std::string src = XPath(page.text, "string(//img/@src)");
        ASSERT_TRUE(src.starts_with("tn-content:///")) << c.what << ": " << page.text;
        // The scheme prefix is 14 characters and xmllint's newline is one more, so size - 15
        // characters are the file name.
        const fs::path file = folder / src.substr(14, src.size() - 15);
        EXPECT_EQ(XPath(page.text, "string(//img/@width)"), "200\n") << c.what << ": shown in points";
        if (c.stored) {
            EXPECT_EQ(Bytes(file), *value.GetBinary().GetStream(DBBinaryData::Type(value.GetBinary().GetMasterType())))
                << c.what;
            EXPECT_EQ(cache.MadeCount(), made) << c.what;
            continue;
        }
        EXPECT_EQ(tn::test::CommandOutput("identify -format '%m %wx%h' '" + file.string() + "'"), c.made) << c.what;
        EXPECT_EQ(cache.MadeCount(), made + 1) << c.what;
        if (c.made.starts_with("PNG")) {
            // The rectangle fills columns 0 to 199 of 400, so after halving, columns 0 to 99 are
            // red: x = 50 must be opaque and x = 150 clear.
            EXPECT_EQ(tn::test::CommandOutput("convert '" + file.string() + "' -format '%[fx:p{50,75}.a] %[fx:p{150,75}.a]' info:"),
                "1 0") << c.what << ": the transparent half stays transparent";
        }
        // Shown again at the same size: the same file, nothing made.
        const WebContainerPage again = GenerateWebContainerContents(value, m_look);
        EXPECT_EQ(XPath(again.text, "string(//img/@src)"), src) << c.what;
        // Still made + 1, not made + 2: the second page found the file of the first.
        EXPECT_EQ(cache.MadeCount(), made + 1) << c.what << ": made once";
    }
    m_look.screenScale = 1;
}
