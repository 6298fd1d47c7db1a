// The object formatter over the patient form in layout mode: which keys
// each object takes, position and size in ruler units, the calculation
// texts and the find-mode switch as the file keeps them, and the object
// style's values written for the component and state the inspector chose.
#include "LayoutModeFixture.h"

#include "SqliteCli.h"
#include "TempDir.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/StyleValues.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/IColorThemePalette.h"
#include "layoutmode/LAY_ContextMenu.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropObjectFormatter.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/StyleEdit.h"
#include "layoutmode/SwatchPaletteView.h"
#include "framework/CMacMenu.h"
#include "framework/XMenu.h"
#include "dialogs/CTNAlert.h"

#include "AppKit/NSMenu.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNib.h"
#include "Plinth/NotificationSubject.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBResource.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ImageMemoryManager.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/ThemeMetadata.h"
#include "Trellis/TextLayoutObject.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

// These keys are fixed in the form the fixture opens, so a change to that form has to be matched
// here. The panel belongs to the tab control kTabs and the segment to the bar kBar.
constexpr LO::Key kLastNameLabel = 3, kLastName = 4, kFirstName = 6, kTabs = 13, kAppointmentsPanel = 14,
                  kAppointmentsPortal = 15, kBar = 27, kSegment = 28;

// What GNU units makes of a length.
double Units(const std::string& from, const char* to)
{
    // With -t the program prints the bare number and no explanation, so it can be read with a
    // single scan.
    const std::string command = "units -t '" + from + "' " + to;
    // The pipe is owned together with pclose, so it is closed on every way out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // If the program is missing or its answer is no number, the value stays NaN and the failure
    // names the command.
    double value = std::nan("");
    if (!pipe || std::fscanf(pipe.get(), "%lf", &value) != 1)
        ADD_FAILURE() << command;
    return value;
}

// A tool the build found; empty when it found none.
std::string Tool(const char* variable)
{
    // The build passes the path in an environment variable. CMake writes a value ending in
    // NOTFOUND for a program it could not find, which counts as none here.
    const char* tool = std::getenv(variable);
    return tool && *tool && std::string(tool).find("NOTFOUND") == std::string::npos ? tool : "";
}

// What the command writes.
std::string Output(const std::string& command)
{
    // The exit status is not looked at, only the text. This matters for ImageMagick's compare,
    // which also ends with a nonzero status when two pictures merely differ.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[256];
    // A pipe that could not be opened ends the loop at once and gives an empty string.
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

// Edits go through Proxy, as the inspector makes them, and are checked in three places: in the
// object in memory, in the undo count, and in the saved file through Stored and StoredCount.
class ObjectFormatterTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since it sets up the window that the lines below use.
        tn::test::LayoutModeTest::SetUp();
        ASSERT_FALSE(m_w->OpenLayout(true));
        // The layout view must have been built once before there is a selection view manager,
        // which the tests ask for state and component.
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
        ASSERT_NE(m_w->GetSelectionViewManager(), nullptr);
    }
    // The proxy is fetched anew on each call and acts on whatever is selected at that moment, so
    // Select has to come first.
    PropProxy& Proxy(PropBase::Key key) { return *PropGroupProxy::GetSelectionPropsProxy().GetProxy(key); }
    PropGroup& Props() { return m_w->GetSelectionPropMgr().GetPropGroup(); }
    // The index of the sub-object in the inspector's list for the selection.
    int32_t SubObjectIndex(int32_t id)
    {
        // The entries pair an id with a title. The inspector's choice is made by position in this
        // list, so the position is returned, or -1 when the id is not offered.
        const auto& entries = Props().GetProp(PropBase::kObjectSubTypeStrings)->GetValueUnistringKeyVector();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].first == id)
                return int32_t(i);
        return -1;
    }
    // Runs the change; expects no undo step and the layout as it was.
    void NoUndoStep(const std::function<void()>& change)
    {
        // The layout is copied by value because the original would change along with an edit. It
        // is compared in full, so a change without an undo step is noticed too.
        const size_t steps = m_w->GetCommandManager().UndoCount();
        const Vireo::TNLayout before = *m_w->GetLayout();
        change();
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
        EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
    }
    // The saved layout's XML in the file, as sqlite3 with the project's extension reads it.
    std::string StoredCount(const std::string& text)
    {
        // The layout is committed first, without a question and without leaving layout mode.
        // Calling this therefore writes the edits made so far to the file.
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        // A single quote is doubled for the SQL literal: it's becomes it''s.
        std::string quoted;
        for (char ch : text)
            quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        // The search uses instr and not LIKE, so a percent sign in a value such as 50% is an
        // ordinary character. The answer is the number of rows holding the text, as text.
        return tn::test::Cli(m_fu->GetHBFile().GetPath(),
            "SELECT count(*) FROM store WHERE instr(CAST(v AS TEXT), '" + quoted + "') > 0", true);
    }
    std::string LastAlertText()
    {
        // An empty string stands for no alert at all, so a test has to make sure that the text it
        // expects is not empty.
        const auto& request = sAlert.GetLastRequest();
        return request ? request->params[0].ToUTF8() : std::string();
    }
};

// Locked objects take only a name; each style key reaches only the kinds
// that draw it, and a bar showing its segment's settings keeps its own.
TEST_F(ObjectFormatterTest, EachKeyReachesOnlyTheObjectsThatTakeIt)
{
    // The formatter is asked directly and nothing is applied, so the cases cannot influence one
    // another.
    const PropObjectFormatter& formatter = PropObjectFormatter::GetFormatter();
    LO::Key lineKey = LO::kNoObjectKey;
    auto made = LO::Create(LO::kLine);
    made->SetBounds({ 600, 20, 601, 200 });
    ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &lineKey));
    // The lock is added to the flags the object already has. The name is then expected to be
    // accepted and the fill refused.
    Store().SetFlags(kFirstName, Object(kFirstName).GetFlags() | LO::kLocked);
    // With its segment marked as selected, the bar shows that segment's settings, which is the
    // situation of the kBar rows below.
    Store().SetFlags(kSegment, Object(kSegment).GetFlags() | LO::kSelected);
    // The rows come in contrasts: one key on two kinds, or two keys on one object. The baseline
    // colour, for instance, is taken by the field and refused by the plain text.
    const struct {
        LO::Key key;
        const char* prop;
        bool takes;
    } cases[] = {
        { kFirstName, PropBase::kObjectName, true },
        { kFirstName, PropBase::kFillColor, false },
        { kLastName, PropBase::kFillColor, true },
        { kLastName, PropBase::kTextBaselineColor, true },
        { kLastNameLabel, PropBase::kTextBaselineColor, false },
        { lineKey, PropBase::kFieldBorderTop, false },
        { lineKey, PropBase::kLineCornerRadius, false },
        { lineKey, PropBase::kOuterShadow, false },
        { kTabs, PropBase::kFieldBorderAll, false },
        { kAppointmentsPanel, PropBase::kFieldBorderAll, false },
        { kAppointmentsPortal, PropBase::kFieldBorderBetweenReps, true },
        { kLastNameLabel, PropBase::kFieldBorderBetweenReps, false },
        { kAppointmentsPortal, PropBase::kPaddingTop, false },
        { kLastName, PropBase::kPaddingTop, true },
        { kBar, PropBase::kObjectName, false },
        { kBar, PropBase::kObjectTooltip, false },
        { kBar, PropBase::kHideCondition, false },
        { kBar, PropBase::kObjectAccTitle, false },
        { kSegment, PropBase::kObjectPositionLeft, false },
        { kSegment, PropBase::kOuterShadowBlur, false },
        { kSegment, PropBase::kInnerShadowBlur, true },
        { kLastName, PropBase::kObjectSizeW, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + c.prop);
        // A bool property is used for every key, colours and sizes included: the question is
        // decided by key and object, and no value is set.
        PropBool prop(c.prop, &formatter);
        EXPECT_EQ(formatter.CanApplyFormat(prop, Object(c.key)), c.takes);
    }
}

