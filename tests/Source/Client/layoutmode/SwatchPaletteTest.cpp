// The swatch palette beyond its grids: hex text both ways, the hex row's
// editing, a colour well's popover, the screen sampler over rendered
// windows, and theme colours edited by drops and column moves as undo
// steps.
#include "LayoutModeFixture.h"

#include "layoutmode/ColorSwatchMac.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/IColorThemePalette.h"
#include "layoutmode/SwatchPaletteView.h"
#include "layoutmode/TNXIViewColorWell.h"

#include "AppKit/NSBeep.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBPrivileges.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using Color = Vireo::TNStyle::Color;
constexpr NSInteger kNone = ColorGridViewMac::kNone;

// Components in whole 255ths, alpha last; none as all -1.
std::array<int, 4> Bytes(const Color& c)
{
    // Checked before the components are read, so that no colour stays distinct from transparent
    // black: a component from 0 to 1 never gives -1.
    if (c.none)
        return { -1, -1, -1, -1 };
    // Rounds to the nearest whole number, so 0.5 gives 128 (127.5 rounded up). ColorToHexString
    // gives 7F, which is 127, for the same component, so the two are not interchangeable in an
    // expectation.
    auto b = [](float v) { return int(std::lround(v * 255)); };
    return { b(c.red), b(c.green), b(c.blue), b(c.alpha) };
}

// A point of a view in its window's base coordinates.
CGPoint InWindow(const NSView& view, CGPoint local) { return view.convertPointToView(local, nullptr); }

// A rectangle's centre in the window, for a flipped grid's cell.
CGPoint CellInWindow(const ColorGridViewMac& grid, NSInteger index)
{
    // The grid answers in its own coordinates. The centre is taken there and then converted, so
    // the result holds wherever the grid sits in its window and whichever way its y axis runs.
    const CGRect r = grid.rectForIndex(index);
    return InWindow(grid, { r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 });
}

}

// The two directions are not exact inverses: alpha is lost on the way to text and comes back as
// 255, and a component between two whole steps is cut down, not rounded.
TEST(ColorHexTest, ColoursBecomeSixUpperCaseDigitsAndTextBecomesAnOpaqueColour)
{
    // 0.5 * 255 is 127.5 and becomes 7F, not 80. The second and fourth rows differ from opaque
    // colours only in alpha, which leaves no trace in the digits.
    const struct {
        Color color;
        const char* hex;
    } out[] = {
        { { 1, 0.5f, 0, 1 }, "FF7F00" },
        { { 0, 0, 0, 0.3f }, "000000" },
        { { 0.2f, 0.4f, 0.6f, 1 }, "336699" },
        { { 1, 1, 1, 0 }, "FFFFFF" },
    };
    for (const auto& c : out)
        EXPECT_EQ(ColorToHexString(c.color), c.hex);

    // Only the lengths 3 and 6 give a colour; "#ff00" has five characters and gives none. A single
    // digit is doubled, so the a of "f0a" is AA, 170. In a pair, reading stops at the first
    // character that is no hex digit: "EG" gives 14 and "GG" gives 0.
    const struct {
        const char* text;
        std::array<int, 4> bytes;
    } in[] = {
        { "f0a", { 255, 0, 170, 255 } },
        { "FF7F00", { 255, 127, 0, 255 } },
        { "00ff80", { 0, 255, 128, 255 } },
        { "GG0000", { 0, 0, 0, 255 } },
        { "ABCDEG", { 171, 205, 14, 255 } },
        { "f0z", { 255, 0, 0, 255 } },
        { "12345", { -1, -1, -1, -1 } },
        { "", { -1, -1, -1, -1 } },
        { "1234567", { -1, -1, -1, -1 } },
        { "#ff00", { -1, -1, -1, -1 } },
    };
    for (const auto& c : in)
        EXPECT_EQ(Bytes(HexStringToColor(c.text)), c.bytes) << c.text;
}

