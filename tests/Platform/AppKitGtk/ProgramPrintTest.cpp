// Printing from the program on a private X server: the print dialog, its
// page-number field and the PDF file chosen in the save chooser.
#include "PresenterFixture.h"
#include "ProgramLaunch.h"
#include "ScreenshotRegion.h"
#include "XServer.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

using namespace tn::test;

namespace {

// The print dialog's page-number field and its Print button, in the
// dialog's window (a dialog has no menu bar): its content, 260 high,
// counts up from the bottom.
constexpr int kDialogHeight = 260;
constexpr int kNumberFieldX = 200, kNumberFieldY = kDialogHeight - 67;
constexpr int kPrintButtonX = 365, kPrintButtonY = kDialogHeight - 236;
// The page range's fields, from 20 to 42 above the bottom, and where their
// labels stand.
constexpr int kRangeFieldsTop = kDialogHeight - 42;
struct Label {
    const char* name;
    int x, width;
};
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

class ProgramPrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        m_program = LinkProgram(m_dir.path());
        m_file = m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename().string();
    }

    // The primary file built from its description with the text added to
    // the first layout's footer.
    void buildFileWithFooter(const std::string& text)
    {
        std::ifstream in(std::filesystem::path(TN_RESOURCE_DIR) / "solution" / "Praxis.xml");
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t end = xml.find("</layout>");
        ASSERT_NE(end, std::string::npos);
        // The patient form's footer runs from 480 to 510.
        xml.insert(end, "<object key=\"90\" kind=\"2\" bounds=\"485 20 505 300\" text=\"" + text + "\"/>\n");
        const auto description = m_dir / "Praxis.xml";
        std::ofstream(description) << xml;
        ChildProcess builder({ TN_SOLUTION_TOOL, description.string(), m_file.string() }, m_server.display(),
            { "TN_RESOURCE_DIR=" TN_RESOURCE_DIR });
        ASSERT_TRUE(builder.started());
        WaitUntil([&] { return builder.poll(); }, 120);
        ASSERT_EQ(builder.exitStatus(), 0);
        ASSERT_TRUE(std::filesystem::exists(m_file));
    }

    void start()
    {
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { m_program.string() }, m_server.display(),
            ProgramEnvironment(m_dir.path()));
        ASSERT_TRUE(m_child->started());
    }

    bool xdotool(const std::vector<std::string>& commands)
    {
        std::vector<std::string> argv { "xdotool" };
        argv.insert(argv.end(), commands.begin(), commands.end());
        return RunToEnd(argv, m_server.display()) == 0;
    }

    // The program's visible window whose title matches, once there is one;
    // 0 when none comes while the program runs (a hang guard only).
    unsigned long waitForTitled(const std::string& pattern)
    {
        unsigned long id = 0;
        WaitUntil(
            [&] {
                std::string out;
                RunToEnd({ "xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_child->pid()),
                             "--name", pattern },
                    m_server.display(), &out);
                return (id = std::strtoul(out.c_str(), nullptr, 10)) || m_child->poll();
            },
            240);
        return id;
    }

    // Whether the dialog shows its page-number field (pixels of more than
    // one colour there).
    bool drawn(unsigned long dialog)
    {
        const std::string shot = (m_dir / "dialog.png").string();
        if (RunToEnd({ "import", "-window", std::to_string(dialog), shot }, m_server.display()) != 0)
            return false;
        const std::string field = Region(shot, kNumberFieldX - 60, kNumberFieldY - 12, 120, 24);
        for (size_t i = 4; i + 4 <= field.size(); i += 4)
            if (field.compare(i, 4, field, 0, 4) != 0)
                return true;
        return false;
    }

    // The page-number field's pixels in the dialog once the condition
    // holds, empty when it never does while the program runs.
    std::string waitForNumberField(unsigned long dialog, const std::function<bool(const std::string&)>& condition)
    {
        const std::string shot = (m_dir / "dialog.png").string();
        std::string found;
        WaitUntil(
            [&] {
                if (m_child->poll())
                    return true;
                if (RunToEnd({ "import", "-window", std::to_string(dialog), shot }, m_server.display()) == 0) {
                    std::string now = Region(shot, kNumberFieldX - 60, kNumberFieldY - 12, 120, 24);
                    if (!now.empty() && condition(now))
                        found = std::move(now);
                }
                return !found.empty();
            },
            120);
        return found;
    }

    bool click(unsigned long window, int x, int y)
    {
        return xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
            "click", "1" });
    }

    XServer m_server { kScreenWidth, kScreenHeight };
    TempDir m_dir;
    std::filesystem::path m_program;
    std::filesystem::path m_file;
    std::unique_ptr<ChildProcess> m_child;
};

