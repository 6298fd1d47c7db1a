// Layout mode's tools on a private X server, worked as a person works
// them: the pointer pressed on a tool of the status area and carried onto
// the layout, and the layout saved into the file.
#include "ProgramDesktopFixture.h"
#include "ScreenWord.h"

#include <filesystem>

using namespace tn::test;

namespace {

// The status area's Insert Field button and Exit Layout, in the window.
constexpr int kInsertFieldX = 496, kInsertFieldY = kMenuBarHeight + 38 + 20, kExitLayoutX = 705, kExitLayoutY = 82;
// An empty place of the Patient Form's body, right of the birth date, and
// the gap between the birth date's label and field on the same rows.
constexpr int kDropX = 480, kDropY = kMenuBarHeight + kTopArea + 140, kGapX = 122, kGapWidth = 54;
// The Layout Objects menu's title in layout mode's menu bar.
constexpr int kLayoutObjectsMenuX = 479;
// In the Specify Field dialog: LastName, the second field of the list, and OK.
constexpr int kFieldX = 60, kFieldY = 96, kOkX = 257, kOkY = 391;

// The objects of the file's layouts as sqlite3 reads them; the snapshots
// kept for undo (which the program may write at any time) are left out.
std::string StoredLayouts(const std::filesystem::path& file, const std::string& display)
{
    std::string out;
    RunToEnd({ "sqlite3", file.string(),
                 "SELECT CAST(v AS TEXT) FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
                 " AND instr(CAST(v AS TEXT), '<layout ') > 0" },
        display, &out);
    return out;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

}

// The field tool (Insert Field) pressed and carried onto the layout makes a
// field where it is let go: the dialog names its field, the window shows
// it, and once the layout is saved the file holds one field more.
TEST_F(ProgramDesktopTest, TheFieldToolCarriedOntoTheLayoutAddsAFieldWhereItIsLetGo)
{
    const std::string fieldKind = "kind=\"1\" ";
    std::string dump = StoredLayouts(m_file, m_server.display());
    const size_t fieldsBefore = Count(dump, fieldKind);
    ASSERT_GT(fieldsBefore, 0u) << "the file's layouts hold fields";

    const unsigned long window = startAndWait("DesktopFieldToolStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string id = std::to_string(window);
    const std::string shot = Screenshot("DesktopFieldToolLayout.png");
    ASSERT_EQ(chooseLayoutMode(window, shot), "") << "View ▸ Layout Mode";
    // The layout as it rests, before the drag.
    const std::string drop = Region(shot, kDropX - 60, kDropY - 20, 160, 40);
    const std::string gap = Region(shot, kGapX, kDropY - 20, kGapWidth, 40);

    // Pressed on the tool, carried in steps onto the layout, let go there.
    std::vector<std::string> steps { "mousemove", "--window", id, std::to_string(kInsertFieldX), std::to_string(kInsertFieldY),
        "mousedown", "1", "sleep", "0.3" };
    for (int step = 1; step <= 6; ++step)
        for (const std::string& arg : { std::string("mousemove"), std::string("--window"), id,
                 std::to_string(kInsertFieldX + (kDropX - kInsertFieldX) * step / 6),
                 std::to_string(kInsertFieldY + (kDropY - kInsertFieldY) * step / 6), std::string("sleep"), std::string("0.1") })
            steps.push_back(arg);
    steps.insert(steps.end(), { "sleep", "0.3", "mouseup", "1" });
    ASSERT_TRUE(xdotool(steps));

    const unsigned long dialog = waitForTitled("Specify Field");
    ASSERT_NE(dialog, 0ul) << "letting go over the layout does not ask for the field";
    const std::string dialogShot = Screenshot("DesktopFieldToolDialog.png");
    ASSERT_TRUE(WaitFor([&] { return shoot(dialog, dialogShot) && VariedShare(dialogShot) > 0.02; })) << "the dialog is drawn";
    const std::string dialogId = std::to_string(dialog);
    ASSERT_TRUE(xdotool({ "mousemove", "--window", dialogId, std::to_string(kFieldX), std::to_string(kFieldY),
        "click", "1", "sleep", "0.2", "mousemove", "--window", dialogId, std::to_string(kOkX), std::to_string(kOkY), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] { return titled("Specify Field") == 0 || m_child->poll(); })) << "the dialog stays";

    // The new field shows where the pointer let it go.
    const std::string placed = Screenshot("DesktopFieldToolPlaced.png");
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(window, placed))
            return false;
        const std::string now = Region(placed, kDropX - 60, kDropY - 20, 160, 40);
        return !now.empty() && now != drop;
    })) << "no field where the tool was let go";
    // No guide of the drag stays drawn across the form.
    std::string gapNow;
    EXPECT_TRUE(WaitFor([&] { return shoot(window, placed) && (gapNow = Region(placed, kGapX, kDropY - 20, kGapWidth, 40)) == gap; }))
        << "a guide stays drawn after the drag";

    // Exit Layout asks whether to save; Save stores the new field.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kExitLayoutX), std::to_string(kExitLayoutY), "click", "1" }));
    const unsigned long ask = waitForTitled("Save changes to the layout\\?");
    ASSERT_NE(ask, 0ul) << "leaving layout mode does not ask about the changes";
    const std::string askShot = (m_dir / "ask.png").string();
    ASSERT_TRUE(WaitFor([&] { return shoot(ask, askShot) && VariedShare(askShot) > 0.02; })) << "the question is drawn";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(ask), "260", "63", "click", "1" }));
    ASSERT_TRUE(WaitFor([&] {
        dump = StoredLayouts(m_file, m_server.display());
        return Count(dump, fieldKind) > fieldsBefore || m_child->poll();
    })) << "the file does not hold the new field";
    EXPECT_EQ(Count(dump, fieldKind), fieldsBefore + 1);
    RunToEnd({ "import", "-window", id, Screenshot("DesktopFieldToolSaved.png") }, m_server.display());
    m_child->terminate();
}