// Left, right, top, width and height are given in the ruler's units and
// land where GNU units puts them; a text resized keeps its size; a tab
// panel stands for its control; a height past the last part is refused.
TEST_F(ObjectFormatterTest, PositionAndSizeKeysMoveAndResizeInRulerUnits)
{
    // These are the codes SetRulerUnits takes for inches and centimetres.
    constexpr int16_t kInches = 0, kCentimetres = 1;
    const struct {
        int16_t ruler;
        const char* unit;
        LO::Key key;
        const char* prop;
        float value;
    } cases[] = {
        { kInches, "in", kLastName, PropBase::kObjectPositionLeft, 2.5f },
        { kInches, "in", kLastName, PropBase::kObjectPositionTop, 1.75f },
        { kCentimetres, "cm", kLastName, PropBase::kObjectSizeW, 6.0f },
        { kCentimetres, "cm", kLastName, PropBase::kObjectPositionRight, 12.0f },
        { kInches, "in", kLastNameLabel, PropBase::kObjectSizeH, 0.5f },
    };
    // The cases build on one another: the field is moved left, then down, then resized, and each
    // step checks just the side it set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        m_w->SetRulerUnits(c.ruler);
        Select({ c.key });
        // Bounds are whole points, so the converted length is rounded before it is compared.
        const double points = std::round(Units(std::to_string(c.value) + " " + c.unit, "points"));
        OneUndoStep([&] { Proxy(c.prop).SetValueFloat(c.value); },
            [&] {
                const Vireo::XRect& b = Object(c.key).GetBounds();
                const std::string name = c.prop;
                // The key is turned into a string so that it is compared by its text; two plain
                // character pointers would be compared by address.
                const int got = name == PropBase::kObjectPositionLeft ? b.left
                    : name == PropBase::kObjectPositionTop            ? b.top
                    : name == PropBase::kObjectPositionRight          ? b.right
                    : name == PropBase::kObjectSizeW                  ? b.Width()
                                                                      : b.Height();
                EXPECT_EQ(got, int(points));
            });
    }
    // The last case changed the label's height, and that alone must have marked it as a text of
    // fixed size.
    EXPECT_TRUE(Vireo::ITextFlags::Of(Object(kLastNameLabel)) & Vireo::ITextFlags::kFixedSize) << "a resized text keeps its size";

    m_w->SetRulerUnits(kInches);
    Select({ kAppointmentsPanel });
    // The panel's box is copied, not referenced, so that it can be compared after the edit.
    const Vireo::XRect panel = Object(kAppointmentsPanel).GetBounds();
    Proxy(PropBase::kObjectSizeW).SetValueFloat(5.0f);
    // Five inches are 5 * 72 = 360 points.
    EXPECT_EQ(Object(kTabs).GetBounds().Width(), 360) << "the tab control takes the panel's width";
    EXPECT_EQ(Object(kAppointmentsPanel).GetBounds(), panel);

    Select({ kLastName });
    // The height is taken in inches, since the ruler was set to them above; one inch more than the
    // whole layout is sure to pass the last part.
    const double layoutInches = double(m_w->GetLayout()->GetPartList().GetTotalHeight()) / 72.0;
    // Asked to enlarge the layout, the user declines.
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, {} });
    // The answer pushed before is the one declining, so neither the layout nor the undo list may
    // change.
    NoUndoStep([&] { Proxy(PropBase::kObjectSizeH).SetValueFloat(float(layoutInches + 1)); });
    // The queue being empty shows that the question was really asked; otherwise the refusal could
    // have come without it.
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// The hide condition, its find-mode switch, the tooltip and the
// accessibility texts are each one undo step, read back by the inspector
// and kept in the saved layout.
TEST_F(ObjectFormatterTest, TheCalculationTextsAndTheFindModeSwitchReachTheFile)
{
    Select({ kLastName });
    // The stored column is the XML attribute as written, in which the quotation marks belonging to
    // a calculation become &quot;.
    const struct {
        const char* prop;
        const char* text;
        const char* stored;
    } texts[] = {
        { PropBase::kHideCondition, "IsEmpty ( Patients::lastName )", "hide=\"IsEmpty ( Patients::lastName )\"" },
        { PropBase::kObjectTooltip, "Family name", "tooltip=\"Family name\"" },
        { PropBase::kObjectAccTitle, "\"Last name\"", "accTitle=\"&quot;Last name&quot;\"" },
        { PropBase::kObjectAccHelp, "\"As on the card\"", "accHelp=\"&quot;As on the card&quot;\"" },
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.prop);
        const Vireo::unistring text = Vireo::unistring::FromUTF8(t.text);
        OneUndoStep([&] { Proxy(t.prop).SetValueUnistring(text); }, [] {});
        // Selecting the object again makes the inspector read its values from the object, so the
        // comparison is not with what was just typed.
        Select({ kLastName });
        EXPECT_EQ(Proxy(t.prop).GetValueUnistring(), text);
    }
    // The switch has to be off to begin with, or turning it on would show nothing.
    EXPECT_FALSE(Proxy(PropBase::kEvaluateHideConditionInFindMode).GetValueBool());
    OneUndoStep([&] { Proxy(PropBase::kEvaluateHideConditionInFindMode).SetValueBool(true); },
        [&] { EXPECT_TRUE(Object(kLastName).GetHideInFindMode()); });
    Select({ kLastName });
    EXPECT_TRUE(Proxy(PropBase::kEvaluateHideConditionInFindMode).GetValueBool());
    // From here on the saved copy is examined, which also shows that the four texts and the switch
    // did not displace each other.
    const std::unique_ptr<LO> stored = Stored(kLastName);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->GetHideInFindMode());
    EXPECT_EQ(stored->GetAccHelpCalc(), u"\"As on the card\"");
    // A count of exactly one row means that the text was saved and that no second record carries
    // it.
    for (const auto& t : texts)
        EXPECT_EQ(StoredCount(t.stored), "1") << t.stored;
    EXPECT_EQ(StoredCount("hideInFind=\"1\""), "1");
}

