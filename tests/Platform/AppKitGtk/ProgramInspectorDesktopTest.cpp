// The inspector on a private X server as a person meets it: View ▸
// Inspector in layout mode, a width typed into its field and a swatch
// chosen in its fill well, read back from the screen and from the file;
// the View menu's commands with the inspector taking the keyboard; an
// inspector open at quit opening again at the next start.
#include "ProgramDesktopFixture.h"
#include "ScreenWord.h"
#include "WindowStacking.h"

#include <cmath>
#include <cstdio>
#include <utility>

using namespace tn::test;

namespace {

constexpr int kViewMenuX = 216, kRecordsMenuX = 390;
// The last name's label in layout mode, from the window's top left, and a
// point of its fill clear of its text.
constexpr int kLabelX = 70, kLabelY = 190, kFillX = 150, kFillY = 191;
// The layout bar's Exit Layout button.
constexpr int kExitLayoutX = 705, kExitLayoutY = 82;
// In the inspector, from its top left: the tab titles' row, the Position
// tab's width field and the Appearance tab's fill well; in the fill well's
// palette a red swatch.
constexpr int kTabsY = 12, kPositionTabX = 105, kAppearanceTabX = 175, kWidthX = 140, kWidthY = 109, kHeightX = 140,
              kHeightY = 137, kFillWellX = 122,
              kFillWellY = 54, kSwatchX = 68, kSwatchY = 105;
// The column of a tab's field labels, from the inspector's left, and as
// much of it as the shortest tab fills.
constexpr int kLabelsWidth = 95, kLabelsHeight = 200;

// A pixel of a screenshot as 0xRRGGBB.
uint32_t PixelAt(const std::string& png, int x, int y)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    uint32_t pixel = 0;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(shot)
        && y < cairo_image_surface_get_height(shot))
        pixel = reinterpret_cast<const uint32_t*>(
                    cairo_image_surface_get_data(shot) + size_t(y) * cairo_image_surface_get_stride(shot))[x]
            & 0xFFFFFF;
    cairo_surface_destroy(shot);
    return pixel;
}

