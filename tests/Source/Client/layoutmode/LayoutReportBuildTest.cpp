// Layouts generated from the assistant's model: labels and envelopes with
// their contents text, and grouped reports with sub-summaries per break
// field, grand summaries, header and footer variables, logos and the
// script that shows them.
#include "LayoutGenerationFixture.h"
#include "CommandOutput.h"
#include "SqliteCli.h"

#include "dialogs/CTNAlert.h"
#include "layoutmode/CNewReportModel.h"

#include "AppKit/NSAlert.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNSolutionStore.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

using namespace tn::test;
using Part = Vireo::LayoutPart;
using Report = CNewReportModel;

// Adds to the base fixture a summary field to total, a scratch folder for pictures and files, and
// a page of fixed geometry. A test fills a CNewLayoutModel, builds a layout with
// LAY_GenerateLayout or a LayoutBuilder, then looks up parts by type and objects by class or text
// and compares their bounds, flags and styles. The pointers these lookups return belong to the
// layout, so they must not outlive it.
class LayoutReportBuildTest : public LayoutBuilderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use m_fu and m_alias.
        LayoutBuilderTest::SetUp();
        Vireo::DBSchema& schema = m_fu->GetSchema();
        // m_table must be set before the first call of Field, which looks names up in this table;
        // the summary definition below already needs it for Amount.
        m_table = schema.GetAliasTable(m_alias);
        Vireo::DBFieldDefinition total;
        total.kind = Vireo::DBFieldDefinition::kSummary;
        total.dataType = Vireo::DBDataType::kNumber;
        total.summaryOp = Vireo::DBFieldDefinition::kTotal;
        total.summaryField = Field(u"Amount");
        // A false result means success here, and the new field's id comes back in m_total. The
        // summary items of the tests refer to the field by that id.
        ASSERT_FALSE(schema.CreateField(m_table, u"TotalAmount", total, m_total));
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests in one process use the same name in turn, which works because TearDown removes the
        // folder.
        m_folder = std::filesystem::temp_directory_path() / ("tn-report-build-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The provider is set through a static function and so outlasts the test object. Without
        // this reset, a later test that does not call UsePage would be laid out on this test's
        // page.
        TNDocWindow::SetPageGeometryProvider({});
        // With an error code, remove_all reports a failed removal instead of throwing, so the base
        // TearDown below still runs.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        LayoutBuilderTest::TearDown();
    }
    // Gives the id of a field in m_table, the form in which the model's field lists, sort entries
    // and summary items name their fields.
    uint64_t Field(const char16_t* name) { return m_fu->GetSchema().FindField(m_table, name); }
    // Gives the same page to any window that asks. The width is fixed at 576 printable points on
    // paper 612 wide, so a test varies just the paper's top and the printable height.
    static void UsePage(double paperTop, double printableHeight)
    {
        // The values are captured by copy because the provider is called during generation, after
        // UsePage has returned and its parameters are gone.
        TNDocWindow::SetPageGeometryProvider([=](const TNDocWindow&) {
            TNDocWindow::PageGeometry g;
            // The order here is x, y, width, height, unlike XRect's top, left, bottom, right. The
            // paper's right edge is therefore -18 + 612 = 594, the number the envelope test
            // expects.
            g.adjustedPaper = { -18, paperTop, 612, 792 };
            g.printableWidth = 576;
            g.printableHeight = printableHeight;
            return g;
        });
    }
    // Returns the parts in part-list order, which the tests rely on when they compare the first
    // and second sub-summary. The pointers lead into the layout's own list and hold only while it
    // is unchanged.
    std::vector<const Part*> PartsOf(const Vireo::TNLayout& layout, Part::PartType type)
    {
        std::vector<const Part*> out;
        for (size_t i = 0; i < layout.GetPartList().Count(); ++i)
            if (layout.GetPartList().GetPart(i).GetType() == type)
                out.push_back(&layout.GetPartList().GetPart(i));
        return out;
    }
    // The dynamic cast also accepts classes derived from T. The result keeps the order of the
    // object store, which need not be the order on the page.
    template <class T> std::vector<const T*> ObjectsOf(const Vireo::TNLayout& layout)
    {
        std::vector<const T*> out;
        for (const LO* object : layout.GetObjectStore().GetAllObjects())
            if (auto* o = dynamic_cast<const T*>(object))
                out.push_back(o);
        return out;
    }
    // Matching the end lets a test find a variable whatever text stands before it: {{PageNumber}}
    // finds "Page {{PageNumber}}". The first match in store order wins, and null means that no
    // text ends so.
    const Vireo::TextLayoutObject* TextEndingIn(const Vireo::TNLayout& layout, const std::u16string& end)
    {
        for (const auto* text : ObjectsOf<Vireo::TextLayoutObject>(layout)) {
            const std::u16string& t = text->GetText().str();
            // The length is compared first because t.size() - end.size() is unsigned and would
            // wrap around for a text shorter than the ending.
            if (t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0)
                return text;
        }
        return nullptr;
    }
    // Writes a picture with nothing drawn on it, since the tests look just at its proportions. It
    // lies in m_folder, so TearDown removes it with the rest.
    std::string Png(const char* name, int width, int height)
    {
        const std::string path = (m_folder / name).string();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        return path;
    }
    // A report on Items sorted (and grouped) by Title, then Due, with
    // Title, Amount, Due and Codes in its body.
    void GroupedModel(CNewLayoutModel& model)
    {
        // Both break fields are listed among the body's fields on purpose: a test can then see
        // whether the builder takes them out of the body again.
        model.Fields() = { { 0, Field(u"Title") }, { 0, Field(u"Amount") }, { 0, Field(u"Due") },
            { 0, Field(u"Codes") } };
        using Sort = Report::SortEntry;
        // The third value asks for descending order: false for Title and true for Due, which the
        // script test reads back as "Title;Due descending". The order of the entries is the order
        // of the grouping levels.
        model.Report().SortSpec() = { { 0, Field(u"Title"), false, Sort::kGrouping },
            { 0, Field(u"Due"), true, Sort::kGrouping } };
    }
    uint64_t m_table = 0, m_total = 0;
    std::filesystem::path m_folder;
};

