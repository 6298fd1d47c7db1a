// The program on a private X server beside another program and with two
// windows: the other program's text dragged onto a field of the Patient
// Form, a layout's selection dragged out to another program or onto the
// layout of another window, and of two windows the one clicked taking the
// focus and the menus.
#include "ProgramDesktopFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using namespace tn::test;

namespace {

// The Patient Form's Last name field in the window: its rows, the place
// past its text where a click enters it, and the columns it spans.
constexpr int kLastNameTop = kMenuBarHeight + kTopArea + 80, kLastNameHeight = 20;
constexpr int kLastNameLeft = 160, kLastNameWidth = 240;
// The Window menu's title and its New Window and Hide Window items.
constexpr int kWindowMenuX = 636, kNewWindowItem = 12, kHideWindowItem = 25 + 12;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The longest upright run of dark pixels in each column of a region (as
// Region() gives it).
std::vector<int> DarkRuns(const std::string& pixels, int width, int height)
{
    std::vector<int> runs(size_t(width), 0);
    if (pixels.size() < size_t(width) * height * 4)
        return runs;
    for (int x = 0; x < width; ++x) {
        for (int y = 0, now = 0; y < height; ++y) {
            const auto* p = reinterpret_cast<const unsigned char*>(pixels.data() + (size_t(y) * width + x) * 4);
            now = std::max({ p[0], p[1], p[2] }) < 110 ? now + 1 : 0;
            runs[size_t(x)] = std::max(runs[size_t(x)], now);
        }
    }
    return runs;
}

// The last column with any dark pixel; -1 for none.
int LastInk(const std::string& pixels, int width, int height)
{
    const std::vector<int> runs = DarkRuns(pixels, width, height);
    for (int x = width - 1; x >= 0; --x)
        if (runs[size_t(x)] > 0)
            return x;
    return -1;
}

// A column left of `limit` where `after` shows an upright line of at least
// half the region's height that `before` did not: a line drawn over the
// field, such as the caret. -1 when none.
int NewLine(const std::string& before, const std::string& after, int width, int height, int limit)
{
    const std::vector<int> was = DarkRuns(before, width, height), now = DarkRuns(after, width, height);
    for (int x = 0; x < std::min(limit, width); ++x)
        if (now[size_t(x)] >= height / 2 && now[size_t(x)] - was[size_t(x)] >= height / 3)
            return x;
    return -1;
}

// The box round the pixels of a region (as Region() gives it) that show
// the selection's blue: x, y, width and height, all -1 when none does.
struct Box {
    int x = -1, y = -1, width = -1, height = -1;
};
Box BlueBox(const std::string& pixels, int width, int height)
{
    int left = width, top = height, right = -1, bottom = -1;
    if (pixels.size() < size_t(width) * height * 4)
        return {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(pixels.data() + (size_t(y) * width + x) * 4);
            if (int(p[0]) - int(p[2]) > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}

// The darkest channel value of the ink in a row band of a screenshot
// between two columns: a menu item drawn enabled is far darker than one
// drawn disabled. 255 when there is no ink or no screenshot.
int DarkestInk(const std::string& png, int fromX, int toX, int fromY, int toY)
{
    const std::string pixels = Region(png, fromX, fromY, toX - fromX, toY - fromY);
    int darkest = 255;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        darkest = std::min(darkest, int(std::max({ uint8_t(pixels[i]), uint8_t(pixels[i + 1]), uint8_t(pixels[i + 2]) })));
    return darkest;
}

// The window that has the desktop's focus.
unsigned long Focused(const std::string& display)
{
    std::string out;
    RunToEnd({ "xdotool", "getwindowfocus" }, display, &out);
    return std::strtoul(out.c_str(), nullptr, 10);
}

}

// Text dragged from another program over the Last name field shows the drop
// caret there while the button is held, and once let go the field holds
// the text after its own and the record is stored with it.
TEST_F(ProgramDesktopTest, TextDraggedInFromAnotherProgramShowsTheCaretInTheFieldAndIsStored)
{
    const unsigned long window = startAndWait("DesktopDropStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string id = std::to_string(window);
    const Geometry frame = geometry(window);
    const std::string shot = Screenshot("DesktopDropOverField.png");
    std::string before;
    ASSERT_TRUE(WaitFor([&] {
        return shoot(window, shot) && !(before = Region(shot, kLastNameLeft, kLastNameTop, kLastNameWidth, kLastNameHeight)).empty();
    }));
    ASSERT_EQ(NewLine(before, before, kLastNameWidth, kLastNameHeight, kLastNameWidth), -1);

    // The other program right of the window, offering "Lena" as UTF-8 text.
    const int peerX = std::min(frame.x + frame.width + 40, 1450), peerY = 60;
    const std::string output = (m_dir / "peer.txt").string();
    ChildProcess peer({ TN_DRAG_PEER, std::to_string(peerX), std::to_string(peerY), "UTF8_STRING", "Lena" },
        m_server.display(), {}, output);
    ASSERT_TRUE(peer.started());
    auto said = [&](const std::string& word) { return ReadAll(output).find(word) != std::string::npos; };
    ASSERT_TRUE(WaitFor([&] { return said("ready"); }, 30)) << "the peer does not show";

    // The button goes down on the peer, and the pointer carries the drag
    // over the field past its text.
    const std::string px = std::to_string(peerX + 50), py = std::to_string(peerY + 30);
    const std::string overX = std::to_string(kLastNameLeft + kLastNameWidth - 10);
    const std::string overY = std::to_string(kLastNameTop + kLastNameHeight / 2);
    ASSERT_TRUE(xdotool({ "mousemove", px, py, "mousedown", "1", "mousemove", std::to_string(peerX + 60),
        std::to_string(peerY + 40), "mousemove", "700", "300", "mousemove", "--window", id, overX, overY }));
    int caret = -1;
    std::string over;
    const bool shown = WaitFor([&] {
        xdotool({ "mousemove", "--window", id, std::to_string(kLastNameLeft + kLastNameWidth - 11), overY, "mousemove",
            "--window", id, overX, overY });
        if (!shoot(window, shot))
            return false;
        over = Region(shot, kLastNameLeft, kLastNameTop, kLastNameWidth, kLastNameHeight);
        // The drag's icon hangs right of the pointer.
        caret = NewLine(before, over, kLastNameWidth, kLastNameHeight, kLastNameWidth - 12);
        return caret >= 0 || m_child->poll();
    }, 60);
    ASSERT_TRUE(xdotool({ "mouseup", "1" }));
    EXPECT_TRUE(shown && caret >= 0) << "no drop caret in the field";
    // The caret stands just after the last letter of "Becker", in the field's
    // left half, not under the pointer at its right end.
    const int textEnd = LastInk(before, kLastNameWidth, kLastNameHeight);
    ASSERT_GT(textEnd, 20) << "the field shows its text";
    EXPECT_GE(caret, textEnd - 1);
    EXPECT_LE(caret, textEnd + 4);
    ASSERT_TRUE(WaitFor([&] { return said("end"); }, 30)) << "the drag does not end";

    const std::string dump = waitForStored("BeckerLena");
    EXPECT_NE(dump.find("BeckerLena"), std::string::npos) << "the dropped text was not stored";
    peer.terminate();
}

// Two windows of the file side by side. The word of the first window's
// Last name, selected by a double click while the second window is key,
// dragged onto the same window's First name past its text is copied there;
// selected again and dragged onto the second window's First name it is
// copied there too. The record is stored with each. Every step waits for
// the program to show what the last one did.
TEST_F(ProgramDesktopTest, AWordDraggedOntoAFieldOfItsOwnOrAnotherWindowIsCopiedThere)
{
    const unsigned long first = startAndWait("DesktopWindowDragStart.png");
    ASSERT_NE(first, 0ul) << "no window of the primary file";
    const std::string firstId = std::to_string(first);
    ASSERT_EQ(chooseMenuItem(first, kWindowMenuX, kNewWindowItem, kHideWindowItem), "") << "Window ▸ New Window";
    const Geometry frame = geometry(first);
    const unsigned long second = otherWindowOfItsSize(first);
    ASSERT_NE(second, 0ul) << "no second window";
    ASSERT_TRUE(xdotool({ "windowmove", std::to_string(second), std::to_string(frame.x + frame.width + 20),
        std::to_string(frame.y) }));
    const std::string firstShot = Screenshot("DesktopWindowDragFirst.png");
    const std::string secondShot = Screenshot("DesktopWindowDragSecond.png");
    ASSERT_TRUE(WaitFor([&] { return geometry(second).x > frame.x + frame.width && shoot(second, secondShot); }))
        << "the second window does not move aside";
    ASSERT_TRUE(WaitFor([&] { return Focused(m_server.display()) == second || m_child->poll(); }))
        << "the new window does not have the focus";

    const int firstNameTop = kLastNameTop + 30, wordY = kLastNameTop + kLastNameHeight / 2;
    const auto field = [&](const std::string& shot, int top) {
        return Region(shot, kLastNameLeft, top, kLastNameWidth, kLastNameHeight);
    };
    // A region of a window twice alike.
    const auto settled = [&](unsigned long window, const std::string& shot, int top) {
        std::string now, last;
        WaitFor([&] {
            if (!shoot(window, shot))
                return false;
            now = field(shot, top);
            const bool same = !now.empty() && now == last;
            last = now;
            return same;
        });
        return now;
    };
    std::string secondFirstName = settled(second, secondShot, firstNameTop);
    const std::string secondLastName = field(secondShot, kLastNameTop);
    const struct {
        const char* name;
        unsigned long target;
        const char* stored;
    } cases[] = {
        { "into its own window", first, "AnnaBecker" },
        { "into the other window", second, "AnnaBeckerBecker" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string targetId = std::to_string(c.target);
        const std::string& targetShot = c.target == first ? firstShot : secondShot;
        // The second window's First name shows what the first drop stored.
        if (c.target == second)
            ASSERT_TRUE(WaitFor([&] {
                const std::string was = secondFirstName;
                return (secondFirstName = settled(second, secondShot, firstNameTop)) != was || m_child->poll();
            })) << "the second window does not show the stored name";
        const std::string target = c.target == second ? secondFirstName : settled(first, firstShot, firstNameTop);
        const std::string rest = settled(first, firstShot, kLastNameTop);

        // A double click on the word of Last name (its clicks sent at once,
        // so that they count as one however busy the machine): once the
        // field shows it, the word is selected.
        ASSERT_TRUE(xdotool({ "mousemove", "--window", firstId, std::to_string(kLastNameLeft + 15),
            std::to_string(wordY), "click", "--repeat", "2", "--delay", "0", "1" }));
        std::string now;
        ASSERT_TRUE(WaitFor([&] {
            return (shoot(first, firstShot) && (now = field(firstShot, kLastNameTop)) != rest) || m_child->poll();
        })) << "the double click was lost";
        const Box highlight = BlueBox(settled(first, firstShot, kLastNameTop), kLastNameWidth, kLastNameHeight);
        ASSERT_GT(highlight.width, 20) << "the double click selects nothing";
        ASSERT_LT(highlight.x, 10) << "the selection starts at the word";

        // The button goes down on the selected word, aside from the double
        // click's place, and the pointer carries it onto the First name
        // past its text, where the drop caret shows.
        const std::string overX = std::to_string(kLastNameLeft + kLastNameWidth - 10);
        const std::string overY = std::to_string(firstNameTop + kLastNameHeight / 2);
        ASSERT_TRUE(xdotool({ "mousemove", "--window", firstId, std::to_string(kLastNameLeft + 30), std::to_string(wordY),
            "mousedown", "1", "mousemove", "--window", firstId, std::to_string(kLastNameLeft + 40),
            std::to_string(wordY + 4), "mousemove", "--window", targetId, "300", overY, "mousemove", "--window", targetId,
            overX, overY }));
        int caret = -1;
        const bool shown = WaitFor([&] {
            xdotool({ "mousemove", "--window", targetId, std::to_string(kLastNameLeft + kLastNameWidth - 11), overY,
                "mousemove", "--window", targetId, overX, overY });
            if (!shoot(c.target, targetShot))
                return false;
            caret = NewLine(target, field(targetShot, firstNameTop), kLastNameWidth, kLastNameHeight, kLastNameWidth - 12);
            return caret >= 0 || m_child->poll();
        }, 60);
        ASSERT_TRUE(xdotool({ "mouseup", "1" }));
        ASSERT_TRUE(shown && caret >= 0) << "no drop caret in First name";
        const int textEnd = LastInk(target, kLastNameWidth, kLastNameHeight);
        EXPECT_GE(caret, textEnd - 1) << "the caret stands after the name's text";
        EXPECT_LE(caret, textEnd + 4);

        const std::string dump = waitForStored(c.stored);
        EXPECT_NE(dump.find(c.stored), std::string::npos) << "the dropped word was not stored";
    }
    // Copies: the second window's Last name still shows the word.
    ASSERT_TRUE(shoot(second, secondShot));
    EXPECT_EQ(field(secondShot, kLastNameTop), secondLastName);
}

// Two windows of the file side by side: the first window, clicked, is the
// one that gets the desktop's focus and that the View menu's Layout Mode
// puts into layout mode, though the second came later.
TEST_F(ProgramDesktopTest, OfTwoWindowsTheClickedOneHasTheFocusAndTheMenusCommands)
{
    const unsigned long first = startAndWait("DesktopTwoWindowsStart.png");
    ASSERT_NE(first, 0ul) << "no window of the primary file";
    const std::string firstId = std::to_string(first);
    ASSERT_EQ(chooseMenuItem(first, kWindowMenuX, kNewWindowItem, kHideWindowItem), "") << "Window ▸ New Window";
    // The second document window is as large as the first.
    const Geometry frame = geometry(first);
    const unsigned long second = otherWindowOfItsSize(first);
    ASSERT_NE(second, 0ul) << "no second window";
    const std::string secondId = std::to_string(second);
    EXPECT_TRUE(WaitFor([&] {
        for (unsigned long id : visibleWindows())
            if (id != first && id != second && geometry(id).height > 20)
                return false;
        return true;
    })) << "a menu stays open over the new window";
    ASSERT_TRUE(xdotool({ "windowmove", secondId, std::to_string(frame.x + frame.width + 20), std::to_string(frame.y) }));
    const std::string firstShot = Screenshot("DesktopTwoWindowsFirst.png");
    const std::string secondShot = Screenshot("DesktopTwoWindowsSecond.png");
    ASSERT_TRUE(WaitFor([&] { return geometry(second).x > frame.x + frame.width && shoot(second, secondShot); }))
        << "the second window does not move aside";
    EXPECT_TRUE(WaitFor([&] { return Focused(m_server.display()) == second || m_child->poll(); }))
        << "the new window does not have the focus";

    // A click on an empty place of the first window's form, then View ▸
    // Layout Mode from its menu bar: the first window shows the layout tools.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", firstId, "560", std::to_string(kLastNameTop + 60), "click", "1" }));
    EXPECT_TRUE(WaitFor([&] { return Focused(m_server.display()) == first || m_child->poll(); }))
        << "the desktop's focus stays with the second window";
    // Both windows at rest in browse mode: their bars twice alike.
    std::string firstBar, secondBar, lastFirst, lastSecond;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(first, firstShot) || !shoot(second, secondShot))
            return false;
        firstBar = Region(firstShot, 0, kMenuBarHeight, 700, 78);
        secondBar = Region(secondShot, 0, kMenuBarHeight, 700, 78);
        const bool settled = !firstBar.empty() && firstBar == lastFirst && secondBar == lastSecond;
        lastFirst = firstBar;
        lastSecond = secondBar;
        return settled;
    }));
    EXPECT_EQ(chooseLayoutMode(first, firstShot), "") << "View ▸ Layout Mode in the first window";
    ASSERT_TRUE(shoot(second, secondShot));
    EXPECT_EQ(Region(secondShot, 0, kMenuBarHeight, 700, 78), secondBar) << "the second window changed its mode";
}

// In layout mode the Last name label, selected and dragged with Option
// (Alt) out of the window onto another program, gives that program the
// selection as a picture: a one-page PDF of the selection's size that
// shows the label's text, and a JPEG of that size. The label stays where
// it was.
TEST_F(ProgramDesktopTest, ALayoutSelectionDraggedOutGivesAnotherProgramItsPDFAndJPEG)
{
    const unsigned long window = startAndWait("DesktopLayoutDragStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string id = std::to_string(window);
    const Geometry frame = geometry(window);
    const std::string shot = Screenshot("DesktopLayoutDragOut.png");
    ASSERT_EQ(chooseLayoutMode(window, shot), "") << "View ▸ Layout Mode";

    // The label's row left of its field: a click on its text selects it,
    // and its frame shows in the selection's blue.
    constexpr int kAreaLeft = 25, kAreaTop = kLastNameTop - 12, kAreaWidth = 150, kAreaHeight = 40;
    const int labelX = 70, labelY = kLastNameTop + 7;
    std::string area;
    ASSERT_TRUE(shoot(window, shot));
    ASSERT_EQ(BlueBox(Region(shot, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight), kAreaWidth, kAreaHeight).width, -1);
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(labelX), std::to_string(labelY), "click", "1" }));
    Box selected;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(window, shot))
            return false;
        area = Region(shot, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight);
        selected = BlueBox(area, kAreaWidth, kAreaHeight);
        return selected.width > 60 || m_child->poll();
    })) << "the label does not show selected";
    ASSERT_GT(selected.width, 60);
    // The frame is a line of two pixels just outside the object's bounds.
    const int boundsWidth = selected.width - 4, boundsHeight = selected.height - 4;

    const int peerX = std::min(frame.x + frame.width + 40, 1450), peerY = 60;
    const struct {
        const char* target;
        const char* name;
    } cases[] = { { "application/pdf", "selection.pdf" }, { "image/jpeg", "selection.jpg" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string received = (m_dir / c.name).string();
        const std::string output = (m_dir / (std::string(c.name) + ".txt")).string();
        ChildProcess peer({ TN_DRAG_PEER, std::to_string(peerX), std::to_string(peerY), "--receive", c.target, received },
            m_server.display(), {}, output);
        ASSERT_TRUE(peer.started());
        auto said = [&](const std::string& word) { return ReadAll(output).find(word) != std::string::npos; };
        ASSERT_TRUE(WaitFor([&] { return said("ready"); }, 30)) << "the peer does not show";
        // Option held, the button goes down on the label and the pointer
        // carries the selection out of the window onto the peer. The press
        // is aside from the selecting click's place, so that the two never
        // count as a double click (which edits the label's text).
        const std::string overX = std::to_string(peerX + 40), overY = std::to_string(peerY + 30);
        const bool carried = xdotool({ "mousemove", "--window", id, std::to_string(labelX + 20), std::to_string(labelY),
            "keydown", "alt", "mousedown", "1", "mousemove", "--window", id, std::to_string(labelX + 30),
            std::to_string(labelY + 10), "mousemove", "700", "100", "mousemove", overX, overY });
        const bool heard = carried && WaitFor([&] {
            xdotool({ "mousemove", std::to_string(peerX + 41), overY, "mousemove", overX, overY });
            return said("motion") || m_child->poll();
        }, 30);
        ASSERT_TRUE(xdotool({ "mouseup", "1", "keyup", "alt" }));
        ASSERT_TRUE(carried);
        ASSERT_TRUE(heard && said("motion")) << "the drag never reached the peer";
        ASSERT_TRUE(WaitFor([&] { return said("dropped"); }, 30)) << "the peer was given nothing";
        if (std::string(c.target) == "application/pdf") {
            std::string info, check, text;
            EXPECT_EQ(RunToEnd({ "pdfinfo", received }, m_server.display(), &info), 0) << info;
            EXPECT_EQ(RunToEnd({ "qpdf", "--check", received }, m_server.display(), &check), 0) << check;
            EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
            // The page is the selection's bounds as the window shows them at 100 %.
            std::smatch size;
            ASSERT_TRUE(std::regex_search(info, size, std::regex("\nPage size: +([0-9.]+) x ([0-9.]+) pts"))) << info;
            EXPECT_NEAR(std::stod(size[1]), boundsWidth, 1) << info;
            EXPECT_NEAR(std::stod(size[2]), boundsHeight, 1) << info;
            EXPECT_EQ(RunToEnd({ "pdftotext", received, "-" }, m_server.display(), &text), 0);
            EXPECT_NE(text.find("Last name"), std::string::npos) << text;
        } else {
            std::string identified;
            EXPECT_EQ(RunToEnd({ "identify", "-format", "%m %w %h", received }, m_server.display(), &identified), 0);
            int width = 0, height = 0;
            char kind[8] = {};
            ASSERT_EQ(std::sscanf(identified.c_str(), "%7s %d %d", kind, &width, &height), 3) << identified;
            EXPECT_STREQ(kind, "JPEG");
            EXPECT_NEAR(width, boundsWidth, 1);
            EXPECT_NEAR(height, boundsHeight, 1);
        }
        peer.terminate();
        // The label is back where it was, still selected.
        std::string now;
        EXPECT_TRUE(WaitFor([&] {
            return shoot(window, shot) && (now = Region(shot, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight)) == area;
        }, 30)) << "the label moved";
    }
}