// The label of the last name (object 3) within a stored layout.
std::string LabelElement(const std::string& layout)
{
    const size_t at = layout.find("<object key=\"3\" ");
    if (at == std::string::npos)
        return {};
    const size_t next = layout.find("<object ", at + 1);
    return layout.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// An element's width or height from its bounds "top left bottom right".
int SideOf(const std::string& element, bool width)
{
    const size_t at = element.find("bounds=\"");
    int top = 0, left = 0, bottom = 0, right = 0;
    if (at == std::string::npos || std::sscanf(element.c_str() + at + 8, "%d %d %d %d", &top, &left, &bottom, &right) != 4)
        return -1;
    return width ? right - left : bottom - top;
}

// The patient form as the file holds it after the layout is saved, read
// by sqlite3; the snapshots kept for undo are left out.
std::string StoredLayout(const std::filesystem::path& file, const std::string& display)
{
    std::string out;
    RunToEnd({ "sqlite3", file.string(),
                 "SELECT CAST(v AS TEXT) FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
                 " AND instr(CAST(v AS TEXT), '<layout ') > 0"
                 " AND instr(CAST(v AS TEXT), 'name=\"Patient Form\"') > 0" },
        display, &out);
    return out;
}

TEST_F(ProgramDesktopTest, TheInspectorOpensFromTheViewMenuAndItsFieldAndFillWellEditTheSelection)
{
    const unsigned long window = startAndWait("InspectorStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string id = std::to_string(window);
    const std::string shot = Screenshot("InspectorWindow.png");
    std::string browse;
    ASSERT_TRUE(WaitFor([&] { return shoot(window, shot) && !(browse = Region(shot, 0, 0, 600, 400)).empty(); }));
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+l" }));
    ASSERT_TRUE(WaitFor([&] { return shoot(window, shot) && Region(shot, 0, 0, 600, 400) != browse; })) << "layout mode";
    // The last name's label, selected by a click.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kLabelX), std::to_string(kLabelY), "click", "1" }));

    ASSERT_TRUE(WaitFor([&] { return shoot(window, Screenshot("InspectorSelected.png")); }));
    // View ▸ Inspector, found by its text in the open menu. A menu bar the
    // program rebuilds just then closes the menu: the title is clicked again.
    const std::string menuShot = Screenshot("InspectorViewMenu.png");
    Point item, other;
    auto openViewMenu = [&](unsigned long besides) {
        for (int tries = 0; tries < 5 && !m_child->poll(); ++tries) {
            if (!xdotool({ "mousemove", "--window", id, std::to_string(kViewMenuX), "12", "click", "1" }))
                return 0ul;
            unsigned long menu = 0;
            WaitFor([&] {
                for (unsigned long w : visibleWindows())
                    if (w != window && w != besides && geometry(w).height > 200)
                        menu = w;
                return menu != 0 || m_child->poll();
            }, 10);
            if (menu && WaitFor([&] { return shoot(menu, menuShot); }, 10))
                return menu;
            xdotool({ "key", "Escape" });
        }
        return 0ul;
    };
    unsigned long menu = openViewMenu(0);
    ASSERT_NE(menu, 0ul) << "the View menu";
    int reads = 0;
    ASSERT_TRUE(WaitFor([&] {
        // Closed by a menu bar rebuilt meanwhile, or another menu opened
        // then: opened again.
        if (!shoot(menu, menuShot) || ++reads % 4 == 0) {
            if (isShown(menu))
                xdotool({ "key", "Escape" });
            if (WaitFor([&] { return !isShown(menu); }, 10) && !m_child->poll())
                menu = openViewMenu(0);
            return false;
        }
        const Geometry g = geometry(menu);
        const std::vector<Point> words = FindWords(menuShot, m_server.display(), 0, 0, g.width, g.height, { "Inspector", "Cycle" });
        item = words[0];
        other = words[1];
        return item.x >= 0 && other.x >= 0;
    }, 180)) << "the Inspector item";
    ASSERT_EQ(ChooseMenuRow(m_server.display(), menu, item.y, other.y, (m_dir / "menu.png").string(),
                  [&](unsigned long w, const std::string& s) { return shoot(w, s); }, [&] { return m_child->poll(); }),
        "");
    const unsigned long inspector = waitForTitled("Inspector");
    ASSERT_NE(inspector, 0ul) << "the Inspector window";

    // The item shows its check mark now, left of its title.
    const std::string unchecked = Region(menuShot, 0, item.y - 8, item.x - 30, 16);
    const unsigned long again = openViewMenu(inspector);
    ASSERT_NE(again, 0ul) << "the View menu again";
    const std::string checkedShot = Screenshot("InspectorViewMenuChecked.png");
    EXPECT_TRUE(WaitFor([&] {
        if (!shoot(again, checkedShot))
            return false;
        const std::string now = Region(checkedShot, 0, item.y - 8, item.x - 30, 16);
        return !now.empty() && now != unchecked;
    }, 30)) << "the Inspector item is checked";
    ASSERT_TRUE(xdotool({ "key", "Escape" }));
    ASSERT_TRUE(WaitFor([&] {
        for (unsigned long w : visibleWindows())
            if (w == again)
                return false;
        return true;
    })) << "the menu closes";
    const std::string inspectorShot = Screenshot("InspectorPanel.png");
    ASSERT_TRUE(WaitFor([&] { return shoot(inspector, inspectorShot); }));
    const std::string pid = std::to_string(inspector);
    auto click = [&](const std::string& w, int x, int y) {
        return xdotool({ "mousemove", "--window", w, std::to_string(x), std::to_string(y), "click", "1" });
    };

    // The width typed into the Position tab's field, in the window's ruler
    // units (inches).
    ASSERT_TRUE(clickUntilChanged(inspector, kPositionTabX, kTabsY, inspectorShot, 0, kTabsY + 12, kLabelsWidth, kLabelsHeight))
        << "the Position tab";
    ASSERT_TRUE(click(pid, kWidthX, kWidthY));
    ASSERT_TRUE(xdotool({ "key", "ctrl+a", "type", "--delay", "30", "2" }));
    ASSERT_TRUE(xdotool({ "key", "Return" }));

    // A swatch of the fill well's palette, as the screen shows it.
    ASSERT_TRUE(clickUntilChanged(inspector, kAppearanceTabX, kTabsY, inspectorShot, 0, kTabsY + 12, kLabelsWidth, kLabelsHeight))
        << "the Appearance tab";
    ASSERT_TRUE(click(pid, kFillWellX, kFillWellY));
    unsigned long palette = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (unsigned long w : visibleWindows())
            if (w != window && w != inspector && geometry(w).height > 100)
                palette = w;
        return palette != 0 || m_child->poll();
    })) << "the palette";
    const std::string paletteShot = Screenshot("InspectorPalette.png");
    // Drawn once the swatch shows a colour, the same in two shots (a window
    // not drawn yet shows what lies under it).
    uint32_t swatch = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(palette, paletteShot))
            return false;
        const uint32_t now = PixelAt(paletteShot, kSwatchX, kSwatchY);
        const bool coloured = (now >> 16) != (now & 0xFF) || ((now >> 8) & 0xFF) != (now & 0xFF);
        const bool same = coloured && now == swatch;
        swatch = now;
        return same;
    })) << "the palette drawn";
    ASSERT_TRUE(click(std::to_string(palette), kSwatchX, kSwatchY));
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", unsigned(swatch));
    const std::string crop = (m_dir / "fill.png").string();
    EXPECT_TRUE(WaitFor([&] {
        return shoot(window, shot)
            && RunToEnd({ "convert", shot, "-crop", "5x5+" + std::to_string(kFillX - 2) + "+" + std::to_string(kFillY - 2),
                            "+repage", crop },
                   m_server.display())
            == 0
            && RunToEnd({ "compare", "-metric", "AE", crop, "-size", "5x5", std::string("xc:") + hex, "null:" },
                   m_server.display())
            == 0;
    })) << "the label shows the swatch's colour " << hex;

    // A height typed and left without Return is kept when the layout is left.
    ASSERT_TRUE(clickUntilChanged(inspector, kPositionTabX, kTabsY, inspectorShot, 0, kTabsY + 12, kLabelsWidth, kLabelsHeight))
        << "the Position tab again";
    ASSERT_TRUE(click(pid, kHeightX, kHeightY));
    ASSERT_TRUE(xdotool({ "key", "ctrl+a", "type", "--delay", "30", "0.5" }));

    // Leaving layout mode saves the layout with every edit.
    ASSERT_TRUE(click(id, kExitLayoutX, kExitLayoutY));
    unsigned long alert = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (unsigned long w : visibleWindows())
            if (w != window && w != inspector && geometry(w).height > 40)
                alert = w;
        return alert != 0 || m_child->poll();
    })) << "the question whether to save the layout";
    ASSERT_TRUE(WaitFor([&] { return shoot(alert, Screenshot("InspectorAlert.png")); }));
    // Save, the last of the alert's three buttons.
    const Geometry ag = geometry(alert);
    ASSERT_TRUE(click(std::to_string(alert), ag.width * 5 / 6, ag.height - 18));
    const int r = int(swatch >> 16), g = int((swatch >> 8) & 0xFF), b = int(swatch & 0xFF);
    const std::string fill = "color:rgba(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ",1)";
    std::string layout;
    EXPECT_TRUE(WaitFor([&] { return (layout = LabelElement(StoredLayout(m_file, m_server.display()))).find(fill) != std::string::npos; }))
        << "the stored fill " << fill << " in " << layout;
    EXPECT_EQ(SideOf(layout, true), 144) << "two inches wide: " << layout;
    EXPECT_EQ(SideOf(layout, false), 36) << "half an inch high, typed and left: " << layout;
    m_child->terminate();
}

