// The inspector window over a window in layout mode: View > Inspector
// opens it, its fields and wells edit the selection in one undo step, a
// field being typed is kept when the layout is saved, and its controls
// rest outside layout mode.
#include "LayoutModeFixture.h"
#include "SqliteCli.h"

#include "app/AppCommand.h"
#include "cocoa/TNFontListBridge.h"
#include "app/AppUpdateCommand.h"
#include "framework/CMacCmdUI.h"
#include "framework/XResString.h"
#include "framework/TNXHyperLinkButton.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/InspectorWindowUI.h"
#include "layoutmode/LAY_TabOrder.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/NSColorIGColor.h"
#include "layoutmode/SwatchPaletteView.h"
#include "layoutmode/TNDataFormattingNumberInspectorViewController.h"
#include "layoutmode/TNDataFormattingTimeInspectorViewController.h"
#include "layoutmode/TNInspectorKeySource.h"
#include "layoutmode/TNInspectorTextField.h"
#include "layoutmode/TNInspectorWindowController.h"
#include "layoutmode/TNXIViewColorWell.h"

#include "AppKit/CGWindowCapture.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSlider.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowFrameAutosave.h"
#include "Trellis/TNLayout.h"
#include "Trellis/ThemeDef.h"
#include "Trellis/TNTheme.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
constexpr LO::Key kLastName = tn::test::kLastName;
// The size tests rely on this object's text being of size 12 at the start.
constexpr LO::Key kLabel = 3;

// Fixture for one layout window plus the application's inspector. The inspector is a singleton
// that outlives each test, so a test may open it freely but it has to be closed again before the
// next one starts.
class InspectorWindowTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        // In points a number typed into a field equals the layout's own coordinate, so the tests
        // can compare "150" directly with a width of 150. A test that wants another unit sets it
        // after this.
        m_w->SetRulerUnits(2); // points
    }
    void TearDown() override
    {
        // Closed while the layout window still exists; the base class takes its own things down
        // only afterwards.
        m_inspector.SetEnabled(false);
        tn::test::LayoutModeTest::TearDown();
    }
    // Opens the singleton inspector and hands out its first controller. The reference stays usable
    // after the inspector is closed, because closing keeps the first controller and drops only the
    // further ones.
    TNInspectorWindowController& Open()
    {
        m_inspector.SetEnabled(true);
        EXPECT_FALSE(m_inspector.Controllers().empty());
        return *m_inspector.Controllers().front();
    }
    // Finds a control by its tag and insists on its class, so that a tag given to another kind of
    // control fails here with the tag in the message.
    TNInspectorTextField& Field(TNInspectorWindowController& c, int tag)
    {
        auto* field = NSDynamicCast<TNInspectorTextField>(c.controlWithTag(tag));
        EXPECT_NE(field, nullptr) << tag;
        return *field;
    }
    // Types the text into the field as the user would, without ending.
    void Type(TNInspectorTextField& field, const std::string& text)
    {
        // The window has to be key before the text goes in, and selecting the old text first makes
        // the insertion replace it: "150" typed over "79" gives "150" and not "79150". The field
        // is left in the middle of editing.
        field.window()->makeKeyWindow();
        field.selectText();
        field.insertText(Vireo::unistring::FromUTF8(text).str());
    }
    // The proxies hold what the last analysis of the selection found, not the live object. After
    // an undo or an edit, a test selects again before it reads one.
    PropProxy& Proxy(PropBase::Key key) { return *PropGroupProxy::GetSelectionPropsProxy().GetProxy(key); }
    // Tests compare this count with one taken just before the action, so steps made by the setup
    // don't matter.
    size_t Steps() { return m_w->GetCommandManager().UndoCount(); }

    // The one inspector, which layout commits and the menu reach.
    InspectorWindowUI& m_inspector = dynamic_cast<InspectorWindowUI&>(InspectorUI::GetInstance());
};

// Stands in for a menu item and keeps what the update handler reports. A check of -1 means that no
// mark was set at all, which differs from 0, an item explicitly unchecked.
struct RecordingCmdUI : CMacCmdUI {
    void Enable(signed char on) override { enabled = on != 0; }
    void SetCheck(int mark) override { check = mark; }
    bool enabled = false;
    int check = -1;
};

// Asks the command handler for the present state of one menu item. Each call starts with a fresh
// recorder, so nothing is carried over from an earlier query.
RecordingCmdUI Update(unsigned int id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    AppUpdateCommand(nullptr, &ui, Scripted::No);
    return ui;
}

}

// Command 51329 opens the inspector and, given again, closes it; 51330 adds a further window and
// is enabled only while the inspector is open.
TEST_F(InspectorWindowTest, TheViewMenuOpensTheInspectorAndChecksItsItem)
{
    InspectorUI& inspector = InspectorUI::GetInstance();
    MENU::Update(m_w, 0);
    EXPECT_TRUE(Update(51329).enabled);
    EXPECT_EQ(Update(51329).check, 0);
    EXPECT_FALSE(Update(51330).enabled) << "no inspector to add to";

    ASSERT_TRUE(AppExecuteCommand(nullptr, 51329, Scripted::No, Confirm::Yes));
    ASSERT_TRUE(inspector.IsEnabled());
    // Bound by reference, so the later size checks see the live list: one window after opening,
    // two after the further one, one again after closing.
    auto& windows = dynamic_cast<InspectorWindowUI&>(inspector).Controllers();
    ASSERT_EQ(windows.size(), 1u);
    NSWindow* shown = windows.front()->window();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->title(), "Inspector");
    EXPECT_TRUE(inspector.FirstSubject().Get());
    EXPECT_TRUE(inspector.SecondSubject().Get());
    EXPECT_EQ(Update(51329).check, 1);
    EXPECT_TRUE(Update(51330).enabled);

    ASSERT_TRUE(AppExecuteCommand(nullptr, 51330, Scripted::No, Confirm::Yes));
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_TRUE(windows.back()->window()->isVisible());

    // Hidden while a layout is edited, back afterwards.
    inspector.ShowInspector(false);
    EXPECT_FALSE(shown->isVisible());
    // Hiding leaves the inspector enabled, and that is why showing it again needs no new command.
    // Closing through the menu also clears the enabled state and tells the observers.
    EXPECT_TRUE(inspector.IsEnabled());
    inspector.ShowInspector(true);
    EXPECT_TRUE(shown->isVisible());

    ASSERT_TRUE(AppExecuteCommand(nullptr, 51329, Scripted::No, Confirm::Yes));
    EXPECT_FALSE(inspector.IsEnabled());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(windows.size(), 1u) << "the further window closes";
    EXPECT_EQ(Update(51329).check, 0);
    EXPECT_FALSE(Update(51330).enabled);
    EXPECT_FALSE(inspector.FirstSubject().Get());
}

