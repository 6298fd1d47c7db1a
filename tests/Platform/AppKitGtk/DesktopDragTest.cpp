// Drags that leave the program's window for another program on the
// desktop: what that program is given, and the private copy a file becomes.
#include "PresenterFixture.h"
#include "XServer.h"

#include "TempDir.h"

#include "AppKitGtk/GtkDragData.h"
#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSDragging.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace tn::test;

namespace {

// An unopened or missing file reads as an empty string, not an error. The polling in the drag test
// relies on this, as it may read a peer's output before there is any.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A view that drags what it was given out of a press on it, writes the
// file it promises where it is asked to, and gives the data of a type it
// declared without data when asked.
class DragSourceView : public NSView, public NSDraggingSource {
public:
    using NSView::NSView;
    // Type and data pairs that mouseDown() puts on the pasteboard at once.
    std::vector<std::pair<std::string, std::string>> offered;
    // A type and the data held back for it. An empty type means that nothing is promised, and
    // mouseDown() then declares only the offered types.
    std::pair<std::string, std::string> promised;
    int drags = 0;

    // Answers for the promised type alone and leaves a request for another type without data. It
    // hands over a copy, so the view keeps its own data.
    void pasteboardProvideDataForType(NSPasteboard& board, const std::string& type) override
    {
        if (type == promised.first)
            board.setDataForType(std::string(promised.second), type);
    }

    std::vector<std::string> namesOfPromisedFilesDroppedAtDestination(const std::filesystem::path& folder) override
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its name is returned. It holds the same word as the test's scan.pdf, which lets
        // one content check serve both file cases.
        std::ofstream(folder / "Dragged Data.pdf") << "letter";
        return { "Dragged Data.pdf" };
    }

    void mouseDown(NSEvent& event) override
    {
        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
        std::vector<std::string> types;
        for (const auto& [type, data] : offered)
            types.push_back(type);
        if (!promised.first.empty())
            types.push_back(promised.first);
        // The promised type is declared here, but the loop below sets data for the offered ones
        // only. Its data can then come only through pasteboardProvideDataForType().
        board.declareTypes(types);
        for (const auto& [type, data] : offered)
            board.setDataForType(std::string(data), type);
        // Counted before dragImage() is called, so the count tells that the press reached the
        // view, not that the drag succeeded.
        ++drags;
        dragImage(nullptr, event.locationInWindow(), {}, &event, board, this, false);
    }
};

class DesktopDragTest : public PresenterTest {
protected:
    NSRef<NSWindow> showWindow(NSRef<NSView> content)
    {
        auto window = NSMake<NSWindow>(CGRectMake(100, 300, 300, 200));
        window->setTitle("Dragging");
        content->setFrame(CGRectMake(0, 0, 300, 200));
        window->setContentView(content);
        window->makeKeyAndOrderFront(nullptr);
        EXPECT_TRUE(waitForWindow(*window));
        return window;
    }
    // The X server's own id of the window as decimal text, the form xdotool takes after --window.
    std::string xid(NSWindow& window) const { return std::to_string(presenter()->nativeWindowId(window.windowNumber())); }
};

// A small PNG picture as cairo writes it.
std::string Png(const std::filesystem::path& path)
{
    // The size matters: the test looks for "4x3" in what identify says of the received PNG, and of
    // the JPEG converted from it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 3);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return ReadAll(path);
}


// A one-page PDF of 90 by 60 points as cairo writes it.
std::string Pdf(const std::filesystem::path& path)
{
    cairo_surface_t* s = cairo_pdf_surface_create(path.c_str(), 90, 60);
    cairo_t* cr = cairo_create(s);
    cairo_rectangle(cr, 10, 10, 30, 20);
    cairo_fill(cr);
    // The context holds a reference to the surface. It goes first, so that destroying the surface
    // drops the last one and finishes the PDF; read any earlier, the file would be incomplete.
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return ReadAll(path);
}

}