class InspectorDesktopTest : public ProgramDesktopTest {
protected:
    // The screenshots' names begin with the case's own word: cases run side
    // by side.
    std::string shotNamed(const std::string& name) const { return Screenshot(m_shots + name + ".png"); }
    std::string m_shots = "Inspector";

    // Layout mode through its key, once the window shows it; the window's
    // look in layout mode goes to *look.
    bool enterLayoutMode(unsigned long window, std::string* look)
    {
        const std::string shot = shotNamed("Mode");
        std::string browse;
        return WaitFor([&] { return shoot(window, shot) && !(browse = Region(shot, 0, 0, 600, 400)).empty(); })
            && xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+l" })
            && WaitFor([&] { return shoot(window, shot) && (*look = Region(shot, 0, 0, 600, 400)) != browse; });
    }

    // The View menu, open: a window that was not shown before the click on
    // its title (the inspector is as tall as a menu); 0 when it does not open.
    unsigned long openViewMenu(unsigned long window, const std::string& shot, int menuX = kViewMenuX)
    {
        for (int tries = 0; tries < 5 && !m_child->poll(); ++tries) {
            const std::vector<unsigned long> before = visibleWindows();
            if (!xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(menuX), "12", "click", "1" }))
                return 0;
            unsigned long menu = 0;
            WaitFor([&] {
                for (unsigned long w : visibleWindows())
                    if (std::find(before.begin(), before.end(), w) == before.end() && geometry(w).height > 200)
                        menu = w;
                return menu != 0 || m_child->poll();
            }, 10);
            if (menu && WaitFor([&] { return shoot(menu, shot); }, 10))
                return menu;
            xdotool({ "key", "Escape" });
        }
        return 0;
    }

    // The View menu's item whose title has the word chosen as a user
    // chooses it, which only an enabled item lets happen: empty once done,
    // else the step that did not come.
    std::string chooseViewItem(unsigned long window, const std::string& word, int menuX = kViewMenuX,
        const std::string& enabledWord = "Cycle")
    {
        const std::string shot = shotNamed("Menu");
        unsigned long menu = openViewMenu(window, shot, menuX);
        if (!menu)
            return "the View menu";
        Point item, other;
        int reads = 0;
        if (!WaitFor([&] {
                // Closed by a menu bar rebuilt meanwhile: opened again.
                if (!shoot(menu, shot) || ++reads % 4 == 0) {
                    if (isShown(menu))
                        xdotool({ "key", "Escape" });
                    if (WaitFor([&] { return !isShown(menu); }, 10) && !m_child->poll())
                        menu = openViewMenu(window, shot, menuX);
                    return false;
                }
                const Geometry g = geometry(menu);
                const std::vector<Point> words = FindWords(shot, m_server.display(), 0, 0, g.width, g.height, { word, enabledWord });
                item = words[0];
                other = words[1];
                return item.x >= 0 && other.x >= 0;
            }, 180))
            return "the item " + word;
        return ChooseMenuRow(m_server.display(), menu, item.y, other.y, shotNamed("Row"),
            [&](unsigned long w, const std::string& s) { return shoot(w, s); }, [&] { return m_child->poll(); });
    }

    bool click(unsigned long window, int x, int y)
    {
        return xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y), "click", "1" });
    }

    // Ctrl+Q over the document window, and the program's clean end.
    bool quit(unsigned long window)
    {
        return xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+q" }) && waitForExit(120)
            && m_child->exitStatus() == 0;
    }
};

