// The window's interactive text while a field is edited: the placeholder
// over an empty field, and a concealed field's input and mask.
#include "BrowseWindowFixture.h"

#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/TNScrollBar.h"
#include "docwindow/ActiveTextInterface.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNTextInputContext.h"
#include "docwindow/TopLevelViewMacIMESupport.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "Lattice/CVScrollBar.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSKeyboardState.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "text/TextContentView.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XInteractiveText.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"

#include <gtest/gtest.h>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;

class ActiveTextTest : public tn::test::BrowseWindowTest {
protected:
    ActiveTextView& Text() { return *dynamic_cast<ActiveObjectView&>(*m_w->GetActiveObjectView()).GetActiveTextView(); }
    void Backspace(int times)
    {
        for (int i = 0; i < times; ++i)
            m_app.keyDown("\x7f", 51);
        m_app.runFor(0.05);
    }
};

TEST_F(ActiveTextTest, ThePlaceholderShowsExactlyWhileTheFieldIsEmpty)
{
    Click(kLastName);
    ASSERT_NE(Active(), nullptr);
    IView* placeholder = Text().GetPlaceholderView();
    ASSERT_NE(placeholder, nullptr) << "the last name has a placeholder";
    EXPECT_FALSE(placeholder->IsVisible()) << "Becker is shown";
    Active()->GetText()->SetSelection(6, 6);
    Backspace(6);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "");
    EXPECT_TRUE(placeholder->IsVisible()) << "the last character deleted";
    Type("K");
    EXPECT_FALSE(placeholder->IsVisible()) << "the first character typed";

    Click(kFirstName);
    ASSERT_EQ(Active()->GetObjectKey(), kFirstName);
    Active()->GetText()->SetSelection(4, 4);
    Backspace(4);
    EXPECT_FALSE(Text().GetPlaceholderView()->IsVisible()) << "a field without a placeholder shows none";
}

// A find request shows a field's placeholder only when the field asks for it.
class FindPlaceholderTest : public ActiveTextTest, public ::testing::WithParamInterface<bool> {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kLastName))
            .SetShowPlaceholderInFindMode(GetParam());
    }
};

TEST_P(FindPlaceholderTest, AFindRequestShowsThePlaceholderOnlyWhereTheFieldAsksForIt)
{
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    m_w->UpdateWindow();
    auto* view = dynamic_cast<FieldTextView*>(ViewOf(kLastName));
    ASSERT_NE(view, nullptr);
    bool shown = !GetParam();
    view->GetTextFromProxy(true, &shown);
    EXPECT_EQ(shown, GetParam()) << "drawn";
    Click(kLastName);
    ASSERT_NE(Active(), nullptr);
    IView* placeholder = Text().GetPlaceholderView();
    EXPECT_EQ(placeholder && placeholder->IsVisible(), GetParam()) << "while the request is typed into";
}

INSTANTIATE_TEST_SUITE_P(Switch, FindPlaceholderTest, ::testing::Bool(), ::testing::PrintToStringParamName());

// The placeholder is a calculation worked out for the record, drawn in the
// placeholder state's colour, the same in the field as drawn and while the
// field is typed into.
struct PlaceholderCase {
    const char* name;
    const char16_t* calc;
    bool find; // typed into a find request
    bool findSwitch; // the field shows its placeholder in find mode
    const char* shown; // "" for none
    bool withFirstName; // the record's first name follows
};

const PlaceholderCase kPlaceholderCases[] = {
    { "Literal", u"\"Family name\"", false, false, "Family name", false },
    { "CalcOfAField", u"\"Family of \" & FirstName", false, false, "Family of ", true },
    { "CalcThatDoesNotParse", u"FirstName &", false, false, "", false },
    { "CalcOfAMissingField", u"NoSuchField", false, false, "", false },
    { "FindWithoutTheSwitch", u"\"Family name\"", true, false, "", false },
    { "FindWithTheSwitch", u"\"Family \" & \"name\"", true, true, "Family name", false },
};

constexpr uint32_t kPlaceholderRed = 0xFF0000FF;

class CalculatedPlaceholderTest : public ActiveTextTest, public ::testing::WithParamInterface<PlaceholderCase> {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto& field = static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kLastName));
        field.SetPlaceholder(GetParam().calc);
        field.SetShowPlaceholderInFindMode(GetParam().findSwitch);
        using S = Vireo::TNStyle;
        field.GetStyle().local.Set(S::kText, S::kPlaceholder, S::kTextColor, S::Color { 1, 0, 0, 1, false });
    }
};

TEST_P(CalculatedPlaceholderTest, ShowsTheWorkedOutPlaceholderWhereTheFieldIsEmpty)
{
    const PlaceholderCase& c = GetParam();
    const std::string expected = c.shown + (c.withFirstName ? Stored(u"FirstName") : std::string());
    if (c.find) {
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
        m_w->UpdateWindow();
    } else {
        // Empty the last name and leave it, so the form draws it empty.
        Click(kLastName);
        ASSERT_NE(Active(), nullptr);
        Active()->GetText()->SetSelection(0, uint32_t(Active()->GetText()->GetString().size()));
        Backspace(1);
        Click(kFirstName);
    }
    auto* view = dynamic_cast<FieldTextView*>(ViewOf(kLastName));
    ASSERT_NE(view, nullptr);
    bool shown = false;
    EXPECT_EQ(view->GetTextFromProxy(true, &shown).ToUTF8(), expected) << "drawn";
    EXPECT_EQ(shown, !expected.empty());
    if (!expected.empty()) {
        const Vireo::BaseCharacterStyle& style = view->GetProxy()->GetTextCFStyle();
        EXPECT_TRUE(style.mask & Vireo::BaseCharacterStyle::kMaskColor);
        EXPECT_EQ(style.color, kPlaceholderRed) << "in the placeholder state's colour";
    }

    Click(kLastName);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Text().GetPlaceholderText().ToUTF8(), expected) << "while typed into";
    IView* placeholder = Text().GetPlaceholderView();
    EXPECT_EQ(placeholder && placeholder->IsVisible(), !expected.empty());
    Type("K");
    EXPECT_FALSE(placeholder && placeholder->IsVisible()) << "hidden by the first character";
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculatedPlaceholderTest, ::testing::ValuesIn(kPlaceholderCases),
    [](const ::testing::TestParamInfo<PlaceholderCase>& info) { return std::string(info.param.name); });