TEST_F(InspectorWindowTest, TypedValuesEditTheSelectionInOneUndoStepAndBadTextChangesNothing)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    inspector.selectTab(1);
    TNInspectorTextField& width = Field(inspector, 203);
    const double before = Object(kLastName).GetBounds().Width();
    // The comparison works on a whole-numbered width, which the field shows without decimals.
    EXPECT_EQ(width.stringValue(), std::to_string(int(before))) << "the selection's width";
    EXPECT_TRUE(width.isEnabled());

    const size_t steps = Steps();
    Type(width, "150");
    // The Return below is sent to the application and not to the field, so it arrives only if this
    // window is key and the field is its first responder. Both are asserted first to make a lost
    // key easy to tell from a failed edit.
    ASSERT_EQ(NSApp->keyWindow(), width.window());
    ASSERT_EQ(width.window()->firstResponder(), &width);
    m_app.keyDown("\r");
    m_app.runFor(0.01);
    EXPECT_EQ(Object(kLastName).GetBounds().Width(), 150);
    EXPECT_EQ(Steps(), steps + 1) << "one step";
    EXPECT_EQ(width.stringValue(), "150");

    // Text that is no number within the property's type changes nothing.
    for (const char* bad : { "abc", "", "12x", "nan", "inf", "1e300" }) {
        // Each text fails in its own way: "abc" and the empty text hold no number, "12x" has a
        // rest after it, "nan" and "inf" are read as numbers by many parsers but are not finite,
        // and "1e300" fits a double but not a float, which ends near 3.4e38.
        SCOPED_TRACE(bad);
        Type(width, bad);
        // Committing reports success although the value is refused: editing ends, and the field
        // goes back to 150 instead of holding on to the bad text.
        EXPECT_TRUE(width.commitEditing());
        EXPECT_EQ(Object(kLastName).GetBounds().Width(), 150);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(width.stringValue(), "150") << "the field shows the value again";
    }

    // A single undo returns to the starting width, which also shows that none of the bad texts
    // left a step behind. The object changes at once, while the proxy and the field are checked
    // only after the selection has been analysed again.
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(Object(kLastName).GetBounds().Width(), before);
    Select({ kLastName });
    EXPECT_EQ(Proxy(PropBase::kObjectSizeW).GetValueFloat(), before);
    EXPECT_EQ(width.stringValue(), std::to_string(int(before))) << "the field follows the next analysis";
}

// A width typed as if the ruler were in points while it is in inches
// would carry the field far past the layout's right edge: it is refused,
// the field shows the width again and no undo step is taken.
TEST_F(InspectorWindowTest, AWidthTypedPastTheLayoutIsRefused)
{
    // Replaces the points set by the fixture. At 72 points to the inch, 150 inches would be a
    // width of 10800 in layout coordinates.
    m_w->SetRulerUnits(0); // inches
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    inspector.selectTab(1);
    TNInspectorTextField& width = Field(inspector, 203);
    const Vireo::XRect before = Object(kLastName).GetBounds();
    const std::string shown = width.stringValue();
    // If the field already showed "150", the last check could not tell the restored width from the
    // refused text.
    ASSERT_NE(shown, "150");
    const size_t steps = Steps();
    Type(width, "150");
    EXPECT_TRUE(width.commitEditing());
    EXPECT_TRUE(Object(kLastName).GetBounds() == before);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(width.stringValue(), shown) << "the field shows the width again";
}

TEST_F(InspectorWindowTest, AFieldBeingTypedIsKeptWhenTheLayoutIsSaved)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    Type(Field(inspector, 202), "40");
    // Shows that nothing has ended the edit so far, so the 40 found in the stored object can only
    // have got there through the save made by the next call.
    EXPECT_TRUE(Field(inspector, 202).isEditing());
    // Saves the layout and reads the object back. It is the only call between the two checks of
    // the editing state, and so the one that has to commit the field.
    const std::unique_ptr<LO> stored = Stored(kLastName);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetBounds().top, 40);
    EXPECT_FALSE(Field(inspector, 202).isEditing());
}

