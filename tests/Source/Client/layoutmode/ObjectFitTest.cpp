// Objects following a change of their style or text: a field at its
// smallest size, a text whose size becomes fixed or whose text holds merge
// fields, and the attributes new objects take from the layout's theme.
#include "LayoutModeFixture.h"

#include "docwindow/MinFieldSize.h"
#include "docwindow/RulerViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/PAGE.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"
#include "layoutmode/TextObjectUpdater.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindowController.h"
#include "CoreText/CTFont.h"
#include "Lattice/IImage.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/CharacterStyle.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/TextLayoutObject.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using tn::test::LayoutModeTest;
using S = Vireo::TNStyle;
using LO = Vireo::LayoutObject;

// The helpers hand out store keys rather than pointers, and the object is looked up again by key
// at each use. An edit made through the window is therefore seen by the next Object, Text or Field
// call, provided the key names an object of the kind asked for.
class ObjectFitTest : public LayoutModeTest {
protected:
    // Style, repetition count and rotation are read from the field at the time of the call, so
    // calling this again after an edit gives the new smallest size. The result is in the layout's
    // axes: for a field turned by 900 or 2700 the line's height is in the width.
    Vireo::CoordSize MinimumOf(const Vireo::FieldLayoutObject& field)
    {
        Vireo::CoordSize size;
        GetMinFieldSize(*m_w, field.GetStyle(), field.GetRepetitionCount(), field.GetRotation(), size, &field);
        return size;
    }
    // Bounds are given as top, left, bottom, right. A refusal by the store is recorded without
    // stopping the test, because an ASSERT cannot be used in a function that returns a value; the
    // key then stays kNoObjectKey.
    LO::Key AddField(const Vireo::XRect& bounds, int16_t rotation, LO::Key container = LO::kNoObjectKey)
    {
        auto field = std::make_unique<Vireo::FieldLayoutObject>();
        field->SetBounds(bounds);
        field->SetRotation(rotation);
        LO::Key key = LO::kNoObjectKey;
        EXPECT_FALSE(Store().AddObject(std::move(field), container, &key));
        return key;
    }
    // The bounds given need not suit the text: tests pass boxes far too small on purpose and leave
    // the fitting to the code under test.
    LO::Key AddText(const Vireo::XRect& bounds, const char16_t* text)
    {
        auto made = std::make_unique<Vireo::TextLayoutObject>();
        made->SetBounds(bounds);
        made->SetText(text);
        LO::Key key = LO::kNoObjectKey;
        EXPECT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &key));
        return key;
    }
    // The cast is unchecked, so the key must be one of a text object.
    Vireo::TextLayoutObject& Text(LO::Key key) { return static_cast<Vireo::TextLayoutObject&>(Object(key)); }
    // Both columns count from 0 and are inclusive, so the ink spans right - left + 1 pixels. They
    // stay at -1 as long as no pixel has been counted.
    struct Ink {
        long pixels = 0;
        int left = -1, right = -1;
    };
    // The object as the layout draws it, alone: its pixels unlike its top
    // left one and the columns they span.
    Ink InkOf(LO::Key key)
    {
        // Pending notifications have to be handled before the view is rebuilt, or the picture
        // could show the object as it was before the last edit. The call also replaces the current
        // selection with this one object.
        Vireo::NotificationSubject::ProcessDelayedNotifications();
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
        Select({ key });
        const std::unique_ptr<IImage> image = m_w->GetSelectionViewManager()->GetSelectionAsImage();
        Ink ink;
        // Without an image the empty Ink is returned, which a caller must tell from a real drawing
        // by checking for zero pixels.
        if (!image)
            return ink;
        // Cairo asks for a flush before the pixel memory is read directly, and rows lie stride
        // bytes apart, which may be more than four bytes times the width.
        cairo_surface_t* surface = image->GetSurface();
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < image->GetPixelHeight(); ++y)
            for (int x = 0; x < image->GetPixelWidth(); ++x) {
                const unsigned char* p = data + y * stride + x * 4;
                bool unlike = false;
                // One channel out of four is enough, but it must differ by more than 96: against a
                // background of 255, a value of 159 is still background and 158 is ink. Faint edge
                // smoothing is left out in this way.
                for (int c = 0; c < 4; ++c)
                    unlike = unlike || std::abs(int(p[c]) - int(data[c])) > 96;
                if (unlike) {
                    ++ink.pixels;
                    // The first hit must replace the -1, since a plain minimum would keep it for
                    // good. The maximum for the right side needs no such case.
                    ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
            }
        return ink;
    }
    // Unchecked like Text: the key must be one of a field.
    Vireo::FieldLayoutObject& Field(LO::Key key) { return static_cast<Vireo::FieldLayoutObject&>(Object(key)); }
};