// A click in the inspector gives it the keyboard; the View menu's document
// commands stay those of the window it edits: Browse Mode can be chosen
// and takes the window out of layout mode.
TEST_F(InspectorDesktopTest, WithTheInspectorTakingTheKeyboardTheViewMenusWindowCommandsWork)
{
    m_shots = "InspectorKey";
    const unsigned long window = startAndWait("InspectorKeyStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    std::string layout;
    ASSERT_TRUE(enterLayoutMode(window, &layout)) << "layout mode";
    ASSERT_EQ(chooseViewItem(window, "Inspector"), "");
    const unsigned long inspector = waitForTitled("Inspector");
    ASSERT_NE(inspector, 0ul) << "the Inspector window";
    ASSERT_TRUE(clickUntilChanged(inspector, kAppearanceTabX, kTabsY, Screenshot("InspectorKeyPanel.png"), 0, kTabsY + 12,
        kLabelsWidth, kLabelsHeight))
        << "the Appearance tab";

    ASSERT_EQ(chooseViewItem(window, "Browse"), "") << "View > Browse Mode, enabled";
    const std::string shot = Screenshot("InspectorKeyBrowse.png");
    EXPECT_TRUE(WaitFor([&] { return shoot(window, shot) && Region(shot, 0, 0, 600, 400) != layout; }))
        << "the window leaves layout mode";
    m_child->terminate();
}

// An inspector open at quit is back at the next start over the document
// window, where it was and on the tab it showed, with the View menu's
// commands working; one closed at quit stays closed.
TEST_F(InspectorDesktopTest, AnInspectorOpenAtQuitComesBackWhereItWasOnItsTab)
{
    m_shots = "InspectorRestore";
    unsigned long window = startAndWait("InspectorRestoreFirst.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    std::string layout;
    ASSERT_TRUE(enterLayoutMode(window, &layout)) << "layout mode";
    ASSERT_EQ(chooseViewItem(window, "Inspector"), "");
    unsigned long inspector = waitForTitled("Inspector");
    ASSERT_NE(inspector, 0ul) << "the Inspector window";
    // Moved by the user and turned to its Appearance tab.
    constexpr int kMovedX = 640, kMovedY = 180;
    ASSERT_TRUE(xdotool({ "windowmove", "--sync", std::to_string(inspector), std::to_string(kMovedX), std::to_string(kMovedY) }));
    ASSERT_TRUE(clickUntilChanged(inspector, kAppearanceTabX, kTabsY, shotNamed("Panel"), 0, kTabsY + 12, kLabelsWidth,
        kLabelsHeight))
        << "the Appearance tab";
    const Geometry at = geometry(inspector);
    ASSERT_EQ(at.x, kMovedX);
    // Which tab shows: the row of tab titles and the labels of the tab's
    // fields (the values shown depend on the selection).
    const auto tabShown = [&](const std::string& png) {
        return Region(png, 0, kTabsY - 12, at.width, 24) + Region(png, 0, kTabsY + 12, kLabelsWidth, at.height - kTabsY - 12);
    };
    const std::string left = Screenshot("InspectorRestoreLeft.png");
    std::string tab;
    // Drawn on its new tab: the same in two shots.
    ASSERT_TRUE(WaitFor([&] {
        const std::string before = tab;
        return shoot(inspector, left) && !(tab = tabShown(left)).empty() && tab == before;
    })) << "the Appearance tab drawn";
    ASSERT_TRUE(quit(window)) << "quit with the inspector open";

    window = startAndWait("InspectorRestoreSecond.png");
    ASSERT_NE(window, 0ul) << "the second start";
    inspector = waitForTitled("Inspector");
    ASSERT_NE(inspector, 0ul) << "the inspector open at quit is back";
    EXPECT_EQ(geometry(inspector).x, at.x);
    EXPECT_EQ(geometry(inspector).y, at.y);
    ASSERT_TRUE(enterLayoutMode(window, &layout)) << "layout mode after the second start";
    const std::string back = Screenshot("InspectorRestoreBack.png");
    EXPECT_TRUE(WaitFor([&] { return shoot(inspector, back) && tabShown(back) == tab; }))
        << "the Appearance tab as it was left (" << left << ", " << back << ")";
    // The menus are the document window's with the inspector taking the keyboard.
    ASSERT_TRUE(WaitFor([&] { return shoot(inspector, back) && VariedShare(back) > 0.02; })) << "the inspector drawn";
    ASSERT_TRUE(click(inspector, kAppearanceTabX, kTabsY));
    ASSERT_EQ(chooseViewItem(window, "Browse"), "") << "View > Browse Mode, enabled";
    // Closed through its menu item before the next quit.
    ASSERT_EQ(chooseViewItem(window, "Inspector"), "");
    ASSERT_TRUE(WaitFor([&] { return titled("Inspector") == 0 || m_child->poll(); }) && !m_child->poll())
        << "the inspector closes";
    ASSERT_TRUE(quit(window)) << "quit with the inspector closed";

    window = startAndWait("InspectorRestoreThird.png");
    ASSERT_NE(window, 0ul) << "the third start";
    // The View menu opening shows the program has gone on past its start.
    const unsigned long menu = openViewMenu(window, Screenshot("InspectorRestoreThirdMenu.png"));
    ASSERT_NE(menu, 0ul) << "the View menu";
    ASSERT_TRUE(xdotool({ "key", "Escape" }));
    EXPECT_EQ(titled("Inspector"), 0ul) << "an inspector closed at quit stays closed";
    ASSERT_TRUE(quit(window));
}

}

// Other colour… of the fill well's palette opens the colour panel drawn
// with its controls; six digits typed and Return fill the selected label
// with that colour, and Escape closes the panel.
TEST_F(InspectorDesktopTest, OtherColourOpensTheColourPanelWhoseTypedDigitsFillTheSelection)
{
    m_shots = "InspectorOther";
    const unsigned long window = startAndWait("InspectorOtherStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    std::string layout;
    ASSERT_TRUE(enterLayoutMode(window, &layout)) << "layout mode";
    ASSERT_TRUE(click(window, kLabelX, kLabelY));
    ASSERT_EQ(chooseViewItem(window, "Inspector"), "");
    const unsigned long inspector = waitForTitled("Inspector");
    ASSERT_NE(inspector, 0ul) << "the Inspector window";
    ASSERT_TRUE(clickUntilChanged(inspector, kAppearanceTabX, kTabsY, shotNamed("Panel"), 0, kTabsY + 12, kLabelsWidth,
        kLabelsHeight))
        << "the Appearance tab";
    ASSERT_TRUE(click(inspector, kFillWellX, kFillWellY));
    unsigned long palette = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (unsigned long w : visibleWindows())
            if (w != window && w != inspector && geometry(w).height > 100)
                palette = w;
        return palette != 0 || m_child->poll();
    })) << "the palette";
    const std::string paletteShot = shotNamed("Palette");
    uint32_t swatch = 0;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(palette, paletteShot))
            return false;
        const uint32_t now = PixelAt(paletteShot, kSwatchX, kSwatchY);
        const bool coloured = (now >> 16) != (now & 0xFF) || ((now >> 8) & 0xFF) != (now & 0xFF);
        const bool same = coloured && now == swatch;
        swatch = now;
        return same;
    })) << "the palette drawn";
    // Other colour…, the palette's bottom row.
    const Geometry pg = geometry(palette);
    ASSERT_TRUE(click(palette, pg.width / 2, pg.height - 8));
    const unsigned long colours = waitForTitled("Colours");
    ASSERT_NE(colours, 0ul) << "the colour panel";
    // Shown over the windows: its digits field, white, runs across the
    // panel's top, where the document window beneath shows other pixels.
    const std::string panelShot = shotNamed("Colours");
    EXPECT_TRUE(WaitFor([&] {
        if (!shoot(colours, panelShot))
            return false;
        const Geometry g = geometry(colours);
        const int fieldY = g.height - 90 + 24;
        for (int x = 150; x < 225; x += 5)
            if (PixelAt(panelShot, x, fieldY) != 0xFFFFFF)
                return false;
        const uint32_t corner = PixelAt(panelShot, 4, g.height - 4);
        return ((corner >> 16) & 0xFF) > 200 && ((corner >> 8) & 0xFF) > 200 && (corner & 0xFF) > 200;
    })) << "the colour panel is shown with its controls";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(colours), "key", "--delay", "30", "1", "a", "2", "b",
        "3", "c", "Return", "Escape" }));
    EXPECT_TRUE(WaitFor([&] { return !isShown(colours); })) << "Escape closes the panel";
    const std::string shot = shotNamed("Filled");
    const std::string crop = (m_dir / "other.png").string();
    EXPECT_TRUE(WaitFor([&] {
        return shoot(window, shot)
            && RunToEnd({ "convert", shot, "-crop", "5x5+" + std::to_string(kFillX - 2) + "+" + std::to_string(kFillY - 2),
                            "+repage", crop },
                   m_server.display())
            == 0
            && RunToEnd({ "compare", "-metric", "AE", crop, "-size", "5x5", "xc:#1A2B3C", "null:" }, m_server.display())
            == 0;
    })) << "the label shows the typed colour";
    m_child->terminate();
}