// With the portal's rows chosen, border, radius and shadow edits change
// that component in the state shown and nothing else, each one undo
// step, and the file keeps them.
TEST_F(ObjectFormatterTest, PortalRowEditsChangeOnlyThatComponentAndState)
{
    Select({ kAppointmentsPortal });
    // Position 0 means that the portal offers itself as its first sub-object; its rows come
    // through the list of states instead.
    ASSERT_EQ(SubObjectIndex(14), 0) << "the portal is styled as itself and its rows";
    const auto& states = Props().GetProp(PropBase::kStateStrings)->GetValueUnistringKeyVector();
    // The rows are looked up by their id, 16, because their position in the list may vary with
    // what the portal offers.
    const auto rows = std::find_if(states.begin(), states.end(), [](const auto& e) { return e.first == 16; });
    ASSERT_NE(rows, states.end()) << "the portal offers its rows";
    // The property takes the position in the list, not the id that was searched for.
    Proxy(PropBase::kObjectStateType).SetValueInt(int32_t(rows - states.begin()));
    // Choosing the rows changes the component and leaves the state normal; the expectations below
    // rely on both.
    ASSERT_EQ(m_w->GetSelectionViewManager()->GetComponent(), S::kPortalRow);
    ASSERT_EQ(m_w->GetSelectionViewManager()->GetState(&Object(kAppointmentsPortal)), S::kNormal);
    const S::Color red { 1, 0, 0, 1, false };
    // This is a copy of the style before the first edit, needed for the comparison of all values
    // at the end.
    const Vireo::TNStyle before = Object(kAppointmentsPortal).GetStyle().local;
    // One value that an edit must have written, looked up in the normal state.
    struct Expected {
        S::Component c;
        S::Property p;
        S::Value v;
    };
    // Line styles are stored as a number in text form, so code 5 is the string 5.
    auto dashes = [](int code) { return S::Value(std::to_string(code)); };
    auto pt = [](float v) { return S::Value(S::Length { v, S::Length::kPoints }); };
    // The edits add up in this order: the colour and width go onto the border that the first one
    // switched on. The shadow lists no values because it belongs to the portal itself and is
    // examined after the loop.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::vector<Expected> values;
    } cases[] = {
        { "bottom border", [&] { Proxy(PropBase::kFieldBorderBottom).SetValueBool(true); },
            { { S::kPortalRow, S::kBorderBottomStyle, dashes(5) } } },
        { "2 points", [&] { Proxy(PropBase::kLineThickness).SetValueDouble(2); },
            { { S::kPortalRow, S::kBorderBottomWidth, pt(2) }, { S::kPortalRow, S::kBorderTopWidth, pt(2) } } },
        { "red", [&] { Proxy(PropBase::kLineColor).SetValueColor(red); },
            { { S::kPortalRow, S::kBorderBottomColor, S::Value(red) } } },
        { "6 point corners", [&] { Proxy(PropBase::kLineCornerRadius).SetValueShort(6); },
            { { S::kPortalRow, S::kBorderTopLeftRadius, pt(6) }, { S::kPortalRow, S::kBorderBottomRightRadius, pt(6) } } },
        { "outer shadow", [&] { Proxy(PropBase::kOuterShadow).SetValueBool(true); }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OneUndoStep(c.edit, [&] {
            // The style is fetched inside the check, after the edit, and the values are compared
            // in the rows' component.
            const Vireo::TNStyle& local = Object(kAppointmentsPortal).GetStyle().local;
            for (const Expected& e : c.values) {
                const S::Value* v = local.Get(e.c, S::kNormal, e.p);
                ASSERT_NE(v, nullptr) << S::PropertyName(e.p);
                EXPECT_EQ(*v, e.v) << S::PropertyName(e.p);
            }
        });
        // The inspector is brought up to date before the next edit.
        Select({ kAppointmentsPortal });
    }
    OneUndoStep([&] { Proxy(PropBase::kOuterShadowBlur).SetValueShort(7); }, [] {});
    Select({ kAppointmentsPortal });
    OneUndoStep([&] { Proxy(PropBase::kOuterShadowOpacity).SetValueShort(50); }, [&] {
        // The shadow is read from the portal's own component although the rows are chosen, which
        // is where the edits of the shadow are expected to go.
        const StyleEdit edit(Object(kAppointmentsPortal).GetStyle(), nullptr, LO::kPortal);
        bool found = false;
        // The property is in percent and the colour's alpha in fractions, so 50 gives 0.5.
        EXPECT_FLOAT_EQ(edit.FirstShadow(S::kSelf, S::kNormal, S::kBoxShadow, &found).color.alpha, 0.5f);
        EXPECT_TRUE(found);
    });
    // Nothing but the rows' values and the portal's own shadow changed.
    const Vireo::TNStyle& after = Object(kAppointmentsPortal).GetStyle().local;
    // Each value of the edited style is held against the copy from before the first edit. Those
    // that are equal are passed over, and a new or changed one has to belong to the rows or be the
    // shadow.
    after.ForEach([&](S::Component c, S::State s, S::Property p, const S::Value& v) {
        const S::Value* old = before.Get(c, s, p);
        if (old && *old == v)
            return;
        const bool rows = c == S::kPortalRow && s == S::kNormal;
        const bool shadow = c == S::kSelf && s == S::kNormal && p == S::kBoxShadow;
        EXPECT_TRUE(rows || shadow) << S::ComponentName(c) << " " << S::StateName(s) << " " << S::PropertyName(p);
    });
    const std::unique_ptr<LO> kept = Stored(kAppointmentsPortal);
    ASSERT_NE(kept, nullptr);
    // The stored style must equal the one in memory as a whole, not just in the values listed
    // above.
    EXPECT_TRUE(kept->GetStyle().local == Object(kAppointmentsPortal).GetStyle().local);
    const S::Value* keptShadow = kept->GetStyle().local.Get(S::kSelf, S::kNormal, S::kBoxShadow);
    ASSERT_NE(keptShadow, nullptr);
    // The numbers are the two offsets, the blur and the spread. The blur of 7 was set above; the
    // offsets of 2 came with switching the shadow on.
    EXPECT_EQ(S::ValueToText(*keptShadow), "text:2pt 2pt 7pt 0pt rgba(0,0,0,0.5)") << "opacity 50 is half";
    // Red is held as fractions in memory and written in 0 to 255, so 1, 0, 0 becomes 255,0,0.
    EXPECT_NE(StoredCount("component=\"portal_row\" state=\"normal\" property=\"border-bottom-color\">color:rgba(255,0,0,1)"), "0");
    EXPECT_NE(StoredCount("component=\"portal_row\" state=\"normal\" property=\"border-bottom-width\">length:2pt"), "0");
    EXPECT_NE(StoredCount("component=\"portal_row\" state=\"normal\" property=\"border-top-left-radius\">length:6pt"), "0");
    EXPECT_NE(StoredCount("component=\"self\" state=\"normal\" property=\"box-shadow\">text:2pt 2pt 7pt 0pt rgba(0,0,0,0.5)"), "0");

    // The stored rows' box drawn, against the same box drawn by another
    // renderer from SVG.
    const StyleValues rowBox = StyleValues::FromStyle(kept->GetStyle(), m_w->GetLayout()->GetTheme(), LO::kPortal, S::kPortalRow, S::kNormal);
    // The sides are counted top, right, bottom, left, so index 2 is the bottom.
    EXPECT_EQ(rowBox.sides[2].style, 5) << "the bottom line";
    // The thickness of 2 was written to the top as well, yet a side of style 1 is not drawn,
    // whatever its width.
    for (size_t side : { 0u, 1u, 3u })
        EXPECT_EQ(rowBox.sides[side].style, 1) << "a thicker line draws no side that was off: " << side;
    const std::string rsvg = Tool("TN_RSVG_CONVERT"), compare = Tool("TN_IMAGE_COMPARE");
    // Missing tools make the test fail and not pass quietly without a comparison.
    ASSERT_FALSE(rsvg.empty() || compare.empty()) << "rsvg-convert and compare are needed";
    tn::test::TempDir dir;
    const std::string svg = (dir.path() / "row.svg").string(), reference = (dir.path() / "reference.png").string(),
                      ours = (dir.path() / "ours.png").string(), diff = (dir.path() / "diff.png").string();
    // The size has to match both the SVG text and the size given to rsvg-convert, since the
    // pictures are compared pixel by pixel.
    constexpr int kW = 160, kH = 40;
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_t* cr = cairo_create(surface);
        // A white ground is painted first, as the SVG has a white rectangle, so the smoothed edges
        // blend into the same colour in both pictures.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        IGraphics g(cr, kW, kH);
        // The box is given as left, top, width and height: it runs from 5 to 155 across and from 5
        // to 35 down, the outline used in the SVG path.
        const RenderStyle drawn({ 5, 5, 150, 30 }, rowBox, S::kPortalRow, kRenderBoxNormal, {});
        CSSBoxRenderer(g, drawn, false, false, false, false).RenderBox();
        cairo_destroy(cr);
        // The picture is written to a file because the comparison is made by an outside program.
        ASSERT_EQ(cairo_surface_write_to_png(surface, ours.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }
    // A 2-point bottom line under corners of 6: the box's rounded outline
    // less the same outline raised 2 points at the bottom, whose lower
    // corners are 6 across and 4 high.
    std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='40'>"
                          "<rect width='160' height='40' fill='white'/>"
                          "<path fill='red' fill-rule='evenodd' d='"
                          "M11,5 H149 A6,6 0 0 1 155,11 V29 A6,6 0 0 1 149,35 H11 A6,6 0 0 1 5,29 V11 A6,6 0 0 1 11,5 Z "
                          "M11,5 H149 A6,6 0 0 1 155,11 V27 A6,4 0 0 1 149,33 H11 A6,4 0 0 1 5,27 V11 A6,6 0 0 1 11,5 Z'/></svg>";
    // A nonzero status means that there is no reference to compare with, so the test stops here.
    ASSERT_EQ(std::system((rsvg + " -w 160 -h 40 -f png -o '" + reference + "' '" + svg + "'").c_str()), 0);
    // compare prints the count of pixels further apart than the fuzz: along
    // the line with its rounded ends, and inside the box above it. (Where
    // the line's ends rise into the side corners, the box painter stops
    // them at the line's own height.)
    for (const char* crop : { "150x2+5+33", "138x28+11+5" }) {
        // A crop is width x height + left + top. The first, 150x2+5+33, holds the two rows of the
        // line, 33 and 34. The second leaves out 6 points of corner at each side: 150 - 12 = 138,
        // starting at 5 + 6 = 11. The metric is printed on the error stream, hence the
        // redirection.
        const std::string different = Output(compare + " -metric AE -fuzz 12% '" + ours + "[" + crop + "]' '" + reference
            + "[" + crop + "]' '" + diff + "' 2>&1");
        // The number stands at the start of the output, so atof can read it; one pixel of
        // difference is allowed for rounding in the smoothing.
        EXPECT_LE(std::atof(different.c_str()), 1) << crop << ": " << different << " pixels apart";
    }
}

// Line colour on fields that draw no border is applied with an alert; an
// edit of a locked field is refused with one, and takes no undo step.
TEST_F(ObjectFormatterTest, BorderlessAndLockedFieldsSayWhyAnEditShowsNothing)
{
    // The expected texts are read from the same resources as the alerts, so a change of wording
    // does not touch the test.
    const std::string borders = Vireo::DBResource::GetResourceString(329, 52).ToUTF8();
    const std::string locked = Vireo::DBResource::GetResourceString(329, 544).ToUTF8();
    // LastAlertText gives an empty string when no alert was shown, so an empty resource would
    // match a missing alert.
    ASSERT_FALSE(borders.empty());
    ASSERT_FALSE(locked.empty());
    // Code 1 is a side that is not drawn. It is written to the field's own style for all four
    // sides, so the theme cannot supply a border.
    for (S::Property side : { S::kBorderTopStyle, S::kBorderLeftStyle, S::kBorderBottomStyle, S::kBorderRightStyle })
        Object(kLastName).GetStyle().local.Set(S::kSelf, S::kNormal, side, std::string("1"));
    Select({ kLastName });
    // The inspector's view is checked first: the alert is due only if it sees no side switched on.
    for (PropBase::Key side : { PropBase::kFieldBorderTop, PropBase::kFieldBorderLeft, PropBase::kFieldBorderBottom,
             PropBase::kFieldBorderRight })
        ASSERT_FALSE(Proxy(side).GetValueBool()) << side;
    // The answer has to be waiting before the edit, since the alert is modal.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    // The last request is cleared so that the text read afterwards can only come from this edit.
    sAlert.ClearLastRequest();
    const S::Color blue { 0, 0, 1, 1, false };
    Proxy(PropBase::kLineColor).SetValueColor(blue);
    EXPECT_EQ(LastAlertText(), borders);
    // An empty queue shows that the alert took its answer.
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    // The count is absolute: the colour is the first undoable edit of this test.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 1u) << "the colour is still applied";

    Store().SetFlags(kLastName, Object(kLastName).GetFlags() | LO::kLocked);
    // Selecting again lets the inspector learn of the lock, which was set directly in the store.
    Select({ kLastName });
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    sAlert.ClearLastRequest();
    // The helper compares the whole layout, so the fill must not have reached the field even
    // without an undo step.
    NoUndoStep([&] { Proxy(PropBase::kFillColor).SetValueColor(blue); });
    EXPECT_EQ(LastAlertText(), locked);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// The selected body part takes the height, which moves the objects below,
// and the fill, for its rows or its alternate rows; with nothing selected
// the fill colours the layout's background. Each is one undo step.
TEST_F(ObjectFormatterTest, APartAndTheBackgroundTakeTheirEdits)
{
    Vireo::TNLayout& layout = *m_w->GetLayout();
    // The part is found by its kind, and its index is used from here on because edits may replace
    // the part object.
    const int body = layout.GetPartList().FindPart(Vireo::LayoutPart::kBody);
    ASSERT_GE(body, 0);
    Select({});
    // A part takes the inspector's edits when no object is selected, so the selection is emptied
    // first.
    m_w->SetSelectedPartIndex(int16_t(body));
    // In this unit the ruler's numbers equal the layout's points, which is why 40 more in the
    // inspector is 40 more in the part's height.
    m_w->SetRulerUnits(2);
    // Choosing a part is not a change of the object selection, so the property manager is told to
    // read its values again.
    m_w->GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    m_w->GetSelectionPropMgr().AnalyzeSelection(true);
    const int height = m_w->GetLayout()->GetPartList().GetPart(size_t(body)).GetHeight();
    // The last object of the body moves with its bottom.
    LO::Key below = LO::kNoObjectKey;
    int belowTop = 0;
    // The first top-level object that starts in a part after the body is enough as a witness;
    // members of containers are passed over. If there is none, the check below is left out.
    for (const LO* o : Store().GetAllObjects())
        if (o->IsTopLevelObject() && layout.GetPartList().PartAt(o->GetBounds().top) > body) {
            below = o->GetKey();
            belowTop = o->GetBounds().top;
            break;
        }
    // The new height is worked out from the value the inspector shows, which also tests that it
    // shows the part's height.
    const float shown = Proxy(PropBase::kObjectSizeH).GetValueFloat();
    OneUndoStep([&] { Proxy(PropBase::kObjectSizeH).SetValueFloat(shown + 40); }, [&] {
        // Part and object are looked up anew here, since the edit may have replaced them.
        EXPECT_EQ(m_w->GetLayout()->GetPartList().GetPart(size_t(body)).GetHeight(), height + 40);
        if (below != LO::kNoObjectKey)
            EXPECT_EQ(Object(below).GetBounds().top, belowTop + 40);
    });
    // Channels the file keeps exactly.
    const S::Color green { 0, 1, 0, 1, false }, grey { 0.2f, 0.2f, 0.2f, 1, false };
    // The part is fetched by index at each call, so the fill is that of the layout as it now is. A
    // part without a fill of its own gives kNoColor.
    auto partFill = [&](bool alternate) {
        Vireo::LayoutPart& part = m_w->GetLayout()->GetPartList().GetPart(size_t(body));
        const Vireo::ObjectStyle& style = alternate ? part.GetAlternateStyle() : part.GetStyle();
        const S::Value* v = style.local.Get(S::kSelf, S::kNormal, S::kBackgroundColor);
        return v ? std::get<S::Color>(*v) : S::kNoColor;
    };
    OneUndoStep([&] { Proxy(PropBase::kFillColor).SetValueColor(green); }, [&] { EXPECT_EQ(partFill(false), green); });
    // The inspector lists the body's rows and its alternate rows.
    Props().GetProp(PropBase::kStateStrings)->SetValueUnistringKeyVector({ { 1, u"Rows" }, { 32, u"Alternate" } }, true);
    // The choice is again a position: 1 is the second entry, the alternate rows.
    Props().GetProp(PropBase::kObjectStateType)->SetValueInt(1, true);
    OneUndoStep([&] { Proxy(PropBase::kFillColor).SetValueColor(grey); }, [&] {
        EXPECT_EQ(partFill(true), grey);
        // The rows' own green must be untouched by the fill of the alternate ones.
        EXPECT_EQ(partFill(false), green);
        // Giving the alternate rows a fill also has to switch them on, or the colour would be
        // stored and not shown.
        EXPECT_TRUE(m_w->GetLayout()->GetPartList().GetPart(size_t(body)).GetUseAltStyling());
    });
    // The choice is put back to the first entry so that the background's fill below is not taken
    // for one of alternate rows.
    Props().GetProp(PropBase::kObjectStateType)->SetValueInt(0, true);

    // With -1 no part is selected, and with no object either the fill goes to the background.
    m_w->SetSelectedPartIndex(-1);
    Select({});
    OneUndoStep([&] { Proxy(PropBase::kFillColor).SetValueColor(green); }, [&] {
        // The background has a style of its own, held by the layout and not by a part.
        const S::Value* v = m_w->GetLayout()->GetBackgroundStyle().local.Get(S::kSelf, S::kNormal, S::kBackgroundColor);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(std::get<S::Color>(*v), green);
    });
}

}

namespace {

// A style whose sides carry the codes (top, right, bottom, left).
Vireo::TNStyle Sides(int top, int right, int bottom, int left)
{
    Vireo::TNStyle s;
    // In the cases below code 1 is a side that is switched off, and 4 is the dashed line; the
    // pairs put each code with the property of its side.
    const std::pair<S::Property, int> sides[] = { { S::kBorderTopStyle, top }, { S::kBorderRightStyle, right },
        { S::kBorderBottomStyle, bottom }, { S::kBorderLeftStyle, left } };
    for (auto [p, code] : sides) {
        s.Set(S::kSelf, S::kNormal, p, std::to_string(code));
        // A width and a colour are given as well, so that sides with a drawn style are complete
        // and the codes alone decide what is seen.
        s.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { 1, S::Length::kPoints });
        s.Set(S::kSelf, S::kNormal, S::kBorderColor, S::Color { 0, 0, 0, 1, false });
    }
    return s;
}

// An orange box under a white to blue gradient running corner to corner.
Vireo::TNStyle Filled()
{
    Vireo::TNStyle s;
    // Green is 128 / 255 so that it comes back as exactly 128 in the texts the cases compare.
    s.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::Color { 1, 128 / 255.f, 0, 1, false });
    // The gradient has both an angle and two end points, which lets a case show which of them a
    // new angle replaces.
    S::Gradient g(90, { { 0, S::Color { 1, 1, 1, 1, false } }, { 1, S::Color { 0, 0, 1, 1, false } } });
    g.start = { 0, 0, S::Length::kPercent, true };
    g.end = { 100, 100, S::Length::kPercent, true };
    s.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, g);
    return s;
}