double LineOf(double size)
{
    // The sum is rounded up to a whole point, which is what lets the smallest heights be compared
    // for exact equality.
    const auto font = CoreText::CTFont::Create("DejaVu Sans", size);
    return std::ceil(font->Ascent() + font->Descent() + font->Leading());
}

TEST_F(ObjectFitTest, TheSmallestFieldIsALineOfItsFontInsideItsBoxAndAPointMoreEachSideWithoutBorder)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    // The same family and size are written to the field below, so that both sides measure one
    // font.
    const double line = LineOf(20);
    // Each pair is twice the padding plus the border, and a border of 0 counts as one point: 2 *
    // (2 + 0 + 1) = 6, 2 * (2 + 1) = 6 and 2 * (2 + 3) = 10. The line is added along the height,
    // or along the width for 900 and 2700; 1800 leaves the sides as they are.
    const struct {
        float border;
        int16_t rotation;
        double width, height;
    } cases[] = {
        // Padding 2 on each side, inside the border.
        { 1, 0, 6, line + 6 },
        { 0, 0, 6, line + 6 },
        { 3, 0, 10, line + 10 },
        { 3, 900, line + 10, 10 },
        { 0, 2700, line + 6, 6 },
        { 0, 1800, 6, line + 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.border << " " << c.rotation);
        // The field's own box, 190 wide and 20 high, plays no part in the expected sizes: the
        // smallest size depends on style, repetitions and rotation.
        Vireo::FieldLayoutObject& field = Field(AddField({ 10, 10, 30, 200 }, c.rotation));
        S& style = field.GetStyle().local;
        style.Set(S::kSelf, S::kNormal, S::kFontFamily, std::string("DejaVu Sans"));
        style.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { 20, S::Length::kPoints });
        // The width is written for the borderless cases too, so that 0 is the field's own value
        // and does not come from elsewhere.
        style.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { c.border, S::Length::kPoints });
        style.Set(S::kSelf, S::kNormal, S::kBorderColor, S::kBlackColor);
        for (S::Property p : { S::kPaddingTop, S::kPaddingLeft, S::kPaddingBottom, S::kPaddingRight })
            style.Set(S::kSelf, S::kNormal, p, S::Length { 2, S::Length::kPoints });
        const Vireo::CoordSize size = MinimumOf(field);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST_F(ObjectFitTest, APastedStyleMovesAFieldAtItsSmallestSizeAndLeavesOneMadeLarger)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    // The source is put far from the targets and carries the larger font of 30 points, which the
    // paste is to bring over.
    const LO::Key source = AddField({ 400, 400, 440, 600 }, 0);
    Field(source).GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { 30, S::Length::kPoints });

    // A field follows the paste when its box equals its smallest size beforehand; even 7 points
    // more make it one that someone sized by hand, which has to stay as it is.
    const struct {
        int16_t rotation;
        int16_t larger; // points beyond the smallest size
        bool grouped;
        bool follows;
    } cases[] = {
        { 0, 0, false, true },
        { 0, 10, false, false },
        { 900, 0, false, true },
        { 2700, 7, false, false },
        { 0, 0, true, true },
    };
    // The two vectors run parallel to the cases; an ungrouped case holds kNoObjectKey in groups.
    std::vector<LO::Key> targets, groups;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        LO::Key group = LO::kNoObjectKey;
        if (c.grouped) {
            // The group's box of one point is a placeholder until its members are in and
            // UpdateBoundsBasedOnChildren computes the real one.
            auto made = std::make_unique<Vireo::GroupLayoutObject>();
            made->SetBounds({ 0, 0, 1, 1 });
            ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &group));
        }
        groups.push_back(group);
        // The rows lie 60 points apart, from 100 to 340.
        const int16_t top = int16_t(100 + 60 * i);
        // The field starts as one point square because its smallest size can be asked for only
        // once it exists with its rotation. The proper box is set from that answer below.
        const LO::Key key = AddField({ top, 50, int16_t(top + 1), 51 }, c.rotation, group);
        const Vireo::CoordSize minimum = MinimumOf(Field(key));
        const bool turned = c.rotation == 900 || c.rotation == 2700;
        // Only the side across the lines is tied to the smallest size; the other is a free 150.
        // The case of 2700 with 7 extra points, for example, becomes minimum.width + 7 wide and
        // 150 high.
        const int w = int(turned ? minimum.width + c.larger : 150), h = int(turned ? 150 : minimum.height + c.larger);
        Store().SetBounds(key, { top, 50, int16_t(top + h), int16_t(50 + w) });
        if (c.grouped) {
            // A second member that stays put.
            auto shape = std::make_unique<Vireo::FieldLayoutObject>();
            // At 5 points high this member stays above the first field's bottom edge, so the
            // group's bottom is decided by the field that grows.
            shape->SetBounds({ top, 300, int16_t(top + 5), 320 });
            ASSERT_FALSE(Store().AddObject(std::move(shape), group, nullptr));
            static_cast<const Vireo::GroupLayoutObject&>(Object(group)).UpdateBoundsBasedOnChildren(Store());
        }
        targets.push_back(key);
    }
    // The boxes are recorded after the groups are built and before the paste, as the comparisons
    // below are all against this moment.
    std::vector<Vireo::XRect> before;
    for (LO::Key key : targets)
        before.push_back(Object(key).GetBounds());

    // Copy reads the selection and paste writes to it, so the selection has to change between the
    // two calls.
    Select({ source });
    ASSERT_FALSE(LayoutCommands::CopyObjectStyle(*m_w, nullptr));
    Select(targets);
    ASSERT_FALSE(LayoutCommands::PasteObjectStyle(*m_w));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        const Vireo::XRect& now = Object(targets[i]).GetBounds();
        const bool turned = c.rotation == 900 || c.rotation == 2700;
        const Vireo::CoordSize minimum = MinimumOf(Field(targets[i]));
        // Top and left hold for the fields that grow as well: room is added at the bottom, or at
        // the right for a turned field.
        EXPECT_EQ(now.top, before[i].top);
        EXPECT_EQ(now.left, before[i].left);
        if (!c.follows) {
            EXPECT_EQ(now, before[i]);
            continue;
        }
        // The smallest size is measured again after the paste, with the pasted font in the style.
        // Comparing with the earlier one would only show that nothing moved.
        EXPECT_EQ(turned ? now.right - now.left : now.bottom - now.top, int(turned ? minimum.width : minimum.height));
        // Without this check a paste that changed neither font nor box would still meet the
        // equality above.
        EXPECT_GT(turned ? now.right - now.left : now.bottom - now.top,
            turned ? before[i].right - before[i].left : before[i].bottom - before[i].top) << "a larger font";
        EXPECT_EQ(turned ? now.bottom : now.right, turned ? before[i].bottom : before[i].right) << "the other side stays";
        if (c.grouped) {
            // The paste touched the member alone, so the group's box must have been recomputed
            // from its children.
            EXPECT_EQ(Object(groups[i]).GetBounds().bottom, now.bottom) << "the group follows its member";
        }
    }
}

