/*
 * Exercises free functions that deal with screens, cursors, program launching, Mac Roman text,
 * modal windows, the folder panel and the saved toolbar. Much of what they read or change belongs
 * to the whole process: the screen list, the current cursor, the modal session, the queued panel
 * answers and the preferences. The tests therefore put a known state in place before calling, and
 * where it would outlast them, several undo it afterwards. Panels are answered from a queue filled
 * beforehand, since the call under test does not return until its panel is closed.
 */
#include "framework/CocoaAssists.h"
#include "framework/ScreenConversions.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSCursor.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowController.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Two screens side by side: A (1000 × 800) with the menu bar, B (800 × 600)
// to its right.
class Screens : public ::testing::Test {
protected:
    // Each screen's visible frame is 20 lower than its full frame (780 of 800, 580 of 600), so an
    // answer taken from the wrong one of the two shows up.
    void SetUp() override
    {
        NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1000, 800 } }, CGRect { { 0, 0 }, { 1000, 780 } }, 1),
            NSMake<NSScreen>(CGRect { { 1000, 0 }, { 800, 600 } }, CGRect { { 1000, 0 }, { 800, 580 } }, 2, 16) });
    }
    // The screen list is shared by the process, and one of the tests even empties it.
    void TearDown() override { NSScreen::resetScreens(); }

    // The visible frame of a screen as the functions under test give it, converted from Cocoa's
    // coordinates, which start at the bottom, by FlipScreenRect.
    Vireo::CoordRect Visible(int index)
    {
        CGRect v = NSScreen::screens()[size_t(index)]->visibleFrame();
        return FlipScreenRect({ v.origin.x, v.origin.y, v.size.width, v.size.height });
    }
};

TEST_F(Screens, ARectanglePlacesOnTheScreenHoldingMostOfIt)
{
    struct Case {
        Vireo::CoordRect rect;
        int screen;
    };
    // The screens meet at x = 1000. The rectangle from 900 to 1300 has 100 on A and 300 on B; the
    // one from 700 to 1100 has 300 on A and 100 on B.
    const Case cases[] = {
        { { 10, 300, 100, 100 }, 0 },     // inside A
        { { 1100, 300, 100, 100 }, 1 },   // inside B
        { { 900, 300, 400, 100 }, 1 },    // across, mostly on B
        { { 700, 300, 400, 100 }, 0 },    // across, mostly on A
        { { 5000, 5000, 10, 10 }, 0 },    // outside every screen: the first
    };
    for (const Case& c : cases) {
        Vireo::CoordRect got = GetFrameForScreenContainingRect_Cocoa(c.rect);
        Vireo::CoordRect want = Visible(c.screen);
        EXPECT_EQ(got.left, want.left) << c.rect.left;
        EXPECT_EQ(got.top, want.top) << c.rect.left;
        EXPECT_EQ(got.width, want.width) << c.rect.left;
    }
    // The main device rectangle leaves out the menu bar (780), whereas the height property below
    // gives the full screen (800).
    EXPECT_EQ(GetMainDeviceRect(), (Vireo::XRect { 0, 0, 780, 1000 }));
    EXPECT_EQ(GetNSScreenProperty(kNSScreenWidth, nullptr), 1000);
    EXPECT_EQ(GetNSScreenProperty(kNSScreenHeight, nullptr), 800);
    EXPECT_EQ(GetNSScreenProperty(kNSScreenDepth, nullptr), 32);
    // A property number that is not known answers 0.
    EXPECT_EQ(GetNSScreenProperty(7, nullptr), 0);

    // With no screen at all there is not even a first one to fall back on: the rectangle comes
    // back empty and the width 0.
    NSScreen::setScreens({});
    EXPECT_TRUE(GetFrameForScreenContainingRect_Cocoa({ 0, 0, 10, 10 }).IsEmpty());
    EXPECT_EQ(GetNSScreenProperty(kNSScreenWidth, nullptr), 0);
}

