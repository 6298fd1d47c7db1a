// Printing a window's found set to a printer queue: the test runs its own
// print server on a private socket with a PDF-writing queue and reads the
// PDF that queue wrote.
#include "CommandOutput.h"
#include "DocWindowFixture.h"
#include "HeadlessApp.h"
#include "TriggerTestUtil.h"

#include "DesignSurface/DSDocPageArranger.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "docwindow/DocWindowPrinting.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/NovaDocPrintJobFromAppleEvent.h"
#include "docwindow/NovaDocPrintJobPreview.h"
#include "docwindow/TNDocWindow.h"
#include "dialogs/TNTaskHandler.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPrintInfo.h"
#include "AppKit/NSString.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PrintJob.h"
#include "DesignSurface/TNMacPrinting.h"
#include "CorePrinting/PMPrintSettings.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "text/XGraphicsTextEmulation.h"
#include "Trellis/TNLayout.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
// The records being browsed, not only the current one.
constexpr int16_t kFoundSet = DSDocPageArranger::kBrowsedRecords;
using tn::test::CommandOutput;

// Start looks for these three files before it creates anything, and a machine that lacks one of
// them skips the queue tests instead of failing them.
constexpr const char* kServer = "/usr/sbin/cupsd";
constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kModel = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// The PDF queue reads its settings from the system's folder, one file for
// each name its device address ends in.
constexpr const char* kQueueSettingsFolder = "/etc/cups";