// A window with one colour well whose palette opens as a popover. The tests act through mouse and
// key events and judge the outcome by the well's colour and by what its two callbacks recorded.
class PalettePopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One screen of a known size makes the popover's place predictable. The screens are set
        // for the whole process, so TearDown has to put them back.
        NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, 1280, 900), CGRectMake(0, 0, 1280, 880), 1) });
        m_window = NSMake<NSWindow>(CGRectMake(100, 300, 300, 200));
        m_well = NSMake<TNXIViewColorWell>(CGRectMake(20, 150, 44, 24));
        m_well->setOverrideHex(1);
        m_well->setUseNegativeColor(true);
        m_well->setColorValue({ 0.2f, 0.4f, 0.6f, 1 });
        // Both callbacks only append to a list, so a test can tell that nothing was chosen (empty
        // list) from the same colour being chosen again (one more entry).
        m_well->setColorChanged([this](const Color& c) { m_stored.push_back(c); });
        m_well->setNegativeColorChanged([this](bool on) { m_negative.push_back(on); });
        m_window->contentView()->addSubview(m_well);
        m_window->makeKeyAndOrderFront(nullptr);
        // The beep count belongs to no window or palette, so beeps from an earlier test would
        // otherwise be counted here.
        NSResetBeeps();
    }
    void TearDown() override
    {
        // The popover goes before the window that its well sits in, and the screens are reset
        // last, when no window of the test is left on them.
        m_well->closePalette();
        m_window->close();
        NSScreen::resetScreens();
    }
    // Clicks the well at (30, 160), which lies inside its frame from (20, 150) to (64, 174), and
    // lets the run loop show the popover. Take a new reference after each close: the one returned
    // belongs to the palette that is open now.
    SwatchPaletteView& Open()
    {
        m_app.mouseDown(*m_window, { 30, 160 });
        m_app.mouseUp(*m_window, { 30, 160 });
        m_app.runFor(0.01);
        EXPECT_NE(m_well->palette(), nullptr);
        return *m_well->palette();
    }
    void Click(NSView& view, CGPoint local)
    {
        // The window is taken once, before the press, so press and release go to the same window.
        // The point is given in the view's own coordinates and converted for the event.
        NSWindow& w = *view.window();
        m_app.mouseDown(w, InWindow(view, local));
        m_app.mouseUp(w, InWindow(view, local));
        m_app.runFor(0.01);
    }
    // Replaces the field's text in one edit, as a paste does.
    void Type(ColorPickerTextField& field, const std::string& text)
    {
        // The field must have the focus and its whole text selected, or the new text would be
        // added to the old. The text goes in as a single insertion, which is why several refused
        // characters can be answered by one beep.
        field.window()->makeKeyWindow();
        field.selectText();
        field.insertText(Vireo::unistring::FromUTF8(text).str());
        m_app.runFor(0.01);
    }

    tn::test::HeadlessApp m_app;
    NSRef<NSWindow> m_window;
    NSRef<TNXIViewColorWell> m_well;
    // The colours the well reported as chosen, in order. Choosing no colour does not come here but
    // to m_negative, as false.
    std::vector<Color> m_stored;
    std::vector<bool> m_negative;
};

TEST_F(PalettePopoverTest, AWellsPaletteShowsItsRowsAndACellBecomesTheWellsColour)
{
    SwatchPaletteView& palette = Open();
    ASSERT_TRUE(m_well->popover()->isShown());
    NSWindow* shown = palette.window();
    ASSERT_NE(shown, nullptr);
    // The well's lower edge is 150 above the window's lower edge at 300, so the popover's top is
    // expected at 450.
    EXPECT_EQ(shown->frame().maxY(), m_window->frame().minY() + 150) << "under the well";
    ASSERT_NE(palette.hexColorText(), nullptr);
    EXPECT_EQ(palette.hexColorText()->stringValue(), "336699") << "the well's colour";
    EXPECT_TRUE(palette.themeColorsGrid().isHidden()) << "no layout mode, no theme colours";
    ASSERT_NE(palette.otherColorButton(), nullptr);
    ASSERT_NE(palette.noColorButton(), nullptr);
    // From the top: hex row, standard grid, other-colour button, no-colour box.
    EXPECT_GT(palette.hexColorText()->superview()->frame().minY(), palette.standardColorsGrid().frame().minY());
    EXPECT_GT(palette.standardColorsGrid().frame().minY(), palette.otherColorButton()->frame().minY());
    // Hex row, standard grid, other-colour button and no-colour box add up to 239. The hidden
    // theme grid must not take part in the height.
    EXPECT_EQ(palette.frame().size.height, 30 + 149 + 30 + 30);

    // Four points of margin and cells of 14 points: the click lands in the middle of column 1, row
    // 3. With twelve cells to a row that is index 3 * 12 + 1 = 37.
    Click(palette.standardColorsGrid(), CGPointMake(4 + 1 * 14 + 7, 4 + 3 * 14 + 7));
    ASSERT_EQ(m_stored.size(), 1u);
    EXPECT_EQ(Bytes(m_stored[0]), Bytes(IColorPalette::ColorForIndex(37)));
    EXPECT_EQ(Bytes(m_well->colorValue()), Bytes(IColorPalette::ColorForIndex(37)));
    EXPECT_FALSE(m_well->popover()) << "the choice closes the popover";
}