// What the builder reads of the report model: locations out of range give
// nothing, a body part has no logo, a field without an entry leaves the body.
TEST_F(LayoutReportBuildTest, TheReportModelAnswersOutOfRangeQuestionsWithNothing)
{
    Report report;
    report.SetHF(Report::kFooterRight, Report::kCustomText, u"Confidential");
    // Location 6 is already out of range, so this write must be dropped: the loop below reads
    // location 6 and finds neither a selection nor a text.
    report.SetHF(6, Report::kLogo, u"ignored");
    // The picture stored under 1 is the one read back below with Part::kHeader. Pictures are kept
    // per part, while selections and texts are kept per location.
    report.SetImageContents(1, Vireo::UniversalPath(u"image", "/logo.png"), true);
    report.SetCategoryFieldInBody(7, 1);
    Vireo::unistring text = u"before";
    EXPECT_EQ(report.GetHFSelection(Report::kFooterRight), Report::kCustomText);
    report.GetHFContents(Report::kFooterRight, text);
    EXPECT_EQ(text, u"Confidential");
    // At the first pass text still holds "Confidential", so finding it empty shows that an
    // out-of-range location clears the caller's string and does not leave it alone.
    for (int location : { 6, -1 }) {
        EXPECT_EQ(report.GetHFSelection(location), 0);
        report.GetHFContents(location, text);
        EXPECT_TRUE(text.empty());
    }
    // Path and flag start with recognizable values because GetImageContents behaves differently
    // from GetHFContents: for a body part it leaves the caller's variables as they were.
    Vireo::UniversalPath path(u"kept", "/kept");
    bool byReference = false;
    report.GetImageContents(Part::kBody, path, byReference);
    EXPECT_EQ(path.GetPath(), "/kept");
    EXPECT_FALSE(byReference);
    report.GetImageContents(Part::kHeader, path, byReference);
    EXPECT_EQ(path.GetPath(), "/logo.png");
    EXPECT_TRUE(byReference);
    EXPECT_EQ(report.GetCategoryFieldInBody(7), 1);
    // Field 8 was never set, and a field without an entry answers 0, the same as one that is not
    // kept in the body.
    EXPECT_EQ(report.GetCategoryFieldInBody(8), 0);
}

// Labels: the top margin, when derived, is the paper's adjusted top
// folded into one pitch; a pitch that is not positive is refused before
// anything is made.
TEST_F(LayoutReportBuildTest, ALabelLayoutDerivesItsHeaderFromThePaperAndRefusesANonPositivePitch)
{
    // A top margin of -1 asks for the derived one, the remainder of the paper's top divided by the
    // pitch: 100 with a pitch of 72 leaves 28, and 72 leaves 0, so no header. A margin of 30 is
    // taken as it stands. A pitch of 0 is refused even when the margin is given and nothing needs
    // deriving.
    const struct {
        int16_t topMargin, pitch;
        double paperTop;
        bool built;
        int header; // 0: none
    } cases[] = {
        { -1, 72, 18, true, 18 }, { -1, 72, 72, true, 0 }, { -1, 72, 100, true, 28 }, { 30, 72, 18, true, 30 },
        { -1, 0, 18, false, 0 }, { 12, 0, 18, false, 0 }, { -1, -4, 18, false, 0 }, // read unsigned: beyond any pitch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topMargin << " " << c.pitch << " " << c.paperTop);
        UsePage(c.paperTop, 720);
        CNewLayoutModel model;
        // The label record is read by slot: 3 holds the pitch, 4 the label's width, 5 the top
        // margin and 6 the left inset of the text.
        model.LabelRecord()[3] = c.pitch;
        model.LabelRecord()[4] = 200;
        model.LabelRecord()[5] = c.topMargin;
        model.LabelRecord()[6] = 9;
        model.SetContents(u"<<Title>>\n<<Due>>");
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        EXPECT_EQ(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kLabels, false, false, false, 0, &model), c.built);
        // A refusal must leave the layout untouched, so neither a part nor an object may remain
        // from an attempt that was given up halfway.
        if (!c.built) {
            EXPECT_EQ(layout.GetPartList().Count(), 0u);
            EXPECT_TRUE(layout.GetObjectStore().GetAllObjects().empty());
            continue;
        }
        const auto headers = PartsOf(layout, Part::kHeader);
        // A margin that comes to 0 must give no header part at all, not a header of height 0.
        ASSERT_EQ(headers.size(), c.header ? 1u : 0u);
        if (c.header)
            EXPECT_EQ(headers[0]->GetHeight(), c.header);
        const auto bodies = PartsOf(layout, Part::kBody);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0]->GetHeight(), c.pitch);
        const auto texts = ObjectsOf<Vireo::TextLayoutObject>(layout);
        ASSERT_EQ(texts.size(), 1u);
        // The text starts where the header ends and fills the whole pitch. The inset of 9 moves
        // its left edge and is taken off its width, so its right edge stays at 200, the label's
        // width.
        const Vireo::XRect& b = texts[0]->GetBounds();
        EXPECT_EQ(b.left, 9);
        EXPECT_EQ(b.top, c.header);
        EXPECT_EQ(b.Width(), 200 - 9);
        EXPECT_EQ(b.Height(), c.pitch);
        EXPECT_EQ(texts[0]->GetText(), u"<<Title>>\n<<Due>>");
        EXPECT_TRUE(texts[0]->GetTextFlags() & Vireo::ITextFlags::kExpanded) << "holds merge fields";
    }
}

