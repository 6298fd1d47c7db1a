// Check-box and radio-button sets in the document window: the items of the
// value list, clicks that check and uncheck them, the value in the file.
#include "../browse/BrowseWindowFixture.h"
#include "CommandOutput.h"

#include "framework/XKeyState.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/OptionFieldLayoutObjectView.h"
#include "DesignSurface/OptionItemController.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSEvent.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vireo::FieldLayoutObject;

// Layout key of the field that the option-set fixtures below restyle and click. Its saved value is
// read back by name, through Stored(u"InsuranceCarrier").
constexpr Vireo::LayoutObject::Key kCarrier = 12;

// The carrier field of the patient form shown as an option set two rows
// high, over the value list given.
class OptionSetTest : public tn::test::BrowseWindowTest {
protected:
    // The arguments are just kept here; PrepareLayout applies them to the form. With no values
    // given, the field stays on the value list the form already names, which has five carriers.
    // The default height of 40 gives two rows of items.
    OptionSetTest(uint8_t display, std::vector<Vireo::unistring> values = {}, uint32_t flags = 0, int16_t height = 40)
        : m_display(display), m_values(std::move(values)), m_flags(flags), m_height(height)
    {
    }
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // The object is dereferenced and cast without a check, so kCarrier must exist in the form
        // and must be a field.
        auto& field = static_cast<FieldLayoutObject&>(*form.GetObjectStore().GetObject(kCarrier));
        field.SetDisplayType(m_display);
        field.SetFieldFlags(m_flags);
        Vireo::XRect bounds = field.GetBounds();
        // The top edge stays and the bottom is derived from it: a field at top 100 with height 40
        // ends at 140. The sum is an int, hence the cast back to the 16-bit coordinate.
        bounds.bottom = int16_t(bounds.top + m_height);
        field.SetBounds(bounds);
        // Leaving here keeps the field's own value list. A subclass that wants another list name
        // without creating a list sets it after calling this method.
        if (m_values.empty())
            return;
        uint64_t key = 0;
        // The call gives something that tests true on failure. A failed ASSERT leaves
        // PrepareLayout at once, so the field is never pointed at a list that could not be made.
        ASSERT_FALSE(m_fu->GetSchema().CreateValueList(u"Test values", m_values, key));
        field.SetValueList(u"Test values");
    }

    OptionFieldLayoutObjectView& Options()
    {
        // The view is looked up anew on each call, so a test that calls Options() after a click or
        // a commit does not go on using a reference taken earlier.
        auto* view = dynamic_cast<OptionFieldLayoutObjectView*>(ViewOf(kCarrier));
        EXPECT_NE(view, nullptr) << "the factory makes option views for option sets";
        return *view;
    }
    // The texts of the checked items, in list order.
    std::string Checked()
    {
        // Items are joined with commas here, while the field's value separates them with carriage
        // returns: a value of "BARMER\rIKK" reads as "BARMER,IKK". An empty result means that no
        // item is checked.
        std::string out;
        for (const auto& [index, item] : Options().GetItems())
            if (item->IsChecked())
                out += (out.empty() ? "" : ",") + item->GetDisplayText().ToUTF8();
        return out;
    }
    // Takes the zero-based index in the value list, which is the key of the item map, and not a
    // count of visible items. Values that make no item leave holes in the keys, and clicking such
    // an index fails the test.
    void ClickItem(int16_t index, NSUInteger modifiers = 0)
    {
        const auto& items = Options().GetItems();
        auto found = items.find(index);
        ASSERT_NE(found, items.end()) << "item " << index;
        const Vireo::CoordRect& frame = found->second->GetFrame();
        // Item frames are in the field's coordinates, and PointAt turns them into a window point.
        // The point is computed before the mouse goes down, so a new layout caused by the press
        // cannot move the release elsewhere.
        const CGPoint p = PointAt(kCarrier, { frame.left + 6, frame.top + frame.height / 2 });
        // Press and release carry the same modifiers, so Shift counts as held for the whole click.
        // The short run of the event loop afterwards lets the click take effect before the test
        // reads anything.
        m_app.mouseDown(Native(), p, modifiers);
        m_app.mouseUp(Native(), p, modifiers);
        m_app.runFor(0.05);
    }
    // Dark pixels inside the item's mark in the window's image.
    int MarkInk(int16_t index)
    {
        const auto& items = Options().GetItems();
        auto found = items.find(index);
        // Minus one means that nothing could be measured, either for want of the item or of the
        // image. Zero is a real result: a mark area without dark pixels.
        if (found == items.end())
            return -1;
        Vireo::CoordRect mark = found->second->GetMarkRect();
        // The mark's rectangle is relative to its item, so the item's origin is added to reach the
        // field's coordinates: a mark at (2, 3) in an item at (100, 20) lies at (102, 23).
        mark.Offset(found->second->GetFrame().left, found->second->GetFrame().top);
        const auto png = m_dir / "window.png";
        if (!tn::test::HeadlessApp::writePNG(Native(), png.string()))
            return -1;
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        const int height = cairo_image_surface_get_height(image), stride = cairo_image_surface_get_stride(image);
        const auto* data = cairo_image_surface_get_data(image);
        const CGPoint topLeft = PointAt(kCarrier, { mark.left, mark.top });
        int ink = 0;
        for (int y = 0; y < int(mark.height); ++y)
            for (int x = 0; x < int(mark.width); ++x) {
                // Window points count upwards from the bottom and image rows downwards from the
                // top, so the row is flipped. In an image 600 high, a top edge at 450 is image row
                // 150, and y = 3 reads row 153. One point is taken as one pixel.
                const int px = int(topLeft.x) + x, py = height - int(topLeft.y) + y;
                // The bounds are tested before the pixel is read, since a mark may reach past the
                // image. The stride is in bytes, so the row is found on the byte pointer before
                // the cast to 32-bit pixels. The low byte is the blue channel, and a value below
                // half counts as dark.
                if (px >= 0 && py >= 0 && py < height && px < cairo_image_surface_get_width(image))
                    ink += (reinterpret_cast<const uint32_t*>(data + py * stride)[px] & 0xFF) < 0x80;
            }
        // The pixel data belongs to the surface, so it is released after the last read.
        cairo_surface_destroy(image);
        return ink;
    }
    // Gives "-" when no object is active or the active one has no text, so that case cannot be
    // mistaken for an empty value, which gives "".
    std::string ActiveText() { return Active() && Active()->GetText() ? Active()->GetText()->GetString().ToUTF8() : "-"; }
    void Commit()
    {
        // This is the keypad's Enter key, character 3 with key code 76. It stores the field and
        // leaves it, so Active() is null afterwards and Stored() can be compared. Return, by
        // contrast, chooses the focused item in a set.
        m_app.keyDown("\x03", 76);
        m_app.runFor(0.05);
        Native().display();
    }

    uint8_t m_display;
    std::vector<Vireo::unistring> m_values;
    uint32_t m_flags;
    int16_t m_height;
};