TEST_F(PalettePopoverTest, TheHexFieldKeepsSixHexDigitsAndReturnChoosesItsColour)
{
    // The refused characters are dropped and the rest is kept in upper case: "1g2h3j4k" loses g,
    // h, j and k but beeps once. "abcdef7" has only hex digits and loses the seventh.
    const struct {
        const char* typed;
        const char* kept;
        int beeps;
    } cases[] = {
        { "1g2h3j4k", "1234", 1 },
        { "abcdef7", "ABCDEF", 1 },
        { "0F0", "0F0", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SwatchPaletteView& palette = Open();
        // Opening the palette comes first, so that only the edit below is counted.
        NSResetBeeps();
        Type(*palette.hexColorText(), c.typed);
        EXPECT_EQ(palette.hexColorText()->stringValue(), c.kept);
        EXPECT_EQ(NSBeepCount(), c.beeps);
        // The swatch follows the text even when it is no colour: "1234" has four digits, for which
        // HexStringToColor gives none, and the swatch is expected to show none as well.
        EXPECT_EQ(Bytes(palette.hexColorSwatch()->color()), Bytes(HexStringToColor(c.kept)));
        // Closed without Return, so none of the three cases may store a colour. The single entry
        // in m_stored after "f80" below confirms it.
        m_well->closePalette();
    }

    SwatchPaletteView& palette = Open();
    Type(*palette.hexColorText(), "f80");
    m_app.keyDown("\r");
    m_app.runFor(0.01);
    ASSERT_EQ(m_stored.size(), 1u);
    EXPECT_EQ(Bytes(m_stored[0]), (std::array<int, 4> { 255, 136, 0, 255 }));

    // An empty field chooses no colour: the well keeps its own.
    SwatchPaletteView& again = Open();
    again.hexColorText()->selectText();
    // The delete key removes the selected text in one stroke, which leaves the field empty before
    // Return is sent.
    m_app.keyDown("\x7f");
    m_app.keyDown("\r");
    m_app.runFor(0.01);
    EXPECT_EQ(m_stored.size(), 1u);
    EXPECT_FALSE(m_well->popover()) << "closed without a change";
    EXPECT_EQ(Bytes(m_well->colorValue()), (std::array<int, 4> { 255, 136, 0, 255 }));
}

TEST_F(PalettePopoverTest, RightClicksOnlyShowAColourAndTheOtherWaysOutChangeNothing)
{
    SwatchPaletteView& palette = Open();
    NSWindow& shown = *palette.window();
    const CGPoint cell = CellInWindow(palette.standardColorsGrid(), 11);
    // Sent as raw events because Click only makes left clicks. The event's point is in the
    // coordinates of the popover's window, whose number it carries.
    m_app.inject(NSEvent::mouseEvent(NSEventTypeRightMouseDown, cell, 0, 0, shown.windowNumber(), 1));
    m_app.inject(NSEvent::mouseEvent(NSEventTypeRightMouseUp, cell, 0, 0, shown.windowNumber(), 1));
    m_app.runFor(0.01);
    // The hex field shows the clicked cell while the palette's colour is still the well's 336699,
    // which is 51, 102, 153. What is shown and what is chosen are separate.
    EXPECT_EQ(palette.hexColorText()->stringValue(), "000000");
    EXPECT_EQ(Bytes(palette.color()), (std::array<int, 4> { 51, 102, 153, 255 })) << "nothing chosen";
    EXPECT_TRUE(m_well->popover());

    // The no-colour box: the well stores that a colour is used no more.
    Click(*palette.noColorButton(), { 10, 10 });
    // The box reports through the negative callback alone. It must not also send a colour, so
    // m_stored stays empty.
    EXPECT_EQ(m_negative, std::vector<bool> { false });
    EXPECT_TRUE(m_stored.empty());
    EXPECT_FALSE(m_well->popover());

    // A click elsewhere closes it and is swallowed; one on the well reaches it.
    Open();
    // The point (250, 20) is inside the window but away from the well, which ends at x 64 and
    // starts at y 150.
    m_app.mouseDown(*m_window, { 250, 20 });
    m_app.runFor(0.01);
    EXPECT_FALSE(m_well->popover());
    Open();
    // This press also falls outside the popover, but on the well. The popover may not simply stay
    // open or end up closed: the press has to reach the well, which shows its palette.
    m_app.mouseDown(*m_window, { 30, 160 });
    m_app.mouseUp(*m_window, { 30, 160 });
    m_app.runFor(0.01);
    EXPECT_TRUE(m_well->popover()) << "the well opened it again";

    // The other-colour button hands over to the colour panel.
    Click(*m_well->palette()->otherColorButton(), { 40, 15 });
    EXPECT_FALSE(m_well->popover());
    EXPECT_TRUE(NSColorPanel::sharedColorPanel()->isVisible());
    EXPECT_TRUE(NSColorPanel::sharedColorPanel()->showsAlpha());
    // The panel is shared by the whole process and would otherwise still be visible to later
    // tests.
    NSColorPanel::sharedColorPanel()->close();
    EXPECT_TRUE(m_stored.empty());
}

// Follows one sampling session that is given up and one that is completed. The mouse is moved by
// setting its screen location, and the run loop gets time to take the sample.
TEST_F(PalettePopoverTest, TheSamplerReadsThePixelUnderThePointerOfARenderedWindow)
{
    // A window painted in two colours at a known place of the screen.
    auto painted = NSMake<NSWindow>(CGRectMake(600, 400, 100, 100));
    // The components are whole 255ths: 0.8 is 204 (CC), 0.2 is 51 (33) and 0.4 is 102 (66). The
    // text and byte checks below can therefore be exact.
    painted->setBackgroundColor(0.8, 0.2, 0.4);
    painted->orderFront(nullptr);

    SwatchPaletteView& palette = Open();
    palette.beginColorSamplerSession(nullptr);
    ASSERT_TRUE(palette.isSampling());
    EXPECT_FALSE(palette.samplerView()->isHidden());
    EXPECT_TRUE(palette.standardColorsGrid().isHidden());
    // The loupe shows 17 magnified pixels across its width. At a width of 177 each takes int(177 /
    // 17) = 10 points; the lower limit of 1 keeps the later division by the zoom valid.
    const int loupeZoom = std::max(1, int(palette.samplerView()->frame().size.width / 17));
    EXPECT_EQ(loupeZoom, int(177 / 17));

    NSEvent::noteMouseLocation({ 650, 450 });
    m_app.runFor(0.05);
    EXPECT_EQ(palette.hexColorText()->stringValue(), "CC3366");
    ASSERT_NE(palette.samplerImage(), nullptr);
    // Reads the middle of the centre cell. Across, cell 8 of 0 to 16 gives 8 * 10 + 5 = 85; down,
    // half the number of whole cells is taken the same way. The half cell keeps the point off the
    // cell's edges. The mask below ignores the top byte.
    const uint32_t centre = palette.samplerImage()->PixelAt(8 * loupeZoom + loupeZoom / 2,
        int(0.5 * int(palette.samplerView()->frame().size.height / loupeZoom)) * loupeZoom + loupeZoom / 2);
    EXPECT_EQ(centre & 0xFFFFFF, 0xCC3366u);

    // Over the palette's own window the loupe shows the colour from before.
    const CGRect own = palette.window()->frame();
    // Five points inside the palette's own frame. The palette must not sample itself, so the
    // well's colour comes back into the field.
    NSEvent::noteMouseLocation({ own.origin.x + 5, own.origin.y + 5 });
    m_app.runFor(0.05);
    EXPECT_EQ(palette.hexColorText()->stringValue(), "336699");

    // A key gives up and sends nothing; a click on the screen takes the sample.
    m_app.keyDown("x");
    m_app.runFor(0.05);
    EXPECT_FALSE(palette.isSampling());
    EXPECT_TRUE(palette.samplerView()->isHidden());
    EXPECT_FALSE(palette.standardColorsGrid().isHidden());
    EXPECT_EQ(palette.hexColorText()->stringValue(), "336699") << "the colour from before";
    EXPECT_TRUE(m_stored.empty());
    palette.beginColorSamplerSession(nullptr);
    // One point inside the painted window's corner, so the sample has to come from exactly this
    // place and not from somewhere near it.
    NSEvent::noteMouseLocation({ 601, 401 });
    m_app.runFor(0.05);
    const std::vector<NSWindow*> windows = NSWindow::allWindows();
    ASSERT_FALSE(windows.empty());
    // The session's window is expected in front of all others. Its level is checked before the
    // click, so that a wrong window fails here and not as a missing colour below.
    NSWindow* sampler = windows.front();
    ASSERT_EQ(sampler->level(), CGShieldingWindowLevel());
    m_app.mouseDown(*sampler, { 601, 401 });
    m_app.runFor(0.05);
    ASSERT_EQ(m_stored.size(), 1u);
    EXPECT_EQ(Bytes(m_stored[0]), (std::array<int, 4> { 204, 51, 102, 255 }));
    painted->close();
}

// A palette without a window of its own, working on the layout of the fixture's document window.
// The layout is open for editing, which the edits in most tests here need.
class ThemeColoursTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        ASSERT_FALSE(m_w->OpenLayout(true));
        // The palette finds its document through this static hook. The function captures the
        // fixture, so it must not outlive the test; TearDown clears it.
        SwatchPaletteView::sTopDocumentWindow = [this] { return m_w; };
        m_palette = NSMake<SwatchPaletteView>();
        m_palette->setOverrideThemeColors(1);
        m_palette->setupSubviews();
        // The metadata is read, filled and set back as a whole. Red rises from 0 to 1 while blue
        // falls, so all twelve columns differ and a column that moved can be recognised by its
        // text.
        Vireo::ThemeMetadata metadata = m_w->GetLayout()->Metadata();
        for (NSInteger j = 0; j < 12; ++j)
            SwatchPaletteView::setThemeMetadataColorForColumnMetadata({ float(j) / 11, 0.5f, 1 - float(j) / 11, 1 }, j, metadata);
        m_w->GetLayout()->SetMetadata(metadata);
    }
    void TearDown() override
    {
        // The palette goes first, while the hook and the document window it uses are still there;
        // then the hook is cleared, and only then does the base class take its window down.
        m_palette = nullptr;
        SwatchPaletteView::sTopDocumentWindow = nullptr;
        tn::test::LayoutModeTest::TearDown();
    }
    // Columns count from 0 but the stored names from 1: column 2 is read from "swatch3".
    std::string Stored(NSInteger column) const
    {
        return m_w->GetLayout()->GetMetadataValue(3, "swatch" + std::to_string(column + 1));
    }

    NSRef<SwatchPaletteView> m_palette;
};