// Labels across print columns share the page; vertical labels write
// their text vertically; the across value lets the body break across pages.
TEST_F(LayoutReportBuildTest, LabelsAcrossColumnsFitThePageAndVerticalLabelsWriteVertically)
{
    // The printable width behind the expected numbers is 576. Three labels of 200 make 600, and
    // the excess of 24 comes off the label's width: 176. Four make 800, an excess of 224 that is
    // more than one label, so each gets 576 / 4 = 144 instead.
    UsePage(0, 720);
    const struct {
        uint8_t kind;
        int16_t columns, width, across;
        int textWidth;
        bool vertical;
    } cases[] = {
        { LayoutBuilder::kLabels, 1, 200, 0, 200, false },
        { LayoutBuilder::kLabels, 3, 150, 1, 150, false },
        { LayoutBuilder::kLabels, 3, 200, 1, 176, false }, // 24 over the page: narrowed by it
        { LayoutBuilder::kLabels, 2, 300, 0, 276, false },
        { LayoutBuilder::kLabels, 4, 200, 0, 144, false }, // more over than one label: a share of the page
        { LayoutBuilder::kVerticalLabels, 1, 150, 0, 150, true },
        { LayoutBuilder::kLabels, 1, 0, 0, 1, false }, // no width: never a negative one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.columns << " " << c.width);
        CNewLayoutModel model;
        // Slot 1 is the across value. It has no effect on the width expected, just on how the body
        // breaks across pages.
        model.LabelRecord()[1] = c.across;
        model.LabelRecord()[3] = 60;
        model.LabelRecord()[4] = c.width;
        // A margin of 0 is a given one, not a request to derive it. Slot 6 is not set, and the
        // expected widths show that the text then has no inset.
        model.LabelRecord()[5] = 0;
        model.SetContents(u"<<Title>>");
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        // The number of columns belongs to the layout, not to the model, so it must be set before
        // generation for the label's width to be fitted to the page.
        layout.SetColumnCount(c.columns);
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, c.kind, false, false, false, 0, &model));
        const auto texts = ObjectsOf<Vireo::TextLayoutObject>(layout);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->GetBounds().Width(), c.textWidth);
        // A local style lookup gives null for a property the object does not set itself. A
        // vertical label must set this one, and a horizontal label must not set it at all.
        const auto* tategaki = texts[0]->GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
            Vireo::TNStyle::kTategaki);
        EXPECT_EQ(tategaki != nullptr, c.vertical);
        const auto bodies = PartsOf(layout, Part::kBody);
        ASSERT_EQ(bodies.size(), 1u);
        // The two flags are tested together: with an across value of 0 neither may be set, and
        // with a positive one at least one of them must be.
        EXPECT_EQ((bodies[0]->GetFlags() & (Part::kAllowBreakAcrossPages | Part::kDiscardRestAfterBreak)) != 0,
            c.across > 0);
        EXPECT_FALSE(bodies[0]->GetUseAltStyling());
    }
}

// An envelope: a 160-point header, a 240-point body and the address text
// at (285, 284) to the paper's right edge, its merge fields kept.
TEST_F(LayoutReportBuildTest, AnEnvelopePlacesItsAddressWithItsMergeFieldsKept)
{
    // Starting the paper at x = -18 puts its right edge at 594. The top of -18 plays no part in
    // the expected numbers, as the envelope's header has a fixed height.
    UsePage(-18, 720);
    CNewLayoutModel model;
    // The text mixes a field of the layout's table, a field named with its table and a symbol, so
    // that all three forms are seen to come through unchanged.
    model.SetContents(u"<<Title>>\n<<Items::Amount>> {{PageNumber}}");
    Vireo::TNLayout layout;
    layout.SetTableAlias(u"Items");
    ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kEnvelope, false, false, false, 0, &model));
    ASSERT_EQ(PartsOf(layout, Part::kHeader).size(), 1u);
    EXPECT_EQ(PartsOf(layout, Part::kHeader)[0]->GetHeight(), 160);
    ASSERT_EQ(PartsOf(layout, Part::kBody).size(), 1u);
    EXPECT_EQ(PartsOf(layout, Part::kBody)[0]->GetHeight(), 240);
    const auto texts = ObjectsOf<Vireo::TextLayoutObject>(layout);
    ASSERT_EQ(texts.size(), 1u);
    // The order is top, left, bottom, right. The bottom of 400 is the end of the body, 160 + 240,
    // and the right edge of 594 is that of the paper.
    EXPECT_EQ(texts[0]->GetBounds(), (Vireo::XRect { 284, 285, 400, 594 }));
    EXPECT_EQ(texts[0]->GetText(), model.GetContents());
    // This compares the whole flag word, so any further flag on the address text would fail the
    // test too.
    EXPECT_EQ(texts[0]->GetTextFlags(), Vireo::ITextFlags::kExpanded | Vireo::ITextFlags::kFixedSize);
}

// Without the model the kinds that read it make nothing.
TEST_F(LayoutReportBuildTest, KindsThatReadTheModelMakeNothingWithoutIt)
{
    // These are the kinds that cannot do without a model. A list and a standard form are built
    // without one in the style test at the end.
    for (uint8_t kind : { LayoutBuilder::kLabels, LayoutBuilder::kEnvelope, LayoutBuilder::kGroupedReport,
             LayoutBuilder::kGroupedTotals, LayoutBuilder::kVerticalLabels }) {
        SCOPED_TRACE(int(kind));
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        // The builder is made directly, with a null model, and BuildLayout must turn the kind down
        // before it adds a part.
        LayoutBuilder builder(*m_fu, m_w, layout, {}, nullptr, false);
        EXPECT_FALSE(builder.BuildLayout(kind));
        EXPECT_EQ(layout.GetPartList().Count(), 0u);
    }
}

// Column labels are as wide as the shaper makes their text in the pinned
// DejaVu Sans, and 5 points. The text engine measures without kerning.
TEST_F(LayoutReportBuildTest, LabelWidthsAreTheShapersAdvanceSums)
{
    Vireo::TNLayout layout;
    layout.SetTableAlias(u"Items");
    ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kTable, false, false, false, 0));
    // The expected widths scale with the text size that new objects get in this layout, so the
    // size is read from the layout instead of being written down here.
    const double size = NewObjectTextSize(layout);
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(font));
    for (const FieldCase& c : kFields) {
        const std::string name = Vireo::unistring(c.name).ToUTF8();
        SCOPED_TRACE(name);
        // Kerning is switched off because the engine measures without it; otherwise pairs of
        // letters that kern would give a different sum. The quotes keep a field name with spaces
        // together as one argument.
        FILE* pipe = ::popen(
            ("hb-shape --features=-kern --output-format=json --no-glyph-names '" + font + "' '" + name + "'").c_str(),
            "r");
        ASSERT_NE(pipe, nullptr);
        std::string json;
        char buffer[512];
        // Reads until fread returns 0, so the output may be longer than the buffer, and hb-shape
        // has finished writing before pclose waits for its exit status.
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            json.append(buffer, n);
        ASSERT_EQ(::pclose(pipe), 0) << "hb-shape";
        double units = 0;
        // In hb-shape's JSON, "ax" is the horizontal advance of one glyph. Their sum is the width
        // of the text in font units.
        const std::regex advance("\"ax\":(-?[0-9]+)");
        for (auto it = std::sregex_iterator(json.begin(), json.end(), advance); it != std::sregex_iterator(); ++it)
            units += std::stod((*it)[1]);
        // If the pattern matched nothing the sum would be 0 and the expected width just the 5
        // extra points, so an empty result stops the test here.
        ASSERT_GT(units, 0);
        // At a size of 12, for example, 2048 units make 12 points and 1024 units make 6.
        const double shaped = units * size / 2048; // DejaVu Sans has 2048 units to the em
        EXPECT_NEAR(LayoutBuilder::LabelWidth(*m_fu, layout, c.name), shaped + 5, 0.01);
        const LO* label = LabelNamed(layout, c.name);
        ASSERT_NE(label, nullptr);
        // Bounds are whole points, rounded up. The small allowance keeps a sum that lies a trace
        // above a whole number from being rounded to the next one: 40.003 is expected as 40, not
        // 41.
        EXPECT_EQ(label->GetBounds().Width(), int(std::ceil(shaped + 5 - 0.005)));
    }
}