// Runs a program with its arguments (no shell), its output into the log;
// answers its exit status, or -1.
int Run(const std::vector<std::string>& args, const fs::path& log, pid_t* background = nullptr)
{
    // The log takes the output of both the server and lpadmin, so a failed start can be read there
    // afterwards.
    const pid_t pid = tn::test::SpawnLogged(args, log);
    if (pid < 0)
        return -1;
    // A background program is not waited for: 0 means no more than that it was spawned, and the
    // caller must end and reap the pid it gets. On a failed spawn the caller's pid stays as it
    // was.
    if (background) {
        *background = pid;
        return 0;
    }
    int status = 0;
    // A program ended by a signal has no exit status and counts as -1, so comparing the result
    // with 0 covers failed spawns, crashes and error exits alike.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Polls every 50 milliseconds. The condition is tested before the clock, so it runs at least once
// even with a limit of 0 seconds, and a slow condition can stretch the wait beyond the limit.
bool WaitFor(const std::function<bool()>& condition, double seconds)
{
    // The steady clock keeps the limit right when the system's time is set during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void Write(const fs::path& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next step reads it. An existing file is replaced.
    std::ofstream(path) << text;
}

// A print server on a socket in its own folder with one PDF queue.
class PrintServer {
public:
    // The process id in the name, as in TNTest4711, keeps test processes running side by side from
    // sharing a settings file in the system's folder. Nothing is created or started until Start.
    explicit PrintServer(const fs::path& dir) : m_dir(dir), m_queue("TNTest" + std::to_string(getpid())) {}
    ~PrintServer() { Stop(); }

    // Empty when the server runs with its queue; else why it cannot.
    std::string Start()
    {
        // Checked first so that a machine without the print system is left as it was: no folder,
        // settings file or process yet.
        for (const char* needed : { kServer, kBackend, kModel })
            if (!fs::exists(needed))
                return std::string(needed) + " is not installed";
        std::error_code ec;
        // The configuration below names these folders, so they must exist before the server
        // starts. "out" is where the queue's settings send the PDFs and where WaitForOutput looks.
        for (const char* sub : { "root", "spool", "tmp", "cache", "state", "log", "out" })
            fs::create_directories(m_dir / sub, ec);
        // Filters run as the print system's user: they pass through the
        // folder and write their temporary files.
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec, ec);
        // As with the system's own temporary folder, everyone may create files here, but the
        // sticky bit lets a user remove just their own.
        fs::permissions(m_dir / "tmp", fs::perms::all | fs::perms::sticky_bit, ec);
        const std::string d = m_dir.string();
        // The server listens on the socket file alone, not on a network port. With no
        // authentication lpadmin can add the queue without a password, and abort-job drops a
        // failing job instead of holding it for another try.
        Write(m_dir / "root/cupsd.conf", "Listen " + d + "/cups.sock\nLogLevel info\nErrorPolicy abort-job\n"
            "Browsing No\nWebInterface No\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        // Spool, cache, state and logs all lie in the test's folder, apart from those of the
        // system's own print server; only the programs and data files come from the installed
        // print system.
        Write(m_dir / "root/cups-files.conf", "ServerRoot " + d + "/root\nRequestRoot " + d + "/spool\nTempDir " + d
            + "/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nErrorLog " + d + "/log/error_log\nAccessLog " + d
            + "/log/access_log\nPageLog " + d + "/log/page_log\nPrintcap " + d + "/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
            "FileDevice No\n");
        // Remembered before the file is opened, so Stop removes it whichever later step fails. The
        // name has to end as the device address given to lpadmin does: the queue TNTest4711 reads
        // cups-pdf-TNTest4711.conf.
        m_settings = fs::path(kQueueSettingsFolder) / ("cups-pdf-" + m_queue + ".conf");
        {
            // The inner block closes the stream, and so writes the text out, before the server
            // starts. Opening fails for a user who may not write to the system's folder, and the
            // test is then skipped.
            std::ofstream settings(m_settings);
            if (!settings)
                return "cannot write the queue's settings " + m_settings.string();
            settings << "Out " << d << "/out\nLog " << d << "/log\n";
        }
        // With -f the server stays in the foreground, so the pid kept here is the server itself
        // and not a parent that exits at once; Stop relies on that.
        if (Run({ kServer, "-f", "-c", d + "/root/cupsd.conf", "-s", d + "/root/cups-files.conf" }, m_dir / "log/output", &m_pid) != 0)
            return "cupsd did not start";
        // A spawned server is not yet a listening one, and lpadmin needs the socket. If it does
        // not appear within 20 seconds, the end of the error log becomes part of the reason.
        if (!WaitFor([&] { return fs::exists(m_dir / "cups.sock"); }, 20))
            return "cupsd did not open its socket: " + CommandOutput("tail -5 '" + d + "/log/error_log'");
        // The -h option addresses this server instead of the system's. The -E must stay behind -p:
        // there it enables the queue and lets it accept jobs, while ahead of -p it asks for
        // encryption.
        if (Run({ "/usr/sbin/lpadmin", "-h", Socket(), "-p", m_queue, "-E", "-v", "cups-pdf:/" + m_queue, "-P", kModel,
                // The queue's PostScript step keeps the text as text.
                "-o", "pdftops-renderer-default=pdftops" }, m_dir / "log/output") != 0)
            return "lpadmin could not add the queue";
        return {};
    }
    void Stop()
    {
        // Stop may run after a Start that failed early, and again from the destructor. The test
        // for a positive pid matters because kill with 0 would signal the whole process group of
        // the test.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Waits until the server is gone, so nothing writes to its folder or reads the queue's
            // settings when these are removed.
            waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
        // Removal reports into an error code instead of throwing, since this also runs from the
        // destructor.
        std::error_code ec;
        if (!m_settings.empty())
            fs::remove(m_settings, ec);
    }
    std::string Socket() const { return (m_dir / "cups.sock").string(); }
    const std::string& Queue() const { return m_queue; }
    // The PDF the queue wrote, once it is complete.
    fs::path WaitForOutput() const
    {
        // Stays empty when no complete PDF turns up in 60 seconds; callers check for that and show
        // the server's log.
        fs::path found;
        // The file's name is left to the queue, so whatever PDF appears in the folder is taken.
        // pdfinfo prints no "Pages:" line for a file it cannot read, so a half-written PDF is
        // passed over and tried again in the next round.
        WaitFor([&] {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(m_dir / "out", ec))
                if (e.path().extension() == ".pdf"
                    && CommandOutput("pdfinfo '" + e.path().string() + "' 2>/dev/null").find("Pages:") != std::string::npos)
                    found = e.path();
            return !found.empty();
        }, 60);
        return found;
    }
    std::string Log() const { return CommandOutput("tail -20 '" + (m_dir / "log/error_log").string() + "'"); }

private:
    // Everything the server writes is below this folder, except the queue's settings file.
    fs::path m_dir;
    std::string m_queue;
    // Empty until Start has got as far as choosing the file; Stop then has nothing to remove.
    fs::path m_settings;
    // 0 while no server runs.
    pid_t m_pid = 0;
};