// A style showing the picture "paper" at its own size.
Vireo::TNStyle Pictured()
{
    Vireo::TNStyle s;
    // The key need not name a stored picture, as the cases compare the values of a style and draw
    // nothing.
    s.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "paper", S::Image::kOriginal });
    return s;
}

std::string Code(const Vireo::TNStyle& s, S::Component c, S::State st, S::Property p)
{
    // The written form of a value starts with its kind, such as text: or length:, so the word
    // unset cannot be mistaken for one.
    const S::Value* v = s.Get(c, st, p);
    return v ? S::ValueToText(*v) : "unset";
}

}

// The key table for one component and state, on a rectangle's style: side
// styles follow what is drawn, the baseline offset lives in the normal
// state, a thick line under a drop shadow moves the shadow, and a shadow
// switched off comes back as it was.
TEST_F(ObjectFormatterTest, StyleKeysWriteTheSidesAndShadowsTheTableNames)
{
    LO::Key rectangle = LO::kNoObjectKey;
    auto made = LO::Create(LO::kRectangle);
    made->SetBounds({ 600, 20, 660, 200 });
    ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &rectangle));
    // Nothing is selected: object and style are handed to the formatter directly, and the
    // inspector's properties hold just what a case puts there.
    Select({});
    const PropObjectFormatter& formatter = PropObjectFormatter::GetFormatter();
    // The same box as the bounds above, written as left, top, width and height: 200 - 20 = 180
    // across and 660 - 600 = 60 down.
    const Vireo::CoordRect rect { 20, 600, 180, 60 };
    // Switched off and missing are kept apart in the expected texts: color:none, gradient:90
    // without stops and image:0; without a key are values written into the style, while unset
    // means that it has no entry.
    const struct {
        const char* what;
        Vireo::TNStyle start;
        // The property is built by a function and not in the table, because some cases set the
        // inspector's properties at the same time, and that must happen just before they are
        // applied.
        std::function<std::unique_ptr<Prop>()> prop;
        // The state the edit is made for. An expected entry names its own state, since a value may
        // be written elsewhere: the baseline offset made in hover lands in normal.
        S::State state;
        std::vector<std::tuple<S::Component, S::State, S::Property, std::string>> expected;
        // False where the value is refused and the style stays as it was.
        bool handled = true;
    } cases[] = {
        { "left border on, the top's style", Sides(4, 1, 1, 1),
            [&] { auto p = std::make_unique<PropBool>(PropBase::kFieldBorderLeft, &formatter); p->SetValueBool(true, true); return p; },
            S::kNormal, { { S::kSelf, S::kNormal, S::kBorderLeftStyle, "text:4" } } },
        { "left border off", Sides(4, 1, 1, 4),
            [&] { auto p = std::make_unique<PropBool>(PropBase::kFieldBorderLeft, &formatter); p->SetValueBool(false, true); return p; },
            S::kNormal, { { S::kSelf, S::kNormal, S::kBorderLeftStyle, "text:1" } } },
        { "dashes on a borderless box", Sides(1, 1, 1, 1),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kLineStyle, &formatter); p->SetValueInt(2, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBorderTopStyle, "text:4" }, { S::kSelf, S::kNormal, S::kBorderRightStyle, "text:4" },
                { S::kSelf, S::kNormal, S::kBorderBottomStyle, "text:4" }, { S::kSelf, S::kNormal, S::kBorderLeftStyle, "text:4" } } },
        { "dashes on top and bottom only", Sides(5, 1, 5, 1),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kLineStyle, &formatter); p->SetValueInt(2, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBorderTopStyle, "text:4" }, { S::kSelf, S::kNormal, S::kBorderRightStyle, "text:1" },
                { S::kSelf, S::kNormal, S::kBorderBottomStyle, "text:4" }, { S::kSelf, S::kNormal, S::kBorderLeftStyle, "text:1" } } },
        { "baseline offset while hovering", Vireo::TNStyle(),
            [&] { auto p = std::make_unique<PropShort>(PropBase::kTextBaselineOffset, &formatter); p->SetValueShort(3, true); return p; },
            S::kHover, { { S::kSelf, S::kNormal, S::kBaselineShift, "length:3pt" }, { S::kSelf, S::kHover, S::kBaselineShift, "unset" } } },
        { "half a point under a drop shadow",
            [] {
                // All four sides are drawn, so a new thickness applies to the whole box.
                Vireo::TNStyle s = Sides(5, 5, 5, 5);
                // The fill effect 4 is the drop shadow. Half a point of line is expected to bring
                // margins of 1 point at the right and bottom, and a shadow offset by the same 1
                // point.
                s.Set(S::kSelf, S::kNormal, S::kFillEffect, std::string("4"));
                return s;
            }(),
            [&] { auto p = std::make_unique<PropDouble>(PropBase::kLineThickness, &formatter); p->SetValueDouble(0.5, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kMarginRight, "length:1pt" }, { S::kSelf, S::kNormal, S::kMarginBottom, "length:1pt" },
                { S::kSelf, S::kNormal, S::kBorderTopWidth, "length:0.5pt" },
                { S::kSelf, S::kNormal, S::kBoxShadow, "text:1pt 1pt 2pt 0pt rgba(0,0,0,0.5)" } } },
        { "inner shadow opacity on an empty list", Vireo::TNStyle(),
            [&] { auto p = std::make_unique<PropShort>(PropBase::kInnerShadowOpacity, &formatter); p->SetValueShort(50, true); return p; },
            S::kNormal, { { S::kInnerBorder, S::kNormal, S::kBoxShadow, "text:2pt 2pt 2pt 0pt rgba(0,0,0,0.5) inset" } } },
        { "a shadow switched off is kept",
            [] {
                Vireo::TNStyle s;
                // Offsets, blur and colour are unlike the defaults, so the copy put aside can be
                // recognised. Switching off moves it to kBoxShadowPersist and leaves none in its
                // place.
                s.Set(S::kSelf, S::kNormal, S::kBoxShadow, std::string("3pt 4pt 5pt 0pt rgba(255,0,0,1)"));
                return s;
            }(),
            [&] { auto p = std::make_unique<PropBool>(PropBase::kOuterShadow, &formatter); p->SetValueBool(false, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBoxShadow, "text:none" },
                { S::kSelf, S::kNormal, S::kBoxShadowPersist, "text:3pt 4pt 5pt 0pt rgba(255,0,0,1)" } } },
        { "and comes back as it was",
            [] {
                Vireo::TNStyle s;
                // This is the state the case before ends in: none in the shadow itself, the old
                // one kept beside it. Without the kept value there would be nothing to return to.
                s.Set(S::kSelf, S::kNormal, S::kBoxShadow, std::string("none"));
                s.Set(S::kSelf, S::kNormal, S::kBoxShadowPersist, std::string("3pt 4pt 5pt 0pt rgba(255,0,0,1)"));
                return s;
            }(),
            [&] { auto p = std::make_unique<PropBool>(PropBase::kOuterShadow, &formatter); p->SetValueBool(true, true); return p; },
            S::kNormal, { { S::kSelf, S::kNormal, S::kBoxShadow, "text:3pt 4pt 5pt 0pt rgba(255,0,0,1)" } } },
        { "a gradient fill in place of the colour: the theme's button gradient", Filled(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kGraphicFillType, &formatter); p->SetValueInt(2, true); return p; },
            S::kHover,
            { { S::kSelf, S::kHover, S::kBackgroundColor, "color:none" },
                { S::kSelf, S::kHover, S::kBackgroundGradient, "gradient:90;0 rgba(90,150,240,1);1 rgba(64,128,230,1)" },
                { S::kSelf, S::kNormal, S::kBackgroundColor, "color:rgba(255,128,0,1)" } } },
        { "no fill", Filled(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kGraphicFillType, &formatter); p->SetValueInt(0, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundColor, "color:none" },
                { S::kSelf, S::kNormal, S::kBackgroundGradient, "gradient:90" } } },
        { "a plain colour fill is white", Filled(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kGraphicFillType, &formatter); p->SetValueInt(1, true); return p; },
            S::kNormal, { { S::kSelf, S::kNormal, S::kBackgroundColor, "color:rgba(255,255,255,1)" } } },
        { "an angle takes the place of the gradient's points", Filled(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kGraphicFillGradientAngle, &formatter); p->SetValueInt(45, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundGradient, "gradient:45;0 rgba(255,255,255,1);1 rgba(0,0,255,1)" } } },
        { "a radial gradient", Filled(),
            [&] { auto p = std::make_unique<PropBool>(PropBase::kGraphicFillGradientIsLinear, &formatter); p->SetValueBool(false, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundGradient, "gradient:270 radial start=0,0% end=100,100%;0 rgba(255,255,255,1);1 rgba(0,0,255,1)" } } },
        { "a picture fill", Filled(),
            [&] {
                // Fitted, as the inspector's sizing says.
                Props().GetProp(PropBase::kImageSizingType)->SetValueInt(1, true);
                // The picture comes with the sizing kOriginal, but the inspector's sizing of 1 was
                // set first and wins: the value written is image:1;paper.
                auto p = std::make_unique<PropImage>(PropBase::kGraphicFillBackgroundImage, &formatter);
                p->SetValueImage(PropImageData { S::Image { "paper", S::Image::kOriginal } }, true);
                return p;
            },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundImage, "image:1;paper" },
                { S::kSelf, S::kNormal, S::kBackgroundGradient, "gradient:90" } } },
        { "the picture tiled",
            [] {
                Vireo::TNStyle s;
                // The inspector's sizing numbers are not the stored ones throughout: 4, tiled, is
                // stored as 3, and 3, nine slices, as 4. The numbers 0, 1 and 2 are the same in
                // both.
                s.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "paper", S::Image::kOriginal });
                return s;
            }(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kImageSizingType, &formatter); p->SetValueInt(4, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundImage, "image:3;paper" },
                { S::kSelf, S::kNormal, S::kBackgroundPosition, "position:0% 0%" },
                { S::kSelf, S::kNormal, S::kBackgroundSize, "size:auto" },
                { S::kSelf, S::kNormal, S::kBackgroundRepeat, "repeat:repeat repeat" },
                { S::kSelf, S::kNormal, S::kBorderImageSlice, "unset" } } },
        { "in nine slices",
            [] {
                Vireo::TNStyle s;
                // The style has no slices yet, so choosing nine slices also has to supply the
                // insets, 20% on each side, and to stop the tiling.
                s.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "paper", S::Image::kTile });
                return s;
            }(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kImageSizingType, &formatter); p->SetValueInt(3, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundImage, "image:4;paper" },
                { S::kSelf, S::kNormal, S::kBorderImageSlice, "slices:20% 20% 20% 20% fill" },
                { S::kSelf, S::kNormal, S::kBackgroundRepeat, "repeat:no-repeat no-repeat" } } },
        { "fitted, centred, the object's own picture before the inspector's",
            [] {
                Vireo::TNStyle s;
                s.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "paper", S::Image::kTile });
                // The slices are there to show that they outlive a change to another sizing: the 3
                // points are still expected after the picture is fitted.
                s.Set(S::kSelf, S::kNormal, S::kBorderImageSlice, S::ImageSlices { { 3, S::Length::kPoints }, {}, {}, {}, true });
                return s;
            }(),
            [&] {
                // The manager's picture for this object is set to another key than the style's.
                // The expected image:1;own shows that it comes first, and the loop clears the map
                // again for the next case.
                m_w->GetSelectionPropMgr().GetObjectImages()[rectangle] = S::Image { "own", S::Image::kTile };
                auto p = std::make_unique<PropInt>(PropBase::kImageSizingType, &formatter);
                p->SetValueInt(1, true);
                return p;
            },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundImage, "image:1;own" },
                { S::kSelf, S::kNormal, S::kBackgroundPosition, "position:50% 50%" },
                { S::kSelf, S::kNormal, S::kBackgroundSize, "size:contain" },
                { S::kSelf, S::kNormal, S::kBackgroundRepeat, "repeat:no-repeat no-repeat" },
                { S::kSelf, S::kNormal, S::kBorderImageSlice, "slices:3pt 0pt 0pt 0pt fill" } } },
        { "filling the box", Pictured(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kImageSizingType, &formatter); p->SetValueInt(2, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundImage, "image:2;paper" },
                { S::kSelf, S::kNormal, S::kBackgroundSize, "size:cover" } } },
        { "at its own size", Pictured(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kImageSizingType, &formatter); p->SetValueInt(0, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundImage, "image:0;paper" },
                { S::kSelf, S::kNormal, S::kBackgroundSize, "size:0pt 0pt" },
                { S::kSelf, S::kNormal, S::kBackgroundPosition, "position:50% 50%" } } },
        { "an unknown sizing", Vireo::TNStyle(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kImageSizingType, &formatter); p->SetValueInt(5, true); return p; },
            S::kNormal, { { S::kSelf, S::kNormal, S::kBackgroundImage, "unset" } }, false },
        { "slice insets, two lengths for the four sides, in hover",
            Vireo::TNStyle(),
            [&] {
                auto p = std::make_unique<PropBorderImageInfo>(PropBase::kImageSizingSlices, &formatter);
                // Two lengths are read as in CSS: the first for top and bottom, the second for
                // right and left. So 8 points and 25% become 8pt 25% 8pt 25%.
                p->SetValueBorderImageInfo(BorderImageInfoValue { 0, { { 8, S::Length::kPoints }, { 25, S::Length::kPercent } } }, true);
                return p;
            },
            S::kHover,
            { { S::kSelf, S::kHover, S::kBorderImageSlice, "slices:8pt 25% 8pt 25% fill" },
                { S::kSelf, S::kNormal, S::kBorderImageSlice, "unset" } } },
        { "five slice lengths are refused",
            [] {
                Vireo::TNStyle s;
                // Existing slices are given so that a refusal can be told from a reset: they must
                // come through unchanged.
                s.Set(S::kSelf, S::kNormal, S::kBorderImageSlice, S::ImageSlices { { 3, S::Length::kPoints }, {}, {}, {}, true });
                return s;
            }(),
            [&] {
                auto p = std::make_unique<PropBorderImageInfo>(PropBase::kImageSizingSlices, &formatter);
                // One to four lengths can be spread over the sides; a fifth has none to go to.
                p->SetValueBorderImageInfo(BorderImageInfoValue { 0, std::vector<S::Length>(5, S::Length { 1, S::Length::kPoints }) }, true);
                return p;
            },
            S::kNormal, { { S::kSelf, S::kNormal, S::kBorderImageSlice, "slices:3pt 0pt 0pt 0pt fill" } }, false },
        { "a negative inset is refused", Vireo::TNStyle(),
            [&] {
                auto p = std::make_unique<PropBorderImageInfo>(PropBase::kImageSizingSlices, &formatter);
                // A single length would do for the four sides, so the sign is the one reason for
                // refusing this value.
                p->SetValueBorderImageInfo(BorderImageInfoValue { 0, { { -2, S::Length::kPoints } } }, true);
                return p;
            },
            S::kNormal, { { S::kSelf, S::kNormal, S::kBorderImageSlice, "unset" } }, false },
        { "a colour fill takes the picture's place",
            [] {
                Vireo::TNStyle s;
                s.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { "paper", S::Image::kFit });
                // Position and size belong to the picture, and both must be gone from the style
                // once a colour takes its place.
                s.Set(S::kSelf, S::kNormal, S::kBackgroundPosition, S::BackgroundPosition { { 50, S::Length::kPercent }, { 50, S::Length::kPercent } });
                s.Set(S::kSelf, S::kNormal, S::kBackgroundSize, S::BackgroundSize { S::BackgroundSize::kContain, {}, {} });
                return s;
            }(),
            [&] { auto p = std::make_unique<PropInt>(PropBase::kGraphicFillType, &formatter); p->SetValueInt(1, true); return p; },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundColor, "color:rgba(255,255,255,1)" },
                { S::kSelf, S::kNormal, S::kBackgroundImage, "image:0;" },
                { S::kSelf, S::kNormal, S::kBackgroundPosition, "unset" },
                { S::kSelf, S::kNormal, S::kBackgroundSize, "unset" } } },
        { "a picture fill tiled from the top left",
            Vireo::TNStyle(),
            [&] {
                // The fill type says no more than that a picture is wanted. Which one and how it
                // is sized are read from the inspector's properties, so both are filled in first.
                Props().GetProp(PropBase::kImageSizingType)->SetValueInt(4, true);
                Props().GetProp(PropBase::kGraphicFillBackgroundImage)->SetValueImage(PropImageData { S::Image { "paper" } }, true);
                auto p = std::make_unique<PropInt>(PropBase::kGraphicFillType, &formatter);
                // Type 3 is the picture fill; the other cases use 0 for none, 1 for a colour and 2
                // for a gradient.
                p->SetValueInt(3, true);
                return p;
            },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundImage, "image:3;paper" },
                { S::kSelf, S::kNormal, S::kBackgroundPosition, "position:0% 0%" } } },
        { "no picture for a field's drop-down button",
            Filled(),
            [&] {
                // The list and the position chosen in it together name the sub-object: position 1
                // is id 37, the button. For it a picture fill is taken as handled and leaves the
                // style alone, so the orange stays.
                Props().GetProp(PropBase::kObjectSubTypeStrings)->SetValueUnistringKeyVector({ { 0, u"Field" }, { 37, u"Button" } }, true);
                Props().GetProp(PropBase::kObjectSubTypeSelectedIndex)->SetValueInt(1, true);
                auto p = std::make_unique<PropInt>(PropBase::kGraphicFillType, &formatter);
                p->SetValueInt(3, true);
                return p;
            },
            S::kNormal,
            { { S::kSelf, S::kNormal, S::kBackgroundColor, "color:rgba(255,128,0,1)" },
                { S::kSelf, S::kNormal, S::kBackgroundImage, "unset" } } },
        { "an icon's gradient is its own",
            Vireo::TNStyle(),
            [&] {
                // With the icon chosen, the component passed to the formatter is still kSelf, yet
                // the gradient has to be written to kIcon under the icon's own property.
                Props().GetProp(PropBase::kObjectSubTypeStrings)->SetValueUnistringKeyVector({ { 0, u"Button" }, { 36, u"Icon" } }, true);
                Props().GetProp(PropBase::kObjectSubTypeSelectedIndex)->SetValueInt(1, true);
                auto p = std::make_unique<PropInt>(PropBase::kGraphicFillGradientAngle, &formatter);
                // The style holds no gradient to turn, so the colours expected with the angle are
                // defaults for an icon.
                p->SetValueInt(0, true);
                return p;
            },
            S::kNormal,
            { { S::kIcon, S::kNormal, S::kIconGradient, "gradient:0;0 rgba(220,220,220,1);1 rgba(128,128,128,1)" },
                { S::kSelf, S::kNormal, S::kBackgroundGradient, "unset" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit works on a separate style and not on the rectangle's, so no case sees what
        // another has written.
        Vireo::ObjectStyle style;
        style.local = c.start;
        // Pictures and sub-object left by the case before are cleared first, as the property is
        // built right after and may set them itself.
        m_w->GetSelectionPropMgr().GetObjectImages().clear();
        Props().GetProp(PropBase::kObjectSubTypeSelectedIndex)->SetValueInt(0, true);
        const std::unique_ptr<Prop> prop = c.prop();
        // The return value is part of what is tested: false stands for a value that was refused.
        EXPECT_EQ(formatter.ApplyFormatImplWithState(*prop, &Object(rectangle), style, rect, m_w, c.state, S::kSelf), c.handled);
        if (!c.handled)
            EXPECT_EQ(style.local, c.start) << "a refused value leaves the style alone";
        // The listed entries are checked after a refusal too, which shows what the style still
        // holds.
        for (const auto& [component, state, property, text] : c.expected)
            EXPECT_EQ(Code(style.local, component, state, property), text) << S::PropertyName(property);
    }
}

// A 40 × 20 picture, its left half red and its right half blue, as PNG bytes.
std::vector<uint8_t> HalvesPng()
{
    // The halves meet at 20, and two strong colours make it possible to tell from one pixel which
    // part of the picture is shown there.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 20, 20);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 20, 0, 20, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> png;
    // The PNG is written to memory through a callback that cairo calls once for each piece of
    // data, so the pieces are appended and not assigned.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // The vector travels through the closure pointer, since a lambda that is to be a plain
            // function pointer cannot capture it.
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

// A picture fill as the layout draws it: the inspector's sizing places the
// picture at its own size, fitted, filling, tiled or in nine slices with
// the insets given; a style's own position, size and repeat place it too.
// Each edit is one undo step, and the saved layout holds the values.
TEST_F(ObjectFormatterTest, APictureFillDrawsAsItsSizingAndPlacementSay)
{
    // The style names a picture by a key in text form; the image manager fills it in for the bytes
    // it is given.
    std::string key;
    {
        Vireo::ImageMemoryManager images(m_w->GetFileUser());
        const std::vector<uint8_t> png = HalvesPng();
        ASSERT_FALSE(images.GetKey(png.data(), png.size(), Vireo::QuadChar::kType_PNG, {}, key));
    }
    // A borderless 200 × 60 box.
    LO::Key box = LO::kNoObjectKey;
    auto made = LO::Create(LO::kRectangle);
    made->SetBounds({ 600, 20, 660, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &box));
    {
        StyleEdit edit(Object(box).GetStyle(), nullptr, LO::kRectangle);
        // Border and fill colour are taken away so that a pixel not covered by the picture is
        // transparent and can be reported as kNone.
        edit.SetAllBorderStyles(S::kSelf, S::kNormal, 1);
        edit.SetAllBorderWidths(S::kSelf, S::kNormal, S::Length { 0, S::Length::kPoints });
        edit.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { 0, S::Length::kPoints });
        edit.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::kNoColor);
    }
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    Select({ box });
    OneUndoStep([&] {
        // The image data carries the file user along with the key, as the key refers to a picture
        // in that file.
        Proxy(PropBase::kGraphicFillBackgroundImage).SetValueImage(PropImageData { S::Image { key }, &m_w->GetFileUser() });
    }, [] {});

    enum Seen { kNone, kRed, kBlue };
    // Pixels between the two colours or at smoothed edges fit neither test and count as kNone, so
    // the probes keep a few pixels away from the borders.
    auto seen = [](const unsigned char* p) {
        // Premultiplied BGRA.
        if (p[3] < 128)
            return kNone;
        if (p[2] > 200 && p[0] < 60)
            return kRed;
        if (p[0] > 200 && p[2] < 60)
            return kBlue;
        return kNone;
    };
    // Fitting 40 × 20 into 200 × 60 takes the smaller of 5 and 3: 120 × 60 from x 40 to 160,
    // changing colour at 100. Filling takes the larger: 200 × 100, with 20 cut at the top and
    // bottom. At its own size, centred, the picture covers 80 to 120 by 20 to 40.
    const struct {
        const char* what;
        std::function<void()> edit;
        // A probe is x, y and the colour, counted from the box's top left. Tiles repeat every 40
        // across, so x 185 is 185 - 4 * 40 = 25, in the blue half, and 165 is 5, in the red one.
        std::vector<std::tuple<int, int, Seen>> probes;
    } cases[] = {
        { "fitted: three times as large, centred across",
            [&] { Proxy(PropBase::kImageSizingType).SetValueInt(1); },
            { { 45, 2, kRed }, { 95, 57, kRed }, { 105, 2, kBlue }, { 155, 57, kBlue }, { 35, 30, kNone }, { 165, 30, kNone } } },
        { "filling: five times as large, cut at the top and bottom",
            [&] { Proxy(PropBase::kImageSizingType).SetValueInt(2); },
            { { 2, 2, kRed }, { 95, 57, kRed }, { 105, 2, kBlue }, { 197, 57, kBlue } } },
        { "tiled from the top left at its own size",
            [&] { Proxy(PropBase::kImageSizingType).SetValueInt(4); },
            { { 5, 5, kRed }, { 25, 5, kBlue }, { 45, 25, kRed }, { 65, 45, kBlue }, { 185, 55, kBlue }, { 165, 35, kRed } } },
        { "its own size, centred",
            [&] { Proxy(PropBase::kImageSizingType).SetValueInt(0); },
            { { 85, 30, kRed }, { 115, 30, kBlue }, { 75, 30, kNone }, { 125, 30, kNone }, { 100, 15, kNone }, { 100, 45, kNone } } },
        { "nine slices, the middle stretched",
            [&] { Proxy(PropBase::kImageSizingType).SetValueInt(3); },
            // A fifth of 40 is 8 pixels at each side; the middle's red and
            // blue halves stretch over the rest.
            { { 4, 30, kRed }, { 60, 30, kRed }, { 140, 30, kBlue }, { 196, 30, kBlue } } },
        { "nine slices cut 30 pixels from the left: the blue beside them drawn as it is",
            [&] {
                // The lengths go top, right, bottom, left, so the 30 is the left inset. It takes
                // in 20 red and 10 blue pixels, which is why x 10 is red and x 25 already blue.
                const S::Length five { 5, S::Length::kPoints }, thirty { 30, S::Length::kPoints };
                Proxy(PropBase::kImageSizingSlices).SetValueBorderImageInfo(BorderImageInfoValue { 0, { five, five, five, thirty } });
            },
            { { 10, 30, kRed }, { 25, 30, kBlue }, { 100, 30, kBlue }, { 196, 30, kBlue } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The edits follow one another on the same box; the slice insets of the last case are
        // still there when the file is searched at the end.
        OneUndoStep(c.edit, [] {});
        // The window as it shows once the edit's notices are handled.
        Vireo::NotificationSubject::ProcessDelayedNotifications();
        m_w->UpdateWindow();
        // The image is made from the selection, so the box is selected again after the window has
        // been brought up to date.
        Select({ box });
        const std::unique_ptr<IImage> image = m_w->GetSelectionViewManager()->GetSelectionAsImage();
        ASSERT_NE(image, nullptr);
        // One pixel for each point is what the probes' coordinates assume, and the size also keeps
        // them inside the pixel data.
        ASSERT_EQ(image->GetPixelWidth(), 200);
        ASSERT_EQ(image->GetPixelHeight(), 60);
        cairo_surface_t* surface = image->GetSurface();
        // The drawing has to be completed before the bytes are read directly.
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (const auto& [x, y, want] : c.probes)
            EXPECT_EQ(seen(pixels + y * stride + x * 4), want) << x << "," << y;
    }

    // The style's own placement: half size, at the top right, repeated
    // across only.
    {
        S& local = Object(box).GetStyle().local;
        // With the sizing kOriginal, the three properties that follow decide the placement.
        local.Set(S::kSelf, S::kNormal, S::kBackgroundImage, S::Image { key, S::Image::kOriginal });
        // The width is 20 points and the height 50% of the box's 60, so a tile is 20 × 30.
        local.Set(S::kSelf, S::kNormal, S::kBackgroundSize,
            S::BackgroundSize { S::BackgroundSize::kGiven, { 20, S::Length::kPoints }, { 50, S::Length::kPercent } });
        // A position of 100% across sets the tile's right edge on the box's right edge, and 0%
        // sets it at the top.
        local.Set(S::kSelf, S::kNormal, S::kBackgroundPosition,
            S::BackgroundPosition { { 100, S::Length::kPercent }, { 0, S::Length::kPercent } });
        local.Set(S::kSelf, S::kNormal, S::kBackgroundRepeat, S::BackgroundRepeat { S::BackgroundRepeat::kRepeat, S::BackgroundRepeat::kNoRepeat });
    }
    // The values were written straight into the style, without the inspector, so the view has to
    // be told to build itself again.
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    Select({ box });
    const std::unique_ptr<IImage> image = m_w->GetSelectionViewManager()->GetSelectionAsImage();
    ASSERT_NE(image, nullptr);
    cairo_surface_t* surface = image->GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // 20 × 30 tiles ending at the right edge: 180–190 red, 190–200 blue, and
    // so on to the left; nothing below them.
    for (const auto& [x, y, want] : std::vector<std::tuple<int, int, Seen>> {
             { 185, 5, kRed }, { 195, 25, kBlue }, { 165, 5, kRed }, { 175, 25, kBlue }, { 5, 5, kRed }, { 185, 45, kNone } })
        EXPECT_EQ(seen(pixels + y * stride + x * 4), want) << x << "," << y;
    // The slices of the last case were left in the style when the sizing changed, and they are
    // saved with it.
    EXPECT_NE(StoredCount("property=\"border-image-slice\">slices:5pt 5pt 5pt 30pt fill"), "0");
    EXPECT_NE(StoredCount("property=\"background-size\">size:20pt 50%"), "0");
    EXPECT_NE(StoredCount("property=\"background-repeat\">repeat:repeat no-repeat"), "0");
}

// An SVG picture fill in nine slices is cut as a bitmap one is: a 40 × 40
// picture with a red, green, blue and black 10-unit corner on grey, cut 10
// points from each side, keeps its corners at 10 points as the box grows
// and stretches the grey between them.
TEST_F(ObjectFormatterTest, AnSVGPictureFillInNineSlicesKeepsItsCornersAsTheBoxGrows)
{
    std::string key;
    {
        // The picture is as large as four corners of 10 with 20 of grey between them, so a cut at
        // 10 points separates corner from middle exactly.
        const std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                 "<rect width='40' height='40' fill='#808080'/>"
                                 "<rect width='10' height='10' fill='#ff0000'/>"
                                 "<rect x='30' width='10' height='10' fill='#00ff00'/>"
                                 "<rect y='30' width='10' height='10' fill='#0000ff'/>"
                                 "<rect x='30' y='30' width='10' height='10' fill='#000000'/></svg>";
        Vireo::DBBinaryData svg;
        // The type is a code of four characters, so the name is filled up with a space.
        svg.SetStream(Vireo::DBBinaryData::Type("SVG "), std::vector<uint8_t>(text.begin(), text.end()));
        Vireo::HBAbstractKey stored;
        ASSERT_FALSE(svg.Save(m_w->GetFileUser(), Vireo::KUnknown, &stored));
        // The key the save returns is turned into text, which is the form a style uses.
        key = stored.InternalKeyToText().ToUTF8();
    }
    LO::Key box = LO::kNoObjectKey;
    auto made = LO::Create(LO::kRectangle);
    made->SetBounds({ 600, 20, 660, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &box));
    {
        StyleEdit edit(Object(box).GetStyle(), nullptr, LO::kRectangle);
        // As in the bitmap test, nothing but the picture may colour the box.
        edit.SetAllBorderStyles(S::kSelf, S::kNormal, 1);
        edit.SetAllBorderWidths(S::kSelf, S::kNormal, S::Length { 0, S::Length::kPoints });
        edit.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { 0, S::Length::kPoints });
        edit.Set(S::kSelf, S::kNormal, S::kBackgroundColor, S::kNoColor);
    }
    m_w->MarkLayoutViewForRebuild();
    m_w->UpdateWindow();
    Select({ box });
    const S::Length ten { 10, S::Length::kPoints };
    // The picture has to be there before it is cut, and the insets of 10 replace the ones that
    // came with choosing nine slices. Each of the three is an undo step of its own.
    for (const auto& edit : std::vector<std::function<void()>> {
             [&] { Proxy(PropBase::kGraphicFillBackgroundImage).SetValueImage(PropImageData { S::Image { key }, &m_w->GetFileUser() }); },
             [&] { Proxy(PropBase::kImageSizingType).SetValueInt(3); },
             [&] { Proxy(PropBase::kImageSizingSlices).SetValueBorderImageInfo(BorderImageInfoValue { 0, { ten, ten, ten, ten } }); } })
        OneUndoStep(edit, [] {});

    enum Seen { kNone, kRed, kGreen, kBlue, kBlack, kGrey };
    auto seen = [](const unsigned char* p) {
        // Premultiplied BGRA.
        auto near = [p](int b, int g, int r) {
            // Arguments come in the order of the bytes, blue, green, red, and a channel may be off
            // by less than 40.
            return std::abs(p[0] - b) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - r) < 40;
        };
        // Transparency is asked first, because a transparent premultiplied pixel is 0, 0, 0 as
        // well and would pass for black.
        if (p[3] < 200)
            return kNone;
        return near(0, 0, 255) ? kRed : near(0, 255, 0) ? kGreen : near(255, 0, 0) ? kBlue
            : near(0, 0, 0) ? kBlack : near(128, 128, 128) ? kGrey : kNone;
    };
    // The probes at 5 lie inside the corners and those at 14 just outside. If the corners grew
    // with the box, 200 / 40 = 5 times would make them 50 wide, and x 14 would be red instead of
    // grey.
    const struct {
        const char* what;
        int width, height;
        std::vector<std::tuple<int, int, Seen>> probes;
    } sizes[] = {
        { "200 × 60", 200, 60,
            { { 5, 5, kRed }, { 195, 5, kGreen }, { 5, 55, kBlue }, { 195, 55, kBlack }, { 14, 5, kGrey }, { 5, 14, kGrey },
                { 186, 55, kGrey }, { 100, 30, kGrey } } },
        { "grown to 300 × 120", 300, 120,
            { { 5, 5, kRed }, { 295, 5, kGreen }, { 5, 115, kBlue }, { 295, 115, kBlack }, { 14, 5, kGrey }, { 5, 14, kGrey },
                { 286, 115, kGrey }, { 295, 106, kGrey }, { 150, 60, kGrey } } },
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.what);
        // The top left corner stays at 600, 20 and the box grows down and to the right, so the
        // probes keep their origin.
        Store().SetBounds(box, { 600, 20, short(600 + size.height), short(20 + size.width) });
        Vireo::NotificationSubject::ProcessDelayedNotifications();
        // The box was changed in the store, so pending notices are handled before and the view is
        // rebuilt here.
        m_w->MarkLayoutViewForRebuild();
        m_w->UpdateWindow();
        Select({ box });
        const std::unique_ptr<IImage> image = m_w->GetSelectionViewManager()->GetSelectionAsImage();
        ASSERT_NE(image, nullptr);
        // The picture has to have the new size before its far corners are probed, as those
        // coordinates reach nearly to its edges.
        ASSERT_EQ(image->GetPixelWidth(), size.width);
        ASSERT_EQ(image->GetPixelHeight(), size.height);
        cairo_surface_t* surface = image->GetSurface();
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (const auto& [x, y, want] : size.probes)
            EXPECT_EQ(seen(pixels + y * stride + x * 4), want) << x << "," << y;
    }
}