class CheckBoxSetTest : public OptionSetTest {
protected:
    CheckBoxSetTest() : OptionSetTest(FieldLayoutObject::kCheckBoxSet) {}
};

TEST_F(CheckBoxSetTest, ItemsShowTheValueListWithTheStoredValueChecked)
{
    OptionFieldLayoutObjectView& view = Options();
    ASSERT_EQ(view.GetItems().size(), 5u) << "every carrier fits";
    EXPECT_EQ(Checked(), "AOK");
    // Five items in columns of two need three columns: AOK and BARMER, DAK and IKK, then TK alone.
    EXPECT_EQ(view.GetRowCount(), 2) << "two rows fit the field's height";
    EXPECT_EQ(view.GetColumnCount(), 3);
    const auto& items = view.GetItems();
    EXPECT_EQ(items.at(1)->GetFrame().left, items.at(0)->GetFrame().left) << "down the column first";
    // Index 2 is the first item of the second column. The allowance of 2 lets neighbouring frames
    // overlap slightly without failing.
    EXPECT_GT(items.at(2)->GetFrame().left, items.at(0)->GetFrame().Right() - 2) << "then the next column";
    for (const auto& [index, item] : items)
        EXPECT_LE(item->GetFrame().Bottom(), view.GetBounds().height) << item->GetDisplayText().ToUTF8();
    // The checked box carries its mark; the others are empty boxes.
    const int checkedInk = MarkInk(0), emptyInk = MarkInk(1);
    // Both boxes draw a frame, so the check mark is told apart by the extra ink. The margin of
    // five pixels keeps small drawing differences from passing as a mark.
    EXPECT_GT(checkedInk, emptyInk + 5) << checkedInk << " against " << emptyInk;
    EXPECT_GT(emptyInk, 0) << "an unchecked box still shows its frame";
    EXPECT_EQ(view.Automation_GetAutomationIdentificationAsUTF8String(), "Check Box Set: InsuranceCarrier");
    // A check-box set describes itself by the number of checked items; a radio-button set, tested
    // further down, gives the chosen value instead.
    EXPECT_EQ(view.GetOptionsSetDescription().ToUTF8(), "check box set selected: 1");
}

