// The program on a private X server as a person meets it: its dialogs
// closed by their frame, quitting, resizing, record keys. Every wait is on
// a condition, with a limit of generous seconds.
#include "ProgramDesktopFixture.h"

using namespace tn::test;

namespace {

TEST_F(ProgramDesktopTest, AboutClosedByItsFrameOrByEscapeLeavesTheProgramUsable)
{
    const unsigned long window = startAndWait("DesktopAbout.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_EQ(chooseMenuItem(window, 40, kAboutItem, kPreferencesItem), "") << "the application menu's About";
    unsigned long about = waitForTitled("About");
    ASSERT_NE(about, 0ul) << "About does not open";
    ASSERT_TRUE(closeByFrame(about));
    EXPECT_TRUE(WaitFor([&] { return titled("About") == 0; })) << "About stays after its frame closes it";

    // Preferences opens: About's modal run has ended. Its frame closes it too.
    ASSERT_EQ(chooseMenuItem(window, 40, kPreferencesItem, kAboutItem), "") << "the application menu's Preferences";
    const unsigned long preferences = waitForTitled("Preferences");
    ASSERT_NE(preferences, 0ul) << "Preferences does not open after About";
    ASSERT_TRUE(closeByFrame(preferences));
    EXPECT_TRUE(WaitFor([&] { return titled("Preferences") == 0; })) << "Preferences stays after its frame closes it";

    // A second About opens, and Escape closes it.
    ASSERT_EQ(chooseMenuItem(window, 40, kAboutItem, kPreferencesItem), "") << "the application menu's About";
    about = waitForTitled("About");
    ASSERT_NE(about, 0ul) << "a second About does not open";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(about), "key", "Escape" }));
    EXPECT_TRUE(WaitFor([&] { return titled("About") == 0; })) << "Escape does not close About";

    // The document window takes typing again, and the value is stored.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window) }));
    ASSERT_TRUE(typeLastName(window, "Aboutsen"));
    EXPECT_NE(waitForStored("'Aboutsen'").find("'Aboutsen'"), std::string::npos) << "the document window takes no typing";
    m_child->terminate();
}

// Quitting after an edit saves it and ends the program cleanly, through
// the key and through the menu.
TEST_F(ProgramDesktopTest, QuittingSavesAndExitsWithStatusZero)
{
    struct Way {
        const char* name;
        const char* value;
        // Empty once the way is taken, else the step that did not come.
        std::function<std::string(unsigned long)> quit;
    };
    const Way ways[] = {
        { "Ctrl+Q", "Quitkey", [&](unsigned long w) {
             return xdotool({ "windowfocus", "--sync", std::to_string(w), "key", "ctrl+q" }) ? "" : "the key";
         } },
        { "menu", "Quitmenu", [&](unsigned long w) { return chooseMenuItem(w, 40, kQuitItem, kPreferencesItem); } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove(m_file);
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
        const unsigned long window = startAndWait("DesktopQuit.png");
        ASSERT_NE(window, 0ul) << "no window of the primary file";
        ASSERT_TRUE(typeLastName(window, way.value));
        ASSERT_NE(waitForStored(way.value).find(way.value), std::string::npos);
        ASSERT_EQ(way.quit(window), "");
        ASSERT_TRUE(waitForExit(120)) << "the program does not end";
        EXPECT_EQ(m_child->exitStatus(), 0);
        std::string dump;
        RunToEnd({ "sqlite3", m_file.string(), ".dump" }, m_server.display(), &dump);
        EXPECT_NE(dump.find(way.value), std::string::npos) << "the edit is not in the file after quitting";
    }
}

// The window's content follows its size: the toolbar stays at the top and
// spans the width, the layout stays under it where it was, and a click
// lands in the field drawn there.
TEST_F(ProgramDesktopTest, AResizedWindowKeepsItsToolbarAtTheTopAcrossItsWidthAndItsLayoutBelow)
{
    const unsigned long window = startAndWait("DesktopResize.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("DesktopResize.png");
    const int fieldTop = kMenuBarHeight + kTopArea + 80, toolbarMiddle = kMenuBarHeight + 19;
    ASSERT_TRUE(shoot(window, shot));
    const std::string field = Region(shot, 160, fieldTop, 100, 20);
    ASSERT_FALSE(field.empty());
    struct Size {
        int width, height;
    };
    for (const Size size : { Size { 300, 250 }, Size { 1200, 800 } }) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_TRUE(xdotool({ "windowsize", std::to_string(window), std::to_string(size.width), std::to_string(size.height) }));
        EXPECT_TRUE(WaitFor([&] {
            const Geometry g = geometry(window);
            return (g.width == size.width && g.height == size.height && shoot(window, shot)
                       && DrawnNearRightEdge(shot, toolbarMiddle, 40)
                       && Region(shot, 160, fieldTop, 100, 20) == field)
                || m_child->poll();
        })) << "the toolbar does not reach the right edge, or the layout moved";
    }
    ASSERT_TRUE(typeLastName(window, "Resized"));
    EXPECT_NE(waitForStored("'Resized'").find("'Resized'"), std::string::npos) << "the click missed the field";
    m_child->terminate();
}

// A program dialog has no menu bar of its own (its top is not the document
// window's menu bar), and Select All in its input selects the text there,
// so what is typed next replaces it.
TEST_F(ProgramDesktopTest, ACustomDialogHasNoMenuBarAndSelectAllInItsInputSelectsItsText)
{
    const unsigned long window = startAndWait("DesktopDialog.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("DesktopDialog.png");
    ASSERT_TRUE(shoot(window, shot));
    const std::string menuBar = Region(shot, 0, 0, 200, kMenuBarHeight);
    ASSERT_FALSE(menuBar.empty());
    // The file's fourth script: a dialog with one input for the phone number.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+4" }));
    const unsigned long dialog = waitForTitled("Phone Number");
    ASSERT_NE(dialog, 0ul) << "no custom dialog";
    const std::string dialogShot = Screenshot("DesktopDialogInput.png");
    ASSERT_TRUE(WaitFor([&] { return shoot(dialog, dialogShot) && VariedShare(dialogShot) > 0.02; }));
    EXPECT_NE(Region(dialogShot, 0, 0, 200, kMenuBarHeight), menuBar) << "the dialog carries the menu bar";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(dialog), "type", "--delay", "30", "0221 3456" }));
    ASSERT_TRUE(xdotool({ "key", "ctrl+a", "type", "--delay", "30", "0221 99999" }));
    ASSERT_TRUE(xdotool({ "key", "Return" }));
    const std::string dump = waitForStored("0221 99999'");
    EXPECT_NE(dump.find("'0221 99999'"), std::string::npos) << "Select All left text before the typed number";
    EXPECT_EQ(dump.find("0221 34560221"), std::string::npos);
    m_child->terminate();
}