// The input method's caret follows the edited field: the window answers in
// its root view's coordinates, the presenter on the screen.
TEST_F(ActiveTextTest, TheInputMethodsCaretRectangleLiesInTheEditedField)
{
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    LayoutObjectView* field = ViewOf(kFirstName);
    ASSERT_NE(field, nullptr);
    const auto inside = [](const Vireo::CoordRect& r, const Vireo::CoordRect& frame) {
        return r.height > 0 && r.left >= frame.left - 0.5 && r.Right() <= frame.Right() + 0.5
            && r.top >= frame.top - 0.5 && r.Bottom() <= frame.Bottom() + 0.5;
    };
    const Vireo::CoordRect frame = field->ConvertRectToView(field->GetBounds(), field->GetRootView());
    for (int32_t first : { 0, 2 }) {
        const Vireo::CoordRect rect = m_w->GetRectForFirstLineInCharacterRange(first, first + 1);
        EXPECT_TRUE(inside(rect, frame)) << "characters from " << first << ": " << rect.left << "," << rect.top << " "
                                         << rect.width << "x" << rect.height << " in " << frame.left << "," << frame.top
                                         << " " << frame.width << "x" << frame.height;
    }
    const CGRect native = TopLevel().textInputClient()->firstRectForCharacterRange({ 0, 2 });
    const Vireo::CoordRect onScreen = TopLevel().backEnd()->GetNativeScreenBoundingRectFromViewSystemScreenBoundingRect(
        field->GetScreenBoundingRectFromLocal(field->GetBounds()));
    EXPECT_TRUE(inside({ native.origin.x, native.origin.y, native.size.width, native.size.height }, onScreen))
        << "the presenter's rectangle";
}

// Text reaches the window through the document view controller.
TEST_F(ActiveTextTest, TheDocumentViewControllerTakesTheEditedTextsInput)
{
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Text().GetTextInputDelegate(), static_cast<IActiveTextViewDelegate*>(m_w->GetDocViewController()));
    EXPECT_EQ(Text().GetLayoutObjectView(), dynamic_cast<ActiveObjectView&>(*m_w->GetActiveObjectView()).GetOriginalView());
    ITextInputInsertEvent insert;
    insert.text = "Z";
    const std::string before = Active()->GetText()->GetString().ToUTF8();
    EXPECT_TRUE(Text().OnTextInsertion(&insert));
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8().size(), before.size() + 1);
    EXPECT_TRUE(Text().TextEditingIsAvailable());
    std::string content;
    EXPECT_EQ(Text().GetTextContentInRange(content, 0, 1), 2);
    EXPECT_EQ(content, before.substr(0, 2));
}

TEST_F(ActiveTextTest, FixingTheTextServiceDocumentCommitsTheCompositionAndAnInputMethodErrorWaitsForIdle)
{
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    ActiveTextInterface* proxy = m_w->GetActiveTextInterface();
    ASSERT_NE(proxy, nullptr);
    const size_t before = Active()->GetText()->GetString().size();
    IMEStyleBuffer styles;
    styles.Add(0, 1, IMEStyleRecord::kSelectedClause);
    proxy->SetMarkedText(u"x", styles, 1, 0, nullptr);
    ASSERT_TRUE(m_w->HasMarkedText());
    m_w->FixTextServiceDocument();
    EXPECT_FALSE(m_w->HasMarkedText());
    EXPECT_EQ(Active()->GetText()->GetString().size(), before + 1) << "the composed text stays";

    m_w->ImeNeedAlert(Vireo::Error());
    EXPECT_FALSE(m_w->GetPendingError()) << "no error, nothing to show";
    m_w->ImeNeedAlert(Vireo::Error(301, 2));
    EXPECT_EQ(m_w->GetPendingError(), 301);
    EXPECT_EQ(m_w->GetPendingError().TextIndex(), 2);
    m_w->SetPendingError(Vireo::Error());
}

class ConcealedFieldTest : public ActiveTextTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kFirstName))
            .SetDisplayType(Vireo::FieldLayoutObject::kConcealed);
    }
    const std::vector<std::string>& Locales() { return TopLevel().inputContext().allowedInputSourceLocales; }
};

TEST_F(ConcealedFieldTest, TakesRomanInputOnlyAndStaysMasked)
{
    const std::vector<std::string> before = Locales();
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Locales(), std::vector<std::string> { TNTextInputContext::kAllRomanInputSourcesLocaleIdentifier });
    EXPECT_TRUE(Text().Automation_IsPassword());
    Active()->GetText()->EnableMaskText(false);
    Type("x");
    EXPECT_TRUE(Active()->GetText()->IsMaskTextEnabled()) << "masked again after the change";

    Click(kLastName);
    EXPECT_EQ(Locales(), before) << "leaving the field gives the input sources back";
    EXPECT_FALSE(Text().Automation_IsPassword());
}

// The insurance number shown three lines tall with a scroll bar, holding
// thirty lines.
class EditedScrollBarTest : public ActiveTextTest {
protected:
    static constexpr Vireo::LayoutObject::Key kNumber = 10;
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto& field = static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kNumber));
        field.SetBounds(Vireo::XRect { 150, 160, 198, 400 });
        field.SetFieldFlags(field.GetFieldFlags() | Vireo::FieldLayoutObject::kVerticalScrollBar);
    }
    void StoreLines(int count)
    {
        Vireo::unistring value;
        for (int i = 1; i <= count; ++i)
            value += Vireo::unistring::FromUTF8((i > 1 ? "\r" : "") + ("line " + std::to_string(i)));
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(),
            schema.FindField(schema.GetAliasTable(alias), u"SocialInsuranceNumber"), 1, Vireo::DBData::Text(value)));
        m_w->UpdateWindow();
    }
    void Press(TNScrollBar& bar, int32_t part)
    {
        const Vireo::CoordRect r = bar.GetPartRect(part);
        ASSERT_FALSE(r.IsEmpty()) << "part " << part;
        IMouseButtonDownEvent down;
        down.location = { r.left + r.width / 2, r.top + r.height / 2 };
        IMouseButtonUpEvent up;
        up.location = down.location;
        bar.OnMouseDown(&down);
        bar.OnMouseUp(&up);
    }
};

