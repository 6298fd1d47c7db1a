// The document window's toolbar and status area on a private X server:
// record navigation and the quick find driven by clicks and keys, read back
// through the record the window copies to the clipboard.
#include "ProgramLaunch.h"
#include "XServer.h"

#include "ScreenshotRegion.h"
#include "SurfacePixels.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace tn::test;

namespace {

// Window coordinates: GTK's menu bar (25), then the toolbar (38) and the
// status area (40) above the layout.
constexpr int kToolbarTop = 25, kStatusTop = 63, kLayoutTop = 103;
constexpr int kToolbarMiddle = kToolbarTop + 19;
// The record field at the toolbar's left, the next-record half of the
// arrows and the quick find field at its right.
constexpr int kNextRecordX = 247, kQuickFindX = 660;
constexpr struct {
    int x, y, width, height;
} kRecordField { 8, kToolbarTop + 8, 76, 22 }, kQuickFindField { 575, kToolbarTop + 6, 178, 26 };
// A spot of the patient form beside its fields.
constexpr int kBlankX = 520, kBlankY = kLayoutTop + 90;
// The Preview button at the status area's right.
constexpr int kPreviewX = 715, kStatusMiddle = kStatusTop + 20;
// In the patient form: the Invoices tab, the body of the tab control, the
// Contact popover button and the rectangle its popover covers.
constexpr int kInvoicesTabX = 160, kInvoicesTabY = kLayoutTop + 251;
constexpr int kTabBodyX = 30, kTabBodyY = kLayoutTop + 267, kTabBodyWidth = 650, kTabBodyHeight = 180;
constexpr int kContactX = 380, kContactY = kLayoutTop + 31;
constexpr int kPopoverX = 330, kPopoverY = kLayoutTop + 47, kPopoverWidth = 280, kPopoverHeight = 85;

// The share of a band of rows of the screenshot drawn in dark ink.
double InkShare(const std::string& png, int top, int bottom)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    double share = 0;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && bottom <= cairo_image_surface_get_height(shot)) {
        const int width = cairo_image_surface_get_width(shot);
        const int ink = tn::test::CountPixels(shot, { 0, top, width, bottom },
            [](uint32_t p) { return std::max({ (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff }) < 128; });
        share = double(ink) / (double(width) * (bottom - top));
    }
    cairo_surface_destroy(shot);
    return share;
}