// A grouped report with totals: one leading sub-summary per break field,
// indented by level; a trailing one only where an item is placed below;
// the summary under the column of the field it totals; grand summaries
// for option 13 only; the header's date and the footer's page number as
// stored symbols.
TEST_F(LayoutReportBuildTest, AGroupedReportWithTotalsHasSubSummariesPerBreakFieldAndItsVariables)
{
    for (int option : { 13, 5 }) {
        SCOPED_TRACE(option);
        UsePage(-18, 720);
        CNewLayoutModel model;
        GroupedModel(model);
        model.SetSummaryOption(option);
        // An item names its summary field, its break field and its place: 1 is below the group, in
        // a trailing part, and 0 above it, in a leading part. Title's total is thus placed below
        // and Due's above.
        model.SubSummaryItems() = { { { 0, m_total }, { 0, Field(u"Title") }, 1 },
            { { 0, m_total }, { 0, Field(u"Due") }, 0 } };
        // A grand summary item has no break field. The place 2 means both above and below, which
        // is why option 13 gives a leading and a trailing grand summary from this one item.
        model.GrandSummaryItems() = { { { 0, m_total }, {}, 2 } };
        model.Report().SetHF(Report::kHeaderCenter, Report::kDateSymbol, u"Printed ");
        model.Report().SetHF(Report::kFooterLeft, Report::kPageNumberSymbol, u"Page ");
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        // Read before the build, because the centred date below is checked against the width the
        // layout had when generation began.
        const int layoutWidth = layout.GetLayoutWidth();
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kGroupedTotals, false, false, false, 0, &model));

        // Title gets a leading part although its only item is placed below, since the leading part
        // also shows the break field itself. The parts follow the order of the sort entries.
        const auto leading = PartsOf(layout, Part::kLeadingSubSummary);
        ASSERT_EQ(leading.size(), 2u);
        EXPECT_EQ(leading[0]->GetBreakField(), u"Items::Title");
        EXPECT_EQ(leading[1]->GetBreakField(), u"Items::Due");
        const auto trailing = PartsOf(layout, Part::kTrailingSubSummary);
        ASSERT_EQ(trailing.size(), 1u) << "Due's only item is placed above";
        EXPECT_EQ(trailing[0]->GetBreakField(), u"Items::Title");
        EXPECT_EQ(PartsOf(layout, Part::kLeadingGrandSummary).size(), option == 13 ? 1u : 0u);
        EXPECT_EQ(PartsOf(layout, Part::kTrailingGrandSummary).size(), option == 13 ? 1u : 0u);
        ASSERT_EQ(PartsOf(layout, Part::kBody).size(), 1u);
        ASSERT_EQ(PartsOf(layout, Part::kHeader).size(), 1u);
        ASSERT_EQ(PartsOf(layout, Part::kFooter).size(), 1u);

        // Break fields leave the body; the other fields are its columns.
        const int bodyTop = PartTop(layout, Part::kBody);
        std::vector<const Vireo::FieldLayoutObject*> titles, totals;
        const Vireo::FieldLayoutObject* amount = nullptr;
        for (const auto* field : ObjectsOf<Vireo::FieldLayoutObject>(layout)) {
            if (field->GetFieldName() == u"Items::Title")
                titles.push_back(field);
            if (field->GetFieldName() == u"Items::TotalAmount")
                totals.push_back(field);
            if (field->GetFieldName() == u"Items::Amount")
                amount = field;
        }
        ASSERT_EQ(titles.size(), 2u) << "in its leading and trailing sub-summaries";
        // Title must lie wholly above or wholly below the body. Both its edges are compared, so a
        // field that reaches into the body fails as well.
        const int bodyBottom = bodyTop + PartsOf(layout, Part::kBody)[0]->GetHeight();
        for (const auto* title : titles)
            EXPECT_TRUE(title->GetBounds().bottom <= bodyTop || title->GetBounds().top >= bodyBottom)
                << "not in the body";
        ASSERT_NE(amount, nullptr);
        EXPECT_GE(amount->GetBounds().top, bodyTop);
        // The indent comes from the layout's own metadata, stored as text, so the expected
        // positions follow it if it changes.
        const int indent = std::atoi(layout.GetMetadataValue(0, "kReportBreakFieldIndent").c_str());
        // This temporary builder makes nothing; it is there to give the left margin it would use
        // for this layout.
        const int margin = LayoutBuilder(*m_fu, m_w, layout, {}, nullptr, false).GetPartLeftMargin();
        // Due, the second level, starts at margin + indent, as checked below, so the first column
        // of the body lies 121 points to the right of the deepest break field.
        EXPECT_EQ(amount->GetBounds().left, 120 + indent + 1 + margin) << "the body starts right of the break fields";
        for (const auto* due : ObjectsOf<Vireo::FieldLayoutObject>(layout))
            if (due->GetFieldName() == u"Items::Due")
                EXPECT_EQ(due->GetBounds().left, margin + indent) << "the second level";
        // The store's order does not tell which of the two titles is the leading one, so it is the
        // leftmost that is held to the margin.
        EXPECT_EQ(std::min(titles[0]->GetBounds().left, titles[1]->GetBounds().left), margin) << "the first level";
        // Two totals come from the sub-summary items. Option 13 adds the one grand item twice,
        // above and below, which makes four; option 5 ignores the grand item.
        ASSERT_EQ(totals.size(), option == 13 ? 4u : 2u);
        using S = Vireo::TNStyle;
        for (const auto* total : totals) {
            EXPECT_EQ(total->GetBounds().right, amount->GetBounds().right) << "under Amount's column";
            // Get returns a null pointer for a property that is not set, and get_if accepts one
            // and returns null too. A missing property therefore fails the assertion below instead
            // of crashing the test.
            const auto* texty = std::get_if<std::string>(
                total->GetStyle().local.Get(S::kSelf, S::kNormal, S::kTextyField));
            ASSERT_NE(texty, nullptr);
            EXPECT_EQ(*texty, "true") << "a summary row shows text";
        }
        // The counterpart to the loop above: an ordinary body field must not carry the property,
        // not even with another value.
        EXPECT_EQ(amount->GetStyle().local.Get(S::kSelf, S::kNormal, S::kTextyField), nullptr);

        const auto* date = TextEndingIn(layout, u"{{CurrentDate}}");
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->GetText(), u"Printed {{CurrentDate}}");
        EXPECT_EQ(date->GetBounds().Width(), 150);
        // An odd remainder cannot be halved into whole points, hence the tolerance of 1.
        EXPECT_NEAR(date->GetBounds().left, (layoutWidth - 150) / 2.0, 1);
        EXPECT_LT(date->GetBounds().bottom,
            PartTop(layout, Part::kHeader) + PartsOf(layout, Part::kHeader)[0]->GetHeight() + 1);
        EXPECT_TRUE(date->GetTextFlags() & Vireo::ITextFlags::kExpanded);
        const auto* page = TextEndingIn(layout, u"{{PageNumber}}");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetText(), u"Page {{PageNumber}}");
        EXPECT_GE(page->GetBounds().top, PartTop(layout, Part::kFooter));
    }
}