// Ctrl+Down and Ctrl+Up go to the next and the previous record, from the
// layout and from inside a field alike; what is typed then goes into the
// record gone to.
TEST_F(ProgramDesktopTest, CtrlDownAndCtrlUpGoToTheNextAndThePreviousRecord)
{
    const unsigned long window = startAndWait("DesktopRecordKeys.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("DesktopRecordKeys.png");
    const int fieldTop = kMenuBarHeight + kTopArea + 80;
    // What is seen of a record: the status area's record number, the layout's
    // header (which a scrolled view moves) and the last name.
    struct Seen {
        std::string number, header, lastName;
    };
    auto look = [&] {
        Seen seen;
        if (shoot(window, shot)) {
            seen.number = Region(shot, 0, kMenuBarHeight + 38, 50, 40);
            seen.header = Region(shot, 0, kMenuBarHeight + kTopArea, 200, 40);
            seen.lastName = Region(shot, 160, fieldTop, 240, 20);
        }
        return seen;
    };
    Seen first;
    ASSERT_TRUE(WaitFor([&] { return !(first = look()).lastName.empty(); }));
    const std::string id = std::to_string(window);

    Seen second;
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+Down" }));
    EXPECT_TRUE(WaitFor([&] {
        second = look();
        return (!second.number.empty() && second.number != first.number && second.header == first.header
                   && second.lastName != first.lastName)
            || m_child->poll();
    })) << "Ctrl+Down does not go to the next record";
    ASSERT_TRUE(xdotool({ "key", "ctrl+Up" }));
    EXPECT_TRUE(WaitFor([&] {
        const Seen now = look();
        return (now.number == first.number && now.lastName == first.lastName) || m_child->poll();
    })) << "Ctrl+Up does not go back to the first record";

    // From inside the field: the record changes and the field is left.
    ASSERT_TRUE(enterLastName(window));
    ASSERT_TRUE(xdotool({ "key", "ctrl+Down" }));
    EXPECT_TRUE(WaitFor([&] {
        const Seen now = look();
        return (now.number == second.number && now.lastName == second.lastName) || m_child->poll();
    })) << "Ctrl+Down in a field does not go to the next record";

    ASSERT_TRUE(typeLastName(window, "Zweiter"));
    const std::string dump = waitForStored("'Zweiter'");
    EXPECT_NE(dump.find("'Zweiter'"), std::string::npos);
    EXPECT_NE(dump.find("'Becker'"), std::string::npos) << "the typing went into the first record";
    m_child->terminate();
}

// The Carrier pop-up menu opens under its field, not at the pointer, and
// a second click on the field, now active, opens it again; each choice is
// the field's value.
TEST_F(ProgramDesktopTest, AValueListPopUpOpensUnderItsFieldAndAgainOnASecondClick)
{
    const unsigned long window = startAndWait("DesktopPopUp.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    // The field in the window, from the layout's 160..400 across and
    // 200..220 down.
    const int fieldLeft = 160, fieldBottom = kMenuBarHeight + kTopArea + 220, clickX = 300, clickY = fieldBottom - 10;
    // The menu's rows, from its top.
    constexpr int kRowHeight = 27, kFirstRowMiddle = 17;
    struct Choice {
        int row;
        const char* value;
    };
    for (const Choice choice : { Choice { 1, "BARMER" }, Choice { 2, "DAK" } }) {
        SCOPED_TRACE(choice.value);
        const Geometry placed = geometry(window);
        ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(clickX),
            std::to_string(clickY), "click", "1" }));
        const unsigned long menu = waitForOtherWindow(window);
        ASSERT_NE(menu, 0ul) << "the click shows no menu";
        const Geometry shown = geometry(menu);
        EXPECT_NEAR(shown.x, placed.x + fieldLeft, 6) << "the menu is not under the field's left edge";
        EXPECT_NEAR(shown.y, placed.y + fieldBottom, 6) << "the menu is not under the field";
        ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(menu), "40",
            std::to_string(kFirstRowMiddle + choice.row * kRowHeight), "click", "1" }));
        ASSERT_TRUE(WaitFor([&] { return onlyWindowShown(window); })) << "the menu stays open";
    }
    ASSERT_TRUE(xdotool({ "key", "KP_Enter" }));
    const std::string dump = waitForStored("'DAK'");
    EXPECT_NE(dump.find("'DAK'"), std::string::npos) << "the second choice is not the field's value";
    m_child->terminate();
}

}