int PageCount(const fs::path& pdf)
{
    // For a line such as "Pages:          3" the six characters of the label are skipped, atoi
    // passes over the blanks and the result is 3. Without that line, as for a missing or broken
    // file, the result is -1.
    const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Gives each test its own print server, an open window on the patient list and a private folder
// for temporary files. SetUp brings them up in the order they depend on each other, and TearDown
// stops the server while its folder is still there.
class PrinterQueueTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the folders below are made inside its directory.
        DocWindowTest::SetUp();
        // Temporary print files go to a folder the test can look into.
        fs::create_directories(m_dir / "tmp");
        // Set before the window prints, so that TemporaryFolderIsEmpty can tell whether a job left
        // its intermediate PDF behind.
        setenv("TMPDIR", (m_dir / "tmp").c_str(), 1);
        // The print system's own user must reach the server's folder inside.
        std::error_code ec;
        // Adds just the right to pass through the folder; its contents still cannot be listed by
        // others.
        fs::permissions(m_dir.path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, ec);
        m_server = std::make_unique<PrintServer>(m_dir / "cups");
        // Skipping returns from SetUp, so the test's body does not run and the window stays null.
        // TearDown still runs and stops whatever part of the server had started.
        if (const std::string why = m_server->Start(); !why.empty())
            GTEST_SKIP() << "No print server for this test: " << why;
        // The program's print core asks the server its environment names.
        setenv("CUPS_SERVER", m_server->Socket().c_str(), 1);
        m_w = Open(u"Patient List");
        ASSERT_NE(m_w, nullptr);
    }
    void TearDown() override
    {
        // The server's folder lies inside the fixture's, so the server has to end before the base
        // class tears down.
        m_server.reset();
        unsetenv("TMPDIR");
        DocWindowTest::TearDown();
    }
    // Looks at the program's temporary folder, not at the server's own one in cups/tmp. The folder
    // must exist, or is_empty throws.
    bool TemporaryFolderIsEmpty() const { return fs::is_empty(m_dir / "tmp"); }

    std::unique_ptr<PrintServer> m_server;
    TNDocWindow* m_w = nullptr;
    // The format and settings keep their defaults, so a test's two prints differ in their
    // destination alone.
    PageFormat m_format;
    PrintSettings m_settings;
};

TEST_F(PrinterQueueTest, TheQueuePrintsTheFoundSetAsTheFileDestinationDoes)
{
    const fs::path file = m_dir / "file.pdf";
    // The direct PDF is the reference for the queue's copy. An error converts to true, so
    // ASSERT_FALSE here means that the print succeeded.
    ASSERT_FALSE(PrintDocWindowToPDFFile(*m_w, file, m_format, m_settings, kFoundSet));
    std::string error;
    ASSERT_FALSE(PrintDocWindowToPrinter(*m_w, m_server->Queue(), m_format, m_settings, kFoundSet, error)) << error;
    // Checked before waiting for the queue's output: the file must already be gone when the call
    // returns, not some time later.
    EXPECT_TRUE(TemporaryFolderIsEmpty()) << "the job's PDF is gone once the server has it";

    const fs::path printed = m_server->WaitForOutput();
    ASSERT_FALSE(printed.empty()) << m_server->Log();
    EXPECT_EQ(PageCount(printed), PageCount(file));
    // US Letter, 8.5 by 11 inches at 72 points an inch, must survive the way through the server.
    EXPECT_NE(CommandOutput("pdfinfo '" + printed.string() + "'").find("612 x 792 pts"), std::string::npos);
    // The queue's pages carry the file destination's words (a ligature
    // loses its letters on the queue's way through PostScript).
    const std::string text = CommandOutput("pdftotext '" + printed.string() + "' -");
    // Splitting at white space compares word by word, so different line breaks in the two PDFs do
    // not matter; neither does the order of the words, as each is searched for in the whole text.
    std::istringstream words(CommandOutput("pdftotext '" + file.string() + "' -"));
    int count = 0;
    for (std::string word; words >> word;) {
        // Words with a byte outside ASCII are left out. The single character for "fi", for
        // example, is the bytes EF AC 81 in UTF-8 and would not be found as such in the queue's
        // text.
        if (!std::all_of(word.begin(), word.end(), [](unsigned char c) { return c < 0x80; }))
            continue;
        ++count;
        EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    }
    // Without a minimum the loop would pass on a reference that yields no words. At least nine
    // must have been compared.
    EXPECT_GT(count, 8);
    for (const char* name : { "Becker", "Schulz", "Wagner" })
        EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
}

TEST_F(PrinterQueueTest, AQueueThatDoesNotExistRefusesTheJobAndLeavesNothing)
{
    std::string error;
    const Vireo::Error e = PrintDocWindowToPrinter(*m_w, "NoSuchQueue", m_format, m_settings, kFoundSet, error);
    // The call itself has to report the refusal, since nothing will ever arrive in the output
    // folder to wait for.
    EXPECT_EQ(e.Code(), 3);
    EXPECT_FALSE(error.empty()) << "the server's reason is kept";
    EXPECT_TRUE(TemporaryFolderIsEmpty());
    EXPECT_TRUE(fs::is_empty(m_dir / "cups/out"));
}