// The report's script goes to the layout and sorts by the report's
// fields, and runs when the layout is entered.
TEST_F(LayoutReportBuildTest, TheReportsScriptShowsAndSortsItAndTriggersOnEnteringTheLayout)
{
    for (bool trigger : { true, false }) {
        SCOPED_TRACE(trigger);
        CNewLayoutModel model;
        GroupedModel(model);
        // Both passes put their script into the same file's catalog. Different names make sure
        // that the lookup finds the script of this pass and not the one before.
        const Vireo::unistring name = trigger ? u"Show Report" : u"Show Report Quietly";
        model.Report().SetScript(true, name, trigger);
        Vireo::TNLayout layout;
        // The name has to be set before generation, because the script's second step refers to its
        // layout by name.
        layout.SetName(u"By Title");
        layout.SetTableAlias(u"Items");
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kGroupedReport, false, false, false, 0, &model));
        const auto script = m_fu->GetScriptCatalog().FindScriptByName(name);
        ASSERT_NE(script, nullptr);
        const std::vector<Vireo::TNScriptStep>& steps = script->GetSteps();
        // The step that goes to the layout must come before the one that sorts, so the steps are
        // checked by position.
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].id, 55);
        EXPECT_EQ(steps[1].id, 6);
        EXPECT_EQ(steps[1].GetTextData(Vireo::TNScriptStep::kTarget), u"By Title");
        EXPECT_EQ(steps[2].id, 39);
        // Entries are separated by semicolons, with the field names given without their table.
        // Descending order is written out and ascending order is not.
        EXPECT_EQ(steps[2].GetTextData(Vireo::TNScriptStep::kSortOrder), u"Title;Due descending");
        const Vireo::ScriptTrigger* entered = layout.GetScriptTrigger(Vireo::ScriptTrigger::kOnLayoutEnter, false);
        if (trigger) {
            ASSERT_NE(entered, nullptr);
            // The trigger holds the script's key, not its name, so it is compared with the key of
            // the script found above.
            EXPECT_EQ(entered->GetScriptKey(), Vireo::HBAbstractKey::Serial(script->GetKey()));
        } else {
            EXPECT_EQ(entered, nullptr);
        }
    }
}

// A header logo is scaled to a quarter of the printable height keeping its
// proportions, and the column labels move below it.
TEST_F(LayoutReportBuildTest, AHeaderLogoIsScaledToAQuarterOfThePrintableHeight)
{
    // A printable height of 400 allows the logo a height of 100.
    UsePage(-18, 400);
    CNewLayoutModel model;
    GroupedModel(model);
    // The selection puts a logo at a location, but its file is given per part in the next line;
    // both are needed for a picture to appear.
    model.Report().SetHF(Report::kHeaderLeft, Report::kLogo);
    model.Report().SetImageContents(Part::kHeader, Vireo::UniversalPath(u"image", Png("tall.png", 200, 300)), false);
    Vireo::TNLayout layout;
    layout.SetTableAlias(u"Items");
    ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kGroupedTotals, false, false, false, 0, &model));
    const auto graphics = ObjectsOf<Vireo::GraphicLayoutObject>(layout);
    ASSERT_EQ(graphics.size(), 1u);
    const Vireo::XRect& logo = graphics[0]->GetBounds();
    EXPECT_EQ(logo.Height(), 100);
    // The picture of 200 by 300 is scaled by a third to the height of 100, and its width of 66.67
    // is rounded to 67.
    EXPECT_EQ(logo.Width(), 67);
    const auto headers = PartsOf(layout, Part::kHeader);
    ASSERT_EQ(headers.size(), 1u);
    // The header has to grow with the logo and keep at least 10 points below it, where the column
    // labels must also find room.
    EXPECT_GE(headers[0]->GetHeight(), logo.bottom + 10);
    const LO* label = LabelNamed(layout, u"Amount");
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->GetBounds().top, logo.bottom) << "column labels below the logo";
    EXPECT_LE(label->GetBounds().bottom, headers[0]->GetHeight());
}

// A logo path that names no readable picture file gives no picture, and
// its error is shown; the report is built all the same.
TEST_F(LayoutReportBuildTest, AnUnreadableLogoGivesNoPictureAndShowsItsError)
{
    // The stream is a temporary and is closed at the end of the statement, so its contents are on
    // disk before the builder tries to read them as a picture. The name ends in .png, but the
    // contents are no image.
    std::ofstream(m_folder / "notes.png") << "not a picture";
    std::filesystem::create_directories(m_folder / "folder.png");
    const std::string paths[] = { (m_folder / "missing.png").string(), (m_folder / "notes.png").string(),
        (m_folder / "folder.png").string(), "" };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CNewLayoutModel model;
        GroupedModel(model);
        model.Report().SetHF(Report::kHeaderRight, Report::kLogo);
        model.Report().SetImageContents(Part::kHeader, Vireo::UniversalPath(u"image", path), false);
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        // Clearing the last request first means that an alert found afterwards comes from this
        // pass.
        sAlert.ClearLastRequest();
        // The answer is queued before the build because the alert is shown during it; the queued
        // answer stands in for the click on the first button.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kGroupedReport, false, false, false, 0, &model));
        EXPECT_TRUE(ObjectsOf<Vireo::GraphicLayoutObject>(layout).empty());
        EXPECT_TRUE(sAlert.GetLastRequest().has_value()) << "the error is shown";
        EXPECT_EQ(PartsOf(layout, Part::kBody).size(), 1u);
        // Drops an answer that was not used, so that the next path starts with an empty queue.
        NSModalAnswers::clear();
    }
}

}

