// The document window's scroll bars on a private X server: drawn in the
// scroll-bar style of the theme of the layout shown, and again in the
// other theme's once the window shows a layout of that theme.
#include "ProgramDesktopFixture.h"
#include "ScreenWord.h"

#include <map>
#include <tuple>

using namespace tn::test;

namespace {

struct Rgb {
    int red, green, blue;
    bool operator<(const Rgb& o) const { return std::tie(red, green, blue) < std::tie(o.red, o.green, o.blue); }
};

// How many pixels of a rectangle of a screenshot have each colour.
std::map<Rgb, long> ColourCounts(const std::string& png, int x, int y, int width, int height)
{
    const std::string pixels = Region(png, x, y, width, height);
    std::map<Rgb, long> counts;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        ++counts[{ uint8_t(pixels[i + 2]), uint8_t(pixels[i + 1]), uint8_t(pixels[i]) }];
    return counts;
}

std::string Describe(const std::map<Rgb, long>& counts)
{
    std::ostringstream out;
    for (const auto& [colour, count] : counts)
        if (count >= 10)
            out << "(" << colour.red << "," << colour.green << "," << colour.blue << ")×" << count << " ";
    return out.str();
}

// The vertical scroll bar at the window's right edge, 15 points wide,
// below the toolbar and the status area and above the bottom bar.
constexpr int kBarWidth = 15, kBottomBar = 15;

// The Patient Form (Enlightened) in a window lower than the form, then the
// Appointments by Patient report (Classic), taller than the window with
// its records: each bar shows its theme's scroll-bar colours and none of
// the other's. The Enlightened style's: the track (242,243,245), the
// arrow buttons (228,230,234) and the thumb (186,191,199); the Classic
// plain look's: the white track and thumb with black edges, its page
// areas a quarter black over white (191,191,191).
TEST_F(ProgramDesktopTest, TheWindowsScrollBarShowsTheScrollBarStyleOfTheLayoutsTheme)
{
    constexpr Rgb kTrack { 242, 243, 245 }, kButton { 228, 230, 234 }, kThumb { 186, 191, 199 };
    constexpr Rgb kWhite { 255, 255, 255 }, kBlack { 0, 0, 0 }, kPage { 191, 191, 191 };
    // The status area's layout pop-up, in the window.
    constexpr int kLayoutPopUpX = 331, kLayoutPopUpY = kMenuBarHeight + 58;
    const unsigned long window = startAndWait("ScrollBarStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string id = std::to_string(window);
    constexpr int kWidth = 760, kHeight = 420;
    ASSERT_TRUE(xdotool({ "windowsize", id, std::to_string(kWidth), std::to_string(kHeight) }));
    ASSERT_TRUE(WaitFor([&] {
        const Geometry g = geometry(window);
        return (g.width == kWidth && g.height == kHeight) || m_child->poll();
    }));
    const int barTop = kMenuBarHeight + kTopArea, barHeight = kHeight - barTop - kBottomBar;

    struct Look {
        const char* theme;
        std::vector<Rgb> shown, absent;
    };
    const Look looks[] = {
        { "Enlightened", { kTrack, kButton, kThumb }, { kPage } },
        { "Classic", { kWhite, kBlack, kPage }, { kTrack, kButton, kThumb } },
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.theme);
        const std::string shot = Screenshot(std::string("ScrollBar") + look.theme + ".png");
        if (&look != &looks[0]) {
            // The layout pop-up's menu, its Reports folder, and the report
            // in it: the row whose text reads "by".
            ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kLayoutPopUpX),
                std::to_string(kLayoutPopUpY), "click", "1" }));
            const unsigned long menu = waitForOtherWindow(window);
            ASSERT_NE(menu, 0ul) << "the layout pop-up opens no menu";
            const std::string menuShot = Screenshot("ScrollBarLayouts.png");
            Point reports;
            ASSERT_TRUE(WaitFor([&] {
                if (!shoot(menu, menuShot))
                    return false;
                const Geometry g = geometry(menu);
                return (reports = FindWord(menuShot, m_server.display(), 0, 0, g.width, g.height, "Reports")).x >= 0;
            })) << "the layout menu shows no Reports folder: "
                << menuShot;
            ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(menu), std::to_string(reports.x),
                std::to_string(reports.y) }));
            unsigned long folder = 0;
            ASSERT_TRUE(WaitFor([&] {
                for (unsigned long other : visibleWindows())
                    if (other != window && other != menu && geometry(other).height > 20)
                        folder = other;
                return folder != 0 || m_child->poll();
            })) << "the Reports folder opens no menu";
            const std::string folderShot = Screenshot("ScrollBarReports.png");
            Point report, labels;
            ASSERT_TRUE(WaitFor([&] {
                if (!shoot(folder, folderShot))
                    return false;
                const Geometry g = geometry(folder);
                report = FindWord(folderShot, m_server.display(), 0, 0, g.width, g.height, "by");
                labels = FindWord(folderShot, m_server.display(), 0, 0, g.width, g.height, "Labels");
                return report.x >= 0 && labels.x >= 0;
            })) << "the Reports folder shows no Appointments by Patient: "
                << folderShot;
            ASSERT_EQ(ChooseMenuRow(
                          m_server.display(), folder, report.y, labels.y, (m_dir / "menu.png").string(),
                          [&](unsigned long w, const std::string& png) { return shoot(w, png); },
                          [&] { return m_child->poll(); }, report.x),
                "")
                << "the folder's Appointments by Patient";
        }
        std::map<Rgb, long> counts;
        const bool shown = WaitFor([&] {
            if (!shoot(window, shot))
                return false;
            counts = ColourCounts(shot, kWidth - kBarWidth, barTop, kBarWidth, barHeight);
            for (const Rgb& colour : look.shown)
                if (counts[colour] < 10)
                    return false;
            for (const Rgb& colour : look.absent)
                if (counts[colour] > 0)
                    return false;
            return true;
        });
        EXPECT_TRUE(shown) << "the bar does not show the theme's colours: " << Describe(counts) << shot;
    }
    m_child->terminate();
}