// Follows one printer's name along two ways into a print info: from a print session and from
// stored settings. The first way is also walked back into another session.
TEST_F(PrinterQueueTest, APrintInfoTakesAListedPrinterByNameFromASessionAndGivesItBack)
{
    const std::string& queue = m_server->Queue();
    NSRef<NSPrinter> printer = NSPrinter::printerWithName(queue);
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->name(), queue);
    // An unknown name gives a null printer, not a printer object that merely carries the name.
    EXPECT_FALSE(NSPrinter::printerWithName("NoSuchQueue"));

    // The second session is never given a printer directly, so the name found in it at the end can
    // only have come through the print info.
    PMPrintSessionRef session, other;
    PMCreateSession(session);
    PMCreateSession(other);
    TNMacSetPrinter(session.get(), Vireo::unistring::FromUTF8(queue));
    NSPrintInfo info;
    TNMacSyncPrinterFromCore(info, session.get());
    ASSERT_NE(info.printer(), nullptr);
    EXPECT_EQ(info.printer()->name(), queue);
    TNMacSyncPrinterToCore(info, other.get());
    EXPECT_EQ(other->currentPrinter, queue);

    PrintSettings settings;
    settings.SetPrinterName(Vireo::unistring::FromUTF8(queue));
    // A fresh print info, so the printer it ends up with comes from the settings and not from the
    // session above.
    NSPrintInfo fromFile;
    settings.InstallPrinterIntoSession(fromFile);
    ASSERT_NE(fromFile.printer(), nullptr);
    EXPECT_EQ(fromFile.printer()->name(), queue);
}

// A table prints the titles of its columns at the bottom of its header, as
// the window shows them; a form has none.
using TablePrintTest = tn::test::DocWindowTest;

TEST_F(TablePrintTest, ATablePrintsItsColumnTitlesUnderTheHeader)
{
    // One window prints twice with the same format and settings, and just the view style changes
    // in between; a difference in the text is therefore the table's doing.
    TNDocWindow* w = Open(u"Patient List");
    ASSERT_NE(w, nullptr);
    const PageFormat format;
    const PrintSettings settings;
    const fs::path list = m_dir / "list.pdf", table = m_dir / "table.pdf";
    ASSERT_FALSE(PrintDocWindowToPDFFile(*w, list, format, settings, kFoundSet));
    ASSERT_FALSE(w->SetViewStyle(Vireo::DataEntryView::kTableView));
    ASSERT_FALSE(PrintDocWindowToPDFFile(*w, table, format, settings, kFoundSet));
    // With -layout the text follows the page from top to bottom, which lets the check below read a
    // smaller offset as a higher place on the page.
    const std::string listText = CommandOutput("pdftotext -layout '" + list.string() + "' -");
    const std::string tableText = CommandOutput("pdftotext -layout '" + table.string() + "' -");
    // The column title is the field's name and must be missing from the list. Otherwise finding it
    // in the table would prove nothing.
    EXPECT_EQ(listText.find("SocialInsuranceNumber"), std::string::npos) << listText;
    const size_t titles = tableText.find("SocialInsuranceNumber");
    ASSERT_NE(titles, std::string::npos) << tableText;
    EXPECT_NE(tableText.find("LastName"), std::string::npos) << tableText;
    EXPECT_LT(titles, tableText.find("Becker")) << "above the records";
}

// The leftmost word of a page of the PDF, in points from the paper's edge.
double LeftmostWord(const fs::path& pdf, int page)
{
    // The same number as first and last page limits the output to that one page.
    const std::string p = std::to_string(page);
    std::istringstream html(CommandOutput("pdftotext -bbox -f " + p + " -l " + p + " '" + pdf.string() + "' -"));
    // A page without words returns this huge value, which no comparison in the tests mistakes for
    // a margin.
    double left = 1e9;
    // Each word has a line with its box. From xMin="72.5" the six characters up to the opening
    // quote are skipped and atof stops at the closing one, giving 72.5.
    for (std::string line; std::getline(html, line);)
        if (const size_t at = line.find("xMin=\""); at != std::string::npos)
            left = std::min(left, std::atof(line.c_str() + at + 6));
    return left;
}