namespace {

// The columns of a screenshot's region that hold dark (text) pixels, as
// the first and last of the run that begins at the first one and ends at a
// gap wider than the gap given; {-1, -1} for none.
std::pair<int, int> InkRun(const std::string& png, int left, int top, int width, int height, int gap)
{
    std::pair<int, int> run { -1, -1 };
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(shot), h = cairo_image_surface_get_height(shot);
        const int stride = cairo_image_surface_get_stride(shot);
        const unsigned char* data = cairo_image_surface_get_data(shot);
        for (int x = left; x < std::min(w, left + width); ++x) {
            bool dark = false;
            for (int y = top; y < std::min(h, top + height) && !dark; ++y) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
                dark = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 110;
            }
            if (!dark)
                continue;
            if (run.first >= 0 && x - run.second > gap)
                break;
            if (run.first < 0)
                run.first = x;
            run.second = x;
        }
    }
    cairo_surface_destroy(shot);
    return run;
}

// The ink width of the text in the family at the size, as cairo draws it.
double InkWidth(const char* family, double size, const char* text)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return extents.width;
}

}

// The inspector is a panel: no menu bar row of its own (the document
// window keeps the menus), and it floats: the document window clicked
// after it, raised over the others, leaves it on top, as the screen shows,
// and so does the document window raised by another client.
TEST_F(InspectorDesktopTest, TheInspectorHasNoMenuBarAndStaysAboveTheDocumentWindowClickedAfterIt)
{
    m_shots = "InspectorAbove";
    const unsigned long window = startAndWait("InspectorAboveStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    std::string layout;
    ASSERT_TRUE(enterLayoutMode(window, &layout)) << "layout mode";
    ASSERT_EQ(chooseViewItem(window, "Inspector"), "");
    const unsigned long inspector = waitForTitled("Inspector");
    ASSERT_NE(inspector, 0ul) << "the Inspector window";
    const Geometry frame = geometry(window);
    const std::string documentShot = shotNamed("Document");
    // Read once the bar is drawn whole (the program may be redrawing it).
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(window, documentShot))
            return false;
        const std::vector<Point> menus = FindWords(documentShot, m_server.display(), 0, 0, frame.width, kMenuBarHeight, { "Edit", "Format" });
        return menus[0].x >= 0 && menus[1].x >= 0;
    })) << "the document window's menu bar";

    // Over the document window, and given the keyboard by a click.
    ASSERT_TRUE(xdotool({ "windowmove", "--sync", std::to_string(inspector), std::to_string(frame.x + 300),
        std::to_string(frame.y + 150) }));
    const std::string panelShot = shotNamed("Panel");
    ASSERT_TRUE(clickUntilChanged(inspector, kAppearanceTabX, kTabsY, panelShot, 0, kTabsY + 12, kLabelsWidth, kLabelsHeight))
        << "the Appearance tab";
    Geometry at;
    std::string alone;
    ASSERT_TRUE(WaitFor([&] {
        at = geometry(inspector);
        return shoot(inspector, panelShot) && !(alone = Region(panelShot, 0, 0, at.width, at.height)).empty()
            && at.x == frame.x + 300;
    }));
    EXPECT_EQ(at.height, 330) << "as tall as the inspector's content, no menu bar over it";
    const std::vector<Point> none = FindWords(panelShot, m_server.display(), 0, 0, at.width, kMenuBarHeight, { "Edit", "Format" });
    EXPECT_LT(none[0].x, 0) << "no menu bar row in the inspector";
    EXPECT_LT(none[1].x, 0) << "no menu bar row in the inspector";

    // A click on the document window's empty layout area raises it.
    ASSERT_TRUE(click(window, 150, frame.height - 40));
    const std::string screen = shotNamed("Screen");
    const std::string crop = std::to_string(at.width) + "x" + std::to_string(at.height) + "+" + std::to_string(at.x)
        + "+" + std::to_string(at.y);
    std::string shown;
    EXPECT_TRUE(WaitFor([&] {
        return RunToEnd({ "import", "-window", "root", "-crop", crop, "+repage", screen }, m_server.display()) == 0
            && !(shown = Region(screen, 0, 0, at.width, at.height)).empty() && shown == alone;
    }, 30)) << "the inspector is still on top of the document window";
    // Raised by another client, as happens without a window manager: the
    // inspector comes back on top. The stacking decides with the screen,
    // where the document window may not have drawn over the inspector yet.
    ASSERT_TRUE(RaiseWindow(m_server.display(), window));
    EXPECT_TRUE(WaitFor([&] {
        return StackedAbove(m_server.display(), inspector, window)
            && RunToEnd({ "import", "-window", "root", "-crop", crop, "+repage", screen }, m_server.display()) == 0
            && (shown = Region(screen, 0, 0, at.width, at.height)) == alone;
    }, 30)) << "the inspector is back on top of the document window raised from outside";
    // The document window did take the click: the View menu's document
    // commands are its own.
    EXPECT_EQ(chooseViewItem(window, "Browse"), "") << "View > Browse Mode, enabled";
    m_child->terminate();
}