// A drag that selects below an edited field whose text is taller than it
// scrolls the field's own text (not the window) on the 1/30 s clock while
// the pointer rests: by 2 just past the field, 10 farther, twice that with
// Option, until the last line shows.
TEST_F(EditedScrollBarTest, ADragHeldBelowTheFieldScrollsItsText)
{
    struct Case {
        const char* name;
        double below;
        bool option;
        int32_t perTick;
    };
    const Case cases[] = { { "just past the field", 5, false, 2 }, { "farther", 30, false, 10 },
        { "with Option", 5, true, 4 } };
    StoreLines(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(kNumber);
        ASSERT_NE(Active(), nullptr);
        XInteractiveText& text = *Active()->GetText();
        auto* content = dynamic_cast<TextContentView*>(Text().GetMouseResponder());
        ASSERT_NE(content, nullptr);
        m_w->UpdateWindow();
        m_app.runFor(0.05);
        const int32_t max = text.GetMaxScrollOffset();
        ASSERT_GT(max, 100) << "thirty lines in a field of three";
        uint32_t ticks = 1000;
        text.SetTickSource([&ticks] { return ticks; });
        if (c.option)
            NSKeyboardState::noteEvent(*NSEvent::keyEvent(NSEventTypeFlagsChanged, {}, NSEventModifierFlagOption, 0, 0, "",
                "", false, 58));
        const Vireo::CoordRect box = text.GetDestinationRectangle();
        const Vireo::CoordRect shown = content->ConvertRectToView(content->GetVisibleBounds(), nullptr);
        text.MouseClick({ box.left + 5, box.top + 5 }, false, 0);
        ticks += 20;
        text.MouseDrag({ box.left + 20, box.Bottom() + c.below });
        std::vector<int32_t> offsets { text.GetScrollOffset() };
        for (int i = 0; i < 4; ++i) {
            m_app.runFor(TextContentView::kDragScrollTick);
            offsets.push_back(text.GetScrollOffset());
        }
        EXPECT_EQ(offsets[0], c.perTick) << "the first step";
        for (size_t i = 1; i < offsets.size(); ++i)
            EXPECT_EQ(offsets[i] - offsets[i - 1], c.perTick) << "tick " << i;
        const uint32_t selected = text.GetSelectionEnd();
        EXPECT_GT(selected, 0u) << "the drag selects";
        for (int i = 0; i < 1000 && text.GetScrollOffset() < max; ++i)
            m_app.runFor(TextContentView::kDragScrollTick);
        m_app.runFor(0.5);
        EXPECT_EQ(text.GetScrollOffset(), max) << "it stops at the last line";
        EXPECT_EQ(content->ConvertRectToView(content->GetVisibleBounds(), nullptr), shown) << "the window did not scroll";
        text.MouseUp({ box.left + 20, box.Bottom() + c.below });
        NSKeyboardState::reset();
        ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
        m_w->UpdateWindow();
    }
}

// Once a drag below the field has scrolled its text, the selection's end is
// the character drawn under the pointer: brought back into the box, the
// pointer past the end of a row ends the selection after that row's line,
// the highlight reaches the pointer and stops there, and nothing scrolls
// back to the top.
TEST_F(EditedScrollBarTest, AfterItsTextScrollsTheSelectionEndsAtTheCharacterUnderThePointer)
{
    StoreLines(30);
    Click(kNumber);
    ASSERT_NE(Active(), nullptr);
    XInteractiveText& text = *Active()->GetText();
    auto* content = dynamic_cast<TextContentView*>(Text().GetMouseResponder());
    ASSERT_NE(content, nullptr);
    m_w->UpdateWindow();
    m_app.runFor(0.05);
    uint32_t ticks = 1000;
    text.SetTickSource([&ticks] { return ticks; });
    const XTextModel& model = text.GetModel();
    const double line = model.GetLine(model.GetFirstLineLocator())->GetHeight();
    ASSERT_GT(line, 5);
    const Vireo::CoordRect box = text.GetDestinationRectangle();
    text.MouseClick({ box.left, box.top + 2 }, false, 0);
    ticks += 20;
    text.MouseDrag({ box.left + 20, box.Bottom() + 30 });
    for (int i = 0; i < 1000 && text.GetScrollOffset() < 8 * line; ++i)
        m_app.runFor(TextContentView::kDragScrollTick);
    ASSERT_GE(text.GetScrollOffset(), 8 * line) << "the drag scrolled the text";

    struct Case {
        const char* name;
        int row; // of the box, from 0
    };
    for (const Case& c : { Case { "the first row", 0 }, Case { "the second row", 1 } }) {
        SCOPED_TRACE(c.name);
        const int32_t offset = text.GetScrollOffset();
        const int shown = Text().GetFirstVisibleLine();
        ASSERT_GE(shown, 8);
        const Vireo::CoordPoint pointer { box.Right() - 3, box.top + (c.row + 0.5) * line };
        text.MouseDrag(pointer);
        m_app.runFor(TextContentView::kDragScrollTick * 3);
        EXPECT_EQ(text.GetScrollOffset(), offset) << "inside the box nothing scrolls";
        // The line shown on that row ends the selection, after its last character.
        const std::string lineText = "line " + std::to_string(shown + c.row + 1);
        const std::string all = text.GetString().ToUTF8();
        const size_t at = all.find("\r" + lineText + "\r");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.GetSelectionStart(), 0u);
        EXPECT_EQ(text.GetSelectionEnd(), at + 1 + lineText.size()) << "ends after " << lineText;
        // The highlight is drawn up to the pointer's row and not below it.
        Vireo::CoordRect first, middle, last;
        ASSERT_TRUE(text.GetAbsoluteSelectionRects(first, middle, last));
        EXPECT_LE(last.top, pointer.y);
        EXPECT_GE(last.Bottom(), pointer.y);
        const igColor highlight = text.GetSelectionBackgroundColour();
        auto rgb = [](uint32_t pixel) { return pixel & 0xFFFFFFu; };
        const uint32_t wanted = uint32_t(std::lround(highlight.red * 255)) << 16
            | uint32_t(std::lround(highlight.green * 255)) << 8 | uint32_t(std::lround(highlight.blue * 255));
        EXPECT_EQ(rgb(PixelOfView(*content, { box.left + 1, pointer.y })), wanted) << "highlighted on the pointer's row";
        EXPECT_NE(rgb(PixelOfView(*content, { box.Right() - 3, pointer.y + line })), wanted) << "not below it";
    }
    text.MouseUp({ box.Right() - 3, box.top + 1.5 * line });
}