TEST_F(Screens, TheKioskBackdropCoversEveryScreenOnceBehindTheOtherWindows)
{
    auto document = NSMake<NSWindow>(CGRect { { 100, 100 }, { 300, 200 } });
    document->orderFront();
    CreateKioskModeBackgroundWindow();
    NSWindow* backdrop = gKioskWindow;
    ASSERT_NE(backdrop, nullptr);
    CreateKioskModeBackgroundWindow();
    EXPECT_EQ(gKioskWindow, backdrop) << "made once";
    // The union of both screens: 1000 + 800 wide and as high as the taller one, so it also covers
    // the area above B where no screen is.
    EXPECT_EQ(backdrop->frame(), (CGRect { { 0, 0 }, { 1800, 800 } }));
    EXPECT_EQ(backdrop->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_LT(backdrop->level(), NSNormalWindowLevel);
    EXPECT_TRUE(backdrop->isVisible());
    // The list runs from front to back, so a smaller index means nearer the front.
    std::vector<NSWindow*> order = NSWindow::allWindows();
    auto at = [&](NSWindow* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at(document.get()), at(backdrop)) << "the document stays in front";
    CGContext& pixels = backdrop->display();
    EXPECT_EQ(pixels.PixelAt(900, 400), 0xFF000000u) << "black";

    DestroyKioskModeBackgroundWindow();
    EXPECT_EQ(gKioskWindow, nullptr);
    // The backdrop's old pointer is only compared with the list from here on, never followed, as
    // the window may no longer exist.
    order = NSWindow::allWindows();
    EXPECT_EQ(std::find(order.begin(), order.end(), backdrop), order.end()) << "the backdrop is gone";
}

TEST(Cursors, EveryProgramCursorIdMapsAndOthersChangeNothing)
{
    InitCursors();
    const int programCursors[] = { 3, 4, 7, 16, 17, 20, 21, 22, 23, 24, 25 };
    for (int id : programCursors) {
        NSCursor* cursor = AssistsMapCocoaCursor(id);
        ASSERT_NE(cursor, nullptr) << id;
        ASSERT_NE(cursor->image(), nullptr) << id;
        // Ids 20 to 23 have their hot spot in the middle of the image; the other program cursors
        // have it at 1.
        bool centred = id >= 20 && id <= 23;
        CGSize size = cursor->image()->size();
        EXPECT_EQ(cursor->hotSpot().x, centred ? size.width / 2 : 1) << id;
    }
    EXPECT_EQ(AssistsMapCocoaCursor(4), AssistsMapCocoaCursor(7)) << "every busy id is the busy cursor";
    EXPECT_EQ(AssistsMapCocoaCursor(12), NSCursor::closedHandCursor());
    EXPECT_EQ(AssistsMapCocoaCursor(26), NSCursor::dragCopyCursor());

    // The I-beam is set first so that a refused id can be seen to leave the current cursor as it
    // was.
    ASSERT_TRUE(AssistsSetCocoaCursor(1));
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::IBeamCursor());
    for (int id : { 10, 27, -1 }) {
        EXPECT_FALSE(AssistsSetCocoaCursor(id)) << id;
        EXPECT_EQ(NSCursor::currentCursor(), NSCursor::IBeamCursor()) << id;
    }
    SetSystemArrowCursor();
    EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor());
}

TEST(Launching, StartsTheProgramWithItsArgumentsAsTheyStand)
{
    tn::test::TempDir dir;
    // The name holds spaces and a semicolon. A shell would split it and end the command at the
    // semicolon, so a file of exactly this name shows that the argument arrived whole.
    std::filesystem::path made = dir / "made by a; started program";
    ASSERT_TRUE(LanchAppWithArgs("/usr/bin/touch", { made.string() }));
    // The started program runs on its own, so the file may appear after the call has returned. The
    // deadline ends the wait if it never does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(made) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(made));
    // A program that does not exist is reported by the call itself.
    EXPECT_FALSE(LanchAppWithArgs((dir / "no-such-program").string(), {}));
}

std::vector<uint8_t> MacRoman(std::initializer_list<uint8_t> bytes) { return bytes; }