TEST_F(InspectorWindowTest, TheFillWellsSwatchFillsTheSelectionAndShowsItsColour)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    inspector.selectTab(2);
    auto* well = NSDynamicCast<TNXIViewColorWell>(inspector.controlWithTag(301));
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->overrideHex(), -1) << "the nib's variant";
    EXPECT_EQ(well->overrideThemeColors(), 1);
    NSWindow& window = *inspector.window();
    window.makeKeyAndOrderFront(nullptr);
    // A point inside the well's swatch part, in the well's own coordinates; the null view turns it
    // into window coordinates, which the simulated mouse takes. A click there opens the palette.
    const CGPoint centre = well->convertPointToView({ 22, 12 }, nullptr);
    m_app.mouseDown(window, centre);
    m_app.mouseUp(window, centre);
    m_app.runFor(0.01);
    SwatchPaletteView* palette = well->palette();
    ASSERT_NE(palette, nullptr);

    const size_t steps = Steps();
    // Which cell is used does not matter. The same index gives both the place to click and the
    // expected colour, so the test ties the grid's geometry to the colour table.
    constexpr NSInteger kCell = 37;
    const CGRect cell = palette->standardColorsGrid().rectForIndex(kCell);
    // The middle of the cell, so that the click keeps clear of the neighbouring cells. The palette
    // lives in the popover's window, and the point is therefore in that window's coordinates and
    // not in the inspector's.
    const CGPoint at = palette->standardColorsGrid().convertPointToView(
        { cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2 }, nullptr);
    NSWindow& popover = *palette->window();
    m_app.mouseDown(popover, at);
    m_app.mouseUp(popover, at);
    m_app.runFor(0.01);
    EXPECT_FALSE(well->popover()) << "the choice closes the palette";
    const Vireo::TNStyle::Color expected = IColorPalette::ColorForIndex(kCell);
    // Looks in the label's local values, where an edit of this one object is kept. The result is
    // null when no such value is set, hence the fatal check before it is dereferenced.
    const Vireo::TNStyle::Value* fill
        = Object(kLastName).GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundColor);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(std::get<Vireo::TNStyle::Color>(*fill), expected);
    EXPECT_EQ(Steps(), steps + 1);

    // The well's swatch on the screen is the chosen colour.
    window.displayIfNeeded();
    const CGPoint onScreen = { window.frame().origin.x + centre.x, window.frame().origin.y + centre.y };
    // Takes a square of 5 by 5 around the click point. It starts 2 before the centre in both
    // directions, which puts the centre at pixel 2, 2.
    CGContextRef image = CGWindowListCreateImage(CGRectMake(onScreen.x - 2, onScreen.y - 2, 5, 5));
    ASSERT_TRUE(image);
    // The mask drops the top byte and leaves red, green and blue, from high to low. A colour of 1,
    // 0.5, 0 would be expected as 0xFF8000, since 0.5 * 255 = 127.5 is rounded to 128.
    const uint32_t pixel = image->PixelAt(2, 2) & 0xFFFFFF;
    auto byte = [](float v) { return uint32_t(std::lround(v * 255)); };
    EXPECT_EQ(pixel, byte(expected.red) << 16 | byte(expected.green) << 8 | byte(expected.blue));
}

// The palette's Other colour… opens the colour panel, a window of its own,
// on the well's colour; digits and Return there fill the selection as one
// undo step, and Escape closes the panel without another change.
TEST_F(InspectorWindowTest, OtherColourOpensTheColourPanelWhoseChoiceFillsTheSelection)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    inspector.selectTab(2);
    auto* well = NSDynamicCast<TNXIViewColorWell>(inspector.controlWithTag(301));
    ASSERT_NE(well, nullptr);
    NSWindow& window = *inspector.window();
    window.makeKeyAndOrderFront(nullptr);
    const CGPoint centre = well->convertPointToView({ 22, 12 }, nullptr);
    m_app.mouseDown(window, centre);
    m_app.mouseUp(window, centre);
    m_app.runFor(0.01);
    SwatchPaletteView* palette = well->palette();
    ASSERT_TRUE(palette && palette->otherColorButton());
    NSButton& other = *palette->otherColorButton();
    const CGPoint at = other.convertPointToView({ other.bounds().size.width / 2, other.bounds().size.height / 2 }, nullptr);
    NSWindow& popover = *palette->window();
    m_app.mouseDown(popover, at);
    m_app.mouseUp(popover, at);
    m_app.runFor(0.01);
    EXPECT_FALSE(well->popover()) << "the palette gives way to the panel";
    NSColorPanel& panel = *NSColorPanel::sharedColorPanel();
    ASSERT_TRUE(panel.isVisible());
    // The panel is shared by the whole application, so being visible is not enough: its target
    // decides which well receives the colour.
    EXPECT_EQ(panel.target(), well) << "the panel edits this well";
    EXPECT_TRUE(panel.showsAlpha());

    const size_t steps = Steps();
    panel.makeKeyAndOrderFront(nullptr);
    // Focus and selection come first, because the digits are sent as single key presses through
    // the application and have to replace the colour already in the field.
    panel.makeFirstResponder(panel.hexField());
    panel.hexField()->selectText();
    for (char c : std::string("1A2B3C"))
        m_app.keyDown(std::string(1, c));
    // 36 is the Mac's key code for Return, and 53, used further down, the one for Escape.
    m_app.keyDown("\r", 36);
    m_app.runFor(0.01);
    const Vireo::TNStyle::Value* fill
        = Object(kLastName).GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundColor);
    ASSERT_NE(fill, nullptr);
    // Compared as a packed number with alpha in the lowest byte, which avoids comparing floats.
    // Six digits were typed, and the FF at the end shows that the fill is fully opaque.
    EXPECT_EQ(TruncatedHex(*NSColorWithTNStyleColor(std::get<Vireo::TNStyle::Color>(*fill))), 0x1A2B3CFFu);
    EXPECT_EQ(Steps(), steps + 1);

    m_app.keyDown("\x1b", 53);
    m_app.runFor(0.01);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(Steps(), steps + 1) << "closing changes nothing";
    // Releases the well from the shared panel, which lives on after this test's inspector.
    well->deactivate();
}

TEST_F(InspectorWindowTest, TheControlsRestOutsideLayoutModeAndWhileTheTabOrderIsEdited)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    NSControl& width = Field(inspector, 203);
    // The rows run in order on one open inspector, and each sets both the mode and the tab-order
    // state. The last row repeats the first to show that the controls come back after having
    // rested.
    const struct {
        int mode;
        bool tabOrder;
        bool enabled;
    } cases[] = {
        { Vireo::DataEntryView::kLayoutMode, false, true },
        { Vireo::DataEntryView::kLayoutMode, true, false },
        { Vireo::DataEntryView::kBrowseMode, false, false },
        { Vireo::DataEntryView::kLayoutMode, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.tabOrder ? " tab order" : ""));
        m_inspector.UserModeChanged(c.mode);
        m_inspector.TabOrderModeChanged(c.tabOrder);
        EXPECT_EQ(width.isEnabled(), c.enabled);
        // Only the controls rest. The window itself stays on the screen in every mode.
        EXPECT_TRUE(inspector.window()->isVisible());
    }
    // An empty selection disables the width even in layout mode, so the checks that follow select
    // the label again before they expect an enabled field.
    Select({});
    EXPECT_FALSE(width.isEnabled()) << "nothing selected";

    // The window's own mode switches and tab-order setup reach the inspector.
    Select({ kLastName });
    ASSERT_TRUE(width.isEnabled());
    LAY_SetTabOrder(m_w);
    ASSERT_NE(LAY_GetTabOrderLayer(), nullptr);
    EXPECT_FALSE(width.isEnabled()) << "while the tab order is set";
    LAY_CloseTabWindow(false);
    EXPECT_TRUE(width.isEnabled());
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    EXPECT_FALSE(width.isEnabled()) << "browse mode";
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    // The selection is made anew after the return to layout mode; without one the width would rest
    // for that reason, and the check would say nothing about the mode.
    Select({ kLastName });
    EXPECT_TRUE(width.isEnabled()) << "layout mode again";
}