TEST(GtkDragDataTest, ACopyForAnotherProgramIsAPlainNamedPrivateFileOfARegularFileOnly)
{
    // The literal with the control character is written in two pieces because a hex escape takes
    // in every hex digit after it: "\x01b" would be the one character 0x1b.
    const struct {
        const char* stored;
        // The expected name keeps what follows the last slash and loses leading dots, control
        // characters and backslashes, while UTF-8 letters stay. Where nothing is left, as with
        // "..", it is "file".
        const char* plain;
    } names[] = {
        { "scan.pdf", "scan.pdf" },
        { "../../etc/passwd", "passwd" },
        { "folder/letter.txt", "letter.txt" },
        { ".profile", "profile" },
        { "..", "file" },
        { "", "file" },
        { "a\x01" "b\nc.txt", "abc.txt" },
        { "back\\slash", "backslash" },
        { "M\xC3\xBCller.png", "M\xC3\xBCller.png" },
    };
    for (const auto& c : names)
        EXPECT_EQ(GTKDRAG_PlainName(c.stored), c.plain) << c.stored;

    TempDir dir;
    const std::filesystem::path folder = std::filesystem::canonical(dir.path());
    std::ofstream(folder / "scan.pdf") << "letter";
    // Sets mode 0700. Without the execute bit on the source, the 0600 check on the copy would not
    // show that the bit is dropped.
    std::filesystem::permissions(folder / "scan.pdf", std::filesystem::perms::owner_all);
    const std::optional<std::filesystem::path> copy = GTKDRAG_PrivateCopy(folder / "scan.pdf");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->filename(), "scan.pdf");
    EXPECT_EQ(ReadAll(*copy), "letter");
    struct stat st {};
    ASSERT_EQ(stat(copy->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "an executable file's copy is not executable";
    // A second copy of the same name lies beside the first, never over it.
    const std::optional<std::filesystem::path> again = GTKDRAG_PrivateCopy(folder / "scan.pdf");
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *copy);
    EXPECT_EQ(ReadAll(*copy), "letter");
    // Folders, pipes and missing files give no copy.
    std::filesystem::create_directory(folder / "sub");
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test instead of failing it.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const char* name : { "sub", "pipe", "missing" })
        EXPECT_FALSE(GTKDRAG_PrivateCopy(folder / name)) << name;
}