// The Inspector's size and font: a field at its smallest size takes the new
// smallest size, a larger one keeps its size, a text takes what it needs.
TEST_F(ObjectFitTest, TheInspectorsSizeAndFontRefitFieldsAtTheirSmallestSizeAndTexts)
{
    // As in the paste test, the field is added one point high, measured, and then given exactly
    // its smallest height.
    const LO::Key smallest = AddField({ 100, 50, 101, 200 }, 0);
    const int16_t low = int16_t(100 + std::lround(MinimumOf(Field(smallest)).height));
    Store().SetBounds(smallest, { 100, 50, low, 200 });
    // At 90 points high this field has room to spare, and is to count as sized by hand.
    const LO::Key larger = AddField({ 200, 50, 290, 200 }, 0);
    const LO::Key text = AddText({ 300, 50, 310, 60 }, u"Label");
    Select({ smallest, larger, text });
    PropGroupProxy& proxies = PropGroupProxy::GetSelectionPropsProxy();

    // One write to the selection's proxy is to reach the two fields and the text alike.
    proxies.GetProxy(PropBase::kTextSize)->SetValueShort(30);
    for (LO::Key key : { smallest, larger, text }) {
        // The size must stand in the object's own style for the normal state. The pointer is null
        // when the style has no such entry, hence the fatal check before it is read.
        const S::Value* size = Object(key).GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize);
        ASSERT_NE(size, nullptr) << key;
        EXPECT_EQ(std::get<S::Length>(*size).value, 30) << key;
    }
    const Vireo::XRect grown = Object(smallest).GetBounds();
    // Together with the next line this shows both that the field moved and that it landed exactly
    // on the new smallest height.
    EXPECT_GT(grown.bottom, low);
    EXPECT_EQ(grown.bottom - grown.top, std::lround(MinimumOf(Field(smallest)).height));
    EXPECT_EQ(Object(larger).GetBounds(), (Vireo::XRect { 200, 50, 290, 200 }));
    // One point is allowed for rounding, since LineOf rounds the line up.
    EXPECT_GE(Object(text).GetBounds().bottom - Object(text).GetBounds().top, LineOf(30) - 1);
    // The text began 10 points wide, too little for its word at 30 points.
    EXPECT_GT(Object(text).GetBounds().right - Object(text).GetBounds().left, 10);

    // The font property carries the number the file gives a font, not its name, so the family is
    // first turned into its number by the file's mapper.
    Vireo::DBFontMapper fonts(m_fu->GetFile());
    const int32_t serif = fonts.GetFontID(u"DejaVu Serif");
    proxies.GetProxy(PropBase::kTextFont)->SetValueShort(int16_t(serif));
    for (LO::Key key : { smallest, larger, text }) {
        const S::Value* family = Object(key).GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontFamily);
        ASSERT_NE(family, nullptr) << key;
        EXPECT_EQ(std::get<std::string>(*family), "DejaVu Serif") << key;
    }
    // Height and minimum are both read after the change of family, so this holds only if the field
    // was refitted a second time.
    EXPECT_EQ(Object(smallest).GetBounds().bottom - Object(smallest).GetBounds().top,
        std::lround(MinimumOf(Field(smallest)).height)) << "still at its smallest in the new font";

    // A number the file has no font for changes nothing.
    const Vireo::ObjectStyle before = Object(larger).GetStyle();
    // The larger field stands for the selection here: its whole style, not just the family, must
    // come out equal.
    proxies.GetProxy(PropBase::kTextFont)->SetValueShort(30000);
    EXPECT_EQ(Object(larger).GetStyle(), before);
}