// What the quit stores opens an inspector again with the first mode of the
// next start's first window, with the frame and tab it had, in front of that
// window; a closed one, nothing stored or a reset keeps it closed.
TEST_F(InspectorWindowTest, AnInspectorOpenAtQuitOpensAgainWithItsFrameAndTab)
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // What this case stores reaches no later case, however it ends.
    struct Forget {
        ~Forget() { InspectorWindowUI().ClearDefaults(); }
    } forget;
    constexpr int kLayout = Vireo::DataEntryView::kLayoutMode, kBrowse = Vireo::DataEntryView::kBrowseMode;
    // Only the origin is used. The window keeps its own size, and the zeros here are not read.
    const CGRect moved = CGRectMake(123, 234, 0, 0);
    constexpr int kTab = 2;
    enum class Quit { Open, Closed, Reset, Nothing };
    const struct {
        const char* name;
        Quit quit;
        int firstMode;
    } cases[] = {
        { "open, browse mode first", Quit::Open, kBrowse },
        { "open, layout mode first", Quit::Open, kLayout },
        { "closed", Quit::Closed, kBrowse },
        { "open, then the dialog settings reset", Quit::Reset, kBrowse },
        { "nothing stored", Quit::Nothing, kBrowse },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGRect frame {};
        {
            // Instances of its own play the quit and the next start within one process. The inner
            // block destroys the first before the second is made, so only the stored defaults can
            // pass anything between them.
            InspectorWindowUI quitting;
            quitting.UserModeChanged(kLayout);
            quitting.SetEnabled(true);
            ASSERT_FALSE(quitting.Controllers().empty());
            TNInspectorWindowController& first = *quitting.Controllers().front();
            ASSERT_NE(first.tabView(), nullptr);
            ASSERT_GT(first.tabView()->numberOfTabViewItems(), kTab);
            frame = first.window()->frame();
            frame.origin = moved.origin;
            first.window()->setFrame(frame);
            first.selectTab(kTab);
            // For the closed case this closes the inspector before its state is stored; in the
            // other cases it is already open and stays so.
            quitting.SetEnabled(c.quit != Quit::Closed);
            // Has to come before the inspector is closed at the end of the block, since it stores
            // the state as it is now. The open cases also show that the later closing does not
            // overwrite what was stored.
            quitting.UpdateDefaults();
            if (c.quit == Quit::Reset)
                quitting.ClearDefaults();
            // Removes just the visible flag, while the tab and the frame may still be stored. The
            // inspector has to stay closed all the same, so the flag alone decides.
            if (c.quit == Quit::Nothing)
                defaults.removeObjectForKey(InspectorWindowUI::kVisibleDefault);
            quitting.SetEnabled(false);
        }
        const bool opens = c.quit == Quit::Open;
        InspectorWindowUI next;
        // The first mode an instance hears of is what makes it read the defaults, be it browse or
        // layout mode.
        next.UserModeChanged(c.firstMode);
        EXPECT_EQ(next.IsEnabled(), opens);
        EXPECT_EQ(next.FirstSubject().Get(), opens) << "observers hear of it";
        if (opens) {
            ASSERT_FALSE(next.Controllers().empty());
            const TNInspectorWindowController& first = *next.Controllers().front();
            EXPECT_TRUE(first.window()->isVisible());
            EXPECT_EQ(first.window()->frame(), frame);
            EXPECT_EQ(first.selectedTab(), kTab);
        }
        if (c.quit == Quit::Reset) {
            EXPECT_FALSE(defaults.objectForKey(InspectorWindowUI::kTabDefault).has_value());
            // AppKit stores the frame of a window with an autosave name under this prefix followed
            // by the name, so the key is built here the same way.
            EXPECT_FALSE(NSUserDefaultsFrameForKey(std::string("NSWindow Frame ") + InspectorWindowUI::kFrameName))
                << "the frame is forgotten";
        }
        // Read once: closed by the user, it stays closed on later switches.
        next.SetEnabled(false);
        next.UserModeChanged(c.firstMode == kLayout ? kBrowse : kLayout);
        next.UserModeChanged(c.firstMode);
        EXPECT_FALSE(next.IsEnabled());
    }

    // At start it comes up with the first document window, over it.
    NSWindow* document = NSApp->mainWindow();
    ASSERT_NE(document, nullptr);
    // Sets the flag directly, without a quitting instance. The document is then taken off the
    // screen, so that the new instance starts with no document window in front.
    defaults.setBoolForKey(true, InspectorWindowUI::kVisibleDefault);
    document->orderOut(nullptr);
    InspectorWindowUI started;
    // An ordinary window that becomes main, to show that the inspector waits for a document window
    // and does not open over just anything.
    auto dialog = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
    dialog->makeKeyAndOrderFront();
    ASSERT_EQ(NSApp->mainWindow(), dialog.get());
    EXPECT_FALSE(started.IsEnabled()) << "no document window yet";
    dialog->close();
    document->makeKeyAndOrderFront();
    ASSERT_TRUE(started.IsEnabled());
    // The inspector lies in front, yet the document stays the main window, so commands keep going
    // to the document.
    ASSERT_EQ(NSApp->mainWindow(), document);
    ASSERT_FALSE(NSWindow::allWindows().empty());
    EXPECT_EQ(NSWindow::allWindows().front(), started.Controllers().front()->window())
        << "the inspector in front of the document window";
    started.SetEnabled(false);
}