TEST_F(DesktopDragTest, ADragCarriedOutOfTheWindowGivesAnotherProgramTextAPictureOrACopyOfTheFile)
{
    TempDir dir;
    const std::filesystem::path folder = std::filesystem::canonical(dir.path());
    const std::string png = Png(folder / "photo.png");
    const std::string pdf = Pdf(folder / "selection.pdf");
    ASSERT_EQ(RunToEnd({ "convert", (folder / "photo.png").string(), (folder / "photo.jpg").string() }, display()), 0);
    const std::string jpeg = ReadAll(folder / "photo.jpg");
    std::ofstream(folder / "scan.pdf") << "letter";
    // Needs an absolute path, which the canonical folder gives. The result is GLib's memory, so it
    // is copied into a string and then freed.
    gchar* uri = g_filename_to_uri((folder / "scan.pdf").c_str(), nullptr, nullptr);
    const std::string scan = uri;
    g_free(uri);

    auto source = NSMake<DragSourceView>();
    auto window = showWindow(source);
    const struct {
        const char* name;
        std::string type, data;
        const char* target;
        bool promised = false;
    } cases[] = {
        { "text", "public.utf8-plain-text", "Brandt", "UTF8_STRING" },
        { "picture", "public.png", png, "image/png" },
        { "file", "public.file-url", scan, "text/uri-list" },
        { "promised file", NSFilesPromisePboardType, "pdf\n", "text/uri-list" },
        { "PDF", "com.adobe.pdf", pdf, "application/pdf" },
        { "JPEG", "public.jpeg", jpeg, "image/jpeg" },
        // Declared without data, as a selection of layout objects is: asked
        // of the source as the drag begins.
        { "promised PDF", "com.adobe.pdf", pdf, "application/pdf", true },
        { "promised JPEG", "public.jpeg", jpeg, "image/jpeg", true },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One view serves all the cases. What the case before left would otherwise be declared
        // along with this case's type.
        source->offered.clear();
        source->promised = {};
        if (c.promised)
            source->promised = { c.type, c.data };
        else
            source->offered = { { c.type, c.data } };
        const std::filesystem::path received = folder / ("received" + std::to_string(n));
        // The number moves on only here, so both files of a case share it: the first gets
        // received0 and peer0.txt, the second received1 and peer1.txt. With an output of its own,
        // a peer's "ready" or "dropped" cannot be taken for an earlier one's.
        const std::string output = (folder / ("peer" + std::to_string(n++) + ".txt")).string();
        auto said = [&](const std::string& word) { return ReadAll(output).find(word) != std::string::npos; };
        // The peer asks for a window at 800,60 with a default size of 120 by 80, so it reaches to
        // 920,140. The pointer positions 840,90 and 850,95 used below lie inside it.
        ChildProcess peer({ TN_DRAG_PEER, "800", "60", "--receive", c.target, received.string() }, display(), {}, output);
        ASSERT_TRUE(peer.started());
        ASSERT_TRUE(runUntil([&] { return said("ready"); }, 30)) << "the peer does not show";
        // Taken before the press, as the view's count runs on from case to case.
        const int drags = source->drags;
        // The button goes down on the view and the pointer carries the drag
        // out of the window: the view's drag follows the pointer until it
        // leaves, so the press and the moves go in one run.
        ASSERT_TRUE(xdotool({ "mousemove", "--window", xid(*window), "150", "120", "mousedown", "1", "mousemove",
            "--window", xid(*window), "170", "140", "mousemove", "600", "200", "mousemove", "840", "90" }));
        ASSERT_TRUE(runUntil([&] { return source->drags > drags; }, 20)) << "the view never began its drag";
        // Over the peer it drops once the peer has heard it come.
        runUntil([&] {
            // Two positions one pixel apart, since a pointer sent to where it already is makes no
            // motion event.
            xdotool({ "mousemove", "851", "96", "mousemove", "850", "95" });
            return said("motion");
        }, 10);
        ASSERT_TRUE(xdotool({ "mouseup", "1" }));
        // The peer prints this word after it has closed its file, so the file can be read in full
        // from here on. It prints it for an empty drop too; the checks below tell the difference.
        ASSERT_TRUE(runUntil([&] { return said("dropped"); }, 30)) << "the peer was given nothing";
        const std::string got = ReadAll(received);
        if (c.type == "public.png") {
            std::string identified;
            RunToEnd({ "identify", received.string() }, display(), &identified);
            EXPECT_NE(identified.find("PNG 4x3"), std::string::npos) << identified;
        } else if (c.type == "public.jpeg") {
            std::string identified;
            RunToEnd({ "identify", received.string() }, display(), &identified);
            EXPECT_NE(identified.find("JPEG 4x3"), std::string::npos) << identified;
        } else if (c.type == "com.adobe.pdf") {
            std::string info;
            EXPECT_EQ(RunToEnd({ "pdfinfo", received.string() }, display(), &info), 0) << info;
            // The line ends in the pattern matter: without the last one, "Pages: 10" would also
            // match.
            EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
            EXPECT_TRUE(std::regex_search(info, std::regex("\nPage size: +90 x 60 pts"))) << info;
        } else if (c.type == "public.file-url" || c.type == NSFilesPromisePboardType) {
            // A copy in a private folder, named as the file, never the file itself.
            const size_t end = got.find_first_of("\r\n");
            // Only the first URI of the list is taken. If no line end was found, end is npos and
            // substr() gives the whole text.
            gchar* path = g_filename_from_uri(got.substr(0, end).c_str(), nullptr, nullptr);
            ASSERT_NE(path, nullptr) << got;
            const std::filesystem::path copy = path;
            g_free(path);
            EXPECT_NE(copy, folder / "scan.pdf");
            EXPECT_EQ(copy.filename(), c.type == NSFilesPromisePboardType ? "Dragged Data.pdf" : "scan.pdf");
            EXPECT_EQ(ReadAll(copy), "letter");
            struct stat st {};
            ASSERT_EQ(stat(copy.c_str(), &st), 0);
            // The promised file is left out because the view writes it with a plain ofstream and
            // sets no mode.
            if (c.type != NSFilesPromisePboardType)
                EXPECT_EQ(st.st_mode & 0777, 0600u) << "never executable, the user's alone";
            // The loop climbs from the copy's folder towards the root, so the private folder may
            // be any ancestor: for /tmp/tn-drag-1/sub/scan.pdf it tries sub, then tn-drag-1, and
            // stops. At the root no relative path is left and the flag stays false.
            bool privateFolder = false;
            for (std::filesystem::path up = copy.parent_path(); !privateFolder && up.has_relative_path();
                 up = up.parent_path()) {
                struct stat f {};
                // Mode and name prefix must hold for the same folder; a 0700 folder of another
                // name does not count.
                privateFolder = stat(up.c_str(), &f) == 0 && (f.st_mode & 0777) == 0700
                    && up.filename().string().starts_with("tn-drag-");
            }
            EXPECT_TRUE(privateFolder) << copy;
        } else {
            EXPECT_EQ(got, c.data);
        }
        // The peer runs its main loop until its window is destroyed and does not quit after a
        // drop. Left running, it would still occupy the place where the next case's peer opens.
        peer.terminate();
    }
}