// With the document window key, one click on a tab of the inspector turns
// it: the click that gives the panel the keyboard acts as well.
TEST_F(InspectorDesktopTest, WithTheDocumentWindowKeyOneClickOnTheInspectorsTabTurnsIt)
{
    m_shots = "InspectorOneClick";
    const unsigned long window = startAndWait("InspectorOneClickStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    std::string layout;
    ASSERT_TRUE(enterLayoutMode(window, &layout)) << "layout mode";
    ASSERT_EQ(chooseViewItem(window, "Inspector"), "");
    const unsigned long inspector = waitForTitled("Inspector");
    ASSERT_NE(inspector, 0ul) << "the Inspector window";
    const Geometry frame = geometry(window);
    // Apart from the document window, so that a click on either reaches it.
    ASSERT_TRUE(xdotool({ "windowmove", "--sync", std::to_string(inspector), std::to_string(frame.x + frame.width + 10),
        std::to_string(frame.y) }));
    // The document window takes the keyboard back by a click on its empty
    // layout area; clicked again while the inspector, just shown, may still
    // take the keyboard after it.
    int looks = 0;
    unsigned long focused = 0;
    ASSERT_TRUE(WaitFor([&] {
        if ((focused = FocusedWindow(m_server.display())) == window)
            return true;
        if (looks++ % 20 == 0)
            click(window, 150, frame.height - 40);
        return false;
    }, 90)) << "the document window is key; the keyboard is with " << focused;
    ASSERT_TRUE(clickUntilChanged(inspector, kAppearanceTabX, kTabsY, shotNamed("Panel"), 0, kTabsY + 12, kLabelsWidth,
        kLabelsHeight))
        << "one click turns the inspector to its Appearance tab";
    EXPECT_EQ(FocusedWindow(m_server.display()), inspector) << "and gives the inspector the keyboard";
    m_child->terminate();
}

// The calculation dialog of Replace Field Contents: Command-T opens the
// font panel over it; a family and a size chosen in the panel's lists
// redraw the formula in that font.
TEST_F(InspectorDesktopTest, TheCalculationDialogsFontPanelRedrawsTheFormulaInTheChosenFont)
{
    m_shots = "CalcFont";
    const unsigned long window = startAndWait("CalcFontStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(enterLastName(window)) << "the last name entered";
    ASSERT_EQ(chooseViewItem(window, "Replace", kRecordsMenuX, "Refresh"), "") << "Records > Replace Field Contents";
    const unsigned long replace = waitForTitled("Replace Field Contents");
    ASSERT_NE(replace, 0ul) << "the Replace Field Contents dialog";
    ASSERT_TRUE(WaitFor([&] { return shoot(replace, shotNamed("Replace")); }));
    // Specify…, at the dialog's lower right.
    const Geometry dialog = geometry(replace);
    ASSERT_TRUE(click(replace, 385, dialog.height - 76));
    const unsigned long calc = waitForTitled("Specify Calculation");
    ASSERT_NE(calc, 0ul) << "the calculation dialog";

    // The formula view, from the dialog's top left: the first line's band.
    constexpr int kFormulaX = 238, kFormulaY = 110, kFormulaWidth = 401, kLineBand = 26;
    const std::string formulaShot = shotNamed("Formula");
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(calc), "type", "--delay", "40", "12345 " }));
    std::pair<int, int> before;
    ASSERT_TRUE(WaitFor([&] {
        return shoot(calc, formulaShot)
            && (before = InkRun(formulaShot, kFormulaX, kFormulaY, kFormulaWidth, kLineBand, 5)).first >= 0;
    })) << "the typed formula is drawn";

    ASSERT_TRUE(xdotool({ "key", "ctrl+t" }));
    const unsigned long fonts = waitForTitled("Fonts");
    ASSERT_NE(fonts, 0ul) << "the font panel";
    const std::string panelShot = shotNamed("Panel");
    Point mono, size;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(fonts, panelShot))
            return false;
        // The family list's column and the size list's, from the panel's top left.
        mono = FindWord(panelShot, m_server.display(), 10, 30, 220, 220, "Mono");
        size = FindWord(panelShot, m_server.display(), 362, 30, 68, 220, "14");
        return mono.x >= 0 && size.x >= 0;
    }, 60)) << "the panel's family and size lists";
    ASSERT_TRUE(click(fonts, mono.x, mono.y));
    ASSERT_TRUE(click(fonts, size.x, size.y));
    ASSERT_TRUE(WaitFor([&] { return shoot(fonts, shotNamed("Chosen")); }));
    const double expected = InkWidth("DejaVu Sans Mono", 14, "12345");
    std::pair<int, int> after;
    EXPECT_TRUE(WaitFor([&] {
        if (!shoot(calc, formulaShot))
            return false;
        after = InkRun(formulaShot, kFormulaX, kFormulaY, kFormulaWidth, kLineBand, 5);
        return after.first >= 0 && std::abs(after.second - after.first + 1 - expected) <= 2;
    }, 30)) << "the formula in DejaVu Sans Mono 14: " << after.second - after.first + 1 << " px wide, expected "
            << expected << "; before " << before.second - before.first + 1;
    const Point text = FindWord(formulaShot, m_server.display(), kFormulaX, kFormulaY, kFormulaWidth, kLineBand, "12345");
    EXPECT_GE(text.x, 0) << "the formula still reads 12345";
    m_child->terminate();
}