TEST_F(InspectorWindowTest, TheGradientSliderShowsTheAngleTurnedAndTheFormatOptionsMoveTheFocus)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    auto* slider = NSDynamicCast<NSSlider>(inspector.controlWithTag(304));
    ASSERT_NE(slider, nullptr);
    m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kGraphicFillGradientAngle)->Read(10, true, false);
    // The slider runs the other way round and starts a quarter turn off: it shows 90 minus the
    // property's angle, so 10 appears as 80. Going back, 100 gives 90 - 100 = -10, which is kept
    // as 350.
    EXPECT_EQ(slider->doubleValue(), 80);
    slider->setDoubleValue(100);
    // Setting a value from code sends no action, so the click is what carries the new angle to the
    // property.
    slider->performClick(nullptr);
    EXPECT_EQ(Proxy(PropBase::kGraphicFillGradientAngle).GetValueInt(), 350);

    // Each option puts the focus where its text goes, or leaves it.
    NSWindow& window = *inspector.window();
    // Switching an option on moves the focus to the text field that belongs to it, such as 401 to
    // 402. Switching it off leaves the focus alone, which the rows with 0 check.
    const struct {
        int option;
        NSInteger state;
        int focused; // 0: where it was
    } cases[] = { { 401, 1, 402 }, { 403, 1, 404 }, { 403, 0, 0 }, { 401, 0, 0 }, { 411, 1, 412 }, { 413, 1, 414 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Each row starts with the focus in the left field, so "where it was" is a known control
        // and no row depends on the one before.
        Field(inspector, 201).selectText();
        auto* option = NSDynamicCast<NSButton>(inspector.controlWithTag(c.option));
        ASSERT_NE(option, nullptr);
        option->setState(c.state);
        // Sends the action with the state just set. A simulated click would flip that state first
        // and so test the opposite case.
        option->sendAction(option->action(), option->target());
        EXPECT_EQ(window.firstResponder(), c.focused ? inspector.controlWithTag(c.focused) : inspector.controlWithTag(201));
    }
    // The time panel's separator choice: its first item is the typed one.
    auto choice = NSMake<NSPopUpButton>();
    for (const char* title : { "Other", ":" })
        choice->addItemWithTitle(title);
    // The separator ":" comes first and must leave the focus on 201; "Other" then moves it to 416,
    // where the separator is typed.
    for (NSInteger item : { 1, 0 }) {
        Field(inspector, 201).selectText();
        choice->selectItemAtIndex(item);
        inspector.timePanel()->symbolSelected(choice.get());
        EXPECT_EQ(window.firstResponder(), inspector.controlWithTag(item == 0 ? 416 : 201)) << item;
    }
}

// With nothing selected the gradient slider shows no angle (its minimum)
// and rests, whether the inspector opens from the menu in layout mode or
// comes back at start in browse mode before layout mode is entered.
TEST_F(InspectorWindowTest, TheGradientSlidersEmptyStateIsTheSameOpenedFromTheMenuOrRestored)
{
    // Runs however the test ends, also after a fatal check, so the visible flag stored below
    // cannot open an inspector in a later test.
    struct Forget {
        ~Forget() { InspectorWindowUI().ClearDefaults(); }
    } forget;
    auto slider = [](TNInspectorWindowController& c) {
        auto* s = NSDynamicCast<NSSlider>(c.controlWithTag(304));
        EXPECT_NE(s, nullptr);
        return s;
    };
    Select({});
    NSSlider* fromMenu = slider(Open());
    ASSERT_NE(fromMenu, nullptr);
    EXPECT_EQ(fromMenu->doubleValue(), fromMenu->minValue()) << "opened from the menu";
    EXPECT_FALSE(fromMenu->isEnabled());
    m_inspector.SetEnabled(false);

    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    m_w->UpdateWindow();
    NSUserDefaults::standardUserDefaults().setBoolForKey(true, InspectorWindowUI::kVisibleDefault);
    // A second instance, apart from the singleton, goes through a restored start: opened in browse
    // mode, then switched to layout mode with nothing selected. It is told of each mode by hand.
    InspectorWindowUI restored;
    restored.UserModeChanged(Vireo::DataEntryView::kBrowseMode);
    ASSERT_TRUE(restored.IsEnabled());
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    m_w->UpdateWindow();
    restored.UserModeChanged(Vireo::DataEntryView::kLayoutMode);
    Select({});
    NSSlider* atStart = slider(*restored.Controllers().front());
    ASSERT_NE(atStart, nullptr);
    // The first slider is read here after its inspector was closed, which works because closing
    // keeps the first controller and its controls.
    EXPECT_EQ(atStart->doubleValue(), fromMenu->doubleValue()) << "restored at start";
    EXPECT_EQ(atStart->isEnabled(), fromMenu->isEnabled());
    restored.SetEnabled(false);
}

TEST_F(InspectorWindowTest, TheNegativeColourWellsBoxShowsTheSwitchInvertedAndSetsIt)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    inspector.selectTab(3);
    auto* well = NSDynamicCast<TNXIViewColorWell>(inspector.controlWithTag(405));
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->useNegativeColor());
    Prop& negative = *m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kNumUseNegativeColor);
    // Each row gives the property a value, checks that the box shows its opposite, then sets the
    // box to the other state. With the property on, the box is shown off and gets switched on. The
    // box therefore changes in both rows, and each has a step to record.
    for (bool on : { true, false }) {
        SCOPED_TRACE(on);
        negative.Read(on ? 1 : 0, true, false);
        well->showPalette();
        ASSERT_NE(well->palette(), nullptr);
        EXPECT_EQ(well->palette()->noColorCheckboxValue(), !on);
        NSButton* box = well->palette()->noColorButton();
        ASSERT_NE(box, nullptr);
        box->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
        const size_t steps = Steps();
        // Hands the box over as the sender, as its own action would; the well tells from it that
        // the switch was meant and not a colour.
        well->colorSelected(box);
        EXPECT_FALSE(well->popover());
        EXPECT_EQ(Steps(), steps + 1) << "the switch reached the selection";
    }
}