namespace {

using namespace tn::test;

// A list made with the model: custom text and the layout name in the
// header, the column labels below them, the fields in the body, and the
// page number in a footer; with a header logo the labels go below it.
TEST_F(LayoutReportBuildTest, AListFromTheModelPutsItsVariablesAndLogoAboveTheColumnLabels)
{
    for (bool logo : { false, true }) {
        SCOPED_TRACE(logo);
        UsePage(-18, 400);
        CNewLayoutModel model;
        model.Fields() = { { 0, Field(u"Title") }, { 0, Field(u"Amount") } };
        model.SetLayoutName(u"Items Overview");
        // The text "Quarterly" is passed in both passes. With a logo selected at that location it
        // must not appear, which is checked below.
        model.Report().SetHF(Report::kHeaderLeft, logo ? Report::kLogo : Report::kCustomText, u"Quarterly");
        model.Report().SetHF(Report::kHeaderRight, Report::kLayoutName);
        model.Report().SetHF(Report::kFooterCenter, Report::kPageNumberSymbol);
        if (logo)
            model.Report().SetImageContents(Part::kHeader, Vireo::UniversalPath(u"image", Png("wide.png", 80, 40)),
                false);
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        const int layoutWidth = layout.GetLayoutWidth();
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kList, false, false, false, 0, &model));
        // Made after the build and used just for its margins, against which the texts of the
        // header are checked.
        LayoutBuilder metrics(*m_fu, m_w, layout, {}, nullptr, false);

        const auto headers = PartsOf(layout, Part::kHeader);
        ASSERT_EQ(headers.size(), 1u);
        const int headerBottom = headers[0]->GetHeight();
        ASSERT_EQ(PartsOf(layout, Part::kBody).size(), 1u);
        ASSERT_EQ(PartsOf(layout, Part::kFooter).size(), 1u);

        const auto* name = TextEndingIn(layout, u"Items Overview");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetText(), u"Items Overview") << "plain text";
        // The layout's name is written into the text as it is at the time of the build, not as a
        // symbol, so there is nothing to merge.
        EXPECT_FALSE(name->GetTextFlags() & Vireo::ITextFlags::kExpanded);
        EXPECT_NEAR(name->GetBounds().right, layoutWidth - metrics.GetPartRightMargin(), 1);
        // Collects the lowest edge of what lies in the upper part of the header. In the pass with
        // a logo, the column labels must start at or below this line.
        int above = name->GetBounds().bottom;
        if (logo) {
            const auto graphics = ObjectsOf<Vireo::GraphicLayoutObject>(layout);
            ASSERT_EQ(graphics.size(), 1u);
            // At 40 points the picture is lower than the quarter of 400 allowed, so it keeps its
            // own size: logos are scaled down to fit, not up.
            EXPECT_EQ(graphics[0]->GetBounds().Width(), 80);
            EXPECT_EQ(graphics[0]->GetBounds().Height(), 40);
            EXPECT_EQ(TextEndingIn(layout, u"Quarterly"), nullptr);
            above = std::max<int>(above, graphics[0]->GetBounds().bottom);
        } else {
            const auto* custom = TextEndingIn(layout, u"Quarterly");
            ASSERT_NE(custom, nullptr);
            EXPECT_EQ(custom->GetBounds().left, metrics.GetPartLeftMargin());
            // Custom text gets a box of its measured width, rounded up to whole points, while the
            // page number below gets a fixed width of 150.
            EXPECT_EQ(custom->GetBounds().Width(),
                int(std::ceil(LayoutBuilder::LabelWidth(*m_fu, layout, u"Quarterly"))))
                << "fitted to its text";
        }
        for (const char16_t* column : { u"Title", u"Amount" }) {
            SCOPED_TRACE(Vireo::unistring(column).ToUTF8());
            const LO* label = LabelNamed(layout, column);
            const Vireo::FieldLayoutObject* field = FieldNamed(layout, column);
            ASSERT_NE(label, nullptr);
            ASSERT_NE(field, nullptr);
            if (logo) {
                EXPECT_GE(label->GetBounds().top, above) << "below the logo";
            }
            EXPECT_LE(label->GetBounds().bottom, headerBottom);
            EXPECT_GE(field->GetBounds().top, headerBottom);
            // A column's label and its field share their left edge, although they lie in different
            // parts.
            EXPECT_EQ(field->GetBounds().left, label->GetBounds().left);
        }
        const auto* page = TextEndingIn(layout, u"{{PageNumber}}");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetBounds().Width(), 150);
        EXPECT_GE(page->GetBounds().top, PartTop(layout, Part::kFooter));
    }
}

}