// Follows one value through three clicks: AOK, then AOK and BARMER, then BARMER alone, then BARMER
// and IKK. The file is compared only after Commit, as the clicks change the edited text.
TEST_F(CheckBoxSetTest, ClicksToggleTheirOwnValueAndEnterStoresTheField)
{
    ClickItem(1);
    // An ASSERT rather than an EXPECT, because the next line dereferences the active object.
    ASSERT_NE(Active(), nullptr) << "the click entered the field";
    EXPECT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveControlSet);
    EXPECT_EQ(ActiveText(), "AOK\rBARMER") << "the first click already checks";
    ClickItem(0);
    EXPECT_EQ(ActiveText(), "BARMER") << "a check box toggles only its value";
    EXPECT_EQ(Checked(), "BARMER") << "the edited copy shows the edited value";
    ClickItem(3);
    EXPECT_EQ(ActiveText(), "BARMER\rIKK");
    Commit();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(Stored(u"InsuranceCarrier"), "BARMER\rIKK");
    EXPECT_EQ(Checked(), "BARMER,IKK") << "the field's view after the commit";
}

class RadioButtonSetTest : public OptionSetTest {
protected:
    RadioButtonSetTest() : OptionSetTest(FieldLayoutObject::kRadioButtonSet) {}
};

TEST_F(RadioButtonSetTest, AClickReplacesTheValueAndShiftAddsOrRemovesIt)
{
    // The field starts with AOK, and item 2 is DAK. A plain click drops AOK, where a check-box set
    // would have kept both values.
    ClickItem(2);
    EXPECT_EQ(ActiveText(), "DAK") << "a radio button replaces the value";
    ClickItem(4, NSEventModifierFlagShift);
    EXPECT_EQ(ActiveText(), "DAK\rTK") << "with Shift it adds";
    ClickItem(2, NSEventModifierFlagShift);
    EXPECT_EQ(ActiveText(), "TK") << "and removes a checked one";
    EXPECT_EQ(Options().GetOptionsSetDescription().ToUTF8(), "radio button set selected: TK");
    Commit();
    EXPECT_EQ(Stored(u"InsuranceCarrier"), "TK");
}

TEST_F(RadioButtonSetTest, KeysMoveAFocusRingOverTheItemsAndReturnChoosesTheFocusedOne)
{
    // The field is entered without a click, so its value is untouched and the keys alone decide
    // what happens next.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kCarrier));
    m_w->UpdateWindow();
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActiveControlSet);
    ASSERT_EQ(Options().GetRowCount(), 2) << "AOK, BARMER | DAK, IKK | TK";
    const std::string before = ActiveText();
    // The event loop runs after each key, so keys sent through press arrive apart. The two-letter
    // search below sends its keys directly for that reason.
    const auto press = [&](const char* characters, unsigned short code) {
        m_app.keyDown(characters, code);
        m_app.runFor(0.05);
    };
    // Escape shows and hides the ring; Space shows it without choosing.
    press("\x1b", 53);
    // Ring positions count from 1, and 0 means that no ring is shown. They are one higher than the
    // indices ClickItem takes: ring item 2 is BARMER, index 1.
    EXPECT_EQ(Active()->GetControlSetItem(), 1);
    press("\x1b", 53);
    EXPECT_EQ(Active()->GetControlSetItem(), 0);
    press(" ", 49);
    EXPECT_EQ(Active()->GetControlSetItem(), 1);
    // Two letters in quick succession search together: "BA" finds BARMER
    // where "A" alone would go on to AOK.
    m_app.keyDown("b", 11);
    m_app.keyDown("a", 0);
    m_app.runFor(0.05);
    EXPECT_EQ(Active()->GetControlSetItem(), 2);
    // Arrows move the ring through the grid; Right from the second row's
    // middle item wraps past the missing place to the first column.
    struct Step {
        const char* characters;
        unsigned short code;
        int item;
    };
    // The strings are the function-key characters for the arrows. From item 2, Down wraps within
    // the column to 1, Right goes to 3, Down to 4. Right from 4 would reach 6, which does not
    // exist, so it wraps along the second row to 2. Up gives 1, and Left wraps to the last column,
    // item 5.
    for (const Step& step : { Step { "\xEF\x9C\x81", 125, 1 }, Step { "\xEF\x9C\x83", 124, 3 },
             Step { "\xEF\x9C\x81", 125, 4 }, Step { "\xEF\x9C\x83", 124, 2 }, Step { "\xEF\x9C\x80", 126, 1 },
             Step { "\xEF\x9C\x82", 123, 5 } }) {
        press(step.characters, step.code);
        EXPECT_EQ(Active()->GetControlSetItem(), step.item) << step.code;
    }
    // Moving the ring must leave the value alone. Return then chooses item 5, which replaces AOK
    // with TK as a plain click would.
    EXPECT_EQ(ActiveText(), before) << "nothing chosen yet";
    press("\r", 36);
    EXPECT_EQ(ActiveText(), "TK");
}