// The inspector's size reaches buttons, which grow to hold their label and
// never shrink, one tab panel of a control a pass, and popovers; a state
// the selection shows takes the size in its own style, and the chosen tab
// of a control gives its size to the tabs.
TEST_F(ObjectFitTest, TheInspectorsSizeReachesButtonsTabPanelsAndPopoversInTheStateShown)
{
    // The label has to be set before the object is moved into the store. The cast picks out the
    // kinds built on the button class, and the other kinds pass through without a label.
    auto addObject = [this](uint8_t kind, const Vireo::XRect& bounds, LO::Key container = LO::kNoObjectKey) {
        std::unique_ptr<LO> made = LO::Create(kind);
        made->SetBounds(bounds);
        if (auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(made.get()))
            button->SetLabel(u"Continue");
        LO::Key key = LO::kNoObjectKey;
        EXPECT_FALSE(Store().AddObject(std::move(made), container, &key));
        return key;
    };
    // This button is 350 wide and 60 high, ample for its label at 24 points, while the next one is
    // 10 by 4 and has to grow.
    const LO::Key roomy = addObject(LO::kButton, { 100, 50, 160, 400 });
    const LO::Key tight = addObject(LO::kPopoverButton, { 200, 50, 204, 60 });
    const LO::Key control = addObject(LO::kTabControl, { 250, 50, 350, 400 });
    // A braced list is evaluated from left to right, so panels[0] is the first panel added to the
    // control. Both panels share the control's box.
    const LO::Key panels[] = { addObject(LO::kTabPanel, { 250, 50, 350, 400 }, control),
        addObject(LO::kTabPanel, { 250, 50, 350, 400 }, control) };
    const LO::Key popover = addObject(LO::kPopover, { 400, 50, 500, 300 });
    // A result of 0 means that the state has no size of its own, which keeps a missing entry apart
    // from a wrong one.
    auto sizeIn = [this](LO::Key key, S::State state) {
        const S::Value* size = Object(key).GetStyle().local.Get(S::kSelf, state, S::kFontSize);
        return size ? std::get<S::Length>(*size).value : 0.f;
    };
    PropProxy& size = *PropGroupProxy::GetSelectionPropsProxy().GetProxy(PropBase::kTextSize);

    Select({ roomy, tight, panels[0], panels[1], popover });
    size.SetValueShort(24);
    for (LO::Key key : { roomy, tight, popover })
        EXPECT_EQ(sizeIn(key, S::kNormal), 24) << key;
    // Adding the two comparisons asks for exactly one panel with the new size, and leaves open
    // which of them it is.
    EXPECT_EQ(int(sizeIn(panels[0], S::kNormal) == 24) + int(sizeIn(panels[1], S::kNormal) == 24), 1)
        << "one panel stands for its control";
    EXPECT_EQ(Object(roomy).GetBounds(), (Vireo::XRect { 100, 50, 160, 400 })) << "room enough: kept";
    const Vireo::XRect grown = Object(tight).GetBounds();
    // The button grows to the right and downwards: its top left corner is held.
    EXPECT_EQ(grown.top, 200);
    EXPECT_EQ(grown.left, 50);
    EXPECT_GE(grown.bottom - grown.top, LineOf(24));
    EXPECT_GT(grown.right - grown.left, 60);

    // The inspector's state choice (its state bits) is what the selection shows.
    SelectionViewManager& selection = *m_w->GetSelectionViewManager();
    // The bits given here differ from the style's own state names: 2 is read back below as hover,
    // and 64 as checked.
    selection.SetObjectState(2);
    // The objects are selected again after the state is chosen, so that the inspector's values are
    // those of that state.
    Select({ roomy, tight });
    size.SetValueShort(30);
    for (LO::Key key : { roomy, tight }) {
        EXPECT_EQ(sizeIn(key, S::kHover), 30) << key;
        // The 24 points written earlier must survive, which shows that the hover size was added
        // beside the normal one.
        EXPECT_EQ(sizeIn(key, S::kNormal), 24) << key;
    }
    // A hover size of 30 needs more room than the box has been fitted for, so an unchanged box
    // proves that the hover state is not measured.
    EXPECT_EQ(Object(tight).GetBounds(), grown) << "the normal state's text decides the size";

    selection.SetObjectState(64);
    Select({ panels[1] });
    size.SetValueShort(18);
    EXPECT_EQ(sizeIn(panels[1], S::kChecked), 18);
    EXPECT_EQ(sizeIn(panels[1], S::kNormal), 18) << "the chosen tab's size is the tabs' size";
    // The chosen state belongs to the window's selection manager and outlasts the selection, so it
    // is put back to normal.
    selection.SetState(S::kNormal);
}