TEST_F(EditedScrollBarTest, TheBarFollowsTheEditedTextScrollsItAndTheFieldKeepsTheLinesInSight)
{
    StoreLines(30);
    Click(kNumber);
    ASSERT_NE(Active(), nullptr);
    TNScrollBar* bar = Text().GetVerticalScrollbar();
    ASSERT_NE(bar, nullptr) << "the edited field shows its bar";
    XInteractiveText& text = *Active()->GetText();
    ASSERT_EQ(text.GetString().ToUTF8().substr(0, 6), "line 1");
    EXPECT_GT(bar->GetKnobProportion(), 0);
    EXPECT_LT(bar->GetKnobProportion(), 1) << "three lines of thirty in sight";

    // The caret at the end scrolls the text, and the bar follows.
    text.SetSelection(text.GetLength(), text.GetLength());
    Type("0");
    m_w->UpdateWindow();
    ASSERT_GT(text.GetScrollOffset(), 0);
    EXPECT_GT(bar->GetValue(), 0.9);
    const int32_t last = Text().GetFirstVisibleLine();
    EXPECT_GE(last, 26);

    // The arrows scroll the edited text a line; so does the wheel over the bar.
    Press(*bar, CVScrollBar::kStartArrow);
    EXPECT_EQ(Text().GetFirstVisibleLine(), last - 1);
    const double up = bar->GetValue();
    EXPECT_LT(up, 1);
    Press(*bar, CVScrollBar::kEndArrow);
    EXPECT_EQ(Text().GetFirstVisibleLine(), last);
    EXPECT_GT(bar->GetValue(), up);
    IScrollWheelEvent wheel;
    wheel.deltaY = 2;
    bar->OnScrollWheel(&wheel);
    const int32_t shown = Text().GetFirstVisibleLine();
    EXPECT_EQ(shown, last - 2);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8().substr(0, 6), "line 1") << "scrolling edits nothing";

    // Left, the field shows the same lines.
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    m_w->UpdateWindow();
    ASSERT_EQ(Active(), nullptr);
    auto* field = dynamic_cast<FieldTextView*>(ViewOf(kNumber));
    ASSERT_NE(field, nullptr);
    ASSERT_GT(field->GetTextLineHeight(), 0);
    EXPECT_EQ(std::lround(field->GetTextScroll() / field->GetTextLineHeight()), shown);
}

}

namespace {

// A field's text drawn and the same text typed into: the same lines at the
// same places, in the field's own type, alignment, line spacing and
// baseline shift.
struct SameLinesCase {
    const char* name;
    Vireo::LayoutObject::Key key;
    const char16_t* field;
    const char* align; // "" for none of its own
    bool bold;
    float size; // 0 for none of its own
    bool red;
    bool longNote; // a note wider than the box, else "Anna"
    // A spacing or shift of the style, with the value short paragraphs
    // ("Hip 1", "Hip 2"...) whose line pitch and first line are measured.
    Vireo::TNStyle::Property spacing = Vireo::TNStyle::kPropertyCount;
    Vireo::TNStyle::Length length {};
    // A height of the field's own, in points; 0 keeps the form's.
    double height = 0;
    // A value of the row's own.
    const char16_t* value = nullptr;
    // The field's own vertical alignment, -1 for none.
    int vertical = -1;
    // The style's italic slant.
    bool italic = false;
};

// The Notes field of the form, three lines tall with a scroll bar.
constexpr Vireo::LayoutObject::Key kNotes = 37;

const SameLinesCase kSameLinesCases[] = {
    { "ALongNoteInThePlainStyle", kNotes, u"Notes", "", false, 0, false, true },
    { "ALongNoteRightAligned", kNotes, u"Notes", "right", false, 0, false, true },
    { "ANoteCentredInLargeBoldRed", kNotes, u"Notes", "center", true, 14, true, true },
    { "ALongNoteInItalic", kNotes, u"Notes", "", false, 0, false, true, Vireo::TNStyle::kPropertyCount, {}, 0,
        nullptr, -1, true },
    { "AFirstNameInItalic", kFirstName, u"FirstName", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        nullptr, -1, true },
    { "LinesTwentyFivePointsApart", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kLineHeight,
        { 25, Vireo::TNStyle::Length::kPoints } },
    { "LinesDoubleSpacedInLargeType", kNotes, u"Notes", "", false, 14, false, false, Vireo::TNStyle::kLineHeight,
        { 200, Vireo::TNStyle::Length::kPercent } },
    { "ParagraphsSixPointsApart", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kSpaceBefore,
        { 6, Vireo::TNStyle::Length::kPoints } },
    { "TextLoweredByItsBaselineShift", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kBaselineShift,
        { 5, Vireo::TNStyle::Length::kPoints } },
    { "ACentredNoteLoweredByItsBaselineShift", kNotes, u"Notes", "center", false, 0, false, true,
        Vireo::TNStyle::kBaselineShift, { 4, Vireo::TNStyle::Length::kPoints } },
    // One-line fields: their line is centred in a box shorter or taller than it.
    { "ALastNameOfTheFormsHeight", kLastName, u"LastName", "", false, 0, false, false },
    { "ALastNameShorterThanItsLine", kLastName, u"LastName", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount,
        {}, 16 },
    { "ALastNameTallerThanItsLine", kLastName, u"LastName", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount,
        {}, 27 },
    { "AFirstNameInLargeBoldRedType", kFirstName, u"FirstName", "right", true, 14, true, false },
    { "AnEmptyLastNameShowingItsPlaceholder", kLastName, u"LastName", "", false, 0, false, false,
        Vireo::TNStyle::kPropertyCount, {}, 0, u"" },
    { "ALastNameAtTheTopOfATallBox", kLastName, u"LastName", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount,
        {}, 27, nullptr, Vireo::TNStyle::kAlignTop },
    { "ALastNameAtTheBottomOfATallBox", kLastName, u"LastName", "", false, 0, false, false,
        Vireo::TNStyle::kPropertyCount, {}, 27, nullptr, Vireo::TNStyle::kAlignBottom },
    { "ALastNameRaisedByItsBaselineShift", kLastName, u"LastName", "", false, 0, false, false,
        Vireo::TNStyle::kBaselineShift, { -3, Vireo::TNStyle::Length::kPoints }, 0, u"Anna" },
    { "APlaceholderInTheFieldsLargeBoldRedTypeAtItsRight", kLastName, u"LastName", "right", true, 14, true, false,
        Vireo::TNStyle::kPropertyCount, {}, 0, u"" },
    // A single line in a box of several is placed as its alignment says.
    { "AOneLineNoteInTheMiddleOfItsBox", kNotes, u"Notes", "", false, 0, false, false },
    { "AOneLineNoteAtTheBottomOfItsBox", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount,
        {}, 0, nullptr, Vireo::TNStyle::kAlignBottom },
    { "AOneLineNoteAtTheTopOfItsBox", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount,
        {}, 0, nullptr, Vireo::TNStyle::kAlignTop },
};

class SameLinesTest : public ActiveTextTest, public ::testing::WithParamInterface<SameLinesCase> {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        using S = Vireo::TNStyle;
        const SameLinesCase& c = GetParam();
        Vireo::LayoutObject& object = *form.GetObjectStore().GetObject(c.key);
        if (c.height > 0) {
            const Vireo::XRect r = object.GetBounds();
            object.SetBounds(Vireo::XRect { r.top, r.left, int16_t(r.top + c.height), r.right });
        }
        Vireo::TNStyle& style = object.GetStyle().local;
        if (c.vertical >= 0)
            style.SetTextVerticalAlign(S::kSelf, S::kNormal, c.vertical);
        if (*c.align)
            style.Set(S::kText, S::kNormal, S::kTextAlign, std::string(c.align));
        if (c.bold)
            style.Set(S::kText, S::kNormal, S::kFontWeight, std::string("bold"));
        if (c.italic)
            style.Set(S::kText, S::kNormal, S::kFontStyle, std::string("italic"));
        if (c.size > 0)
            style.Set(S::kText, S::kNormal, S::kFontSize, S::Length { c.size, S::Length::kPoints });
        if (c.red)
            style.Set(S::kText, S::kNormal, S::kTextColor, S::Color { 1, 0, 0, 1 });
        SetSpacing(style, true);
    }
    // The shift belongs to the whole object, the spacing to its text.
    void SetSpacing(Vireo::TNStyle& style, bool on) const
    {
        using S = Vireo::TNStyle;
        const SameLinesCase& c = GetParam();
        if (c.spacing == S::kPropertyCount)
            return;
        const S::Component component = c.spacing == S::kBaselineShift ? S::kSelf : S::kText;
        if (on)
            style.Set(component, S::kNormal, c.spacing, c.length);
        else
            style.Clear(component, S::kNormal, c.spacing);
    }
    // The rows with ink, in runs from top to bottom.
    struct Band {
        int top, bottom;
    };
    // Dark only: the glyphs, not a field's fill and borders.
    static std::vector<Band> Bands(IImage& image, const Vireo::CoordRect& area, bool dark = false)
    {
        std::vector<Band> bands;
        bool inked = false;
        for (int y = 0; y < int(area.height); ++y) {
            bool row = false;
            for (int x = 0; x < int(area.width) && !row; ++x) {
                const uint32_t p = Pixel(image, x, y);
                row = dark ? std::min({ p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF }) < 128 : p != 0xFFFFFFu;
            }
            if (row && !inked)
                bands.push_back({ y, y });
            if (row)
                bands.back().bottom = y;
            inked = row;
        }
        return bands;
    }
    void StoreValue(const Vireo::unistring& value)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(),
            schema.FindField(schema.GetAliasTable(alias), GetParam().field), 1, Vireo::DBData::Text(value)));
        m_w->UpdateWindow();
    }
    // The window's views drawn over white within a rectangle of the root view.
    std::unique_ptr<IImage> Draw(const Vireo::CoordRect& r)
    {
        IView& root = *TopLevel().backEnd();
        auto image = IImage::CreateWithSize({ 0, 0, r.width, r.height }, true, false, 1);
        auto g = image->CreateGraphics();
        g->SetFillColor(igColor::kWhite);
        g->FillRect({ 0, 0, r.width, r.height });
        g->Translate(-r.left, -r.top);
        g->SetTextImplementation(&m_textDrawing);
        root.DrawTree(*g, r);
        g->SetTextImplementation(nullptr);
        return image;
    }
    static uint32_t Pixel(IImage& image, int x, int y)
    {
        cairo_surface_t* s = image.GetSurface();
        cairo_surface_flush(s);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x]
            & 0xFFFFFFu;
    }
    // The pixels that differ by more than the tolerance in a channel, left
    // of and right of the caret's columns.
    static int Differ(IImage& a, IImage& b, const Vireo::CoordRect& area, const Vireo::CoordRect& caret, int tolerance)
    {
        int differ = 0;
        for (int y = 0; y < int(area.height); ++y)
            for (int x = 0; x < int(area.width); ++x) {
                const double at = area.left + x;
                if (at >= caret.left - 2 && at <= caret.Right() + 2)
                    continue;
                const uint32_t p = Pixel(a, x, y), q = Pixel(b, x, y);
                for (int shift : { 0, 8, 16 })
                    if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) {
                        ++differ;
                        break;
                    }
            }
        return differ;
    }
    XGraphicsTextEmulation m_textDrawing;
};