TEST(ControlSetArrows, TheFocusMovesThroughTheGridColumnByColumnAndSkipsWhatIsNoItem)
{
    using S = ActiveObject::SetItem;
    // Seven items in columns of three; item 5 is a separator.
    const auto itemAt = [](int item) { return item > 7 ? S::kMissing : item == 5 ? S::kSkipped : S::kAccepted; };
    struct Case {
        int from;
        unsigned key;
        int to;
    };
    // The columns are 1 2 3, then 4 5 6, then 7. Right from 6 would land on 9, which is missing,
    // so it wraps along the third row to 3. Down from 4 meets the separator at 5 and goes on to 6.
    // Starting from 0, with no item focused, Down gives the first item.
    for (const Case& c : { Case { 3, kXKeyDownArrow, 1 }, Case { 7, kXKeyRightArrow, 1 }, Case { 3, kXKeyRightArrow, 6 },
             Case { 6, kXKeyRightArrow, 3 }, Case { 4, kXKeyDownArrow, 6 }, Case { 1, kXKeyLeftArrow, 7 },
             Case { 0, kXKeyDownArrow, 1 } })
        EXPECT_EQ(ActiveObject::ControlSetArrowItem(c.from, 3, 3, c.key, itemAt), c.to) << c.from << " " << c.key;
    // With a zero in the grid's size the focus stays on item 2, as there is no column or row to
    // move along.
    EXPECT_EQ(ActiveObject::ControlSetArrowItem(2, 0, 3, kXKeyDownArrow, itemAt), 2) << "no grid yet";
}

TEST_F(RadioButtonSetTest, InFindModeAClickMakesTheRequestsCriterion)
{
    // Find mode starts from an empty request, so the stored AOK must not show as checked. The
    // click then fills the request's text in the same way as it fills a record's field.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    Native().display();
    EXPECT_EQ(Checked(), "") << "an empty request checks nothing";
    ClickItem(4);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(ActiveText(), "TK");
    EXPECT_EQ(Checked(), "TK");
}

// The items' text takes the type and line spacing of the field's style: the
// capital's height and the rows' pitch measured in the window's pixels.
struct OptionMetricsCase {
    const char* name;
    float size; // 0 for the plain size
    Vireo::TNStyle::Length lineHeight; // 0 for single spacing
    // A space before or after each item, in points.
    Vireo::TNStyle::Property space = Vireo::TNStyle::kPropertyCount;
    // Used only when space names a property; kPropertyCount stands for a case without extra space.
    float spacePoints = 0;
};

// Size and line height are tried alone and together, and each kind of space once. At 16 points and
// 200 percent, for example, the rows must lie at least 32 pixels apart.
const OptionMetricsCase kOptionMetricsCases[] = {
    { "LargeType", 24, {} },
    { "LinesThirtyPointsApart", 0, { 30, Vireo::TNStyle::Length::kPoints } },
    { "DoubleSpacedLargeType", 16, { 200, Vireo::TNStyle::Length::kPercent } },
    { "SixPointsBeforeEachItem", 0, {}, Vireo::TNStyle::kSpaceBefore, 6 },
    { "EightPointsAfterEachItemInLargeType", 18, {}, Vireo::TNStyle::kSpaceAfter, 8 },
};