// A label refitted to a family chosen for it is measured in the face it
// is drawn in: the whole word shows, as much of it as with room to spare.
TEST_F(ObjectFitTest, ALabelRefittedToAChosenFamilyShowsItsWholeText)
{
    // The label is found by its text, so the test does not depend on its key. Should several
    // match, the last one is taken.
    LO::Key label = LO::kNoObjectKey;
    for (const LO* o : Store().GetAllObjects())
        if (const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(o); text && text->GetText().str() == u"Patient")
            label = o->GetKey();
    ASSERT_NE(label, LO::kNoObjectKey) << "the form's title";
    Vireo::DBFontMapper fonts(m_fu->GetFile());
    for (const char16_t* family : { u"DejaVu Sans Mono", u"DejaVu Serif", u"DejaVu Sans" }) {
        SCOPED_TRACE(Vireo::unistring(family).ToUTF8());
        Select({ label });
        // Setting the font is what makes the label refit itself; the box read on the next line is
        // the result.
        PropGroupProxy::GetSelectionPropsProxy().GetProxy(PropBase::kTextFont)->SetValueShort(int16_t(fonts.GetFontID(family)));
        const Vireo::XRect fitted = Object(label).GetBounds();
        const Ink drawn = InkOf(label);
        // With 40 points more below and 200 more to the right, nothing can be cut off, so this
        // drawing serves as the measure of the full word.
        Store().SetBounds(label, { fitted.top, fitted.left, int16_t(fitted.bottom + 40), int16_t(fitted.right + 200) });
        const Ink roomy = InkOf(label);
        // If nothing were drawn at all, 0 against 0 would pass the ratio below.
        ASSERT_GT(roomy.pixels, 0);
        // Two pixels in a hundred may differ between the drawings before the word counts as cut.
        EXPECT_GE(double(drawn.pixels), 0.98 * double(roomy.pixels)) << "fitted " << fitted.right - fitted.left << " x "
                                                                     << fitted.bottom - fitted.top;
        EXPECT_LE(roomy.right - roomy.left + 1, fitted.right - fitted.left) << "the word's ink fits the width";
        // The fitted box is restored so that the next family starts from a fitted label, not from
        // one with spare room.
        Store().SetBounds(label, fitted);
    }
}

