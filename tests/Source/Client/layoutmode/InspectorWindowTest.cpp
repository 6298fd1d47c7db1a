// The inspector window over a window in layout mode: View > Inspector
// opens it, its fields and wells edit the selection in one undo step, a
// field being typed is kept when the layout is saved, and its controls
// rest outside layout mode.
#include "LayoutModeFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "framework/CMacCmdUI.h"
#include "framework/XResString.h"
#include "framework/TNXHyperLinkButton.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/InspectorWindowUI.h"
#include "layoutmode/LAY_TabOrder.h"
#include "layoutmode/SwatchPaletteView.h"
#include "layoutmode/TNDataFormattingNumberInspectorViewController.h"
#include "layoutmode/TNDataFormattingTimeInspectorViewController.h"
#include "layoutmode/TNInspectorKeySource.h"
#include "layoutmode/TNInspectorTextField.h"
#include "layoutmode/TNInspectorWindowController.h"
#include "layoutmode/TNXIViewColorWell.h"

#include "AppKit/CGWindowCapture.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSlider.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
constexpr LO::Key kLastName = tn::test::kLastName;
constexpr LO::Key kLabel = 3;

class InspectorWindowTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        m_w->SetRulerUnits(2); // points
    }
    void TearDown() override
    {
        m_inspector.SetEnabled(false);
        tn::test::LayoutModeTest::TearDown();
    }
    TNInspectorWindowController& Open()
    {
        m_inspector.SetEnabled(true);
        EXPECT_FALSE(m_inspector.Controllers().empty());
        return *m_inspector.Controllers().front();
    }
    TNInspectorTextField& Field(TNInspectorWindowController& c, int tag)
    {
        auto* field = NSDynamicCast<TNInspectorTextField>(c.controlWithTag(tag));
        EXPECT_NE(field, nullptr) << tag;
        return *field;
    }
    // Types the text into the field as the user would, without ending.
    void Type(TNInspectorTextField& field, const std::string& text)
    {
        field.window()->makeKeyWindow();
        field.selectText();
        field.insertText(Vireo::unistring::FromUTF8(text).str());
    }
    PropProxy& Proxy(PropBase::Key key) { return *PropGroupProxy::GetSelectionPropsProxy().GetProxy(key); }
    size_t Steps() { return m_w->GetCommandManager().UndoCount(); }

    // The one inspector, which layout commits and the menu reach.
    InspectorWindowUI& m_inspector = dynamic_cast<InspectorWindowUI&>(InspectorUI::GetInstance());
};

struct RecordingCmdUI : CMacCmdUI {
    void Enable(signed char on) override { enabled = on != 0; }
    void SetCheck(int mark) override { check = mark; }
    bool enabled = false;
    int check = -1;
};

RecordingCmdUI Update(unsigned int id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    AppUpdateCommand(nullptr, &ui, Scripted::No);
    return ui;
}

}

TEST_F(InspectorWindowTest, TheViewMenuOpensTheInspectorAndChecksItsItem)
{
    InspectorUI& inspector = InspectorUI::GetInstance();
    MENU::Update(m_w, 0);
    EXPECT_TRUE(Update(51329).enabled);
    EXPECT_EQ(Update(51329).check, 0);
    EXPECT_FALSE(Update(51330).enabled) << "no inspector to add to";

    ASSERT_TRUE(AppExecuteCommand(nullptr, 51329, Scripted::No, Confirm::Yes));
    ASSERT_TRUE(inspector.IsEnabled());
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
    EXPECT_EQ(width.stringValue(), std::to_string(int(before))) << "the selection's width";
    EXPECT_TRUE(width.isEnabled());

    const size_t steps = Steps();
    Type(width, "150");
    ASSERT_EQ(NSApp->keyWindow(), width.window());
    ASSERT_EQ(width.window()->firstResponder(), &width);
    m_app.keyDown("\r");
    m_app.runFor(0.01);
    EXPECT_EQ(Object(kLastName).GetBounds().Width(), 150);
    EXPECT_EQ(Steps(), steps + 1) << "one step";
    EXPECT_EQ(width.stringValue(), "150");

    // Text that is no number within the property's type changes nothing.
    for (const char* bad : { "abc", "", "12x", "nan", "inf", "1e300" }) {
        SCOPED_TRACE(bad);
        Type(width, bad);
        EXPECT_TRUE(width.commitEditing());
        EXPECT_EQ(Object(kLastName).GetBounds().Width(), 150);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(width.stringValue(), "150") << "the field shows the value again";
    }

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
    m_w->SetRulerUnits(0); // inches
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    inspector.selectTab(1);
    TNInspectorTextField& width = Field(inspector, 203);
    const Vireo::XRect before = Object(kLastName).GetBounds();
    const std::string shown = width.stringValue();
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
    EXPECT_TRUE(Field(inspector, 202).isEditing());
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
    const CGPoint centre = well->convertPointToView({ 22, 12 }, nullptr);
    m_app.mouseDown(window, centre);
    m_app.mouseUp(window, centre);
    m_app.runFor(0.01);
    SwatchPaletteView* palette = well->palette();
    ASSERT_NE(palette, nullptr);

    const size_t steps = Steps();
    constexpr NSInteger kCell = 37;
    const CGRect cell = palette->standardColorsGrid().rectForIndex(kCell);
    const CGPoint at = palette->standardColorsGrid().convertPointToView(
        { cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height / 2 }, nullptr);
    NSWindow& popover = *palette->window();
    m_app.mouseDown(popover, at);
    m_app.mouseUp(popover, at);
    m_app.runFor(0.01);
    EXPECT_FALSE(well->popover()) << "the choice closes the palette";
    const Vireo::TNStyle::Color expected = IColorPalette::ColorForIndex(kCell);
    const Vireo::TNStyle::Value* fill
        = Object(kLastName).GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBackgroundColor);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(std::get<Vireo::TNStyle::Color>(*fill), expected);
    EXPECT_EQ(Steps(), steps + 1);

    // The well's swatch on the screen is the chosen colour.
    window.displayIfNeeded();
    const CGPoint onScreen = { window.frame().origin.x + centre.x, window.frame().origin.y + centre.y };
    CGContextRef image = CGWindowListCreateImage(CGRectMake(onScreen.x - 2, onScreen.y - 2, 5, 5));
    ASSERT_TRUE(image);
    const uint32_t pixel = image->PixelAt(2, 2) & 0xFFFFFF;
    auto byte = [](float v) { return uint32_t(std::lround(v * 255)); };
    EXPECT_EQ(pixel, byte(expected.red) << 16 | byte(expected.green) << 8 | byte(expected.blue));
}