class OptionMetricsTest : public OptionSetTest, public ::testing::WithParamInterface<OptionMetricsCase> {
protected:
    // The labels share the capital H, so measured tops and heights compare like with like. The
    // height of 120 leaves room for at least two large rows in one column.
    OptionMetricsTest() : OptionSetTest(FieldLayoutObject::kCheckBoxSet, { u"Hip", u"Hop", u"Hap" }, 0, 120) {}
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        using S = Vireo::TNStyle;
        // The base call comes first, as it makes the value list and sets the bounds; the style is
        // changed on top of that.
        OptionSetTest::PrepareLayout(form);
        // The tab control below the field goes, so that rows in large
        // type stay in sight.
        std::vector<Vireo::LayoutObject::Key> tabs;
        // The keys are gathered first and the objects removed in a second loop, so the store is
        // not changed while its objects are being walked.
        for (const Vireo::LayoutObject* o : form.GetObjectStore().GetAllObjects())
            if (o->GetKind() == Vireo::LayoutObject::kTabControl)
                tabs.push_back(o->GetKey());
        for (Vireo::LayoutObject::Key key : tabs)
            form.GetObjectStore().RemoveObject(key);
        // Properties go into the field's local style, and only those the case names. A zero size
        // or line height leaves what the form's own style gives.
        S& style = form.GetObjectStore().GetObject(kCarrier)->GetStyle().local;
        if (GetParam().size > 0)
            style.Set(S::kText, S::kNormal, S::kFontSize, S::Length { GetParam().size, S::Length::kPoints });
        if (GetParam().lineHeight.value > 0)
            style.Set(S::kText, S::kNormal, S::kLineHeight, GetParam().lineHeight);
        if (GetParam().space != S::kPropertyCount)
            style.Set(S::kText, S::kNormal, GetParam().space, S::Length { GetParam().spacePoints, S::Length::kPoints });
    }
    struct Rows {
        // Minus one means that no ink was found. Both rows are inclusive, so a height is bottom -
        // top + 1.
        int top = -1, bottom = -1;
    };
    // The inked rows of the window's image over an item's first columns of
    // text (the capital H's stem and bar), in the field's coordinates.
    Rows CapitalRows(cairo_surface_t* image, const OptionItemController& item, double width)
    {
        const Vireo::CoordRect& frame = item.GetFrame();
        // The text's left edge is relative to the item, so the item's left is added before the
        // point is turned into window coordinates.
        const CGPoint topLeft = PointAt(kCarrier, { frame.left + item.GetTextLeft(), frame.top });
        const int height = cairo_image_surface_get_height(image), stride = cairo_image_surface_get_stride(image);
        const auto* data = cairo_image_surface_get_data(image);
        Rows rows;
        for (int y = 0; y < int(frame.height); ++y)
            for (int x = 0; x < int(width); ++x) {
                const int px = int(topLeft.x) + x, py = height - int(topLeft.y) + y;
                if (px < 0 || py < 0 || py >= height || px >= cairo_image_surface_get_width(image))
                    continue;
                if ((reinterpret_cast<const uint32_t*>(data + py * stride)[px] & 0xFF) < 0x80) {
                    // The scan runs downwards, so the first inked row fixes the top and each later
                    // one moves the bottom. Ink in rows 4 to 12 gives top 4 and bottom 12, a
                    // capital nine pixels high.
                    rows.top = rows.top < 0 ? y : rows.top;
                    rows.bottom = y;
                }
            }
        // Rows were counted from the item's top and are shifted to the field's coordinates here.
        // Without the test, an item without ink would lose its -1 and look as if it had been
        // found.
        if (rows.top >= 0) {
            rows.top += int(frame.top);
            rows.bottom += int(frame.top);
        }
        return rows;
    }
};

TEST_P(OptionMetricsTest, ItemsShowTheFieldsTypeInItsLineSpacing)
{
    const OptionMetricsCase& c = GetParam();
    OptionFieldLayoutObjectView& view = Options();
    const auto& items = view.GetItems();
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(items.at(1)->GetFrame().left, items.at(0)->GetFrame().left) << "two rows in the first column";
    const auto png = m_dir / "window.png";
    ASSERT_TRUE(tn::test::HeadlessApp::writePNG(Native(), png.string()));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    // The plain size is taken as 12. Three tenths of the size bounds the scan to the start of the
    // H: 7 columns at 24 points, 3 at 12, so the following letters add no ink.
    const double size = c.size > 0 ? c.size : 12;
    const Rows first = CapitalRows(image, *items.at(0), size * 0.3), second = CapitalRows(image, *items.at(1), size * 0.3);
    // Released before the assertions, because a failed ASSERT returns from the test and would skip
    // it.
    cairo_surface_destroy(image);
    ASSERT_GE(first.top, 0) << "the first item's text is drawn";
    ASSERT_GE(second.top, 0);
    // The pitch is the distance between the tops of two like capitals, so it does not depend on
    // where the letter sits within its line.
    const int capital = first.bottom - first.top + 1, pitch = second.top - first.top;
    if (c.size > 0) {
        // At 24 points the capital must be between 14 and 19 pixels high. With the plain size this
        // check is left out, and only the row pitch is tested.
        EXPECT_GE(capital, std::lround(size * 0.6)) << "the capital's height in the style's size";
        EXPECT_LE(capital, std::lround(size * 0.8));
    }
    const auto& h = c.lineHeight;
    if (c.space != Vireo::TNStyle::kPropertyCount) {
        // The item's own line, then the space between it and the next.
        EXPECT_NEAR(pitch, items.at(0)->GetFrame().height + c.spacePoints, 1) << "the style's space between items";
        EXPECT_GE(items.at(0)->GetFrame().height, size) << "the font's line";
    } else if (h.unit == Vireo::TNStyle::Length::kPoints && h.value > 0) {
        EXPECT_NEAR(pitch, h.value, 1) << "the style's line height";
    } else {
        // The font's line, once or as many times as the style says.
        const double lines = h.value > 0 ? h.value / 100 : 1;
        // The upper limit leaves room for the font's own leading: single-spaced 24-point type may
        // have a pitch of 24 to 36, and double-spaced 16-point type 32 to 48.
        EXPECT_GE(pitch, lines * size) << "rows as far apart as the style's lines";
        EXPECT_LE(pitch, lines * size * 1.5);
    }
    // The mark beside its text.
    const Vireo::CoordRect mark = items.at(0)->GetMarkRect();
    const double markMiddle = items.at(0)->GetFrame().top + mark.top + mark.height / 2;
    EXPECT_GE(markMiddle, first.top) << "the mark is level with the text";
    // The last inked row is inclusive, so its lower edge is one further down.
    EXPECT_LE(markMiddle, first.bottom + 1);
}