// A layout's own margins place its pages; with facing pages even pages
// change the left and right margins over.
TEST_F(TablePrintTest, ALayoutsOwnMarginsAndFacingPagesPlaceThePrintedPages)
{
    TNDocWindow* w = Open(u"Patient Form");
    ASSERT_NE(w, nullptr);
    const PageFormat format;
    // A record a page: three pages tell odd from even.
    PrintSettings settings;
    // The range is set on the settings' own print ticket, and Synchronize follows once both ends
    // are in place.
    PMSetFirstPage(*settings.GetPMPrintSettings(), 1, false);
    PMSetLastPage(*settings.GetPMPrintSettings(), 3, false);
    settings.Synchronize();
    const fs::path plain = m_dir / "plain.pdf", fixed = m_dir / "fixed.pdf", facing = m_dir / "facing.pdf";
    ASSERT_FALSE(PrintDocWindowToPDFFile(*w, plain, format, settings, kFoundSet));
    // Read while the layout still has its original flags, as the base for the shift expected at
    // the end.
    Vireo::CoordRect defaults;
    w->GetDefaultPaperMargins(defaults);

    Vireo::TNLayout& layout = *w->GetLayout();
    // Kept so that each variant starts from the original flags and they can be put back
    // afterwards.
    const uint32_t flags = layout.GetPrintFlags();
    // Left 100, top 50, right 20, bottom 36, stored as left, top, right - left, bottom - top.
    layout.SetFixedMargins({ 100, 50, 20 - 100, 36 - 50 });
    layout.SetPrintFlags(flags | Vireo::TNLayout::kFixedMargins);
    Vireo::CoordRect margins;
    w->GetPaperMargins(margins);
    // Comes back as four plain distances: from the stored 100 and -80 the right margin is 100 - 80
    // = 20, and from 50 and -14 the bottom one is 50 - 14 = 36.
    EXPECT_EQ(margins, (Vireo::CoordRect { 100, 50, 20, 36 }));
    Vireo::CoordRect page;
    w->GetPageRect(page);
    const TNDocWindow::PageGeometry geometry = w->GetPageGeometry();
    // The page is the paper less its margins: 100 + 20 = 120 across and 50 + 36 = 86 down.
    EXPECT_DOUBLE_EQ(page.width, geometry.adjustedPaper.width - 120);
    EXPECT_DOUBLE_EQ(page.height, geometry.adjustedPaper.height - 86);
    ASSERT_FALSE(PrintDocWindowToPDFFile(*w, fixed, format, settings, kFoundSet));

    // Built from the original flags, so kFixedMargins is not added here. The checks below still
    // expect the margins of 100 and 20 set above.
    layout.SetPrintFlags(flags | Vireo::TNLayout::kFacingPages);
    ASSERT_FALSE(PrintDocWindowToPDFFile(*w, facing, format, settings, kFoundSet));
    // A print prints both sides to the narrower margin and keeps the
    // page's own as the unmirrored ones; a preview keeps them as they are.
    for (const bool mirrored : { true, false }) {
        IPrintInfo info;
        SetUpDocWindowPrintInfo(info, *w, format, &settings, mirrored);
        EXPECT_TRUE(info.GetFacingPages());
        // For a print the left margin becomes 20, the smaller of 100 and 20; for a preview it
        // stays 100. Top and bottom are the same in both.
        EXPECT_EQ(info.GetMargins(), (Vireo::CoordRect { mirrored ? 20.0 : 100.0, 50, 20, 36 })) << mirrored;
        EXPECT_EQ(info.GetUnmirroredLeftMargin(), 100);
        EXPECT_EQ(info.GetUnmirroredRightMargin(), 20);
    }
    // The three PDFs are already written, so putting the flags back does not affect the word
    // positions compared below.
    layout.SetPrintFlags(flags);
    // Once printing is over the window measures with graphics of its own.
    ASSERT_NE(w->GetReferenceContext(), nullptr);
    EXPECT_NE(w->GetReferenceContext()->GetTextImplementation(), nullptr);
    EXPECT_EQ(w->GetPrintingOverrideReferenceContext(), nullptr);
    EXPECT_EQ(w->GetTextImplementationForDrawing(), w->GetReferenceContext()->GetTextImplementation());
    {
        // Text is drawn with an override's implementation, or the window's own without one.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(surface);
        IGraphics override(cr, 1, 1);
        // Taken before an override is set, to have something to compare the fallback with.
        IGraphicsTextImplementation* own = w->GetTextImplementationForDrawing();
        w->SetPrintingOverrideReferenceContext(&override);
        EXPECT_EQ(w->GetPrintingOverrideReferenceContext(), &override);
        // An override that has no text implementation yet must not hide the window's own.
        EXPECT_EQ(w->GetTextImplementationForDrawing(), own);
        XGraphicsTextEmulation text;
        override.SetTextImplementation(&text);
        EXPECT_EQ(w->GetTextImplementationForDrawing(), &text);
        // The window outlives this block, and at its end the text object is destroyed before the
        // graphics. Both pointers are therefore cleared before the objects they name go away.
        override.SetTextImplementation(nullptr);
        w->SetPrintingOverrideReferenceContext(nullptr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    // Comparing the same word in two PDFs cancels out its place within the layout, leaving the
    // difference of the margins. With a default left margin of 18, say, the words would move by 82
    // points.
    const double shift = 100 - defaults.left;
    for (int p : { 1, 2 })
        EXPECT_NEAR(LeftmostWord(fixed, p) - LeftmostWord(plain, p), shift, 0.5) << "page " << p;
    EXPECT_NEAR(LeftmostWord(facing, 1), LeftmostWord(fixed, 1), 0.5) << "odd pages as without facing";
    // Page 2 has its margins swapped, so its left one is 20 instead of 100 and its words start 80
    // points further left.
    EXPECT_NEAR(LeftmostWord(fixed, 2) - LeftmostWord(facing, 2), 100 - 20, 0.5) << "even pages mirrored";
    EXPECT_NEAR(LeftmostWord(facing, 3), LeftmostWord(fixed, 3), 0.5);
}

// A form's stacked fields print in table view as one row a record, under
// the column titles.
TEST_F(TablePrintTest, AFormPrintsAsTheTablesRowsInTableView)
{
    TNDocWindow* w = Open(u"Patient Form");
    ASSERT_NE(w, nullptr);
    const PageFormat format;
    const PrintSettings settings;
    const fs::path form = m_dir / "form.pdf", table = m_dir / "table.pdf";
    // The form has to be printed before SetViewStyle turns the same window into a table.
    ASSERT_FALSE(PrintDocWindowToPDFFile(*w, form, format, settings, kFoundSet));
    ASSERT_FALSE(w->SetViewStyle(Vireo::DataEntryView::kTableView));
    ASSERT_FALSE(PrintDocWindowToPDFFile(*w, table, format, settings, kFoundSet));
    const int64_t records = w->GetRowSet()->GetRowCount();
    // Enough records are needed for the page limits below to tell a page for each record from
    // shared pages.
    ASSERT_GT(records, 20);
    EXPECT_EQ(PageCount(form), records) << "a form's record fills its page";
    EXPECT_GE(PageCount(table), 1);
    // Rounds up to at least ten rows a page on average: 25 records may take (25 + 9) / 10 = 3
    // pages.
    EXPECT_LE(PageCount(table), (records + 9) / 10) << "rows share their pages";
    const std::string text = CommandOutput("pdftotext -layout '" + table.string() + "' -");
    const size_t titles = text.find("LastName");
    ASSERT_NE(titles, std::string::npos) << text;
    // Cuts out the one line that holds the first title, so titles stacked on separate lines would
    // fail the check.
    const size_t lineEnd = text.find('\n', titles);
    EXPECT_NE(text.substr(titles, lineEnd - titles).find("FirstName"), std::string::npos) << "one row of titles";
    EXPECT_LT(titles, text.find("Becker")) << "above the rows";
    // The label differs from the column title "LastName" by its blank and small letter, so the
    // search cannot hit the title.
    EXPECT_EQ(text.find("Last name"), std::string::npos) << "the form's labels are left out";
}

// Where the print info sends the job: a saved or previewed job needs a
// file address; a cancelled one prints nothing.
NSRef<NSPrintInfo> Destined(NovaDocPrintJobCocoa& job, const char* disposition, const std::string& url)
{
    // Starts from the info the job itself would use and replaces just the disposition and the
    // address.
    NSRef<NSPrintInfo> info = job.CreatePrintInfo();
    info->setJobDisposition(disposition);
    // The address goes in as a plain string without a check, which lets the tests pass ones that
    // name no file.
    info->dictionary().setObjectForKey(NSString::stringWithUTF8String(url), NSPrintJobSavingURL);
    return info;
}

TEST_F(TablePrintTest, TheCancelKeyEndsAPrintRunBeforeItsNextPageAndLeavesNoFile)
{
    tn::test::HeadlessApp app;
    NSApplication::sharedApplication();
    TNDocWindow* w = Open(u"Patient List");
    ASSERT_NE(w, nullptr);
    const PageFormat format;
    const PrintSettings settings;
    TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
    // Switched off again at the end, because the default handler is shared and outlives this test.
    handler.SetPollAlways(true);
    const fs::path pdf = m_dir / "printed.pdf";
    // A key press, whether the run shows its progress, and the error code expected, where 0 stands
    // for a finished print.
    struct Case {
        const char* key;
        unsigned short code;
        bool progress;
        int16_t error;
    };
    // The pagination's own task cannot be cancelled: it takes the key, and
    // the run stops at its first page. A run without its progress takes no key.
    for (const Case c : { Case { "\x1b", 53, true, IViewPrintOperation::kErrCancelled }, Case { "a", 0, true, 0 },
             Case { "\x1b", 53, false, 0 } }) {
        SCOPED_TRACE(std::string(c.key) + (c.progress ? " with progress" : " without progress"));
        std::error_code ec;
        // Removes the file of the round before, so the check for its existence speaks of this run
        // alone.
        fs::remove(pdf, ec);
        // A run without progress leaves its key unread, and a leftover Escape would otherwise
        // cancel a later run.
        NSApp->discardEventsMatchingMask(NSEventMaskAny);
        // Queued before the print starts, so the key is already waiting when the run first looks
        // for events.
        app.keyDown(c.key, c.code);
        if (c.progress) {
            EXPECT_EQ(PrintDocWindowToPDFFile(*w, pdf, format, settings, kFoundSet).Code(), c.error);
        } else {
            // The false at the end turns the progress off. PrintDocWindowToPDFFile offers no such
            // choice, so the job is built by hand here.
            NovaDocPrintJobCocoa job(*w, *w->GetLayoutObjectRenderProxyManagerForPrinting(), format, settings,
                kFoundSet, false);
            EXPECT_FALSE(job.DoesShowProgressDialog());
            EXPECT_FALSE(job.DoesShowPrintDialog());
            std::string reason;
            EXPECT_EQ(job.ExecutePrintJob(*Destined(job, NSPrintSaveJob, "file://" + pdf.string()), reason).Code(),
                c.error);
        }
        // A cancelled run must not leave a partly written PDF, while a finished one must leave its
        // file.
        EXPECT_EQ(fs::exists(pdf), c.error == 0);
        EXPECT_FALSE(handler.IsRunning());
        EXPECT_FALSE(handler.IsAborted()) << "the next run starts afresh";
    }
    NSApp->discardEventsMatchingMask(NSEventMaskAny);
    handler.SetPollAlways(false);
}

TEST_F(TablePrintTest, AJobIsSavedOnlyToAFileItsPrintInfoNamesAndACancelledOnePrintsNothing)
{
    TNDocWindow* w = Open(u"Patient List");
    ASSERT_NE(w, nullptr);
    const PageFormat format;
    const PrintSettings settings;
    const fs::path pdf = m_dir / "job.pdf";
    struct Case {
        const char* disposition;
        std::string url;
        int16_t error;
    };
    // A web address and a bare file name are both refused for a save job. The preview case passes
    // an absolute path without the file scheme and still has to write.
    for (const Case& c : { Case { NSPrintCancelJob, "file://" + pdf.string(), IViewPrintOperation::kErrCancelled },
             Case { NSPrintSaveJob, "http://example.com/job.pdf", IViewPrintOperation::kErrCannotWrite },
             Case { NSPrintSaveJob, "job.pdf", IViewPrintOperation::kErrCannotWrite },
             Case { NSPrintSaveJob, "file://" + pdf.string(), 0 }, Case { NSPrintPreviewJob, pdf.string(), 0 } }) {
        SCOPED_TRACE(std::string(c.disposition) + " " + c.url);
        std::error_code ec;
        fs::remove(pdf, ec);
        NovaDocPrintJobCocoa job(*w, *w->GetLayoutObjectRenderProxyManagerForPrinting(), format, settings, kFoundSet,
            true);
        std::string reason;
        // Success and the file go together: where an error is expected, nothing may have been
        // written to the path.
        EXPECT_EQ(job.ExecutePrintJob(*Destined(job, c.disposition, c.url), reason).Code(), c.error);
        EXPECT_EQ(fs::exists(pdf), c.error == 0);
    }
}

TEST_F(TablePrintTest, AFilesSavedDestinationIsNoFileToWriteWithoutTheUsersChoice)
{
    TNDocWindow* w = Open(u"Patient List");
    ASSERT_NE(w, nullptr);
    const PageFormat format;
    PrintSettings settings;
    const fs::path stored = m_dir / "stored.pdf";
    PMPrintSession& session = *PrintJob::GetPMPrintSession();
    // Puts a file destination into the session, which SavePrinterFromSession then carries over
    // into the settings, as if they had been stored with a document.
    PMSessionSetDestination(session, *settings.GetPMPrintSettings(), kPMDestinationFile, std::nullopt,
        Vireo::unistring::FromUTF8("file://" + stored.string()));
    settings.SavePrinterFromSession(&session);
    NovaDocPrintJobCocoa job(*w, *w->GetLayoutObjectRenderProxyManagerForPrinting(), format, settings, kFoundSet,
        true);
    NSRef<NSPrintInfo> info = job.CreatePrintInfo();
    // The stored choice to save survives, but its address does not. Executing the job as it stands
    // is therefore refused with a reason instead of writing over the stored path.
    EXPECT_EQ(info->jobDisposition(), NSPrintSaveJob);
    EXPECT_EQ(info->savingURL(), "");
    std::string reason;
    EXPECT_EQ(job.ExecutePrintJob(*info, reason).Code(), IViewPrintOperation::kErrCannotWrite);
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(fs::exists(stored));
}

TEST_F(TablePrintTest, APrintJobHoldsTheWindowInPrintingModeWhileItLivesAndAPreviewJobLeavesTheMode)
{
    TNDocWindow* w = Open(u"Patient List");
    ASSERT_NE(w, nullptr);
    using DEV = Vireo::DataEntryView;
    const PageFormat format;
    const PrintSettings settings;
    NovaLayoutObjectRenderProxyManager& proxies = *w->GetLayoutObjectRenderProxyManagerForPrinting();
    // The mode triggers of the layout, in the window's copy and the stored one alike.
    using Trigger = Vireo::ScriptTrigger;
    Vireo::TNFileUser& file = w->GetFileUser();
    ASSERT_NE(tn::test::AddLogScript(file, u"Note Mode"), 0u);
    // Both the enter and the exit trigger are set for browse and preview, so leaving or coming
    // back to either mode unnoticed by the user would show in the log.
    for (const uint16_t event : { Trigger::kOnModeEnter, Trigger::kOnModeExit }) {
        const Trigger t = tn::test::MakeTrigger(file, event, u"Note Mode", Trigger::kBrowseMode | Trigger::kPreviewMode,
            u"\"mode\"");
        file.GetLayoutCatalog().GetLayout(w->GetLayoutKey())->SetScriptTrigger(t);
        w->GetLayout()->SetScriptTrigger(t);
    }
    // Preview has to come last: the preview job after the loop expects to find the window in that
    // mode.
    for (const int16_t mode : { DEV::kBrowseMode, DEV::kPreviewMode }) {
        SCOPED_TRACE(mode);
        ASSERT_FALSE(w->SetUserMode(mode));
        // Taking the log also empties it, so the check after the job sees nothing of this switch.
        // Only the switch to preview is required to have logged something.
        const std::string switched = tn::test::TakeGlobalAfterIdle(*file.GetScriptRuntime(), u"$$Log");
        if (mode == DEV::kPreviewMode) {
            EXPECT_NE(switched, "(unset)") << "the user's own switch fires them";
        }
        w->GetELOManager().Add(1, 1, std::make_unique<Vireo::ELOInstance>());
        {
            // The inner block sets the job's lifetime: its constructor saves the window's mode and
            // enters printing, and its destructor puts the saved mode back.
            NovaDocPrintJobCocoa job(*w, proxies, format, settings, kFoundSet, true);
            EXPECT_EQ(w->GetUserMode(), DEV::kPrintingMode);
            EXPECT_EQ(job.GetSavedUserMode(), mode);
        }
        EXPECT_EQ(w->GetUserMode(), mode);
        EXPECT_EQ(w->GetELOManager().Find(1, 1), nullptr) << "the printed records' external objects are gone";
        EXPECT_EQ(tn::test::TakeGlobalAfterIdle(*file.GetScriptRuntime(), u"$$Log"), "(unset)")
            << "a print run fires no mode triggers";
    }
    ASSERT_NE(w->GetPreviewController(), nullptr);
    NovaDocPrintJobPreview preview(*w, *w->GetPreviewController(), proxies);
    EXPECT_EQ(w->GetUserMode(), DEV::kPreviewMode);
    // With no saved mode there is nothing to put back when this job ends, so the window simply
    // stays in preview.
    EXPECT_EQ(preview.GetSavedUserMode(), NovaDocPrintJobBase::kNoSavedMode);
}

TEST_F(TablePrintTest, AnotherProgramsPrintNumbersItsPagesFromTheSettingsItsEventGives)
{
    TNDocWindow* w = Open(u"Patient List");
    ASSERT_NE(w, nullptr);
    const PageFormat format;
    PrintSettings stored, event;
    // Two different offsets make it visible which settings a job took its numbering from.
    stored.SetPageNumberingOffset(2);
    event.SetPageNumberingOffset(9);
    NovaLayoutObjectRenderProxyManager& proxies = *w->GetLayoutObjectRenderProxyManagerForPrinting();
    // Each job is a temporary that ends with its statement, so the first has released the window
    // before the second takes it.
    EXPECT_EQ(NovaDocPrintJobCocoa(*w, proxies, format, stored, kFoundSet, true).GetPageNumberingOffset(), 2);
    EXPECT_EQ(NovaDocPrintJobFromAppleEvent(*w, proxies, format, stored, event, kFoundSet).GetPageNumberingOffset(), 9);
}

}