TEST_F(InspectorWindowTest, TheControlsRestOutsideLayoutModeAndWhileTheTabOrderIsEdited)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    NSControl& width = Field(inspector, 203);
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
        EXPECT_TRUE(inspector.window()->isVisible());
    }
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
    Select({ kLastName });
    EXPECT_TRUE(width.isEnabled()) << "layout mode again";
}

TEST_F(InspectorWindowTest, TheGradientSliderShowsTheAngleTurnedAndTheFormatOptionsMoveTheFocus)
{
    Select({ kLastName });
    TNInspectorWindowController& inspector = Open();
    auto* slider = NSDynamicCast<NSSlider>(inspector.controlWithTag(304));
    ASSERT_NE(slider, nullptr);
    m_w->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kGraphicFillGradientAngle)->Read(10, true, false);
    EXPECT_EQ(slider->doubleValue(), 80);
    slider->setDoubleValue(100);
    slider->performClick(nullptr);
    EXPECT_EQ(Proxy(PropBase::kGraphicFillGradientAngle).GetValueInt(), 350);

    // Each option puts the focus where its text goes, or leaves it.
    NSWindow& window = *inspector.window();
    const struct {
        int option;
        NSInteger state;
        int focused; // 0: where it was
    } cases[] = { { 401, 1, 402 }, { 403, 1, 404 }, { 403, 0, 0 }, { 401, 0, 0 }, { 411, 1, 412 }, { 413, 1, 414 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Field(inspector, 201).selectText();
        auto* option = NSDynamicCast<NSButton>(inspector.controlWithTag(c.option));
        ASSERT_NE(option, nullptr);
        option->setState(c.state);
        option->sendAction(option->action(), option->target());
        EXPECT_EQ(window.firstResponder(), c.focused ? inspector.controlWithTag(c.focused) : inspector.controlWithTag(201));
    }
    // The time panel's separator choice: its first item is the typed one.
    auto choice = NSMake<NSPopUpButton>();
    for (const char* title : { "Other", ":" })
        choice->addItemWithTitle(title);
    for (NSInteger item : { 1, 0 }) {
        Field(inspector, 201).selectText();
        choice->selectItemAtIndex(item);
        inspector.timePanel()->symbolSelected(choice.get());
        EXPECT_EQ(window.firstResponder(), inspector.controlWithTag(item == 0 ? 416 : 201)) << item;
    }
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
    Select({ kLabel });
    EXPECT_EQ(Proxy(PropBase::kTextSize).GetValueShort(), 18) << "the label's size";
    EXPECT_EQ(size.stringValue(), "18");
    EXPECT_EQ(withUnit.stringValue(), "18" + XGetResString(329, 699).ToUTF8());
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
    system.Read(0, true, false);
    ASSERT_TRUE(link->isEnabled());
    EXPECT_TRUE(link->showsPointingHand());
    const size_t steps = Steps();
    link->performClick(nullptr);
    EXPECT_EQ(Steps(), steps + 1) << "the switch reached the selection";
}