TEST_F(ObjectFitTest, ATextThatWrapsOrHasMarginsKeepsItsSizeFromThenOn)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::TNLayout& layout = *m_w->GetLayout();
    // The two attribute sets differ in one point, a left margin of 12, so the third case becomes
    // fixed through its margin alone: its text is the short one of the first case.
    Vireo::TLayoutObjectAttrs plain, margins;
    Vireo::ParagraphStyle indented;
    indented.leftMargin = 12;
    margins.SetParaStyle(indented);
    const struct {
        const char16_t* text;
        const Vireo::TLayoutObjectAttrs* attrs;
        bool fixed;
    } cases[] = {
        { u"ab", &plain, false },
        { u"a line far wider than the box it is in", &plain, true },
        { u"ab", &margins, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.text).ToUTF8());
        // The text starts empty in a box 100 wide and 20 high; the updater is what brings the
        // words in.
        const LO::Key key = AddText({ 100, 100, 120, 200 }, u"");
        TextObjectUpdater updater(layout, Object(key), c.attrs);
        updater.SetText(c.text);
        // This call settles whether the text becomes fixed, from the words and the paragraph style
        // it finds.
        updater.RecalcBounds(false, false, false);
        EXPECT_EQ((Text(key).GetTextFlags() & Vireo::ITextFlags::kFixedSize) != 0, c.fixed);
        // Growing to fit its text is what a fixed size no longer does.
        TextObjectUpdater again(layout, Object(key), c.attrs);
        again.SetText(u"a line far wider than the box it is in, and longer still");
        const Vireo::CoordRect grown = again.CalcBoundsOnly(true, false, false);
        // The box began 100 wide. A fixed text still reports 100 for the longer words, a free one
        // some other width.
        EXPECT_EQ(grown.width == 100, c.fixed);
    }

    // The flag is kept with the layout.
    const LO::Key fixed = AddText({ 300, 100, 320, 150 }, u"kept");
    // The flag is set by hand here, so this part tests the storing by itself and not the decision
    // above.
    Text(fixed).SetTextFlags(Vireo::ITextFlags::kFixedSize);
    // The edit has to be announced before the stored object is read back.
    m_w->LayoutEdited();
    const auto stored = Stored(fixed);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Vireo::ITextFlags::Of(*stored), Vireo::ITextFlags::kFixedSize);
}

TEST_F(ObjectFitTest, ATextKeepingItsWidthGrowsByTheLinesItsWordsWrapTo)
{
    Vireo::TNLayout& layout = *m_w->GetLayout();
    // Every call makes a text of its own in a box 10 wide and 20 high, so one measurement cannot
    // influence the next. With expand false the width is held and the height gives way.
    const auto bounds = [&](const char16_t* text, bool expand) {
        const LO::Key key = AddText({ 100, 100, 120, 110 }, u"");
        TextObjectUpdater updater(layout, Object(key), nullptr);
        updater.SetText(text);
        return updater.CalcBoundsOnly(expand, false, false);
    };
    // Ten points hold no word: each goes on a line of its own, as at returns.
    const Vireo::CoordRect wrapped = bounds(u"Dear  patient, welcome", false);
    // The width has to stay at 10 although no word fits in it.
    EXPECT_EQ(wrapped.width, 10);
    // Three words give three lines, and the double space after the first must not add an empty
    // fourth.
    EXPECT_EQ(wrapped.height, bounds(u"Dear\rpatient,\rwelcome", false).height);
    EXPECT_GT(wrapped.height, bounds(u"Dear", false).height);
    // Free to widen, the text stays on one line.
    EXPECT_EQ(bounds(u"Dear  patient, welcome", true).height, bounds(u"Dear", true).height);
}