TEST(TextComparison, MacRomanTextComparesUnderItsOptionsAndOnlyToItsLengths)
{
    // "Éte" and "ete": É is 0x83 in Mac Roman.
    const auto accented = MacRoman({ 0x83, 't', 'e' });
    const auto plain = MacRoman({ 'e', 't', 'e' });
    const auto upper = MacRoman({ 'E', 't', 'e' });
    struct Case {
        const std::vector<uint8_t>* a;
        const std::vector<uint8_t>* b;
        bool caseSensitive, diacriticSensitive;
        // 0 where the texts count as equal, 1 where they differ; it gives no order, as E against e
        // is 1 and not negative.
        int16_t result;
    };
    // Case and accents are weighed apart. É against e differs in both, yet is equal with both
    // options off; É against E differs only in the accent, so case sensitivity alone still finds
    // them equal.
    const Case cases[] = {
        { &accented, &plain, false, false, 0 },
        { &accented, &plain, false, true, 1 },
        { &upper, &plain, false, true, 0 },
        { &upper, &plain, true, false, 1 },
        { &accented, &upper, true, false, 0 },
        { &accented, &upper, true, true, 1 },
        { &plain, &plain, true, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caseSensitive << c.diacriticSensitive);
        EXPECT_EQ(InternalComparePStr(c.a->data(), c.b->data(), 3, 3, c.caseSensitive, c.diacriticSensitive), c.result);
    }
    // Only the given lengths are read: the bytes after them differ.
    const auto longer = MacRoman({ 'e', 't', 'e', 'x' });
    EXPECT_EQ(SystemIdenticalText(plain.data(), longer.data(), 3, 3), 0);
    // The first three bytes match, but unequal lengths already make the texts differ.
    EXPECT_EQ(SystemIdenticalText(plain.data(), longer.data(), 3, 4), 1);
    EXPECT_EQ(SystemIdenticalText(plain.data(), longer.data(), 0, 0), 0);
    // Length-prefixed strings.
    const auto pAccented = MacRoman({ 3, 0x83, 't', 'e' });
    const auto pPlain = MacRoman({ 3, 'e', 't', 'e' });
    // The first byte, 3, is the length. This function answers 0 for a match and ignores the
    // accent, whereas SystemEqualString answers true for a match and takes its options from the
    // caller.
    EXPECT_EQ(SystemIdenticalString(pAccented.data(), pPlain.data()), 0);
    EXPECT_TRUE(SystemEqualString(pAccented.data(), pPlain.data(), false, false));
    EXPECT_FALSE(SystemEqualString(pAccented.data(), pPlain.data(), false, true));
}

TEST(ModalExceptions, TheModalWindowsNibNameDecidesIgnoringCase)
{
    tn::test::HeadlessApp app(60);
    EXPECT_FALSE(AllowModalDialogException()) << "no modal window";
    auto window = NSMake<NSWindow>(CGRect { { 0, 0 }, { 200, 100 } });
    // A session makes the window modal without running a loop, so the test can go on asking
    // questions while it lasts.
    NSModalSession session = NSApplication::sharedApplication().beginModalSessionForWindow(window.get());
    EXPECT_FALSE(AllowModalDialogException()) << "no controller";
    struct Case {
        const char* nib;
        bool exception, formatting;
    };
    // No name gives both answers: three are exceptions, two belong to conditional formatting, and
    // the about box is neither.
    for (Case c : { Case { "calcdialog", true, false }, Case { "ScriptingWorkspace", true, false },
             Case { "EditScriptsModal", true, false }, Case { "IDD_Conditional_Formatting", false, true },
             Case { "IDD_TEXT_FORMAT_FOR_CF", false, true }, Case { "IDD_ABOUT", false, false } }) {
        SCOPED_TRACE(c.nib);
        NSWindowController controller;
        controller.initWithWindowNibName(c.nib);
        window->setWindowController(&controller);
        EXPECT_EQ(AllowModalDialogException(), c.exception);
        EXPECT_EQ(ConditionalFormattingDialogHack(), c.formatting);
        // The controller lives only for this pass of the loop, so the window must let go of it
        // before it is destroyed.
        window->setWindowController(nullptr);
    }
    NSApplication::sharedApplication().endModalSession(session);
}