std::string Screenshot(const std::string& name)
{
    std::filesystem::path folder = TN_SCREENSHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

class ProgramToolbarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        m_program = LinkProgram(m_dir.path());
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename());
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { m_program.string() }, m_server.display(),
            ProgramEnvironment(m_dir.path()));
        ASSERT_TRUE(m_child->started());
    }

    void TearDown() override
    {
        if (m_child)
            m_child->terminate();
    }

    bool xdotool(const std::vector<std::string>& commands)
    {
        std::vector<std::string> argv { "xdotool" };
        argv.insert(argv.end(), commands.begin(), commands.end());
        return RunToEnd(argv, m_server.display()) == 0;
    }

    // The document window once it shows its layout (ink below the top
    // area), with its screenshot; 0 when it never does while the program runs.
    unsigned long waitForDocumentWindow(const std::string& shot)
    {
        const std::string title = "^" + std::filesystem::path(TN_PRIMARY_FILE).stem().string() + "$";
        unsigned long window = 0;
        WaitUntil(
            [&] {
                if (m_child->poll())
                    return true;
                std::string out;
                RunToEnd({ "xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_child->pid()),
                             "--name", title },
                    m_server.display(), &out);
                const unsigned long id = std::strtoul(out.c_str(), nullptr, 10);
                if (id && RunToEnd({ "import", "-window", std::to_string(id), shot }, m_server.display()) == 0
                    && InkShare(shot, kLayoutTop, kLayoutTop + 100) > 0.005)
                    window = id;
                return window != 0;
            },
            240, 0.2);
        return window;
    }

    bool click(int x, int y)
    {
        return xdotool({ "mousemove", "--window", std::to_string(m_window), std::to_string(x), std::to_string(y),
            "click", "1" });
    }

    std::string clipboard()
    {
        std::string out;
        RunToEnd({ "xclip", "-selection", "clipboard", "-o" }, m_server.display(), &out);
        return out;
    }

    // The current record as the window copies it (its fields' text, tab
    // separated), from a click on the layout beside its fields. A marker is
    // put on the clipboard first and seen there (xclip takes the selection
    // after it returns, so an unseen one could take it back from the
    // window's copy), so neither an old copy nor the marker counts.
    std::string copiedRecord()
    {
        const std::string marker = "(no copy yet)";
        const std::filesystem::path markerFile = m_dir / "marker.txt";
        std::ofstream(markerFile) << marker;
        if (RunToEnd({ "xclip", "-selection", "clipboard", "-i", markerFile.string() }, m_server.display()) != 0
            || !WaitUntil([&] { return clipboard() == marker; }, 60))
            return {};
        std::string text;
        if (!click(kBlankX, kBlankY) || !xdotool({ "key", "ctrl+c" }))
            return text;
        WaitUntil([&] { return m_child->poll() || ((text = clipboard()) != marker && !text.empty()); }, 120);
        return text == marker ? std::string() : text;
    }

    // The rectangle of the window once it differs from what it showed
    // before (and has settled: two shots alike), with the shot written;
    // empty when it never changes while the program runs.
    std::string waitForChange(const std::string& before, const std::string& shot, int x, int y, int width, int height)
    {
        std::string last, changed;
        WaitUntil(
            [&] {
                if (m_child->poll())
                    return true;
                if (RunToEnd({ "import", "-window", std::to_string(m_window), shot }, m_server.display()) == 0) {
                    const std::string now = tn::test::Region(shot, x, y, width, height);
                    if (!now.empty() && now != before && now == last)
                        changed = now;
                    last = now;
                }
                return !changed.empty();
            },
            120);
        return changed;
    }

    XServer m_server;
    TempDir m_dir;
    std::filesystem::path m_program;
    std::unique_ptr<ChildProcess> m_child;
    unsigned long m_window = 0;
};

// The toolbar and status area are drawn; the next-record arrow moves the
// record field to 2; a quick find typed into the toolbar's search field and
// run leaves one record, so the next arrow stays on the first.
TEST_F(ProgramToolbarTest, TheToolbarNavigatesAndItsQuickFindNarrowsTheFoundSet)
{
    const std::string shot = Screenshot("ToolbarShown.png");
    m_window = waitForDocumentWindow(shot);
    ASSERT_NE(m_window, 0ul) << "no window of the primary file";
    EXPECT_GT(InkShare(shot, kToolbarTop + 4, kStatusTop - 4), 0.01) << "the toolbar is blank";
    EXPECT_GT(InkShare(shot, kStatusTop + 4, kLayoutTop - 4), 0.01) << "the status area is blank";

    const std::string first = tn::test::Region(shot, kRecordField.x, kRecordField.y, kRecordField.width, kRecordField.height);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(copiedRecord().rfind("Becker\t", 0), 0u) << "the file opens on its first record";

    ASSERT_TRUE(click(kNextRecordX, kToolbarMiddle));
    const std::string second = waitForChange(first, Screenshot("ToolbarNextRecord.png"), kRecordField.x,
        kRecordField.y, kRecordField.width, kRecordField.height);
    EXPECT_FALSE(second.empty()) << "the record field does not change";
    EXPECT_EQ(copiedRecord().rfind("Hoffmann\t", 0), 0u) << "next record: the second";

    // The name is in one record only.
    // The field shows it has the keys (its caret and ring) before they come.
    const std::string quickFind
        = tn::test::Region(shot, kQuickFindField.x, kQuickFindField.y, kQuickFindField.width, kQuickFindField.height);
    ASSERT_FALSE(quickFind.empty());
    ASSERT_TRUE(click(kQuickFindX, kToolbarMiddle));
    ASSERT_FALSE(waitForChange(quickFind, Screenshot("ToolbarQuickFindEntered.png"), kQuickFindField.x,
        kQuickFindField.y, kQuickFindField.width, kQuickFindField.height)
            .empty())
        << "the click does not enter the quick find field";
    ASSERT_TRUE(xdotool({ "type", "--delay", "30", "Becker" }));
    ASSERT_TRUE(xdotool({ "key", "Return" }));
    EXPECT_FALSE(waitForChange(second, Screenshot("ToolbarQuickFind.png"), kRecordField.x, kRecordField.y,
        kRecordField.width, kRecordField.height)
            .empty())
        << "the record field does not change";
    EXPECT_EQ(copiedRecord().rfind("Becker\t", 0), 0u) << "the found record";
    // Nothing shows the arrow was taken; the window handles the click
    // before the copy's click and key, which come after it.
    ASSERT_TRUE(click(kNextRecordX, kToolbarMiddle));
    EXPECT_EQ(copiedRecord().rfind("Becker\t", 0), 0u) << "one record found: there is no next one";
    RunToEnd({ "import", "-window", std::to_string(m_window), Screenshot("ToolbarFoundSet.png") }, m_server.display());
}