TEST_F(ObjectFitTest, ATextThatComesToHoldMergeFieldsTakesTheWindowsFormatsOnce)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    // These are the window's attributes for new objects. The 3 digits and the dash are chosen to
    // be recognisable when they turn up in the text.
    TSelectionAttrs& window = m_w->GetSelectionPropMgr().GetSelectionAttrs();
    window.GetExtendedAttrs().number.decimalDigits = 3;
    window.GetExtendedAttrs().date.separator = u'-';

    const LO::Key key = AddText({ 100, 100, 120, 300 }, u"Dear");
    // Both helpers look the object up at the moment of the call, so they can be used again after
    // each save.
    auto digits = [&] { return Object(key).GetBaseExtendedAttrs().number.decimalDigits; };
    auto merged = [&] { return (Vireo::ITextFlags::Of(Object(key)) & Vireo::ITextFlags::kExpanded) != 0; };
    const int16_t own = digits();
    // The test would prove nothing if the text already had the window's 3 digits.
    ASSERT_NE(own, 3);

    // The save reports failure through its return value, so false means that it went through.
    EXPECT_FALSE(LAY_SaveLayoutText(*m_w, key, u"Dear patient", true, false));
    EXPECT_FALSE(merged());
    EXPECT_EQ(digits(), own) << "a plain text keeps its formats";

    // This is the step from plain text to text with merge fields, the one moment at which the
    // window's formats are copied.
    EXPECT_FALSE(LAY_SaveLayoutText(*m_w, key, u"Dear <<Patients::LastName>>", true, false));
    EXPECT_TRUE(merged());
    EXPECT_EQ(digits(), 3);
    EXPECT_EQ(Object(key).GetBaseExtendedAttrs().date.separator, u'-');
    // The stored text must give back the merge field as it was typed, although the object now
    // keeps it expanded.
    EXPECT_EQ(Vireo::GetExpandedText(Object(key)), Vireo::unistring(u"Dear <<Patients::LastName>>"));

    // Once it holds them, its own formats stay.
    Store().GetObject(key)->GetBaseExtendedAttrs().number.decimalDigits = 5;
    // The text held merge fields before and holds others now, so this is no first time: the 5 set
    // by hand must not be overwritten by the window's 3.
    EXPECT_FALSE(LAY_SaveLayoutText(*m_w, key, u"{{PageNumber}} <<Patients::LastName>>", true, false));
    EXPECT_TRUE(merged());
    EXPECT_EQ(digits(), 5);

    // Saving a text without merge fields takes the mark away again.
    EXPECT_FALSE(LAY_SaveLayoutText(*m_w, key, u"Dear all", true, false));
    EXPECT_FALSE(merged());
}

TEST_F(ObjectFitTest, NewObjectsTakeTheFontOfTheThemesFieldsAndItsLine)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::TNLayout& layout = *m_w->GetLayout();
    Vireo::DBFontMapper fonts(m_fu->GetFile());
    // The first pass takes the theme as it comes, whose fields are at 13 points. The second
    // redefines the field style to 20, so the values are shown to be read from the theme and not
    // fixed in the code.
    for (const float size : { 13.f, 20.f }) {
        SCOPED_TRACE(size);
        if (size != 13) {
            Vireo::ObjectStyle larger;
            larger.local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { size, S::Length::kPoints });
            ASSERT_FALSE(layout.RedefineStyle(larger, LO::kField));
        }
        TSelectionAttrs attrs;
        // The digits are set beforehand to show that the call leaves formats alone.
        attrs.GetExtendedAttrs().number.decimalDigits = 4;
        LAY_InitObjectAttrs(layout, m_fu->GetFile(), attrs);
        const Vireo::CharacterStyle text = attrs.GetTextStyle();
        EXPECT_EQ(text.size, size);
        EXPECT_EQ(fonts.GetFontName(text.font), Vireo::unistring(u"DejaVu Sans"));
        const auto font = CoreText::CTFont::Create("DejaVu Sans", size);
        // The line height here is rounded to the nearest point, unlike LineOf, which rounds up: a
        // line of 23.3 gives 23 here and 24 there.
        EXPECT_EQ(attrs.GetLineHeight(), std::lround(font->Ascent() + font->Descent() + font->Leading()));
        EXPECT_EQ(attrs.GetExtendedAttrs().number.decimalDigits, 4) << "only the text changes";
    }
}