// Layout Objects ▸ Popover Button and ▸ Button Bar put their objects where
// the layout was last clicked: the popover button with its popover, the
// bar with its three segments. Saved, the file holds each of them.
TEST_F(ProgramDesktopTest, PopoverButtonsAndButtonBarsInsertedFromTheMenuAreSavedWithTheirParts)
{
    const std::string popoverButton = "kind=\"14\" ", popover = "kind=\"15\" ", bar = "kind=\"18\" ", button = "kind=\"10\" ";
    std::string dump = StoredLayouts(m_file, m_server.display());
    const size_t popoverButtons = Count(dump, popoverButton), popovers = Count(dump, popover), bars = Count(dump, bar),
                 buttons = Count(dump, button);

    const unsigned long window = startAndWait("DesktopInsertStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string id = std::to_string(window);
    const std::string shot = Screenshot("DesktopInsertLayout.png");
    ASSERT_EQ(chooseLayoutMode(window, shot), "") << "View ▸ Layout Mode";

    const struct {
        const char* item;
        int x, y;
        // The item's row from the Popover Button row: Button Bar is next.
        int below;
        // A piece of the new object left of where the menu opens.
        int left, top, width, height;
    } inserts[] = { { "Bar", 440, kMenuBarHeight + kTopArea + 80, 1, 310, kMenuBarHeight + kTopArea + 72, 100, 16 },
        { "Popover", 440, kMenuBarHeight + kTopArea + 130, 0, 395, kMenuBarHeight + kTopArea + 125, 26, 10 } };
    for (const auto& insert : inserts) {
        SCOPED_TRACE(insert.item);
        const std::string before = Region(shot, insert.left, insert.top, insert.width, insert.height);
        // The click on the layout is where the new object goes.
        ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(insert.x), std::to_string(insert.y), "click", "1" }));
        unsigned long menu = 0;
        Point row, above;
        const std::string menuShot = Screenshot("DesktopInsertMenu.png");
        for (int tries = 0; tries < 5 && row.x < 0 && !m_child->poll(); ++tries) {
            // A click the busy program did not take yet is given again.
            ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kLayoutObjectsMenuX), "12", "click", "1" }));
            menu = 0;
            WaitFor([&] {
                for (unsigned long other : visibleWindows())
                    if (other != window && geometry(other).height > 20)
                        menu = other;
                return menu != 0 || m_child->poll();
            }, 10);
            if (!menu)
                continue;
            const Geometry g = geometry(menu);
            WaitFor([&] {
                if (!shoot(menu, menuShot))
                    return true;
                // Rows are 25 apart; Oval lies two above Popover Button.
                const Point popover = FindWord(menuShot, m_server.display(), 0, 0, g.width, g.height, "Popover");
                if (popover.x < 0)
                    return false;
                row = { popover.x, popover.y + 25 * insert.below };
                above = { popover.x, popover.y - 50 };
                return true;
            }, 20);
        }
        ASSERT_NE(menu, 0ul) << "Layout Objects does not open";
        ASSERT_GE(row.x, 0) << "no " << insert.item << " item in the menu";
        ASSERT_EQ(ChooseMenuRow(m_server.display(), menu, row.y, above.y, (m_dir / "menu.png").string(),
                      [&](unsigned long w, const std::string& s) { return shoot(w, s); }, [&] { return m_child->poll(); }),
            "");
        // The new object shows where the layout was clicked.
        ASSERT_TRUE(WaitFor([&] {
            if (!shoot(window, shot) || !onlyWindowShown(window))
                return false;
            const std::string now = Region(shot, insert.left, insert.top, insert.width, insert.height);
            return !now.empty() && now != before;
        })) << "nothing shows where the layout was clicked";
        RunToEnd({ "import", "-window", id, Screenshot(std::string("DesktopInserted") + insert.item + ".png") }, m_server.display());
    }

    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kExitLayoutX), std::to_string(kExitLayoutY), "click", "1" }));
    const unsigned long ask = waitForTitled("Save changes to the layout\\?");
    ASSERT_NE(ask, 0ul) << "leaving layout mode does not ask about the changes";
    const std::string askShot = (m_dir / "ask.png").string();
    ASSERT_TRUE(WaitFor([&] { return shoot(ask, askShot) && VariedShare(askShot) > 0.02; })) << "the question is drawn";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(ask), "260", "63", "click", "1" }));
    ASSERT_TRUE(WaitFor([&] {
        dump = StoredLayouts(m_file, m_server.display());
        return Count(dump, bar) > bars || m_child->poll();
    })) << "the file does not hold the new objects";
    EXPECT_EQ(Count(dump, popoverButton), popoverButtons + 1);
    EXPECT_EQ(Count(dump, popover), popovers + 1) << "exactly one popover with the button";
    EXPECT_EQ(Count(dump, bar), bars + 1);
    EXPECT_EQ(Count(dump, button), buttons + 3) << "the bar's three segments";
    m_child->terminate();
}