// A click on the Invoices tab shows its panel in place of the first; a click
// on the Contact button opens its popover over the form.
TEST_F(ProgramToolbarTest, TheInvoicesTabAndTheContactPopoverOpenWhenClicked)
{
    const std::string shot = Screenshot("TabsBefore.png");
    m_window = waitForDocumentWindow(shot);
    ASSERT_NE(m_window, 0ul) << "no window of the primary file";
    const std::string appointments = tn::test::Region(shot, kTabBodyX, kTabBodyY, kTabBodyWidth, kTabBodyHeight);
    const std::string form = tn::test::Region(shot, kPopoverX, kPopoverY, kPopoverWidth, kPopoverHeight);
    ASSERT_FALSE(appointments.empty());
    ASSERT_FALSE(form.empty());

    ASSERT_TRUE(click(kInvoicesTabX, kInvoicesTabY));
    EXPECT_FALSE(waitForChange(appointments, Screenshot("TabsInvoices.png"), kTabBodyX, kTabBodyY, kTabBodyWidth,
        kTabBodyHeight)
            .empty())
        << "the Invoices panel does not show";

    ASSERT_TRUE(click(kContactX, kContactY));
    EXPECT_FALSE(
        waitForChange(form, Screenshot("PopoverContact.png"), kPopoverX, kPopoverY, kPopoverWidth, kPopoverHeight)
            .empty())
        << "the Contact popover does not open";
}

// In preview mode Copy puts the page on the clipboard as a PDF document
// that another program reads.
TEST_F(ProgramToolbarTest, ACopyInPreviewModeOffersThePageAsPdf)
{
    const std::string shot = Screenshot("PreviewCopy.png");
    m_window = waitForDocumentWindow(shot);
    ASSERT_NE(m_window, 0ul) << "no window of the primary file";
    const std::string browse = tn::test::Region(shot, 0, kLayoutTop, 700, 200);
    ASSERT_TRUE(click(kPreviewX, kStatusMiddle));
    ASSERT_FALSE(waitForChange(browse, shot, 0, kLayoutTop, 700, 200).empty()) << "preview mode does not show";

    const std::filesystem::path pdf = m_dir / "copied.pdf";
    std::string info;
    // The copy is asked for again at each look: one that comes as the page
    // is still laid out offers no PDF.
    WaitUntil(
        [&] {
            if (m_child->poll()
                || !xdotool({ "windowfocus", "--sync", std::to_string(m_window), "key", "ctrl+c" }))
                return true;
            std::string bytes;
            RunToEnd({ "xclip", "-selection", "clipboard", "-t", "application/pdf", "-o" }, m_server.display(), &bytes);
            if (bytes.rfind("%PDF-", 0) != 0)
                return false;
            std::ofstream(pdf, std::ios::binary) << bytes;
            info.clear();
            RunToEnd({ "pdfinfo", pdf.string() }, m_server.display(), &info);
            return info.find("Pages:") != std::string::npos;
        },
        120, 0.3);
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)"))) << "no PDF on the clipboard: " << info;
    EXPECT_EQ(pages[1], "1") << "the page shown";
}

}