namespace {

using namespace tn::test;

// Summaries of one column in one part stack a field height and a point
// apart and make the part as high as the stack; a break field the model
// keeps in the body stays a body column.
TEST_F(LayoutReportBuildTest, SummariesOfOneColumnStackAndAKeptBreakFieldStaysInTheBody)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    std::vector<uint64_t> summaries { m_total };
    // The two extra fields have the same definition. The test looks at where summaries are placed
    // and never at their values, so it needs three distinct fields in one column and no more.
    for (const char16_t* name : { u"AverageAmount", u"LargestAmount" }) {
        Vireo::DBFieldDefinition def;
        def.kind = Vireo::DBFieldDefinition::kSummary;
        def.dataType = Vireo::DBDataType::kNumber;
        def.summaryOp = Vireo::DBFieldDefinition::kAverage;
        def.summaryField = Field(u"Amount");
        uint64_t field = 0;
        ASSERT_FALSE(schema.CreateField(m_table, name, def, field));
        summaries.push_back(field);
    }
    for (bool kept : { false, true }) {
        SCOPED_TRACE(kept);
        CNewLayoutModel model;
        GroupedModel(model);
        // With an entry of 1 for Title, the break field stays among the body's columns; without an
        // entry it leaves them.
        if (kept)
            model.Report().SetCategoryFieldInBody(Field(u"Title"), 1);
        // All three items share the break field, the place below and the totalled field, so they
        // compete for the same spot in a single trailing part.
        for (uint64_t summary : summaries)
            model.SubSummaryItems().push_back({ { 0, summary }, { 0, Field(u"Title") }, 1 });
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kGroupedTotals, false, false, false, 0, &model));
        const auto trailing = PartsOf(layout, Part::kTrailingSubSummary);
        ASSERT_EQ(trailing.size(), 1u);
        const Vireo::FieldLayoutObject* amount = FieldNamed(layout, u"Amount");
        ASSERT_NE(amount, nullptr);
        // The height of a body field serves as the unit for the stack, so the test does not depend
        // on the text size in use.
        const int fieldHeight = amount->GetBounds().Height();
        std::vector<int> tops;
        for (const char16_t* name : { u"TotalAmount", u"AverageAmount", u"LargestAmount" }) {
            const Vireo::FieldLayoutObject* summary = FieldNamed(layout, name);
            ASSERT_NE(summary, nullptr) << Vireo::unistring(name).ToUTF8();
            EXPECT_EQ(summary->GetBounds().right, amount->GetBounds().right);
            tops.push_back(summary->GetBounds().top);
        }
        // The summaries are stacked in the order in which their items were added, the first at the
        // top.
        EXPECT_EQ(tops[1] - tops[0], fieldHeight + 1);
        EXPECT_EQ(tops[2] - tops[1], fieldHeight + 1);
        const int paddings = std::atoi(layout.GetMetadataValue(0, "kTrailingPartPaddingTop").c_str())
            + std::atoi(layout.GetMetadataValue(0, "kTrailingPartPaddingBottom").c_str());
        // Three fields have two gaps of a point between them. With fields 18 points high, that is
        // 3 * 18 + 2 = 56 plus the paddings; a lower stack would still get a part of 24.
        EXPECT_EQ(trailing[0]->GetHeight(), std::max(3 * fieldHeight + 2 + paddings, 24));
        const int bodyTop = PartTop(layout, Part::kBody);
        int inBody = 0;
        // Title also appears in its sub-summaries in both passes, so just the fields whose top
        // lies within the body are counted.
        for (const auto* field : ObjectsOf<Vireo::FieldLayoutObject>(layout))
            if (field->GetFieldName() == u"Items::Title" && field->GetBounds().top >= bodyTop
                && field->GetBounds().top < bodyTop + PartsOf(layout, Part::kBody)[0]->GetHeight())
                ++inBody;
        EXPECT_EQ(inBody, kept ? 1 : 0);
    }
}

// Large custom text is half as large again as new text, in whole points
// and at most 500, and fitted to its text; plain custom text keeps the
// size of new text.
TEST_F(LayoutReportBuildTest, LargeCustomTextIsHalfAsLargeAgainAndFittedToItsText)
{
    CNewLayoutModel model;
    GroupedModel(model);
    model.Report().SetHF(Report::kHeaderLeft, Report::kLargeCustomText, u"Big");
    model.Report().SetHF(Report::kHeaderRight, Report::kCustomText, u"Small");
    Vireo::TNLayout layout;
    layout.SetTableAlias(u"Items");
    ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, LayoutBuilder::kGroupedReport, false, false, false, 0, &model));
    const int size = NewObjectTextSize(layout);
    const auto* big = TextEndingIn(layout, u"Big");
    const auto* small = TextEndingIn(layout, u"Small");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    using S = Vireo::TNStyle;
    // The larger size is set on the object itself. The plain text beside it has no size of its
    // own, which shows that the enlargement does not spill over to other texts.
    const auto* own = std::get_if<S::Length>(big->GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->value, float(size + size / 2));
    EXPECT_EQ(small->GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize), nullptr);
    // LabelWidth includes 5 points that do not grow with the text, so they are taken off before
    // the rest is scaled and off the box's width too. The tolerance covers rounding up to whole
    // points.
    const double plain = LayoutBuilder::LabelWidth(*m_fu, layout, u"Big") - 5;
    EXPECT_NEAR(big->GetBounds().Width() - 5, plain * (size + size / 2) / size, 1.5) << "measured at its own size";
    EXPECT_EQ(small->GetBounds().Width(), int(std::ceil(LayoutBuilder::LabelWidth(*m_fu, layout, u"Small"))));
    EXPECT_FALSE(big->GetTextFlags() & Vireo::ITextFlags::kExpanded) << "custom text holds no merge fields";

    // Fractions are dropped before and after halving: 13 gives 13 + 6 = 19, and 9.5 counts as 9
    // and gives 9 + 4 = 13. 333 gives 499, while 334 would give 501 and is held at 500. A size of
    // 0 stays 0, and the style then does not claim to specify a size.
    const struct {
        float size, large;
        bool specified;
    } sizes[] = { { 12, 18, true }, { 13, 19, true }, { 9.5f, 13, true }, { 333, 499, true }, { 334, 500, true },
        { 400, 500, true }, { 0, 0, false } };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.size);
        Vireo::CharacterStyle style;
        style.size = c.size;
        const Vireo::CharacterStyle large = LayoutBuilder::LargeCustomTextStyle(style);
        EXPECT_EQ(large.size, c.large);
        EXPECT_EQ((large.mask & Vireo::BaseCharacterStyle::kMaskSize) != 0, c.specified);
    }
}

}

namespace {

using namespace tn::test;

// A report that places nothing still gets a body (and only table view's
// empty column).
TEST_F(LayoutReportBuildTest, AReportThatPlacesNothingGetsABodyPart)
{
    for (uint8_t kind : { LayoutBuilder::kGroupedReport, LayoutBuilder::kGroupedTotals, LayoutBuilder::kList }) {
        SCOPED_TRACE(int(kind));
        // The model is present but empty, which differs from having none: without a model the two
        // grouped kinds are refused, while here they must succeed.
        CNewLayoutModel model;
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, kind, false, false, false, 0, &model));
        ASSERT_EQ(layout.GetPartList().Count(), 1u);
        EXPECT_EQ(layout.GetPartList().GetPart(0).GetType(), Part::kBody);
        // Apart from the empty columns there may be no object, so neither labels nor header texts
        // are made for a model that asks for none.
        EXPECT_EQ(layout.GetObjectStore().GetAllObjects().size(), EmptyColumns(layout).size());
    }
}

}