// File > Print (its key), 5 typed into "Number pages from", the PDF file
// named in the chooser: the first printed page is numbered 5.
TEST_F(ProgramPrintTest, NumberPagesFromNumbersTheFirstPrintedPage)
{
    buildFileWithFooter("Page {{PageNumber}}");
    start();
    const unsigned long window = waitForTitled("^" + m_file.stem().string() + "$");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    // The print dialog, after the window has taken the keyboard.
    // A key that came before the window took them is given again.
    unsigned long dialog = 0;
    WaitUntil(
        [&] {
            if (!xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+p" }))
                return true;
            WaitUntil(
                [&] {
                    std::string out;
                    RunToEnd({ "xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_child->pid()),
                                 "--name", "^Print$" },
                        m_server.display(), &out);
                    dialog = std::strtoul(out.c_str(), nullptr, 10);
                    // The window first found may be one the toolkit replaces
                    // before it draws: only one showing its field counts.
                    if (dialog && !drawn(dialog))
                        dialog = 0;
                    return dialog || m_child->poll();
                },
                10, 0.2);
            return dialog || m_child->poll();
        },
        180);
    ASSERT_NE(dialog, 0ul) << "File > Print shows no dialog";
    RunToEnd({ "import", "-window", std::to_string(dialog), ScreenshotPath("PrintDialog.png") }, m_server.display());
    // The dialog stands in the middle of the screen, and its page-range
    // fields have labels before them: drawn pixels where they stand.
    std::string place;
    RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(dialog) }, m_server.display(), &place);
    std::smatch value;
    ASSERT_TRUE(std::regex_search(place, value, std::regex("X=(-?\\d+)\\nY=(-?\\d+)\\nWIDTH=(\\d+)\\nHEIGHT=(\\d+)"))) << place;
    EXPECT_NEAR(std::stoi(value[1]) + std::stoi(value[3]) / 2, kScreenWidth / 2, 40) << place;
    EXPECT_NEAR(std::stoi(value[2]) + std::stoi(value[4]) / 2, kScreenHeight / 2, 40) << place;
    const std::string shot = (m_dir / "labels.png").string();
    ASSERT_EQ(RunToEnd({ "import", "-window", std::to_string(dialog), shot }, m_server.display()), 0);
    for (const Label label : { Label { "from", 20, 98 }, Label { "to", 190, 28 } }) {
        const std::string pixels = Region(shot, label.x, kRangeFieldsTop, label.width, 22);
        bool drawn = false;
        for (size_t i = 4; i + 4 <= pixels.size() && !drawn; i += 4)
            drawn = pixels.compare(i, 4, pixels, 0, 4) != 0;
        EXPECT_TRUE(drawn) << "no label before the page range's " << label.name << " field";
    }
    // The click leaves the caret after the field's own number (the field
    // may have the keys already, so the click need not show); the typed
    // number shows before Print is clicked.
    const std::string before = waitForNumberField(dialog, [](const std::string&) { return true; });
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(click(dialog, kNumberFieldX, kNumberFieldY));
    ASSERT_TRUE(xdotool({ "key", "BackSpace", "BackSpace", "BackSpace", "type", "--delay", "30", "5" }));
    std::string last;
    ASSERT_FALSE(waitForNumberField(dialog, [&](const std::string& now) {
        const bool settled = now != before && now == last;
        last = now;
        return settled;
    }).empty()) << "the typed number does not show";
    RunToEnd({ "import", "-window", std::to_string(dialog), ScreenshotPath("PrintDialogNumbered.png") },
        m_server.display());
    ASSERT_TRUE(click(dialog, kPrintButtonX, kPrintButtonY));

    const unsigned long chooser = waitForTitled("^Save the printed pages");
    ASSERT_NE(chooser, 0ul) << "no chooser for the PDF file";
    const std::filesystem::path pdf = m_dir / "numbered.pdf";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(chooser), "key", "ctrl+a", "type", "--delay", "30",
        pdf.string() }));
    ASSERT_TRUE(xdotool({ "key", "Return" }));

    // The file is written whole or not at all.
    std::string first;
    WaitUntil(
        [&] {
            first.clear();
            if (std::filesystem::exists(pdf))
                RunToEnd({ "pdftotext", "-layout", "-f", "1", "-l", "1", pdf.string(), "-" }, m_server.display(), &first);
            return first.find("Page") != std::string::npos || m_child->poll();
        },
        240, 0.2);
    std::smatch number;
    ASSERT_TRUE(std::regex_search(first, number, std::regex("Page (\\d+)"))) << first;
    EXPECT_EQ(number[1], "5") << first;
    m_child->terminate();
}

}