// The case names become parts of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, OptionMetricsTest, ::testing::ValuesIn(kOptionMetricsCases),
    [](const ::testing::TestParamInfo<OptionMetricsCase>& info) { return std::string(info.param.name); });

// Three check-box items, each with 6 points of space before it.
class SpacedOptionPageBreakTest : public OptionSetTest {
protected:
    SpacedOptionPageBreakTest() : OptionSetTest(FieldLayoutObject::kCheckBoxSet, { u"Hip", u"Hop", u"Hap" }, 0, 120) {}
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        using S = Vireo::TNStyle;
        OptionSetTest::PrepareLayout(form);
        form.GetObjectStore().GetObject(kCarrier)->GetStyle().local.Set(
            S::kText, S::kNormal, S::kSpaceBefore, S::Length { 6, S::Length::kPoints });
    }
};

// A page break that cuts the first item, below one line but above the
// item's laid-out foot, leaves the whole set for the next page; one just
// below it keeps the first item on this page.
TEST_F(SpacedOptionPageBreakTest, APageBreakThroughTheFirstItemWithItsSpaceBeforeHidesTheSet)
{
    OptionFieldLayoutObjectView& view = Options();
    ASSERT_TRUE(view.ShouldTextPageBreak());
    // Copied by value, because breaking the page below takes items out of the map while their
    // frames are still needed.
    const Vireo::CoordRect first = view.GetItems().at(0)->GetFrame();
    // Page breaks are given in the layout view's coordinates, so the set's top there is added to
    // each position taken from an item.
    const double top = view.ConvertPointToView({ 0, 0 }, view.GetLayoutView()).y;
    ASSERT_GT(first.top, 4) << "the item starts below its space before";
    ASSERT_LT(first.height, first.Bottom() - 2) << "the break lies below one line";
    view.ProcessSubViewPageBreak(top + first.Bottom() - 2);
    EXPECT_FALSE(view.IsVisible()) << "a break through the first item";
    // The second break is given to the same view that the first one hid, so this also checks that
    // a lower break shows the set again.
    view.ProcessSubViewPageBreak(top + first.Bottom() + 0.5);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(view.GetItems().count(0), 1u) << "the first item ends above the break";
    EXPECT_EQ(view.GetItems().count(1), 0u);
}

// The same items on 30-point lines in a taller box, so that rows of the set
// are left below a break through its last item.
class TallSpacedOptionPageBreakTest : public OptionSetTest {
protected:
    // With 6 points of space and 30-point lines, three rows take about 108 of the 150, leaving
    // roughly 42 below the last item. That is more than a row, so a page can begin inside the set
    // and yet have no item left to show.
    TallSpacedOptionPageBreakTest() : OptionSetTest(FieldLayoutObject::kCheckBoxSet, { u"Hip", u"Hop", u"Hap" }, 0, 150) {}
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        using S = Vireo::TNStyle;
        OptionSetTest::PrepareLayout(form);
        S& style = form.GetObjectStore().GetObject(kCarrier)->GetStyle().local;
        style.Set(S::kText, S::kNormal, S::kSpaceBefore, S::Length { 6, S::Length::kPoints });
        style.Set(S::kText, S::kNormal, S::kLineHeight, S::Length { 30, S::Length::kPoints });
    }
};

