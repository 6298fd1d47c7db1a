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

}