TEST(FolderPanel, ChoosesOneFolderAndAnswersItOrNothingOnCancel)
{
    tn::test::HeadlessApp app(60);
    struct Seen {
        // The starting values are the opposite of what is expected, so the checks below fail if
        // the panel never came up.
        bool files = true, folders = false, multiple = true, create = false;
        std::string title, prompt, start;
    } seen;
    NSModalAnswer ok;
    ok.response = NSModalResponseOK;
    // Runs while the panel is up: it notes how the panel was set up, then picks a folder as the
    // user would.
    ok.action = [&](NSWindow* window) {
        auto* panel = NSDynamicCast<NSOpenPanel>(window);
        ASSERT_NE(panel, nullptr);
        seen = { panel->canChooseFiles(), panel->canChooseDirectories(), panel->allowsMultipleSelection(),
            panel->canCreateDirectories(), panel->title(), panel->prompt(), panel->directoryURL().string() };
        panel->setURL("/srv/exports");
    };
    NSModalAnswers::push(ok);
    std::string path = "unchanged";
    EXPECT_TRUE(Platform_GetDirectory(true, "Export to", "/srv", path));
    EXPECT_EQ(path, "/srv/exports");
    EXPECT_FALSE(seen.files);
    EXPECT_TRUE(seen.folders);
    EXPECT_FALSE(seen.multiple);
    EXPECT_TRUE(seen.create);
    EXPECT_EQ(seen.title, "Export to");
    EXPECT_EQ(seen.prompt, "Choose");
    EXPECT_EQ(seen.start, "/srv");

    NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
    // Reset so that a cancelled panel can be seen to leave the caller's path untouched.
    path = "unchanged";
    EXPECT_FALSE(Platform_GetDirectory(false, "Export to", "/srv", path));
    EXPECT_EQ(path, "unchanged");
}

} // namespace

TEST(ToolbarUpgrade, ASavedBrowseToolbarGainsQuickFindOnceAndOthersStayAsTheyAre)
{
    // A domain of its own keeps the test's preferences apart from those of other programs.
    CFPreferencesSetCurrentApplicationID("ToolbarUpgradeTest");
    const std::string flexible = NSToolbar::kFlexibleSpaceItemIdentifier;
    const std::string quickFind = "QuickFindToolbarItemIdentifier";
    using Items = std::vector<std::string>;
    struct Case {
        const char* what;
        bool converted;
        Items saved;
        Items after;
    };
    const Case cases[] = {
        { "an older toolbar gains both items at its end", false, { "Prev", "Next" }, { "Prev", "Next", flexible, quickFind } },
        { "a toolbar holding quick find is left alone", false, { quickFind, "Next" }, { quickFind, "Next" } },
        { "nothing saved stays unsaved", false, {}, {} },
        { "an upgraded user is not upgraded again", true, { "Prev" }, { "Prev" } },
    };
    for (const Case& c : cases) {
        tn::test::TempDir home;
        setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        // The environment now points to this case's empty directory; the reset drops values still
        // held in memory from the case before.
        CFPreferencesResetAll();
        NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setBoolForKey(c.converted, "QuickFindConversion");
        // Having nothing saved is a case of its own, so no empty list is written for it.
        if (!c.saved.empty())
            NSToolbar::SaveItemIdentifiers("mainToolbar", c.saved);
        NSToolbar::SaveItemIdentifiers("findToolbar", { "Prev" });
        FixupToolbarForQuickFind();
        EXPECT_EQ(NSToolbar::SavedItemIdentifiers("mainToolbar"), c.after) << c.what;
        // The mark is set even where the toolbar was left as it was, so the upgrade is looked at
        // once per user and not at every start.
        EXPECT_TRUE(defaults.boolForKey("QuickFindConversion")) << c.what;
        EXPECT_EQ(NSToolbar::SavedItemIdentifiers("findToolbar"), Items { "Prev" }) << "only the browse toolbar";
        // A second call finds the mark and must not add the two items again.
        FixupToolbarForQuickFind();
        EXPECT_EQ(NSToolbar::SavedItemIdentifiers("mainToolbar"), c.after) << "once only: " << c.what;
        // Dropping the values in memory forces the next read to come from the stored file.
        CFPreferencesResetAll();
        EXPECT_EQ(NSToolbar::SavedItemIdentifiers("mainToolbar"), c.after) << "kept in the store: " << c.what;
        CFPreferencesResetAll();
    }
}