// A window open before the selection follows it; one size shows as the
// field's number and, beside it, with its unit.
TEST_F(InspectorWindowTest, TheFieldsFollowALaterSelectionAndASizeShowsBothAsTypedAndWithItsUnit)
{
    TNInspectorWindowController& inspector = Open();
    TNInspectorTextField& size = Field(inspector, 101);
    // The unit's text is taken from the string resources in the expected value too, so the check
    // does not depend on the wording.
    NSControl& withUnit = *inspector.controlWithTag(106);
    EXPECT_FALSE(size.isEnabled()) << "nothing selected";
    Select({ kLabel });
    EXPECT_TRUE(size.isEnabled());
    EXPECT_EQ(size.stringValue(), "12");
    EXPECT_EQ(withUnit.stringValue(), "12" + XGetResString(329, 699).ToUTF8());

    const size_t steps = Steps();
    Type(size, "18");
    EXPECT_TRUE(size.commitEditing());
    EXPECT_EQ(Steps(), steps + 1);
    // Selecting again renews the proxies and both texts, so the three checks below see the size as
    // read back from the label and not as it was typed.
    Select({ kLabel });
    EXPECT_EQ(Proxy(PropBase::kTextSize).GetValueShort(), 18) << "the label's size";
    EXPECT_EQ(size.stringValue(), "18");
    EXPECT_EQ(withUnit.stringValue(), "18" + XGetResString(329, 699).ToUTF8());
}

// With nothing selected the text and position fields show no value and
// rest, also after a selection gave them one.
TEST_F(InspectorWindowTest, WithNothingSelectedTheFieldsShowNoValue)
{
    TNInspectorWindowController& inspector = Open();
    const std::string unit = XGetResString(329, 699).ToUTF8();
    // The second pass over this table matters most: it catches a field that keeps the last
    // selection's value after the selection is gone.
    const struct {
        int tag;
        const char* name;
        bool rests; // the text beside the size field is no control to rest
    } fields[] = { { 101, "size", true }, { 106, "size with its unit", false }, { 201, "left", true },
        { 202, "top", true }, { 203, "width", true }, { 204, "height", true } };
    auto expectEmpty = [&](const char* when) {
        for (const auto& f : fields) {
            SCOPED_TRACE(std::string(f.name) + ", " + when);
            NSControl* control = inspector.controlWithTag(f.tag);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->stringValue(), "");
            if (f.rests)
                EXPECT_FALSE(control->isEnabled());
        }
    };
    Select({});
    expectEmpty("before any selection");
    Select({ kLabel });
    EXPECT_EQ(inspector.controlWithTag(101)->stringValue(), "12");
    EXPECT_EQ(inspector.controlWithTag(106)->stringValue(), "12" + unit);
    // Proves that the width did show something for the label; otherwise its being empty afterwards
    // would prove nothing.
    EXPECT_NE(inspector.controlWithTag(203)->stringValue(), "");
    Select({});
    expectEmpty("after a selection");
}

TEST_F(InspectorWindowTest, TheDataTabsLinkTurnsTheSystemsFormatsOnAsOneStep)
{
    TNInspectorWindowController& inspector = Open();
    auto* link = NSDynamicCast<TNXHyperLinkButton>(inspector.controlWithTag(421));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->delegate(), &inspector);
    EXPECT_FALSE(link->isEnabled()) << "nothing selected";
    EXPECT_FALSE(link->showsPointingHand());
    Select({ kLastName });
    // As a number field shows it.
    Prop& system = *m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kNumUseSysSettings);
    // Gives the property the value off directly, since the link is of use only while the system's
    // formats are not yet on.
    system.Read(0, true, false);
    ASSERT_TRUE(link->isEnabled());
    EXPECT_TRUE(link->showsPointingHand());
    const size_t steps = Steps();
    link->performClick(nullptr);
    EXPECT_EQ(Steps(), steps + 1) << "the switch reached the selection";
}

// Opening a menu of the menu bar ends the field being typed, so that the
// command chosen sees the value; a context menu leaves it being typed.
TEST_F(InspectorWindowTest, AMenuOfTheMenuBarOpeningCommitsTheFieldBeingTyped)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    inspector.selectTab(1);
    TNInspectorTextField& width = Field(inspector, 203);
    auto main = NSMake<NSMenu>("Main");
    auto viewItem = NSMake<NSMenuItem>("View", SEL(), "");
    auto barMenu = NSMake<NSMenu>("View");
    viewItem->setSubmenu(barMenu);
    main->addItem(viewItem);
    // Holds on to the application's own menu while the test's takes its place; it is put back at
    // the end for the tests that follow.
    const NSRef<NSMenu> shownMenu = NSApp->mainMenu();
    // The View menu counts as one of the menu bar only because it hangs below the installed main
    // menu. The context menu is left outside it on purpose.
    NSApp->setMainMenu(main);
    auto context = NSMake<NSMenu>("Context");
    const double before = Object(kLastName).GetBounds().Width();
    const size_t steps = Steps();
    Type(width, "160");

    // Posting the notification stands in for opening a menu, with the menu as its object. The
    // context menu goes first: once the bar's menu has committed the field, there would be no edit
    // left to keep.
    NSNotificationCenter::defaultCenter().postNotificationName(NSMenuDidBeginTrackingNotification, context.get());
    EXPECT_TRUE(width.isEditing()) << "a context menu";
    EXPECT_EQ(Object(kLastName).GetBounds().Width(), before);
    NSNotificationCenter::defaultCenter().postNotificationName(NSMenuDidBeginTrackingNotification, barMenu.get());
    EXPECT_FALSE(width.isEditing());
    EXPECT_EQ(Object(kLastName).GetBounds().Width(), 160);
    EXPECT_EQ(Steps(), steps + 1);
    NSApp->setMainMenu(shownMenu);
}