// Corners: only the rounded ones take a new radius, all four when none is;
// the border style read is the first side drawn, 5 without any.
TEST(StyleEditTest, CornersAndTheBorderStyleFollowWhatIsDrawn)
{
    const S::Length r { 8, S::Length::kPoints };
    Vireo::ObjectStyle style;
    StyleEdit edit(style, nullptr, LO::kRectangle);
    // Just one corner is rounded, at 2 points, so setting the radius for the corners may reach
    // that one and no other.
    edit.Set(S::kSelf, S::kNormal, S::kBorderTopLeftRadius, S::Length { 2, S::Length::kPoints });
    edit.SetAllCornerRadii(S::kSelf, S::kNormal, r);
    EXPECT_EQ(edit.GetLength(S::kSelf, S::kNormal, S::kBorderTopLeftRadius), r);
    // A corner without a radius reads as 0, and it must still do so although a radius of 8 was
    // asked for.
    EXPECT_EQ(edit.GetLength(S::kSelf, S::kNormal, S::kBorderBottomRightRadius).value, 0);
    Vireo::ObjectStyle square;
    // Here the style is empty, with no rounded corner to go by, so the radius has to go to the
    // four of them.
    StyleEdit all(square, nullptr, LO::kRectangle);
    all.SetAllCornerRadii(S::kSelf, S::kNormal, r);
    for (S::Property corner : { S::kBorderTopLeftRadius, S::kBorderTopRightRadius, S::kBorderBottomLeftRadius,
             S::kBorderBottomRightRadius })
        EXPECT_EQ(all.GetLength(S::kSelf, S::kNormal, corner), r) << S::PropertyName(corner);

    Vireo::ObjectStyle bottom;
    // Three sides have code 1, so the 3 at the bottom is the first drawn style that can be found.
    bottom.local = Sides(1, 1, 3, 1);
    EXPECT_EQ(StyleEdit(bottom, nullptr, LO::kRectangle).GetBorderStyle(S::kSelf, S::kNormal), 3);
    Vireo::ObjectStyle none;
    none.local = Sides(1, 1, 1, 1);
    // With the four sides off there is no style to read; 5 is the answer, and not the stored 1.
    EXPECT_EQ(StyleEdit(none, nullptr, LO::kRectangle).GetBorderStyle(S::kSelf, S::kNormal), 5);
}