TEST_F(ThemeColoursTest, ADroppedColourIsStoredOpaqueInLowerCaseAsOneUndoStep)
{
    OneUndoStep(
        [&] { m_palette->colorGridViewReceivedColorDropForColumn(m_palette->themeColorsGrid(), { 1, 0.5f, 0, 0.5f }, 2); },
        [&] {
            // Here 0.5 is rounded to 80 (128), unlike the 7F of ColorToHexString. The half alpha
            // of the drop is not stored, and the grid gives it back as 255.
            EXPECT_EQ(Stored(2), "#ff8000");
            // Index 14 is column 2 in the second row of twelve, the row in which a theme column
            // shows its own stored colour.
            EXPECT_EQ(Bytes(m_palette->themeColorsGrid().colorForIndex(14)), (std::array<int, 4> { 255, 128, 0, 255 }));
            EXPECT_TRUE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
        });

    // A separate metadata object, so the layout is not touched. No colour is stored as a dash, and
    // column 11 has the name "swatch12".
    Vireo::ThemeMetadata metadata;
    SwatchPaletteView::setThemeMetadataColorForColumnMetadata(Vireo::TNStyle::kNoColor, 11, metadata);
    EXPECT_EQ(metadata.GetValue(3, "swatch12"), "-");
}

// The expectation is written as a source column for each place. Moving 0 to 3 pulls columns 1 to 3
// one place left; moving 5 to 2 pushes columns 2 to 4 one place right.
TEST_F(ThemeColoursTest, MovingAColumnShiftsTheColumnsBetweenAsOneUndoStep)
{
    const struct {
        NSInteger from, to;
        std::array<NSInteger, 12> source;
    } cases[] = {
        { 0, 3, { 1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { 5, 2, { 0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // Read anew for each case, so the expectation does not depend on the state in which the
        // previous case left the colours.
        std::array<std::string, 12> before;
        for (NSInteger j = 0; j < 12; ++j)
            before[size_t(j)] = Stored(j);
        OneUndoStep([&] { m_palette->colorGridViewReorderedColumnToColumn(m_palette->themeColorsGrid(), c.from, c.to); },
            [&] {
                for (NSInteger j = 0; j < 12; ++j)
                    EXPECT_EQ(Stored(j), before[size_t(c.source[size_t(j)])]) << "column " << j;
            });
    }
}

// A layout that cannot be opened for editing (outside layout mode, which
// the program refuses silently, for an account without design access, or
// in a file opened read-only) keeps its theme colours: a drop and a column
// move change nothing and leave no undo step.
TEST_F(ThemeColoursTest, NothingChangesWhenTheLayoutCannotBeOpened)
{
    // The account and its access are kept because one of the ways signs in with fewer rights. They
    // are set again at the end of each round.
    const Vireo::unistring account = m_fu->GetAccountName();
    uint32_t fullAccess = 0;
    Vireo::DBPrivileges::GetAccess(m_fu->GetFile(), Vireo::KIndex, fullAccess);
    // One obstacle at a time: the first way is only in the wrong mode, the second has only record
    // privileges, and the third has full access but a file that cannot be written.
    const struct {
        const char* what;
        bool layoutMode, designer, readOnly;
    } ways[] = { { "outside layout mode", false, true, false }, { "without design access", true, false, false },
        { "in a file opened read-only", true, true, true } };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // The window under test. It is the fixture's own except in the read-only way, which opens
        // a second one.
        TNDocWindow* w = m_w;
        Vireo::DBFileUserPtr readOnly;
        if (way.readOnly) {
            // A copy in the test's own folder is opened, so the fixture's file stays open and
            // writable beside it.
            const std::filesystem::path copy = m_dir / "Praxis read-only.tnp12";
            std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
            // These calls return an error value that is false on success, hence ASSERT_FALSE for a
            // file that must open.
            ASSERT_FALSE(m_session.OpenFileUser(readOnly, { copy }, nullptr, Vireo::DBAuthenticationInfo::sEmptyInfo,
                Vireo::HBFile::kReadOnly));
            auto* fu = dynamic_cast<Vireo::TNFileUser*>(readOnly.get());
            ASSERT_NE(fu, nullptr);
            ASSERT_TRUE(fu->IsReadOnly());
            Vireo::TNWindowModel* model = nullptr;
            ASSERT_FALSE(m_session.OpenWindow(*fu, LayoutKey(u"Patient Form"), nullptr, nullptr, 0, &model));
            w = dynamic_cast<TNDocWindow*>(model);
            ASSERT_NE(w, nullptr);
            // The palette has to act on the read-only window now. The hook is turned back to m_w
            // before that window is closed.
            SwatchPaletteView::sTopDocumentWindow = [w] { return w; };
        }
        // Browse mode comes first because SetUp opened the layout for editing. The account is
        // changed next, and layout mode is entered last, so that it is entered with the rights of
        // this way.
        ASSERT_FALSE(w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
        if (!way.designer)
            m_fu->SetLogin(u"Front Desk", Vireo::KUnknown, Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords);
        if (way.layoutMode) {
            ASSERT_FALSE(w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        }
        // The precondition of the test: with the layout still closed, an edit has to open it
        // first, and that is the step expected to fail.
        ASSERT_FALSE(w->IsLayoutOpen());
        auto stored = [w](NSInteger column) { return w->GetLayout()->GetMetadataValue(3, "swatch" + std::to_string(column + 1)); };
        std::array<std::string, 12> before;
        for (NSInteger j = 0; j < 12; ++j)
            before[size_t(j)] = stored(j);
        const size_t steps = w->GetCommandManager().UndoCount();
        const std::function<void()> edits[] = {
            [&] { m_palette->colorGridViewReceivedColorDropForColumn(m_palette->themeColorsGrid(), { 1, 0, 0, 1 }, 2); },
            [&] { m_palette->colorGridViewReorderedColumnToColumn(m_palette->themeColorsGrid(), 0, 3); },
        };
        for (const auto& edit : edits) {
            // Each edit is compared with the same starting state, so the second one would also
            // show a change that the first had left behind.
            edit();
            for (NSInteger j = 0; j < 12; ++j)
                EXPECT_EQ(stored(j), before[size_t(j)]) << "column " << j;
            EXPECT_EQ(w->GetCommandManager().UndoCount(), steps);
            EXPECT_FALSE(w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
            EXPECT_FALSE(w->IsLayoutOpen());
        }
        m_fu->SetLogin(account, Vireo::KIndex, fullAccess);
        if (way.readOnly) {
            // The order matters: the hook must let go of w before the window is closed, and the
            // window is closed before the file user it was opened on.
            SwatchPaletteView::sTopDocumentWindow = [this] { return m_w; };
            EXPECT_TRUE(m_session.CloseWindow(*w, true));
            m_session.CloseFileUser(readOnly);
        }
    }
}

TEST_F(ThemeColoursTest, AColourDraggedFromTheStandardGridOntoAThemeColumnReplacesIt)
{
    auto window = NSMake<NSWindow>(CGRectMake(50, 50, 200, 260));
    // This palette sits in a real window, which the drag needs: the cells have to be turned into
    // window points for the events and for the drop.
    NSRef<SwatchPaletteView> palette = NSMake<SwatchPaletteView>();
    palette->setOverrideHex(1);
    palette->setOverrideThemeColors(1);
    palette->setupSubviews();
    window->contentView()->addSubview(palette);
    window->orderFront(nullptr);
    ASSERT_TRUE(palette->canDragColors());

    ColorGridViewMac& standard = palette->standardColorsGrid();
    ColorGridViewMac& theme = palette->themeColorsGrid();
    // Cell 16, column 4 in the second row of the theme grid.
    const CGPoint target = CellInWindow(theme, 12 + 4);
    // Stands in for the drag loop that normally follows the mouse. It moves straight to the target
    // and drops, so the whole drag is over when mouseDragged returns. The runner holds references
    // to locals of this test and is removed below.
    NSView::setDragRunner([&](NSView& view, NSPasteboard& board, NSObject* source) {
        NSDraggingSession session(*view.window(), board, source);
        session.moveTo(target);
        session.perform();
    });
    const CGPoint from = CellInWindow(standard, 29);
    OneUndoStep(
        [&] {
            auto down = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, from, 0, 0, window->windowNumber(), 1);
            // The pointer moves 8 points from the press, enough for the grid to take it as a drag
            // and not as a click.
            auto drag = NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, { from.x + 8, from.y }, 0, 0, window->windowNumber(), 1);
            standard.mouseDown(*down);
            standard.mouseDragged(*drag);
        },
        [&] {
            const Color dropped = IColorPalette::ColorForIndex(29);
            // Expected opaque whatever alpha the standard colour has, as with any drop on a theme
            // column.
            EXPECT_EQ(Bytes(theme.colorForIndex(16)), Bytes(Color { dropped.red, dropped.green, dropped.blue, 1 }));
        });
    NSView::setDragRunner({});
    // Neither the grid nor the palette may keep state from the drag, or the next press would start
    // from it.
    EXPECT_FALSE(standard.dragging()) << "the drag ended";
    EXPECT_EQ(palette->dragImage(), nullptr);
    window->close();
}

TEST(RelatedPalettesTest, PalettesOfOneIdentifierFollowEachOthersColour)
{
    // This test has no fixture that creates an application, so it makes sure of one before any
    // view exists.
    NSApplication::sharedApplication();
    auto first = NSMake<TNColorPaletteTopLevelView>();
    auto second = NSMake<TNColorPaletteTopLevelView>();
    EXPECT_NE(first->notificationIdentifier(), second->notificationIdentifier()) << "menu palettes count up";
    EXPECT_GT(first->notificationIdentifier(), 0);
    auto copy = NSMake<TNColorPaletteTopLevelView>();
    // Sharing the number is all that ties the two palettes together; there is no other link
    // between the objects.
    copy->setNotificationIdentifier(first->notificationIdentifier());

    // Set on the first and expected in the copy, with cell 40 marked there. Further down the
    // change runs the other way, from copy to first, and no colour is passed on like any other.
    first->setColorPaletteColor(IColorPalette::ColorForIndex(40));
    EXPECT_EQ(Bytes(copy->color()), Bytes(IColorPalette::ColorForIndex(40)));
    EXPECT_EQ(copy->standardColorsGrid().markedCellIndex(), 40);
    EXPECT_TRUE(second->color().none) << "another identifier keeps its colour";
    copy->setColorPaletteColor(Vireo::TNStyle::kNoColor);
    EXPECT_TRUE(first->color().none);
}

// The return value tells whether the colour still lacks a cell: false when one was marked, true
// when no cell shows it.
TEST_F(ThemeColoursTest, AThemeColourThatIsAlsoAStandardColourIsMarkedInTheThemeGridOnly)
{
    const Color standard = IColorPalette::ColorForIndex(53);
    Vireo::ThemeMetadata metadata = m_w->GetLayout()->Metadata();
    // Column 7 now has the same colour as standard cell 53. The theme grid takes precedence, and
    // one colour must not be marked twice.
    SwatchPaletteView::setThemeMetadataColorForColumnMetadata(standard, 7, metadata);
    m_w->GetLayout()->SetMetadata(metadata);
    EXPECT_FALSE(m_palette->updateMarkedColor(standard));
    EXPECT_EQ(m_palette->themeColorsGrid().markedCellIndex(), 12 + 7);
    EXPECT_EQ(m_palette->standardColorsGrid().markedCellIndex(), kNone);
    EXPECT_TRUE(m_palette->updateMarkedColor({ 0.123f, 0.5f, 0.5f, 1 })) << "a colour no cell shows";
}

TEST_F(PalettePopoverTest, MainMenuCommandsCloseThePopoverExceptTheHexFieldsEditing)
{
    auto edit = NSMake<NSMenu>("Edit");
    auto item = [&](const char* title, SEL action, const char* key) {
        auto made = NSMake<NSMenuItem>(title, action, key);
        made->setKeyEquivalentModifierMask(NSEventModifierFlagCommand);
        edit->addItem(made);
        return made;
    };
    auto undo = item("Undo", "undo:", "z");
    auto paste = item("Paste", "paste:", "");
    auto sort = item("Sort", "sortRecords:", "s");
    auto bar = NSMake<NSMenu>("Main");
    auto holder = NSMake<NSMenuItem>("Edit", SEL(), "");
    holder->setSubmenu(edit);
    bar->addItem(holder);
    NSApplication::sharedApplication().setMainMenu(bar);
    auto elsewhere = NSMake<NSMenu>("Context");
    // Same title, action and key as the Sort item in the main menu. Only the menu it belongs to
    // differs, so that alone decides whether the popover stays.
    auto loose = NSMake<NSMenuItem>("Sort", "sortRecords:", "s");
    elsewhere->addItem(loose);

    SwatchPaletteView& palette = Open();
    palette.hexColorText()->selectText();
    // The exception for undo and paste rests on the hex field having the focus, so this is made
    // certain first.
    ASSERT_EQ(palette.window()->firstResponder(), palette.hexColorText());
    for (NSMenuItem* kept : { undo.get(), paste.get(), loose.get() }) {
        NSMenu::postWillSendAction(*kept);
        EXPECT_TRUE(m_well->popover()) << kept->title();
    }
    NSMenu::postWillSendAction(*sort);
    EXPECT_FALSE(m_well->popover());

    // Editing commands close it too when the hex field is not being edited.
    SwatchPaletteView& again = Open();
    // Taking the focus from the field is the only change from the round above, and now Paste
    // closes the popover too.
    again.window()->makeFirstResponder(nullptr);
    NSMenu::postWillSendAction(*paste);
    EXPECT_FALSE(m_well->popover());
    EXPECT_TRUE(m_stored.empty());
    // The main menu belongs to the application and would otherwise stay in place for later tests.
    NSApp->setMainMenu(nullptr);
}