namespace {

using S = Vireo::TNStyle;

// The inspector's pop-ups of the text's family and style and of the named
// styles, over two labels.
class InspectorFontChoicesTest : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        InspectorWindowTest::SetUp();
        // The list of families is built before any inspector opens, so that the pop-ups have the
        // installed fonts to offer.
        TNFontListBridge::sharedBridge().rebuildFontList();
        for (const LO* o : Store().GetAllObjects())
            if (o->GetKind() == LO::kText && m_labels.size() < 2)
                m_labels.push_back(o->GetKey());
        // A failure here keeps the test body from running, so the tests can use both labels
        // without checking again.
        ASSERT_EQ(m_labels.size(), 2u);
    }
    void TearDown() override
    {
        // The path is set only by a test that read the saved file; the others have nothing to
        // remove.
        if (!m_copy.empty())
            std::filesystem::remove(m_copy);
        InspectorWindowTest::TearDown();
    }
    NSPopUpButton& PopUp(TNInspectorWindowController& c, int tag)
    {
        auto* popup = NSDynamicCast<NSPopUpButton>(c.controlWithTag(tag));
        EXPECT_NE(popup, nullptr) << tag;
        return *popup;
    }
    // Hidden items are passed over, so the marker for mixed values, which is a hidden item, is not
    // found as a choice. The result is -1 when no visible item has the title.
    static NSInteger IndexOf(const NSPopUpButton& popup, const std::string& title)
    {
        for (NSInteger i = 0; i < popup.numberOfItems(); ++i)
            if (popup.itemAtIndex(i)->title == title && !popup.itemAtIndex(i)->hidden)
                return i;
        return -1;
    }
    // Chooses the item as the user does from the pop-up's menu.
    static void Choose(NSPopUpButton& popup, const std::string& title)
    {
        const NSInteger index = IndexOf(popup, title);
        ASSERT_GE(index, 0) << title;
        // Selecting an item from code sends no action; the click after it does, and that is what
        // edits the selection.
        popup.selectItemAtIndex(index);
        popup.performClick(nullptr);
    }
    std::string Family(LO::Key key)
    {
        // Gives an empty text when the label has no family of its own or the value is of another
        // type, so an undo back to "not set" can be compared like any other value.
        const S::Value* v = Object(key).GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontFamily);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
    }
    std::string Weight(LO::Key key)
    {
        const S::Value* v = Object(key).GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontWeight);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
    }
    // The label's element of the saved layout as sqlite3 reads it from a
    // copy of the file.
    std::string StoredElement(LO::Key key)
    {
        // Saves without leaving layout mode, so a test can go on editing and call this again.
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        m_copy = std::filesystem::temp_directory_path() / ("fonts-" + std::to_string(getpid()) + ".tnp12");
        // VACUUM INTO refuses to write over a file with content, and a test may come here more
        // than once. The process id in the name keeps tests running side by side apart.
        std::filesystem::remove(m_copy);
        EXPECT_EQ(tn::test::Cli(m_fu->GetHBFile().GetPath(), "VACUUM INTO '" + m_copy.string() + "'", true), "");
        // The closing quote is part of the pattern, so that key 3 does not also match key 31.
        const std::string start = "<object key=\"" + std::to_string(key) + "\" ";
        // Picks the record holding the "Patient Form" layout, cuts its text from the object's tag
        // on and ends it before the next object tag. The search for that tag skips the first
        // character so as not to find the object's own: in "<object A><object B>" the next tag
        // starts at 11, the search gives 10, and the first 10 characters are kept. The result is
        // empty if no record matches.
        const std::string sql = "WITH l AS (SELECT CAST(v AS TEXT) AS x FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
                                " AND instr(CAST(v AS TEXT), '<layout ') > 0"
                                " AND instr(CAST(v AS TEXT), 'name=\"Patient Form\"') > 0),"
                                " o AS (SELECT substr(x, instr(x, '"
            + start + "')) AS y FROM l WHERE instr(x, '" + start
            + "') > 0)"
              " SELECT CASE instr(substr(y, 2), '<object ') WHEN 0 THEN y"
              " ELSE substr(y, 1, instr(substr(y, 2), '<object ')) END FROM o";
        return tn::test::Cli(m_copy, sql, true);
    }
    std::vector<LO::Key> m_labels;
    std::filesystem::path m_copy;
};

}

// A family chosen from the pop-up is one undo step on every selected
// label and the saved file holds it; labels of two families show the
// mixed marker.
TEST_F(InspectorFontChoicesTest, AFamilyChosenIsOneStepOnEveryLabelAndIsSaved)
{
    TNInspectorWindowController& inspector = Open();
    NSPopUpButton& family = PopUp(inspector, 107);
    EXPECT_FALSE(family.isEnabled()) << "nothing selected";
    // Taken from the first label but compared with both after the undo, which relies on the two
    // starting out with the same family.
    const std::string familyBefore = Family(m_labels[0]);

    Select(m_labels);
    ASSERT_TRUE(family.isEnabled());
    ASSERT_GE(IndexOf(family, "DejaVu Sans Mono"), 0) << "the installed families are listed";
    const size_t steps = Steps();
    Choose(family, "DejaVu Sans Mono");
    EXPECT_EQ(Steps(), steps + 1) << "one step";
    for (LO::Key key : m_labels)
        EXPECT_EQ(Family(key), "DejaVu Sans Mono") << key;
    Select(m_labels);
    EXPECT_EQ(family.stringValue(), "DejaVu Sans Mono") << "the pop-up shows the choice";

    m_w->GetCommandManager().Undo();
    for (LO::Key key : m_labels)
        EXPECT_EQ(Family(key), familyBefore) << key;
    // The undo has taken the family away again, so it is redone before the layout is saved and
    // read.
    m_w->GetCommandManager().Redo();
    EXPECT_NE(StoredElement(m_labels[1]).find("DejaVu Sans Mono"), std::string::npos) << "the saved layout holds it";

    // One label in another family: the two show the marker.
    Select({ m_labels[1] });
    Choose(family, "DejaVu Serif");
    Select(m_labels);
    EXPECT_EQ(family.stringValue(), "-");
    EXPECT_TRUE(family.itemAtIndex(family.indexOfSelectedItem())->hidden) << "the marker is no choice";
}