TEST_P(SameLinesTest, TheFieldDrawsTheSameLinesBeforeItIsEnteredAndWhileItIsEdited)
{
    const SameLinesCase& c = GetParam();
    using S = Vireo::TNStyle;
    const bool measured = c.spacing != S::kPropertyCount && !c.longNote && !c.value;
    Vireo::unistring value = c.value ? c.value : measured ? u"Hip 1\rHip 2\rHip 3\rHip 4\rHip 5" : u"Anna";
    if (c.longNote)
        for (value = {}; value.size() < 300;)
            value += u"Knee pain after stairs, review in two weeks. ";
    StoreValue(value);
    auto* field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
    ASSERT_NE(field, nullptr);
    field->GetProxy()->SetTextDirty(true);
    m_w->UpdateWindow();
    // The text box; a box of one line as high as its line may reach out of
    // it when it is shorter.
    Vireo::CoordRect box = field->GetTextBox();
    ASSERT_NE(field->GetTextView(), nullptr);
    if (c.key != kNotes) {
        const Vireo::CoordRect drawn = field->GetTextView()->GetFrame();
        box = { box.left, drawn.top, box.width, drawn.height };
    }
    const Vireo::CoordRect area = field->ConvertRectToView(box, TopLevel().backEnd());
    auto before = Draw(area);
    int ink = 0;
    for (int y = 0; y < int(area.height); ++y)
        for (int x = 0; x < int(area.width); ++x)
            ink += Pixel(*before, x, y) != 0xFFFFFFu;
    ASSERT_GT(ink, c.longNote ? 200 : 20) << "the value's first lines";

    if (c.spacing != S::kPropertyCount) {
        // The same field drawn without the style's spacing or shift.
        const auto form = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
        ASSERT_TRUE(form);
        S& style = form->GetObjectStore().GetObject(c.key)->GetStyle().local;
        // The views may be built anew after each change.
        const auto redraw = [&](bool on) {
            SetSpacing(style, on);
            field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
            ASSERT_NE(field, nullptr);
            field->GetProxy()->SetTextDirty(true);
            m_w->UpdateWindow();
        };
        ASSERT_NO_FATAL_FAILURE(redraw(false));
        auto plain = Draw(area);
        ASSERT_NO_FATAL_FAILURE(redraw(true));
        const bool dark = c.key != kNotes;
        const std::vector<Band> spaced = Bands(*before, area, dark), single = Bands(*plain, area, dark);
        // A value of the row's own is a single line.
        const size_t inSight = c.value ? 1 : 2;
        ASSERT_GE(spaced.size(), inSight) << "the lines in sight";
        ASSERT_GE(single.size(), inSight);
        const int pitch = inSight > 1 ? spaced[1].top - spaced[0].top : 0;
        const int singlePitch = inSight > 1 ? single[1].top - single[0].top : 0;
        if (c.spacing == S::kBaselineShift) {
            EXPECT_EQ(spaced[0].top - single[0].top, int(c.length.value)) << "the first line lowered";
            EXPECT_EQ(spaced[0].bottom - single[0].bottom, int(c.length.value));
            if (measured)
                EXPECT_EQ(pitch, singlePitch) << "the lines as far apart";
        } else {
            const bool relative = c.spacing == S::kLineHeight && c.length.unit == S::Length::kPercent;
            const double wanted = c.spacing != S::kLineHeight ? singlePitch + c.length.value
                : relative                                    ? singlePitch * c.length.value / 100
                                                              : c.length.value;
            // A pixel; a height given as a share of the line also carries
            // the pixel the single pitch is measured within, times that share.
            const double within = relative ? 1 + c.length.value / 100 : 1;
            EXPECT_NEAR(pitch, wanted, within) << "baseline to baseline on the drawn field";
            EXPECT_EQ(spaced[0].top, single[0].top) << "the first line in its place";
        }
    }

    Click(c.key);
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetObjectKey(), c.key);
    XInteractiveText& text = *Active()->GetText();
    text.SetSelection(0, 0);
    m_w->UpdateWindow();
    ASSERT_EQ(text.GetScrollOffset(), 0);
    // The caret stands before the first character: its columns are left
    // out. Glyphs placed a fraction apart shade their edges a little apart.
    constexpr int kTolerance = 16;
    auto* content = dynamic_cast<TextContentView*>(Text().GetMouseResponder());
    ASSERT_NE(content, nullptr);
    const Vireo::CoordRect caret = content->ConvertRectToView(content->GetCaretRect(), TopLevel().backEnd());
    auto edited = Draw(area);
    EXPECT_EQ(Differ(*before, *edited, area, caret, kTolerance), 0) << "of " << ink << " inked pixels";
    if (c.key != kNotes && !c.value) {
        // The caret spans the line's glyphs (dark in some channel, over the
        // field's light fill).
        int top = -1, bottom = -1;
        for (int y = 0; y < int(area.height); ++y)
            for (int x = 0; x < int(area.width); ++x) {
                const uint32_t p = Pixel(*before, x, y);
                if (std::min({ p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF }) < 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        ASSERT_GE(top, 0) << "the value's glyphs";
        EXPECT_LE(caret.top, area.top + top) << "the caret reaches the glyphs' top";
        EXPECT_GE(caret.Bottom(), area.top + bottom + 1) << "and their foot";
    }
}

// Thirty short paragraphs scrolled to the end of a field not edited show
// the last line where the edited text shows it at its end: spaces between
// paragraphs are part of how far the text scrolls. Lines typed into a box
// they fill, placed anywhere in it, scroll as far as the field not edited
// does, and left, the field keeps the lines in sight.
class LastLineTest : public SameLinesTest { };

const SameLinesCase kLastLineCases[] = {
    { "SingleSpaced", kNotes, u"Notes", "", false, 0, false, false },
    { "SixPointsAfterEachParagraph", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kSpaceAfter,
        { 6, Vireo::TNStyle::Length::kPoints } },
    { "HalfALineBeforeEachParagraph", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kSpaceBefore,
        { 50, Vireo::TNStyle::Length::kPercent } },
    { "LinesTwentyFivePointsApart", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kLineHeight,
        { 25, Vireo::TNStyle::Length::kPoints } },
    { "FourLinesAtTheTop", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u"Hip 1\rHip 2\rHip 3\rHip 4", Vireo::TNStyle::kAlignTop },
    { "FourLinesInTheMiddle", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u"Hip 1\rHip 2\rHip 3\rHip 4", Vireo::TNStyle::kAlignMiddle },
    { "FourLinesAtTheBottom", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u"Hip 1\rHip 2\rHip 3\rHip 4", Vireo::TNStyle::kAlignBottom },
    { "SixLinesAtTheTop", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u"Hip 1\rHip 2\rHip 3\rHip 4\rHip 5\rHip 6", Vireo::TNStyle::kAlignTop },
    { "SixLinesInTheMiddle", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u"Hip 1\rHip 2\rHip 3\rHip 4\rHip 5\rHip 6", Vireo::TNStyle::kAlignMiddle },
    { "SixLinesAtTheBottom", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u"Hip 1\rHip 2\rHip 3\rHip 4\rHip 5\rHip 6", Vireo::TNStyle::kAlignBottom },
};

TEST_P(LastLineTest, ScrolledToItsEndTheFieldShowsTheLastLineWhereTheEditedTextDoes)
{
    const SameLinesCase& c = GetParam();
    Vireo::unistring value = c.value ? c.value : u"";
    for (int i = 1; !c.value && i <= 30; ++i)
        value += Vireo::unistring::FromUTF8((i > 1 ? "\r" : "") + ("Hip " + std::to_string(i)));
    StoreValue(value);
    auto* field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
    ASSERT_NE(field, nullptr);
    field->GetProxy()->SetTextDirty(true);
    m_w->UpdateWindow();
    TNScrollBar* bar = field->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    // The wheel over the bar, turned well past the end.
    IScrollWheelEvent wheel;
    wheel.deltaY = -100;
    bar->OnScrollWheel(&wheel);
    ASSERT_GT(field->GetTextScroll(), 0);
    EXPECT_GE(bar->GetValue(), 1);
    m_w->UpdateWindow();
    const Vireo::CoordRect area = field->ConvertRectToView(field->GetTextBox(), TopLevel().backEnd());
    auto shown = Draw(area);
    const double end = bar->GetValue(), knob = bar->GetKnobProportion();

    // A value of the row's own is typed from its first two lines, which fit.
    const size_t second = value.find(u'\r');
    const size_t typed = c.value ? value.find(u'\r', second + 1) : Vireo::unistring::npos;
    if (c.value) {
        ASSERT_NE(typed, Vireo::unistring::npos);
        StoreValue(value.substr(0, typed));
        field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
        ASSERT_NE(field, nullptr);
        field->GetProxy()->SetTextDirty(true);
        m_w->UpdateWindow();
        ASSERT_EQ(field->GetTextOverflow(), 0) << "two lines fit the box";
    }
    Click(c.key);
    ASSERT_NE(Active(), nullptr);
    XInteractiveText& text = *Active()->GetText();
    text.SetSelection(text.GetLength(), text.GetLength());
    if (c.value) {
        for (char16_t ch : value.substr(typed))
            if (ch == u'\r')
                m_app.keyDown("\r", 36);
            else
                m_app.keyDown(std::string(1, char(ch)));
        m_app.runFor(0.05);
    } else {
        // A character typed at the end and taken back scroll the text there.
        Type("0");
        Backspace(1);
    }
    ASSERT_EQ(text.GetString(), value);
    m_w->UpdateWindow();
    ASSERT_GT(text.GetScrollOffset(), 0);
    ASSERT_EQ(text.GetScrollOffset(), text.GetMaxScrollOffset()) << "the edited text at its end";
    auto* content = dynamic_cast<TextContentView*>(Text().GetMouseResponder());
    ASSERT_NE(content, nullptr);
    const Vireo::CoordRect caret = content->ConvertRectToView(content->GetCaretRect(), TopLevel().backEnd());
    // The window may have scrolled the field to the caret.
    const Vireo::CoordRect now = field->ConvertRectToView(field->GetTextBox(), TopLevel().backEnd());
    ASSERT_EQ(now.height, area.height);
    auto edited = Draw(now);
    const std::vector<Band> inactive = Bands(*shown, area), active = Bands(*edited, now);
    ASSERT_FALSE(active.empty());
    ASSERT_FALSE(inactive.empty());
    EXPECT_EQ(inactive.back().bottom, active.back().bottom) << "the last line's foot";
    EXPECT_EQ(Differ(*shown, *edited, area, caret, 16), 0);
    TNScrollBar* edits = Text().GetVerticalScrollbar();
    ASSERT_NE(edits, nullptr);
    EXPECT_DOUBLE_EQ(edits->GetValue(), end) << "the bar at its end";
    EXPECT_DOUBLE_EQ(edits->GetKnobProportion(), knob) << "the bar's range";
    Vireo::CoordRect shownCaret = caret;
    if (c.spacing == Vireo::TNStyle::kPropertyCount) {
        // Scrolled back a line, a character typed and taken back at the
        // first line in sight scroll nothing.
        IScrollWheelEvent back;
        back.deltaY = 1;
        edits->OnScrollWheel(&back);
        const int32_t scrolled = text.GetScrollOffset();
        ASSERT_LT(scrolled, text.GetMaxScrollOffset());
        size_t at = 0;
        for (int32_t i = 0; i < Text().GetFirstVisibleLine(); ++i)
            at = value.find(u'\r', at) + 1;
        text.SetSelection(int32_t(at), int32_t(at));
        m_w->UpdateWindow();
        Type("0");
        m_w->UpdateWindow();
        EXPECT_EQ(text.GetScrollOffset(), scrolled) << "typed in sight";
        Backspace(1);
        m_w->UpdateWindow();
        EXPECT_EQ(text.GetScrollOffset(), scrolled) << "taken back";
        ASSERT_EQ(text.GetString(), value);
        shownCaret = content->ConvertRectToView(content->GetCaretRect(), TopLevel().backEnd());
        edited = Draw(now);
    }

    // Left, the field shows the lines the edited text showed.
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    m_w->UpdateWindow();
    ASSERT_EQ(Active(), nullptr);
    field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
    ASSERT_NE(field, nullptr);
    const Vireo::CoordRect left = field->ConvertRectToView(field->GetTextBox(), TopLevel().backEnd());
    ASSERT_EQ(left.height, area.height);
    auto after = Draw(left);
    EXPECT_EQ(Differ(*edited, *after, left, shownCaret, 16), 0) << "the lines in sight once left";
}

// A one-line note typed into until it is no longer one line shows its
// lines where the field draws them, and deleted down to one line shows it
// where it was again.
class GrownNoteTest : public SameLinesTest { };

const SameLinesCase kGrownNoteCases[] = {
    { "TypedUntilItWraps", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u" knee pain after the stairs, review" },
    { "GivenASecondParagraph", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 0,
        u"\rHip" },
    { "CentredAndTypedUntilItWraps", kNotes, u"Notes", "center", false, 0, false, false, Vireo::TNStyle::kPropertyCount,
        {}, 0, u" knee pain after the stairs, review" },
};

TEST_P(GrownNoteTest, TheGrownNoteShowsItsLinesWhereTheFieldDrawsThem)
{
    const SameLinesCase& c = GetParam();
    const Vireo::unistring typed = c.value, grown = u"Anna" + typed;
    auto* field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
    ASSERT_NE(field, nullptr);
    const Vireo::CoordRect area = field->ConvertRectToView(field->GetTextBox(), TopLevel().backEnd());
    // The field drawn with the grown value and with the single line.
    const auto drawn = [&](const Vireo::unistring& value) {
        StoreValue(value);
        auto* view = dynamic_cast<FieldTextView*>(ViewOf(c.key));
        EXPECT_NE(view, nullptr);
        if (view)
            view->GetProxy()->SetTextDirty(true);
        m_w->UpdateWindow();
        return Draw(area);
    };
    auto twoLines = drawn(grown);
    ASSERT_GE(Bands(*twoLines, area).size(), 2u) << "the grown value draws two lines";
    auto oneLine = drawn(u"Anna");
    ASSERT_EQ(Bands(*oneLine, area).size(), 1u);

    Click(c.key);
    ASSERT_NE(Active(), nullptr);
    XInteractiveText& text = *Active()->GetText();
    text.SetSelection(text.GetLength(), text.GetLength());
    // The edited field against the drawn one, the caret's columns left out.
    const auto differ = [&](IImage& want, const char* what) {
        m_w->UpdateWindow();
        auto* content = dynamic_cast<TextContentView*>(Text().GetMouseResponder());
        ASSERT_NE(content, nullptr);
        const Vireo::CoordRect caret = content->ConvertRectToView(content->GetCaretRect(), TopLevel().backEnd());
        EXPECT_TRUE(caret.Union(area) == area) << what << ": the caret in sight";
        EXPECT_EQ(text.GetScrollOffset(), 0) << what;
        auto edited = Draw(area);
        EXPECT_EQ(Differ(want, *edited, area, caret, 16), 0) << what;
    };
    ASSERT_NO_FATAL_FAILURE(differ(*oneLine, "entered"));
    for (char16_t ch : typed)
        if (ch == u'\r')
            m_app.keyDown("\r", 36);
        else
            m_app.keyDown(std::string(1, char(ch)));
    m_app.runFor(0.05);
    ASSERT_EQ(text.GetString(), grown);
    ASSERT_NO_FATAL_FAILURE(differ(*twoLines, "grown"));
    Backspace(int(typed.size()));
    ASSERT_EQ(text.GetString(), Vireo::unistring(u"Anna"));
    ASSERT_NO_FATAL_FAILURE(differ(*oneLine, "deleted down to one line"));
}

// Several lines placed in the middle or at the bottom of a box they do not
// fill are edited where the field draws them, also while they grow, until
// they fill it; then they run from its top and scroll no further than the
// last line needs.
class AlignedNoteTest : public SameLinesTest { };

// A box a line taller than the form's, which holds three lines: two grow
// in it to three, three fill it when a fourth is typed. The form's box holds
// two.
const SameLinesCase kAlignedNoteCases[] = {
    { "TwoLinesInTheMiddle", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 56,
        u"Hip 1\rHip 2", Vireo::TNStyle::kAlignMiddle },
    { "ThreeLinesInTheMiddle", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 56,
        u"Hip 1\rHip 2\rHip 3", Vireo::TNStyle::kAlignMiddle },
    { "TwoLinesAtTheBottom", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 56,
        u"Hip 1\rHip 2", Vireo::TNStyle::kAlignBottom },
    { "ThreeLinesAtTheBottom", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount, {}, 56,
        u"Hip 1\rHip 2\rHip 3", Vireo::TNStyle::kAlignBottom },
    { "TwoLinesAtTheBottomOfTheFormsBox", kNotes, u"Notes", "", false, 0, false, false, Vireo::TNStyle::kPropertyCount,
        {}, 0, u"Hip 1\rHip 2", Vireo::TNStyle::kAlignBottom },
    { "AWrappedLineCentredAtTheBottom", kNotes, u"Notes", "center", false, 0, false, false,
        Vireo::TNStyle::kPropertyCount, {}, 0, u"Anna knee pain after the stairs, review", Vireo::TNStyle::kAlignBottom },
};

TEST_P(AlignedNoteTest, TheLinesStayWhereTheFieldDrawsThemWhileTheyGrowAndFillTheBox)
{
    const SameLinesCase& c = GetParam();
    auto* field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
    ASSERT_NE(field, nullptr);
    const Vireo::CoordRect area = field->ConvertRectToView(field->GetTextBox(), TopLevel().backEnd());
    // The value and the values it grows to, a paragraph at a time, up to two
    // that overflow the box; each that fits drawn by the field not entered.
    struct Grown {
        Vireo::unistring value;
        std::unique_ptr<IImage> drawn;
        // How far the field scrolls it at most.
        Vireo::Coord overflow;
    };
    std::vector<Grown> values;
    int overflowing = 0;
    for (Vireo::unistring value = c.value; overflowing < 2; value += u"\rHip") {
        ASSERT_LT(values.size(), 8u) << "the box fills";
        StoreValue(value);
        field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
        ASSERT_NE(field, nullptr);
        field->GetProxy()->SetTextDirty(true);
        m_w->UpdateWindow();
        const Vireo::Coord overflow = field->GetTextOverflow();
        overflowing += overflow > 0;
        values.push_back({ value, Draw(area), overflow });
        if (values.size() == 1) {
            ASSERT_EQ(overflow, 0) << "the value fits the box";
            ASSERT_GE(Bands(*values.back().drawn, area).size(), 2u) << "the value draws several lines";
        }
    }
    ASSERT_GE(values.size(), 3u);
    // Stored back, the field shows the value again.
    StoreValue(values.front().value);
    field = dynamic_cast<FieldTextView*>(ViewOf(c.key));
    ASSERT_NE(field, nullptr);
    field->GetProxy()->SetTextDirty(true);
    m_w->UpdateWindow();

    Click(c.key);
    ASSERT_NE(Active(), nullptr);
    XInteractiveText& text = *Active()->GetText();
    text.SetSelection(text.GetLength(), text.GetLength());
    // A text that fits shows the drawn field's pixels, the caret's columns
    // left out, unscrolled; one that overflows is scrolled no further than
    // it needs to show its last line, and the last one that far.
    const auto check = [&](const Grown& want, bool last, const std::string& what) {
        m_w->UpdateWindow();
        auto* content = dynamic_cast<TextContentView*>(Text().GetMouseResponder());
        ASSERT_NE(content, nullptr);
        const Vireo::CoordRect caret = content->ConvertRectToView(content->GetCaretRect(), TopLevel().backEnd());
        EXPECT_TRUE(caret.Union(area) == area) << what << ": the caret in sight";
        auto edited = Draw(area);
        if (want.overflow > 0) {
            EXPECT_LE(text.GetScrollOffset(), want.overflow) << what << ": no further than the last line needs";
            if (last)
                EXPECT_GT(text.GetScrollOffset(), 0) << what;
            return;
        }
        EXPECT_EQ(text.GetScrollOffset(), 0) << what;
        EXPECT_EQ(Differ(*want.drawn, *edited, area, caret, 16), 0) << what;
    };
    ASSERT_NO_FATAL_FAILURE(check(values.front(), false, "entered"));
    for (size_t i = 1; i < values.size(); ++i) {
        m_app.keyDown("\r", 36);
        Type("Hip");
        ASSERT_EQ(text.GetString(), values[i].value);
        ASSERT_NO_FATAL_FAILURE(check(values[i], i + 1 == values.size(), "paragraphs typed: " + std::to_string(i)));
    }
    Backspace(int(values.back().value.size() - values.front().value.size()));
    ASSERT_EQ(text.GetString(), values.front().value);
    ASSERT_NO_FATAL_FAILURE(check(values.front(), false, "deleted back"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignedNoteTest, ::testing::ValuesIn(kAlignedNoteCases),
    [](const ::testing::TestParamInfo<SameLinesCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, GrownNoteTest, ::testing::ValuesIn(kGrownNoteCases),
    [](const ::testing::TestParamInfo<SameLinesCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, LastLineTest, ::testing::ValuesIn(kLastLineCases),
    [](const ::testing::TestParamInfo<SameLinesCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, SameLinesTest, ::testing::ValuesIn(kSameLinesCases),
    [](const ::testing::TestParamInfo<SameLinesCase>& info) { return std::string(info.param.name); });

}