// The Patient Form's Notes, three lines tall with a scroll bar, typed into
// past its box: the box stays as it is, the fourth line shows in it, the
// first has scrolled away, and once left the field shows those lines.
TEST_F(ProgramDesktopTest, ANoteTypedPastItsBoxScrollsWithinIt)
{
    // The field's box in the window (its layout bounds 193 410 238 610).
    constexpr int kLeft = 410, kTop = kMenuBarHeight + kTopArea + 193, kNoteWidth = 200, kNoteHeight = 45;
    // Its text, left of the scroll bar.
    constexpr int kTextWidth = kNoteWidth - kBarWidth - 4;
    const unsigned long window = startAndWait("NoteStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string id = std::to_string(window), shot = Screenshot("NoteTyped.png");
    std::string below, note;
    ASSERT_TRUE(WaitFor([&] {
        return shoot(window, shot) && !(below = Region(shot, kLeft, kTop + kNoteHeight, kNoteWidth, 24)).empty()
            && !(note = Region(shot, kLeft, kTop, kNoteWidth, kNoteHeight)).empty();
    }));
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kLeft + 60), std::to_string(kTop + 20), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] { return (shoot(window, shot) && Region(shot, kLeft, kTop, kNoteWidth, kNoteHeight) != note) || m_child->poll(); }))
        << "the note is not entered";
    for (const char* line : { "Hip one", "Hip two", "Hip three", "Hip four" }) {
        if (line[4] != 'o')
            ASSERT_TRUE(xdotool({ "key", "Return" }));
        ASSERT_TRUE(xdotool({ "type", "--delay", "30", line }));
    }
    std::vector<Point> words;
    EXPECT_TRUE(WaitFor([&] {
        if (!shoot(window, shot))
            return false;
        words = FindWords(shot, m_server.display(), kLeft, kTop, kTextWidth, kNoteHeight, { "four", "one" });
        return words[0].x >= 0 || m_child->poll();
    })) << "the fourth line is not in sight: " << shot;
    EXPECT_LT(words[1].x, 0) << "the first line is still in sight";
    EXPECT_EQ(Region(shot, kLeft, kTop + kNoteHeight, kNoteWidth, 24), below) << "the note grew past its box";

    // Left with Tab, the field shows the lines the edited text showed.
    ASSERT_TRUE(xdotool({ "key", "Tab" }));
    const std::string edited = Region(shot, kLeft, kTop, kNoteWidth, kNoteHeight);
    EXPECT_TRUE(WaitFor([&] {
        if (!shoot(window, shot) || Region(shot, kLeft, kTop, kNoteWidth, kNoteHeight) == edited)
            return m_child->poll();
        words = FindWords(shot, m_server.display(), kLeft, kTop, kTextWidth, kNoteHeight, { "four", "one" });
        return (words[0].x >= 0 && words[1].x < 0) || m_child->poll();
    })) << "left, the note does not show its last lines: " << shot;
    EXPECT_EQ(Region(shot, kLeft, kTop + kNoteHeight, kNoteWidth, 24), below);
    m_child->terminate();
}

}