// A set that began on the page before: the page starts at a point of the
// set and breaks again at another (or below it); the page shows only the
// rows wholly on it, and the set only when one of them is left.
TEST_F(TallSpacedOptionPageBreakTest, ASetBegunOnThePageBeforeShowsTheRowsWhollyOnThisPage)
{
    OptionFieldLayoutObjectView& view = Options();
    ASSERT_TRUE(view.ShouldTextPageBreak());
    ASSERT_EQ(view.GetItems().size(), 3u);
    // The frames of the full layout are kept here, since the breaks in the loop remove items and
    // the table is built from these positions.
    std::vector<Vireo::CoordRect> rows;
    for (const auto& [index, item] : view.GetItems())
        rows.push_back(item->GetFrame());
    ASSERT_EQ(rows[1].left, rows[0].left) << "one column";
    ASSERT_EQ(rows[2].left, rows[0].left);
    ASSERT_GE(rows[0].height, 30) << "rows of the style's line height";
    ASSERT_GT(rows[1].top, rows[0].Bottom() + 4) << "the space before each item";
    ASSERT_GE(view.GetFrame().height - rows[2].Bottom(), rows[0].height + 2) << "a row's height of the set below its last item";
    const auto middle = [&](int i) { return rows[size_t(i)].top + rows[size_t(i)].height / 2; };
    // A position far below any row of the set, standing for a page that does not break again.
    constexpr double kNoBreak = 1e6;
    struct Row {
        const char* name;
        double pageTop, pageBreak; // in the set's coordinates
        bool visible;
        std::vector<int16_t> kept;
    };
    // Take items at 6 to 36, 42 to 72 and 78 to 108. A page starting at 57 cuts the second and
    // keeps the third; one starting at 40 keeps both. Starting at 57 and breaking at 93 cuts both,
    // so the set is hidden.
    const Row table[] = {
        { "the second item cut on the page before", middle(1), kNoBreak, true, { 2 } },
        { "the page before broken in the second item's space before", rows[1].top - 2, kNoBreak, true, { 1, 2 } },
        { "the second item cut on the page before, the third on this one", middle(1), middle(2), false, {} },
        { "the third item cut on the page before", middle(2), kNoBreak, false, {} },
        { "the page before broken below the third item", rows[2].Bottom() + 1, kNoBreak, false, {} },
    };
    const Vireo::CoordRect frame = view.GetFrame();
    const double top = view.ConvertPointToView({ 0, 0 }, view.GetLayoutView()).y;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The row before may have removed items and hidden the set, so the layout is rebuilt and
        // the view shown again. Without this, the result of one row would carry over into the
        // next.
        view.CalculateOptionLayout(view.GetHostBounds());
        ASSERT_EQ(view.GetItems().size(), 3u);
        view.SetVisible(true);
        // The page begins at the row's point: the set's top lies above it.
        view.SetFrame({ frame.left, frame.top - top - row.pageTop, frame.width, frame.height });
        // Taking away the set's old top puts it at the page's start, and taking away pageTop lifts
        // it above: for a page starting at 57, the set's top is at -57.
        ASSERT_NEAR(view.ConvertPointToView({ 0, 0 }, view.GetLayoutView()).y, -row.pageTop, 1e-6);
        // The break is moved into the page's coordinates in the same way: 93 in the set, on a page
        // starting at 57, is 36. The value for no break is passed as it is.
        view.ProcessSubViewPageBreak(row.pageBreak == kNoBreak ? kNoBreak : row.pageBreak - row.pageTop);
        EXPECT_EQ(view.IsVisible(), row.visible);
        std::vector<int16_t> kept;
        for (const auto& [index, item] : view.GetItems())
            kept.push_back(index);
        // What remains in the map of a hidden set is not compared, since none of it is shown.
        if (row.visible)
            EXPECT_EQ(kept, row.kept) << "the items printed on this page";
        // The shift above is worked out from the original frame and top, so the frame is put back
        // before the next row.
        view.SetFrame(frame);
    }
}

// Gaps for "-" and empty values, and the extra item after the last value.
class OptionSetGapsTest : public OptionSetTest {
protected:
    OptionSetGapsTest()
        : OptionSetTest(FieldLayoutObject::kCheckBoxSet, { u"AOK", u"-", u"", u"TK\t " }, FieldLayoutObject::kOtherItem, 100)
    {
    }
};

TEST_F(OptionSetGapsTest, SeparatorsLeaveRowsAndTheExtraItemComesLast)
{
    OptionFieldLayoutObjectView& view = Options();
    const auto& items = view.GetItems();
    ASSERT_EQ(items.size(), 3u);
    // The keys stay the positions in the value list: 1 and 2 are taken by the separator and the
    // empty value, which make no items, and the extra item follows at 4.
    ASSERT_TRUE(items.count(0) && items.count(3) && items.count(4));
    const double row = items.at(0)->GetFrame().height;
    EXPECT_EQ(items.at(3)->GetFrame().top, items.at(0)->GetFrame().top + 3 * row) << "two empty rows between";
    EXPECT_EQ(items.at(3)->GetDisplayText().ToUTF8(), "TK") << "tabs become spaces, trailing spaces go";
    EXPECT_EQ(items.at(4)->GetDisplayText().ToUTF8(), "Other…");
    EXPECT_EQ(Checked(), "AOK,Other…") << "the extra item is checked for any value";
}

// A value list that the file does not hold shows one message item.
class MissingListTest : public OptionSetTest {
protected:
    MissingListTest() : OptionSetTest(FieldLayoutObject::kRadioButtonSet) {}
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // The base method runs first, with no values, so it creates no list; the name set
        // afterwards then matches nothing this fixture has made.
        OptionSetTest::PrepareLayout(form);
        static_cast<FieldLayoutObject&>(*form.GetObjectStore().GetObject(kCarrier)).SetValueList(u"No such list");
    }
};

