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
// In the palette: the allowed item Duplicate (the eighth row of the left
// list), the toolbar's first item (the first row of the right list), the
// Add button and Done.
constexpr int kDuplicateRowX = 45, kDuplicateRowY = 211, kFirstShownX = 400, kFirstShownY = 50, kAddX = 301, kAddY = 30,
              kDoneX = 557, kDoneY = 302;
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

// View ▸ Customise Status Toolbar opens the desktop's palette; an item added
// there shows on the toolbar once the palette is done, and is stored for
// the next toolbar of the mode.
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
    const std::string paletteShot = Screenshot("DesktopCustomisePalette.png");
    // The palette lists the allowed items, the first one selected.
    ASSERT_TRUE(WaitFor([&] { return shoot(palette, paletteShot) && ShowsSelection(Region(paletteShot, 20, 42, 200, 14)); }));
    const std::string id = std::to_string(palette);
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kDuplicateRowX), std::to_string(kDuplicateRowY), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] {
        return shoot(palette, paletteShot) && ShowsSelection(Region(paletteShot, 20, kDuplicateRowY - 7, 200, 14));
    })) << "the Duplicate row selected";
    // Added after the toolbar's first item, where the toolbar has room to show it.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kFirstShownX), std::to_string(kFirstShownY), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] {
        return shoot(palette, paletteShot) && ShowsSelection(Region(paletteShot, 380, kFirstShownY - 7, 200, 14));
    })) << "the toolbar's first item selected";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kAddX), std::to_string(kAddY), "click", "1" }));
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kDoneX), std::to_string(kDoneY), "click", "1" }));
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
