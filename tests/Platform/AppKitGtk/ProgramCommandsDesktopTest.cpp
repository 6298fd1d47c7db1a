// The program's commands on a private X server, worked through the
// desktop's own dialogs as a person works them.
#include "ProgramDesktopFixture.h"

#include <fstream>
#include <iterator>

using namespace tn::test;

namespace {

// The View menu's title in the menu bar, and the middles of its items
// Status Toolbar and Customise Status Toolbar from the top of the menu.
constexpr int kViewMenuX = 216, kStatusToolbarItem = 239, kCustomiseItem = 264;
// In the kit's palette, from its top left (720 by 268 for the browse
// toolbar's 21 allowed items, five a row): the allowed item Duplicate (the
// eighth cell), the left end of the toolbar's row, the display mode Icon
// and Text, and Done.
constexpr int kPaletteWidth = 720, kPaletteHeight = 268;
constexpr int kDuplicateX = 337, kDuplicateY = 109, kRowStartX = 16, kRowY = 30, kRowTop = 12, kRowHeight = 36,
              kModeX = 14, kModeY = kPaletteHeight - 22, kDoneX = 671, kDoneY = kPaletteHeight - 22;
constexpr int kToolbarHeight = 38;

// Whether a file under the folder holds the text.
bool StoredUnder(const std::filesystem::path& folder, const std::string& text)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(in)), {});
        if (contents.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// View ▸ Customise Status Toolbar opens the palette the kit draws; an item
// dragged from it into the toolbar's row shows on the toolbar once the
// palette is done, and is stored for the next toolbar of the mode.
TEST_F(ProgramDesktopTest, CustomiseStatusToolbarAddsAnItemThroughTheDesktopsPalette)
{
    // Settings of the case's own: other cases see no customised toolbar.
    const std::filesystem::path settings = m_dir / "settings";
    const unsigned long window = startAndWait("DesktopCustomiseStart.png", { "XDG_CONFIG_HOME=" + settings.string() });
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("DesktopCustomiseToolbar.png");
    const int width = geometry(window).width;
    std::string before;
    ASSERT_TRUE(WaitFor([&] { return shoot(window, shot) && !(before = Region(shot, 0, kMenuBarHeight, width, kToolbarHeight)).empty(); }));

    ASSERT_EQ(chooseMenuItem(window, kViewMenuX, kCustomiseItem, kStatusToolbarItem), "") << "View ▸ Customise Status Toolbar";
    const unsigned long palette = waitForTitled("Customise Toolbar");
    ASSERT_NE(palette, 0ul) << "the palette";
    // Anything the presenter puts above the kit's drawing.
    const int top = geometry(palette).height - kPaletteHeight;
    ASSERT_GE(top, 0);
    ASSERT_EQ(geometry(palette).width, kPaletteWidth);
    const std::string paletteShot = Screenshot("DesktopCustomisePalette.png");
    // The display mode shown is filled.
    std::string row;
    ASSERT_TRUE(WaitFor([&] {
        return shoot(palette, paletteShot) && ShowsSelection(Region(paletteShot, kModeX, top + kModeY - 7, 80, 14))
            && !(row = Region(paletteShot, 10, top + kRowTop, kPaletteWidth - 20, kRowHeight)).empty();
    })) << "the kit's palette with Icon and Text chosen";
    const std::string id = std::to_string(palette);
    auto at = [&](int x, int y) { return std::vector<std::string> { "mousemove", "--window", id, std::to_string(x), std::to_string(top + y) }; };
    std::vector<std::string> drag = at(kDuplicateX, kDuplicateY);
    for (const auto& step : { std::vector<std::string> { "mousedown", "1" }, at(kDuplicateX - 40, kDuplicateY - 20),
             at(kRowStartX, kRowY), std::vector<std::string> { "mouseup", "1" } })
        drag.insert(drag.end(), step.begin(), step.end());
    ASSERT_TRUE(xdotool(drag));
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(palette, paletteShot))
            return false;
        const std::string now = Region(paletteShot, 10, top + kRowTop, kPaletteWidth - 20, kRowHeight);
        return !now.empty() && now != row;
    })) << "Duplicate dragged into the row";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kDoneX), std::to_string(top + kDoneY), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] { return titled("Customise Toolbar") == 0 || m_child->poll(); })) << "the palette closes";

    EXPECT_TRUE(WaitFor([&] {
        if (!shoot(window, shot))
            return false;
        const std::string now = Region(shot, 0, kMenuBarHeight, width, kToolbarHeight);
        return !now.empty() && now != before;
    })) << "the toolbar shows the added item";
    EXPECT_TRUE(WaitFor([&] { return StoredUnder(settings, "DuplicateRecordToolbarItemIdentifier"); }))
        << "the toolbar's set is stored";
    m_child->terminate();
}

}