// A style of the family gives every label its weight and slant in one
// step; the styles an object cannot keep (lighter ones) are offered
// disabled.
TEST_F(InspectorFontChoicesTest, AStyleChosenGivesEveryLabelItsWeightAndSlantInOneStep)
{
    TNInspectorWindowController& inspector = Open();
    Select(m_labels);
    // The style pop-up offers the styles of the family in use, so both labels first get one whose
    // style names are known.
    Choose(PopUp(inspector, 107), "DejaVu Sans");
    Select(m_labels);
    NSPopUpButton& style = PopUp(inspector, 108);
    ASSERT_TRUE(style.isEnabled());
    const NSInteger light = IndexOf(style, "ExtraLight"), oblique = IndexOf(style, "Oblique");
    ASSERT_GE(light, 0) << "the family's styles";
    ASSERT_GE(oblique, 0);
    EXPECT_FALSE(style.itemAtIndex(light)->enabled);
    EXPECT_TRUE(style.itemAtIndex(oblique)->enabled);

    // The rows build on each other. Four of them take a step, which leaves Bold, Bold Oblique,
    // Book and Oblique on the undo stack; choosing Bold a second time changes nothing and adds
    // none.
    const struct {
        const char* style;
        bool bold, italic;
        size_t steps;
    } cases[] = {
        { "Bold", true, false, 1 }, // from labels of two weights
        { "Bold", true, false, 0 }, // already bold
        { "Bold Oblique", true, true, 1 },
        { "Book", false, false, 1 },
        { "Oblique", false, true, 1 },
    };
    PropProxy& bold = Proxy(PropBase::kTextStyleBold);
    PropProxy& italic = Proxy(PropBase::kTextStyleItalic);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const size_t steps = Steps();
        Choose(style, c.style);
        EXPECT_EQ(Steps(), steps + c.steps);
        // The proxies and the pop-up's text are read only after this new analysis of the labels.
        Select(m_labels);
        EXPECT_FALSE(bold.GetMixed());
        EXPECT_EQ(bold.GetValueBool(), c.bold);
        EXPECT_FALSE(italic.GetMixed());
        EXPECT_EQ(italic.GetValueBool(), c.italic);
        EXPECT_EQ(style.stringValue(), c.style);
    }
    // The first undo takes back Oblique and lands on Book, plain and upright; the second takes
    // back Book and lands on Bold Oblique. Weight and slant return together, as they were set in
    // one step.
    m_w->GetCommandManager().Undo();
    Select(m_labels);
    EXPECT_FALSE(bold.GetValueBool() || bold.GetMixed() || italic.GetValueBool() || italic.GetMixed())
        << "undone: both plain and upright";
    m_w->GetCommandManager().Undo();
    Select(m_labels);
    EXPECT_TRUE(bold.GetValueBool() && italic.GetValueBool()) << "undone in one step: both bold and slanted";
    EXPECT_EQ(style.stringValue(), "Bold Oblique");
    // One label plain, one bold and slanted: the marker.
    Select({ m_labels[0] });
    // Only the first label becomes plain. The second keeps bold and slanted from the undo above,
    // and the stored elements below are checked for just this difference.
    Choose(style, "Book");
    Select(m_labels);
    EXPECT_EQ(style.stringValue(), "-");
    const std::string stored = StoredElement(m_labels[1]);
    EXPECT_NE(stored.find("bold"), std::string::npos) << stored;
    EXPECT_NE(stored.find("italic"), std::string::npos) << stored;
    EXPECT_EQ(StoredElement(m_labels[0]).find("italic"), std::string::npos) << "the plain label";
}

// The Italic check box slants every selected label in one step and shows
// it; a second click sets them upright again, keeping the weight.
TEST_F(InspectorFontChoicesTest, TheItalicCheckBoxSlantsEveryLabelInOneStep)
{
    TNInspectorWindowController& inspector = Open();
    Select(m_labels);
    auto* box = NSDynamicCast<NSButton>(inspector.controlWithTag(103));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(box->state(), 0);
    const std::string weight = Weight(m_labels[1]);
    const auto slant = [&](LO::Key key) {
        const S::Value* v = Object(key).GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontStyle);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string();
    };
    for (const char* expected : { "italic", "normal" }) {
        SCOPED_TRACE(expected);
        const size_t steps = Steps();
        // Sets the state a click would leave behind and then sends the action, first to slant the
        // labels and then to set them upright.
        box->setState(box->state() ? 0 : 1);
        box->sendAction(box->action(), box->target());
        EXPECT_EQ(Steps(), steps + 1) << "one step";
        for (LO::Key key : m_labels)
            EXPECT_EQ(slant(key), expected) << key;
        EXPECT_EQ(Weight(m_labels[1]), weight) << "the weight stays";
        Select(m_labels);
        EXPECT_EQ(box->state(), std::string(expected) == "italic" ? 1 : 0) << "the box shows the slant";
    }
    // Takes back only the second click, so the labels are slanted again and the saved element has
    // an italic to show.
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(slant(m_labels[0]), "italic") << "undone";
    const std::string stored = StoredElement(m_labels[0]);
    EXPECT_NE(stored.find("property=\"font-style\">text:italic"), std::string::npos) << stored;
}

// The named-style list offers the labels' type's styles under its group's
// title; a style chosen is one step on both labels.
TEST_F(InspectorFontChoicesTest, ANamedStyleChosenIsOneStepOnEveryLabel)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(Vireo::TNTheme::kModernName));
    // The layout gets a named style of its own for text objects, so the pop-up has an entry whose
    // name the test knows. The view is rebuilt afterwards, before the inspector opens.
    Vireo::ThemeDef local;
    S accent;
    accent.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::Color { 0.5f, 0, 0, 1, false });
    local.SetCustomStyle("Accent", LO::kText, accent);
    m_w->GetLayout()->SetLocalStyles(local);
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();

    TNInspectorWindowController& inspector = Open();
    NSPopUpButton& named = PopUp(inspector, 109);
    Select(m_labels);
    ASSERT_TRUE(named.isEnabled());
    const NSInteger accentIndex = IndexOf(named, "Accent");
    // Index 0 is the group's title, so a style has to come after it.
    ASSERT_GT(accentIndex, 0);
    EXPECT_FALSE(named.itemAtIndex(0)->enabled) << "the group's title";
    const size_t steps = Steps();
    Choose(named, "Accent");
    EXPECT_EQ(Steps(), steps + 1);
    for (LO::Key key : m_labels)
        EXPECT_EQ(Object(key).GetStyle().styleName, "Accent") << key;
    Select(m_labels);
    EXPECT_EQ(named.indexOfSelectedItem(), accentIndex) << "the list marks the style in use";
    // A group's title chosen changes nothing.
    named.selectItemAtIndex(0);
    named.performClick(nullptr);
    EXPECT_EQ(Steps(), steps + 1);
    m_w->GetCommandManager().Undo();
    for (LO::Key key : m_labels)
        EXPECT_NE(Object(key).GetStyle().styleName, "Accent") << key;
}