namespace {

// The first line of a command's output.
std::string FirstLine(const std::string& command)
{
    // The buffer takes up to 255 characters of the line, ample for the short answers asked for
    // here.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[256] = {};
    // A command that could not be started and one that wrote nothing both give an empty string.
    if (!pipe || !std::fgets(buffer, sizeof buffer, pipe.get()))
        return {};
    std::string line = buffer;
    // Line feed and carriage return are both taken off, so the result can be compared as it is.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The palette a colour menu opens with: its first of two items.
SwatchPaletteView* PaletteOf(NSMenu* menu)
{
    // A null result covers no menu, a wrong number of items and a first item that shows something
    // else, so callers need one check.
    if (!menu || menu->numberOfItems() != 2)
        return nullptr;
    return dynamic_cast<SwatchPaletteView*>(menu->itemAtIndex(0)->view());
}

}

// The fill, line and text colour menus of the layout menu bar and of the
// context menu hold the palette and Other Colour; the update marks the
// selection's colour, and a standard or a theme cell gives it that colour,
// one undo step each, as the file keeps it.
TEST_F(ObjectFormatterTest, TheColourMenusOfferThePaletteMarkTheSelectionsColourAndGiveItTheCellsColour)
{
    // The program's menu bars, without the outlets of its delegate.
    std::ifstream file(std::string(TN_TEST_RESOURCE_DIR) + "/nibs/TNApp_runtime.xml");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function.
    std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty text.
    ASSERT_FALSE(xml.empty());
    // Each pass cuts out one attribute, from its leading space through its closing quote. The
    // searched text is 9 characters long, so at + 10 starts past the first character of the value,
    // which must not be empty.
    for (size_t at; (at = xml.find(" outlet=\"")) != std::string::npos;)
        xml.erase(at, xml.find('"', at + 10) + 1 - at);
    NSNibContents nib;
    std::string error;
    // The menus are loaded without an owner, which is possible once the outlets are gone; the
    // loader's message is shown if it fails.
    ASSERT_TRUE(NSNib::loadNibData(xml, nullptr, nib, &error)) << error;
    NSMenu* bar = nib.menuNamed("LayoutMenuBar");
    ASSERT_NE(bar, nullptr);
    // The theme's twelve swatch colours, which the palette shows in layout mode.
    SwatchPaletteView::sTopDocumentWindow = [this] { return m_w; };
    // The metadata is a copy, so the new colours take effect only when it is set back on the
    // layout below.
    Vireo::ThemeMetadata metadata = m_w->GetLayout()->Metadata();
    // Red rises and blue falls from column to column: column 0 is 0, 0.5, 1 and column 11 is 1,
    // 0.5, 0. No two columns are alike.
    for (NSInteger j = 0; j < 12; ++j)
        SwatchPaletteView::setThemeMetadataColorForColumnMetadata({ float(j) / 11, 0.5f, 1 - float(j) / 11, 1 }, j, metadata);
    m_w->GetLayout()->SetMetadata(metadata);
    // The menus of the bar are searched by the item's tag, and the submenu of the first match is
    // returned, or null when there is none.
    auto barMenu = [bar](NSInteger tag) -> NSMenu* {
        for (NSInteger i = 0; i < bar->numberOfItems(); ++i)
            if (NSMenu* top = bar->itemAtIndex(i)->submenu())
                if (NSMenuItem* item = top->itemWithTag(tag))
                    return item->submenu();
        return nullptr;
    };
    Select({ kLastName });
    // The menus are built while the field is selected, as it is the object they are to act on.
    XMenu* context = LAY_BuildContextMenu(*m_w, kLastName);
    ASSERT_NE(context, nullptr);
    // The text colour menu is built by itself, so it is not looked up in the context menu like the
    // other two.
    XMenu* text = CreateColorPaletteMenu(181);
    ASSERT_NE(text, nullptr);
    // FindSubMenu fills in the menu that holds the item and its position there, from which the
    // native submenu is reached.
    auto contextMenu = [context](short id) -> NSMenu* {
        XMenu* holder = nullptr;
        int position = 0;
        return context->FindSubMenu(id, holder, position) ? holder->GetNativeMenu()->itemAtIndex(position)->submenu() : nullptr;
    };
    // A standard cell of the hues, the first of its colour, and the first
    // theme cell of a colour of its own.
    int orange = 12 * 4 + 3;
    // Several cells may have the same colour, and looking a colour up gives one index for it. The
    // loop goes on to a cell that is found again under its own index, so that the mark can be
    // expected exactly there.
    while (IColorPalette::IndexForColor(IColorPalette::ColorForIndex(orange).red, IColorPalette::ColorForIndex(orange).green,
               IColorPalette::ColorForIndex(orange).blue, 1) != orange)
        ++orange;
    const std::string hex = ColorToHexString(IColorPalette::ColorForIndex(orange));
    int theme = -1;
    const Vireo::TNLayout& layout = *m_w->GetLayout();  // until the file is written
    // The middle row shows the theme's colours as they are, which the file keeps exactly.
    for (int j = 12; j < 24 && theme < 0; ++j) {
        // A theme cell serves only if no earlier one has its colour, since the mark would
        // otherwise be expected on the earlier cell.
        const S::Color c = IColorThemePalette::ColorForIndex(j, layout);
        bool first = !c.none;
        for (int k = 0; k < j && first; ++k)
            first = !IColorPalette::AreColorsEqual(IColorThemePalette::ColorForIndex(k, layout), c);
        // A colour equal to the standard cell is passed over too: choosing it second would change
        // nothing and give no undo step.
        if (first && IColorPalette::IndexForColor(c.red, c.green, c.blue, c.alpha) != orange)
            theme = j;
    }
    ASSERT_GE(theme, 0) << "the theme has colours";
    // The command for a cell is the menu's group plus the cell's number. Standard cells count from
    // 0 and theme cells from 120, so the first standard cell of the fill menu is 0x80210000
    // itself.
    const struct {
        NSInteger tag;
        uint32_t group;
        // Text has no transparent choice, so its menu must hold the class of palette without it.
        bool transparent;
        const char* key;
        NSMenu* inContext;
    } menus[] = {
        { 182, 0x80210000, true, PropBase::kFillColor, contextMenu(182) },
        { 184, 0x80220000, true, PropBase::kLineColor, contextMenu(184) },
        { 181, 0x80230000, false, PropBase::kTextColor, text->GetNativeMenu() },
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.key);
        // The menu of the bar and the one of the context are held to the same expectations.
        for (NSMenu* menu : { barMenu(m.tag), m.inContext }) {
            SwatchPaletteView* palette = PaletteOf(menu);
            ASSERT_NE(palette, nullptr) << "a palette and Other Colour";
            EXPECT_EQ(palette->isKindOfClass(TNColorPaletteTopLevelViewNoTransparency::Class()), !m.transparent);
            // The tag is the group read as a signed number of 32 bits. With its highest bit set
            // the group is negative there, so the cast goes through int32_t first.
            EXPECT_EQ(menu->itemAtIndex(0)->tag(), NSInteger(int32_t(m.group)));
        }
        NSMenu* shown = m.inContext;
        // This plays the part of the framework when a menu opens: the update is given a command
        // object with the menu's number and reports through it.
        auto update = [&] {
            Select({ kLastName });
            struct Recorder : CMacTestCmdUI {
            } ui;
            ui.m_nID = m.group;
            XMenu* holder = nullptr;
            int position = 0;
            // The text menu is its own holder, while fill and line are found inside the context
            // menu. The update needs the framework's menu here, not the native one used for the
            // palette.
            CMacMenu* own = m.tag == 181 ? static_cast<CMacMenu*>(text)
                                         : (context->FindSubMenu(short(m.tag), holder, position) ? holder->GetSubMenu(position) : nullptr);
            // A failed check leaves just this lambda, not the whole test.
            ASSERT_NE(own, nullptr);
            ui.m_pMenu = own;
            LAY_UpdateCommand(m_w, &ui);
            EXPECT_TRUE(ui.m_bEnabled);
        };
        Select({ kLastName });
        // The command sets the selection's property, which the next idle pass applies.
        auto choose = [&](int cell) {
            LAY_HandleCommand(*m_w, m.group + uint32_t(cell));
            Vireo::NotificationSubject::ProcessDelayedNotifications();
        };
        // Nothing is checked inside the undo helper; the value and the mark are looked at after
        // the update, as the user would see them.
        OneUndoStep([&] { choose(orange); }, [] {});
        update();
        EXPECT_EQ(ColorToHexString(Proxy(m.key).GetValueColor()), hex);
        // The mark is expected at the cell that was chosen, which holds because the loop above
        // picked a cell that its own colour leads back to.
        EXPECT_EQ(PaletteOf(shown)->standardColorsGrid().markedCellIndex(), orange);
        // The theme cell differs from the colour just given, so this is a second real change.
        OneUndoStep([&] { choose(120 + theme); }, [] {});
        update();
        EXPECT_TRUE(IColorPalette::AreColorsEqual(Proxy(m.key).GetValueColor(), IColorThemePalette::ColorForIndex(theme, layout)));
        EXPECT_EQ(PaletteOf(shown)->themeColorsGrid().markedCellIndex(), theme);
    }
    // What the file keeps of a standard cell is what ImageMagick makes of its hex colour.
    Select({ kLastName });
    // The fill was last given the theme's colour, so the standard one is chosen again for the
    // comparison with the file.
    LAY_HandleCommand(*m_w, 0x80210000 + uint32_t(orange));
    // ImageMagick makes a picture of the one colour and prints its first pixel, in the form
    // srgb(r,g,b).
    const std::string pixel = FirstLine("convert xc:'#" + hex + "' -format '%[pixel:p{0,0}]' info:");
    int r = -1, g = -1, b = -1;
    // All three numbers have to be read; the text is shown if the tool answers in another form.
    ASSERT_EQ(std::sscanf(pixel.c_str(), "srgb(%d,%d,%d)", &r, &g, &b), 3) << pixel;
    const std::string css = "rgba(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ",1)";
    // The channels come from the outside program, so the test does not rely on the conversion it
    // is checking.
    EXPECT_NE(StoredCount("component=\"self\" state=\"normal\" property=\"background-color\">color:" + css), "0") << css;
    const std::unique_ptr<LO> kept = Stored(kLastName);
    ASSERT_NE(kept, nullptr);
    const S::Value* fill = kept->GetStyle().local.Get(S::kSelf, S::kNormal, S::kBackgroundColor);
    ASSERT_NE(fill, nullptr);
    // The value read back from the file is also written out as CSS and compared, so both
    // directions of the conversion are covered.
    EXPECT_EQ(std::get<S::Color>(*fill).GetCSS(), css);
    // The two menus were built by this test and are destroyed here, after the last use of the
    // native menus inside them.
    text->ForceDestroy();
    context->Destroy();
    // The function set above is held in a static member and captures this test, so it must not
    // outlive it.
    SwatchPaletteView::sTopDocumentWindow = nullptr;
}