// Generated fields and texts take the theme style of the part they lie in
// once every part is made: break fields and summaries in sub-summaries
// (the summary fallbacks where the theme lacks the part's style), grand
// summaries, the header's column labels; body objects keep their own. As
// the saved file holds them, read by sqlite3.
TEST_F(LayoutReportBuildTest, GeneratedFieldsAndTextsTakeTheStyleOfThePartTheyLieIn)
{
    const std::string kEnlightened = Vireo::TNTheme::kModernName, kClassic = Vireo::TNTheme::kClassicName;
    // The style name of the object in the saved layout, as xmllint reads it.
    auto styleOf = [this](const std::string& xml, LO::Key key) {
        const std::filesystem::path file = m_folder / "styled.xml";
        // The same file is used for each call, so it is truncated, and the temporary stream closes
        // it before xmllint starts.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << xml;
        std::string name = CommandOutput("xmllint --xpath 'string(//object[@key=\"" + std::to_string(key)
            + "\"]/style/@name)' '" + file.string() + "'");
        // xmllint ends its output with a newline, which would otherwise make the comparison with
        // the expected name fail.
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        return name;
    };
    const struct {
        const char* layoutName;
        uint8_t kind;
        std::string theme;
        // By where the object lies: the field or text and its part.
        struct Expect {
            // Exactly one of field and text is set in an entry, and it decides whether a field or
            // a text is looked for.
            const char16_t* field;  // a field of Items, or null for a text
            const char16_t* text;
            Part::PartType part;
            // An empty name means that the object has been given no named style by its part.
            std::string style;
        };
        std::vector<Expect> expect;
    } cases[] = {
        { "Totals Enlightened", LayoutBuilder::kGroupedTotals, kEnlightened,
            { { u"Title", nullptr, Part::kLeadingSubSummary, "Sub-summary Field" },
                { u"TotalAmount", nullptr, Part::kTrailingSubSummary, "Sub-summary Field" },
                { u"TotalAmount", nullptr, Part::kTrailingGrandSummary, "Grand Summary Field" },
                { nullptr, u"Amount", Part::kHeader, "Header Text" },
                { u"Amount", nullptr, Part::kBody, "" } } },
        { "Totals Classic", LayoutBuilder::kGroupedTotals, kClassic,
            { { u"Title", nullptr, Part::kLeadingSubSummary, "Leading Summary" },
                { u"TotalAmount", nullptr, Part::kTrailingSubSummary, "Trailing Summary" },
                { u"TotalAmount", nullptr, Part::kTrailingGrandSummary, "" },
                { nullptr, u"Amount", Part::kHeader, "" },
                { u"Amount", nullptr, Part::kBody, "" } } },
        // Without a model the list's labels are made before its parts.
        { "List Enlightened", LayoutBuilder::kList, kEnlightened,
            { { nullptr, u"Title", Part::kHeader, "Header Text" }, { u"Title", nullptr, Part::kBody, "" } } },
        { "Form Enlightened", LayoutBuilder::kStandard, kEnlightened,
            { { nullptr, u"Title", Part::kBody, "" }, { u"Title", nullptr, Part::kBody, "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutName);
        UsePage(-18, 720);
        CNewLayoutModel model;
        GroupedModel(model);
        // Option 13 is needed for the grand summary part that the cases look into.
        model.SetSummaryOption(13);
        model.SubSummaryItems() = { { { 0, m_total }, { 0, Field(u"Title") }, 1 } };
        model.GrandSummaryItems() = { { { 0, m_total }, {}, 2 } };
        // The layout is held by a counted reference because it is handed to the catalog below and
        // not just used on the stack.
        auto layout = Vireo::MakeRefCounted<Vireo::TNLayout>();
        layout->SetTableAlias(u"Items");
        layout->SetName(Vireo::unistring::FromUTF8(c.layoutName));
        // The theme has to be in place before generation, because the style names are chosen from
        // what the layout's theme offers.
        ASSERT_FALSE(layout->OnThemeChange(c.theme));
        const bool withModel = c.kind == LayoutBuilder::kGroupedTotals;
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, *layout, c.kind, false, false, false, 0, withModel ? &model : nullptr));
        ASSERT_FALSE(m_fu->GetLayoutCatalog().AddLayout(layout));
        // Saving works from the catalog, so the layout must be added to it first; otherwise the
        // file would not contain it.
        ASSERT_FALSE(Vireo::TNSolutionStore::SaveLayouts(m_fu->GetHBFile(), m_fu->GetLayoutCatalog()));
        // Read from a copy, as another program finds the file.
        const std::filesystem::path copy = m_folder / "styled.tnp12";
        // VACUUM INTO fails if its target already exists with contents, and the previous case left
        // a copy under this name.
        std::filesystem::remove(copy);
        ASSERT_EQ(Cli(m_fu->GetHBFile().GetPath(), "VACUUM INTO '" + copy.string() + "'", true), "");
        // The layouts of earlier cases stay in the file, so the record is picked by the layout's
        // name, which differs from case to case.
        const std::string xml = Cli(copy,
            std::string("SELECT CAST(v AS TEXT) FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
                        " AND instr(CAST(v AS TEXT), '<layout ') > 0 AND instr(CAST(v AS TEXT), 'name=\"")
                + c.layoutName + "\"') > 0",
            true);
        ASSERT_NE(xml.find("<layout "), std::string::npos) << xml.substr(0, 300);
        for (const auto& e : c.expect) {
            SCOPED_TRACE(Vireo::unistring(e.field ? e.field : e.text).ToUTF8() + " in part " + std::to_string(int(e.part)));
            // The same field can lie in several parts, as TotalAmount does in a sub-summary and a
            // grand summary, so an object is identified by the part it lies in as well as by its
            // name.
            const int top = PartTop(*layout, e.part);
            ASSERT_GE(top, 0);
            int height = 0;
            for (size_t i = 0; i < layout->GetPartList().Count(); ++i)
                if (layout->GetPartList().GetPart(i).GetType() == e.part)
                    height = layout->GetPartList().GetPart(i).GetHeight();
            const LO* found = nullptr;
            for (const LO* o : layout->GetObjectStore().GetAllObjects()) {
                // An object belongs to a part if its top lies within it. The part's lower edge is
                // excluded, because there the next part begins.
                if (o->GetBounds().top < top || o->GetBounds().top >= top + height)
                    continue;
                const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(o);
                const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(o);
                // Fields are compared by their name with the table in front, texts by their whole
                // contents. A label and a field of the same name are therefore never confused.
                if ((e.field && field && field->GetFieldName() == Vireo::unistring(u"Items::") + e.field)
                    || (!e.field && text && text->GetText() == e.text))
                    found = o;
            }
            ASSERT_NE(found, nullptr);
            // The style is checked twice, on the object in memory and in the saved XML under the
            // same key, so that a style lost in saving is noticed as well.
            EXPECT_EQ(found->GetStyle().styleName, e.style);
            EXPECT_EQ(styleOf(xml, found->GetKey()), e.style);
        }
    }
}