TEST_F(ObjectFitTest, ResetDefaultsTakeTheFontAndSizeOfTheThemesTextsEachFallingBackAlone)
{
    Vireo::TNLayout& layout = *m_w->GetLayout();
    ASSERT_FALSE(m_w->OpenLayout(true));
    Vireo::DBFontMapper fonts(m_fu->GetFile());
    // A size of -1 writes nothing, so the theme's 13 stays. A size of 0 is written into the style
    // and makes the reset fall back to 12. A family the file does not know falls back without
    // taking the size of 18 with it.
    const struct {
        const char* family; // none: the theme's
        float size;        // 0: none of the text's own
        const char16_t* font;
        float expected;
    } cases[] = {
        { nullptr, -1, u"DejaVu Sans", 13 },
        { "DejaVu Serif", 18, u"DejaVu Serif", 18 },
        { "No Such Family", 18, u"DejaVu Sans", 18 },
        { "DejaVu Serif", 0, u"DejaVu Serif", 12 },
    };
    // The file knows both families; a reset adds none.
    fonts.GetFontID(u"DejaVu Serif");
    fonts.GetFontID(u"DejaVu Sans");
    // The cases share one layout and redefine its text style one after another, so the one that
    // expects the untouched theme has to come first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Vireo::ObjectStyle texts;
        if (c.family)
            texts.local.Set(S::kSelf, S::kNormal, S::kFontFamily, std::string(c.family));
        if (c.size >= 0)
            texts.local.Set(S::kSelf, S::kNormal, S::kFontSize, S::Length { c.size, S::Length::kPoints });
        // An empty style would be a redefinition too, so the theme is left alone when the case
        // names nothing.
        if (!texts.local.IsEmpty()) {
            ASSERT_FALSE(layout.RedefineStyle(texts, LO::kText));
        }
        TSelectionAttrs attrs;
        // Repetitions and digits are set to values that a new object does not have, so the checks
        // after the reset can tell whether they were thrown away.
        attrs.GetFieldObject().SetRepetitionCount(4);
        attrs.GetExtendedAttrs().number.decimalDigits = 5;
        attrs.Reset(*m_fu);
        EXPECT_EQ(fonts.GetFontName(attrs.GetTextStyle().font), Vireo::unistring(c.font));
        EXPECT_EQ(attrs.GetTextStyle().size, c.expected);
        EXPECT_EQ(attrs.GetFieldObject().GetRepetitionCount(), Vireo::FieldLayoutObject().GetRepetitionCount())
            << "a new default field";
        EXPECT_EQ(attrs.GetExtendedAttrs().number, Vireo::TNumericStyle()) << "the formats start anew";
    }
}

TEST_F(ObjectFitTest, StartingUpEndsTheTabOrderModeAndTheHairLinesChangeNothing)
{
    // Both globals are set to the state that starting up has to clear; left at their defaults, the
    // checks after PAGE_Init could pass without it doing anything.
    TabWindowDlg = NSRef<NSWindowController>(new NSWindowController());
    NeedFloatFilter = true;
    PAGE_Init();
    EXPECT_FALSE(TabWindowDlg);
    EXPECT_FALSE(NeedFloatFilter);

    RulerViewController* ruler = m_w->GetScrollerViewController()->GetHorizontalRuler();
    ASSERT_NE(ruler, nullptr);
    PAGE_TrackRulerHilite(*m_w, { 10, 20, 100, 50 });
    // The state is read after the tracking call and compared after the hiding one, so the test
    // holds whether or not the ruler shows its highlight.
    const bool shown = ruler->ShouldDrawRulerHilite();
    PAGE_HideRulerHairs(*m_w);
    EXPECT_EQ(ruler->ShouldDrawRulerHilite(), shown);
}

}