TEST_F(MissingListTest, AMessageItemThatCannotBeChecked)
{
    const auto& items = Options().GetItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items.at(0)->IsMessageItem());
    EXPECT_EQ(items.at(0)->GetDisplayText().ToUTF8(), "The value list cannot be read.");
    ClickItem(0);
    // The text is "AOK" and not "-", so the click did enter the field but changed nothing. The
    // commit then stores the same value again.
    EXPECT_EQ(ActiveText(), "AOK") << "the value stays";
    Commit();
    EXPECT_EQ(Stored(u"InsuranceCarrier"), "AOK");
}

}

// The patient form's invoices portal shows Paid, a number field, as a
// check box of the value "1": ticking and committing stores the number,
// unticking and committing empties the field.
class NumberCheckBoxTest : public tn::test::BrowseWindowTest {
protected:
    static constexpr Vireo::LayoutObject::Key kTabControl = 13, kInvoicesPanel = 22, kPaid = 26;

    // The order matters: the record is chosen first, then the invoices tab is clicked, and the
    // window is drawn last. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        // Jonas Hoffmann, whose invoice is the first.
        ASSERT_FALSE(m_w->GetDataEntryModel().SelectRow(1));
        m_w->UpdateWindow();
        m_app.runFor(0.05);
        auto* tabs = dynamic_cast<TabLayoutObjectView*>(ViewOf(kTabControl));
        ASSERT_NE(tabs, nullptr);
        // The tab's rectangle is used in its panel's coordinates, so the click point is converted
        // with the panel's key rather than the tab control's.
        const Vireo::CoordRect tab = tabs->GetPanel(kInvoicesPanel)->GetTabRect();
        ClickAt(PointAt(kInvoicesPanel, { tab.left + tab.width / 2, tab.top + tab.height / 2 }));
        m_w->UpdateWindow();
        // The portal of the panel shown lays out its rows when drawn.
        (void)tn::test::HeadlessApp::partialRepaintDifference(Native());
        m_app.runFor(0.05);
    }
    // The check box of the first invoice's row.
    OptionFieldLayoutObjectView* Box()
    {
        OptionFieldLayoutObjectView* found = nullptr;
        // A portal has a view of the same field for each row, so the key alone is not enough: the
        // view must also be visible and belong to portal row 1. The walk goes on after a match,
        // and the first one found is kept.
        IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
            auto* o = dynamic_cast<OptionFieldLayoutObjectView*>(v);
            if (!found && o && o->IsVisibleInHierarchy() && o->GetLayoutObject()
                && o->GetLayoutObject()->GetKey() == kPaid && o->GetPortalRow() == 1)
                found = o;
        });
        return found;
    }
    std::string StoredPaid()
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t invoices = schema.FindTable(u"Invoices");
        // The file is read by the sqlite3 command, so what is compared is what was stored, not
        // what the window holds. Tables and columns are named by their numbers after r and f.
        // quote() writes an empty field as NULL, which sets it apart from an empty text.
        std::string value = tn::test::CommandOutput("sqlite3 '" + (m_dir / "Praxis.tnp12").string() + "' \"select quote(f"
            + std::to_string(schema.FindField(invoices, u"Paid")) + ") from r" + std::to_string(invoices) + " where rid=1\"");
        // The command ends its output with a newline, which would spoil the exact comparisons.
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }
};

TEST_F(NumberCheckBoxTest, TickingStoresTheListsValueAsANumberAndUntickingEmptiesTheField)
{
    ASSERT_EQ(StoredPaid(), "0.0");
    struct Step {
        const char* stored;
        bool checked;
    };
    // The field starts at 0.0, which shows as unchecked. The first click stores 1.0 and the second
    // leaves NULL; unticking does not bring back the zero.
    for (const Step& step : { Step { "1.0", true }, Step { "NULL", false } }) {
        // The box is looked up again in each turn, as the commit and the redraw may have replaced
        // the row's views.
        OptionFieldLayoutObjectView* box = Box();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->GetItems().size(), 1u);
        const Vireo::CoordRect frame = box->GetItems().begin()->second->GetFrame();
        ClickAt(PointIn(*box, { frame.left + 6, frame.top + frame.height / 2 }));
        ASSERT_NE(Active(), nullptr) << step.stored;
        m_app.keyDown("\x03", 76);
        m_app.runFor(0.05);
        EXPECT_EQ(Active(), nullptr) << "the value is taken: " << step.stored;
        EXPECT_EQ(StoredPaid(), step.stored);
        // The portal lays out its rows while drawing, so the window is updated and drawn before
        // Box() is asked for the row again.
        m_w->UpdateWindow();
        (void)tn::test::HeadlessApp::partialRepaintDifference(Native());
        m_app.runFor(0.05);
        ASSERT_NE(Box(), nullptr);
        EXPECT_EQ(Box()->GetItems().begin()->second->IsChecked(), step.checked) << step.stored;
    }
}