// Two windows of the file side by side, both in layout mode on the Patient
// Form. The first window's Last name label, selected and carried with
// Option (Alt) onto an empty place of the second window's layout, is
// copied there where it was let go, with the pointer where it held it;
// the first window keeps its label where it was and has nothing to undo.
// One undo in the second window takes the whole drop back, redo brings it
// again, and the layout the second window saves holds the copy beside the
// label.
TEST_F(ProgramDesktopTest, ALayoutSelectionDraggedOntoAnotherWindowsLayoutIsCopiedWhereItIsLetGo)
{
    const unsigned long first = startAndWait("DesktopLayoutCopyStart.png");
    ASSERT_NE(first, 0ul) << "no window of the primary file";
    const std::string firstId = std::to_string(first);
    ASSERT_EQ(chooseMenuItem(first, kWindowMenuX, kNewWindowItem, kHideWindowItem), "") << "Window ▸ New Window";
    const Geometry frame = geometry(first);
    const unsigned long second = otherWindowOfItsSize(first);
    ASSERT_NE(second, 0ul) << "no second window";
    const std::string secondId = std::to_string(second);
    ASSERT_TRUE(xdotool({ "windowmove", secondId, std::to_string(frame.x + frame.width + 20), std::to_string(frame.y) }));
    const std::string firstShot = Screenshot("DesktopLayoutCopyFirst.png");
    const std::string secondShot = Screenshot("DesktopLayoutCopySecond.png");
    ASSERT_TRUE(WaitFor([&] { return geometry(second).x > frame.x + frame.width && shoot(second, secondShot); }))
        << "the second window does not move aside";

    // A region of a window twice alike, different from `unlike` when given.
    const auto settled = [&](unsigned long window, const std::string& shot, int x, int y, int width, int height,
                             const std::string& unlike) {
        std::string now, last;
        WaitFor([&] {
            if (!shoot(window, shot))
                return false;
            now = Region(shot, x, y, width, height);
            const bool same = !now.empty() && now == last && now != unlike;
            last = now;
            return same || m_child->poll();
        });
        return now;
    };
    // Each window, given the focus by a click on an empty place of its
    // form, is put into layout mode from its own View menu.
    for (const auto& [window, shot] : { std::pair { second, secondShot }, std::pair { first, firstShot } }) {
        const unsigned long w = window;
        const std::string s = shot;
        SCOPED_TRACE(w == first ? "the first window" : "the second window");
        ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(w), "560", std::to_string(kLastNameTop + 60),
            "click", "1" }));
        ASSERT_TRUE(WaitFor([&] { return Focused(m_server.display()) == w || m_child->poll(); })) << "no focus";
        ASSERT_EQ(chooseLayoutMode(w, s), "") << "View ▸ Layout Mode";
    }

    // The label's row left of its field: a click on its text selects it,
    // and its frame shows in the selection's blue.
    constexpr int kAreaLeft = 25, kAreaTop = kLastNameTop - 12, kAreaWidth = 150, kAreaHeight = 40;
    const int labelX = 70, labelY = kLastNameTop + 7;
    ASSERT_TRUE(xdotool({ "mousemove", "--window", firstId, std::to_string(labelX), std::to_string(labelY), "click", "1" }));
    std::string area;
    Box selected;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(first, firstShot))
            return false;
        area = Region(firstShot, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight);
        selected = BlueBox(area, kAreaWidth, kAreaHeight);
        return selected.width > 60 || m_child->poll();
    })) << "the label does not show selected";
    area = settled(first, firstShot, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight, "");
    selected = BlueBox(area, kAreaWidth, kAreaHeight);

    // An empty place of the second window's form right of the fields, as
    // it rests before the drop.
    constexpr int kDropLeft = 420, kDropTop = kLastNameTop - 20, kDropWidth = 300, kDropHeight = 100;
    const std::string empty = settled(second, secondShot, kDropLeft, kDropTop, kDropWidth, kDropHeight, "");
    ASSERT_EQ(BlueBox(empty, kDropWidth, kDropHeight).width, -1) << "the place is empty";

    // Option held, the button goes down on the label aside from the
    // selecting click's place (two clicks there would edit its text) and
    // the pointer carries the selection onto the second window, until that
    // window shows where it would land; there it is let go.
    const int pressX = labelX + 20, pressY = labelY, releaseX = 540, releaseY = kLastNameTop + 37;
    const std::string rx = std::to_string(releaseX), ry = std::to_string(releaseY);
    const bool carried = xdotool({ "mousemove", "--window", firstId, std::to_string(pressX), std::to_string(pressY),
        "keydown", "alt", "mousedown", "1", "mousemove", "--window", firstId, std::to_string(pressX + 10),
        std::to_string(pressY + 10), "mousemove", "--window", secondId, "300", ry, "mousemove", "--window", secondId, rx, ry });
    const bool tracked = carried && WaitFor([&] {
        xdotool({ "mousemove", "--window", secondId, std::to_string(releaseX + 1), ry, "mousemove", "--window", secondId, rx, ry });
        return (shoot(second, secondShot) && Region(secondShot, kDropLeft, kDropTop, kDropWidth, kDropHeight) != empty)
            || m_child->poll();
    });
    ASSERT_TRUE(xdotool({ "mouseup", "1", "keyup", "alt" }));
    ASSERT_TRUE(carried);
    ASSERT_TRUE(tracked) << "the second window shows nothing of the drag";

    // The copy shows selected in the second window, its frame moved from
    // the label's by the pointer's way, of the label's height.
    const int dx = (releaseX - kDropLeft) - (pressX - kAreaLeft), dy = (releaseY - kDropTop) - (pressY - kAreaTop);
    std::string dropped;
    Box copy;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(second, secondShot))
            return false;
        dropped = Region(secondShot, kDropLeft, kDropTop, kDropWidth, kDropHeight);
        copy = BlueBox(dropped, kDropWidth, kDropHeight);
        // The frame's height, and no guide of the drag across the place.
        return (copy.height > 10 && copy.width < kDropWidth / 2) || m_child->poll();
    })) << "no copy shows selected in the second window, or the drag's guides stay";
    dropped = settled(second, secondShot, kDropLeft, kDropTop, kDropWidth, kDropHeight, "");
    copy = BlueBox(dropped, kDropWidth, kDropHeight);
    EXPECT_EQ(copy.x, selected.x + dx) << "the copy lands with the pointer where it held the label";
    EXPECT_EQ(copy.y, selected.y + dy);
    EXPECT_EQ(copy.height, selected.height);
    // A label dragged in from a layout fits its text again.
    EXPECT_GT(copy.width, 20);
    EXPECT_LT(copy.width, selected.width);
    // The first window's label is where it was, still selected.
    EXPECT_TRUE(WaitFor([&] {
        return (shoot(first, firstShot) && Region(firstShot, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight) == area)
            || m_child->poll();
    }, 30)) << "the label moved in the first window";

    // The Edit menu's Undo is offered in the second window and not in the
    // first, which the drag left with nothing to undo. The server gives a
    // window the focus before the busy program has made it the key window
    // the menu is updated for, so the menu is opened again until it shows
    // the window's state or the limit is reached.
    constexpr int kEditMenuX = 172, kUndoTop = 2, kUndoBottom = 22, kEnabledInk = 100;
    for (const unsigned long w : { second, first }) {
        SCOPED_TRACE(w == first ? "the first window" : "the second window");
        ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(w) }));
        ASSERT_TRUE(WaitFor([&] { return Focused(m_server.display()) == w || m_child->poll(); })) << "no focus";
        const std::string menuShot = Screenshot("DesktopLayoutCopyEditMenu.png");
        const bool wantsUndo = w == second;
        int undoInk = 255;
        bool opened = true, closed = true;
        WaitFor([&] {
            const std::vector<unsigned long> before = visibleWindows();
            if (!xdotool({ "mousemove", "--window", std::to_string(w), std::to_string(kEditMenuX), "12", "click", "1" }))
                return m_child->poll();
            unsigned long menu = 0;
            int lastInk = -1;
            undoInk = 255;
            // The menu's Undo row drawn, twice alike.
            opened = WaitFor([&] {
                for (unsigned long id : visibleWindows())
                    if (std::find(before.begin(), before.end(), id) == before.end() && geometry(id).height > 20)
                        menu = id;
                if (!menu || !shoot(menu, menuShot))
                    return m_child->poll();
                const int now = DarkestInk(menuShot, 20, 140, kUndoTop, kUndoBottom);
                const bool same = now < 255 && now == lastInk;
                lastInk = now;
                undoInk = now;
                return same || m_child->poll();
            }, 30);
            xdotool({ "key", "Escape" });
            closed = WaitFor([&] { return !menu || !isShown(menu) || m_child->poll(); }, 30);
            return !opened || !closed || (undoInk < kEnabledInk) == wantsUndo || m_child->poll();
        }, 90);
        ASSERT_TRUE(opened) << "the Edit menu does not open";
        ASSERT_TRUE(closed) << "the menu stays open";
        if (wantsUndo)
            EXPECT_LT(undoInk, kEnabledInk) << "Undo is not offered where the copy was dropped";
        else
            EXPECT_GE(undoInk, kEnabledInk) << "the drag left a step to undo in its own window";
    }

    // One undo in the second window takes the whole drop back; redo
    // brings the copy again.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", secondId, "key", "ctrl+z" }));
    EXPECT_TRUE(WaitFor([&] {
        return (shoot(second, secondShot) && Region(secondShot, kDropLeft, kDropTop, kDropWidth, kDropHeight) == empty)
            || m_child->poll();
    })) << "one undo does not take the drop back";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", secondId, "key", "shift+ctrl+z" }));
    EXPECT_TRUE(WaitFor([&] {
        return (shoot(second, secondShot)
                   && BlueBox(Region(secondShot, kDropLeft, kDropTop, kDropWidth, kDropHeight), kDropWidth, kDropHeight).x
                       == copy.x)
            || m_child->poll();
    })) << "redo does not bring the copy again";

    // Exit Layout in the second window, and Save: the stored layout holds
    // the label where it was and its copy where it was let go (in layout
    // coordinates, as the label's stored bounds are to its frame).
    constexpr int kExitLayoutX = 705, kExitLayoutY = 82;
    ASSERT_TRUE(xdotool({ "mousemove", "--window", secondId, std::to_string(kExitLayoutX), std::to_string(kExitLayoutY),
        "click", "1" }));
    const unsigned long ask = waitForTitled("Save changes to the layout\\?");
    ASSERT_NE(ask, 0ul) << "leaving layout mode does not ask about the changes";
    const std::string askShot = (m_dir / "ask.png").string();
    ASSERT_TRUE(WaitFor([&] { return shoot(ask, askShot) && VariedShare(askShot) > 0.02; })) << "the question is drawn";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(ask), "260", "63", "click", "1" }));
    const std::regex label("<object key=\"[0-9]+\" kind=\"2\" flags=\"[0-9]+\" bounds=\"([0-9]+) ([0-9]+) ([0-9]+) "
                           "([0-9]+)\" text=\"Last name\"");
    std::vector<std::vector<int>> labels;
    ASSERT_TRUE(WaitFor([&] {
        std::string stored;
        RunToEnd({ "sqlite3", m_file.string(),
                     "SELECT CAST(v AS TEXT) FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
                     " AND instr(CAST(v AS TEXT), '<layout ') > 0"
                     " AND instr(CAST(v AS TEXT), 'name=\"Patient Form\"') > 0" },
            m_server.display(), &stored);
        labels.clear();
        for (std::sregex_iterator it(stored.begin(), stored.end(), label), end; it != end; ++it)
            labels.push_back({ std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]) });
        return labels.size() == 2 || m_child->poll();
    })) << "the saved layout does not hold the copy";
    ASSERT_EQ(labels.size(), 2u);
    // The label's stored bounds, and the copy's moved by the frames' offset
    // and as wide as its frame shows it.
    const std::vector<int> original { 80, 20, 100, 150 };
    const int frameDx = copy.x + kDropLeft - (selected.x + kAreaLeft), frameDy = copy.y + kDropTop - (selected.y + kAreaTop);
    const std::vector<int> moved { original[0] + frameDy, original[1] + frameDx, original[2] + frameDy,
        original[1] + frameDx + copy.width - 4 };
    EXPECT_NE(std::find(labels.begin(), labels.end(), original), labels.end()) << "the label stays where it was";
    EXPECT_NE(std::find(labels.begin(), labels.end(), moved), labels.end()) << "the copy is stored where it shows: "
        << testing::PrintToString(labels) << " not " << testing::PrintToString(moved);
    m_child->terminate();
}

