// Layouts filled with the fields of their table: standard forms, tables
// and the assistant's choice, the header height of their table view and
// table view's empty column for a new field.
#include "LayoutGenerationFixture.h"

namespace {

using namespace tn::test;

// A generated list takes its header height from the text of new objects
// and ends in the 16-point empty column right of every field.
TEST_F(LayoutGenerationTest, AGeneratedListHasAHeaderOfItsTextSizeAndEndsInTheEmptyColumn)
{
    const Vireo::TNLayout::Key key = LAY_CreateListLayout(*m_fu, Patients());
    ASSERT_NE(key, 0u);
    const auto layout = m_fu->GetLayoutCatalog().GetLayout(key);
    ASSERT_NE(layout, nullptr);
    const int16_t size = NewObjectTextSize(*layout);
    ASSERT_GT(size, 0);
    EXPECT_EQ(layout->GetTableHeaderSize(), size + 5);

    const std::vector<const LO*> empty = EmptyColumns(*layout);
    ASSERT_EQ(empty.size(), 1u);
    const auto* column = dynamic_cast<const Vireo::FieldLayoutObject*>(empty.front());
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->GetFieldName().empty());
    EXPECT_EQ(column->GetBounds().Width(), 16);
    for (const LO* object : layout->GetObjectStore().GetAllObjects()) {
        if (object != column && object->GetKind() == LO::kField) {
            EXPECT_LE(object->GetBounds().right, column->GetBounds().left) << object->GetKey();
        }
    }
    EXPECT_EQ(layout->GetCreateNewFieldColumnWidth(), 16);
}

// With nothing left to place the layout still gets its header height (a
// height it has is kept) and, outside layout mode, the empty column.
TEST_F(LayoutGenerationTest, WithNoFieldsLeftOnlyAWindowOutsideLayoutModeAddsTheEmptyColumn)
{
    const std::vector<uint64_t> fields = m_fu->GetSchema().GetFields(m_fu->GetSchema().GetAliasTable(Patients()));
    ASSERT_FALSE(fields.empty());
    const uint64_t last = *std::max_element(fields.begin(), fields.end());
    const struct {
        bool layoutMode;
        int16_t headerSize;
        size_t emptyColumns;
    } cases[] = { { false, 0, 1 }, { false, 31, 1 }, { true, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layoutMode << " " << c.headerSize);
        ASSERT_FALSE(m_w->SetUserMode(c.layoutMode ? Vireo::DataEntryView::kLayoutMode : Vireo::DataEntryView::kBrowseMode));
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Patients");
        layout.GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kBody, 40));
        layout.SetTableHeaderSize(c.headerSize);
        EXPECT_FALSE(LAY_GenerateLayout(*m_w, layout, 0, false, false, false, last)) << "no field placed";
        EXPECT_EQ(layout.GetTableHeaderSize(), c.headerSize ? c.headerSize : NewObjectTextSize(layout) + 5);
        EXPECT_EQ(EmptyColumns(layout).size(), c.emptyColumns);
        EXPECT_EQ(layout.GetAutoresizeViewSize(), Vireo::CoordSize {}) << "given back";
    }
}

// A standard form: each field one row below the last at x 138, sized by
// its type (many repetitions make it narrow, shown across, at most 100),
// its label to the left ending 11 points before it and linked to it.
TEST_F(LayoutBuilderTest, AStandardFormPlacesEachFieldByItsTypeWithItsLabelToTheLeft)
{
    Vireo::TNLayout layout;
    layout.SetTableAlias(u"Items");
    ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, 1, false, false, false, 0));
    const int spacing = LayoutBuilder(*m_fu, m_w, layout, {}, nullptr, false).GetVerticalFieldSpacing();
    const Vireo::FieldLayoutObject* first = FieldNamed(layout, kFields[0].name);
    ASSERT_NE(first, nullptr);
    const int fieldHeight = first->GetBounds().Height();
    ASSERT_GT(fieldHeight, 0);
    EXPECT_EQ(first->GetBounds().top, PartTop(layout, Vireo::LayoutPart::kBody) + spacing);

    int y = first->GetBounds().top;
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(Vireo::unistring(c.name).ToUTF8());
        const Vireo::FieldLayoutObject* field = FieldNamed(layout, c.name);
        ASSERT_NE(field, nullptr);
        const Vireo::XRect& b = field->GetBounds();
        EXPECT_EQ(b.left, 138);
        EXPECT_EQ(b.top, y);
        EXPECT_EQ(b.Width(), c.width);
        EXPECT_EQ(b.Height(), c.container ? 125 : fieldHeight);
        EXPECT_EQ(field->GetRepetitionCount(), c.shownRepetitions);
        const LO* label = LabelNamed(layout, c.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(field->GetLabelKey(), label->GetKey());
        EXPECT_EQ(label->GetBounds().right, 127);
        EXPECT_LE(label->GetBounds().top, b.bottom);
        EXPECT_GE(label->GetBounds().bottom, b.top);
        y += spacing + b.Height();
    }
    // The body grew to hold them all, the footer below it.
    int bodyBottom = PartTop(layout, Vireo::LayoutPart::kBody);
    for (size_t i = 0; i < layout.GetPartList().Count(); ++i)
        if (layout.GetPartList().GetPart(i).GetType() == Vireo::LayoutPart::kBody)
            bodyBottom += layout.GetPartList().GetPart(i).GetHeight();
    EXPECT_GE(bodyBottom, y - spacing);
    EXPECT_EQ(PartTop(layout, Vireo::LayoutPart::kFooter), bodyBottom);
}

// Fields added to a body start one spacing below its lowest object, or
// below the body's top; deleted objects do not count.
TEST_F(LayoutBuilderTest, FieldsIntoABodyStartBelowItsLowestObject)
{
    const struct {
        const char* what;
        uint32_t flags;
        uint8_t kind;
        bool counts;
    } cases[] = {
        { "a text", 0, LO::kText, true },
        { "a deleted text", LO::kDeleted, LO::kText, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::TNLayout layout;
        layout.SetTableAlias(u"Items");
        layout.GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kHeader, 40));
        layout.GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kBody, 400));
        auto text = std::make_unique<Vireo::TextLayoutObject>();
        text->SetText(u"Already here");
        text->SetBounds({ 100, 10, 130, 200 });
        if (c.flags)
            text->SetFlags(c.flags);
        ASSERT_FALSE(layout.GetObjectStore().AddObject(std::move(text), 0));
        ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, 0, false, false, false, 0));
        const int spacing = LayoutBuilder(*m_fu, m_w, layout, {}, nullptr, false).GetVerticalFieldSpacing();
        const Vireo::FieldLayoutObject* first = FieldNamed(layout, kFields[0].name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetBounds().top, (c.counts ? 130 : 40) + spacing);
    }
}

// A table: labels in a row of the header, each field under its label in
// one row of the body; a container is 67 high there.
TEST_F(LayoutBuilderTest, ATableLaysTheFieldsOutInColumnsUnderTheirLabels)
{
    Vireo::TNLayout layout;
    layout.SetTableAlias(u"Items");
    ASSERT_TRUE(LAY_GenerateLayout(*m_w, layout, 4, false, false, true, 0));
    const int headerBottom = PartTop(layout, Vireo::LayoutPart::kBody);
    ASSERT_GT(headerBottom, 0);
    EXPECT_EQ(PartTop(layout, Vireo::LayoutPart::kHeader), 0);
    int left = -1, top = -1, rightmost = 0;
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(Vireo::unistring(c.name).ToUTF8());
        const Vireo::FieldLayoutObject* field = FieldNamed(layout, c.name);
        const LO* label = LabelNamed(layout, c.name);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(field->GetBounds().left, label->GetBounds().left);
        EXPECT_LT(label->GetBounds().bottom, headerBottom + 1);
        EXPECT_GE(field->GetBounds().top, headerBottom);
        EXPECT_GT(field->GetBounds().left, left) << "one row, left to right";
        if (top >= 0) {
            EXPECT_EQ(field->GetBounds().top, top);
        }
        EXPECT_EQ(field->GetRepetitionCount(), 1);
        if (c.container) {
            EXPECT_EQ(field->GetBounds().Height(), 67);
        }
        EXPECT_GE(field->GetBounds().Width(), c.type == Vireo::DBDataType::kText ? 106 : 84);
        left = field->GetBounds().left;
        top = field->GetBounds().top;
        rightmost = std::max<int>(rightmost, field->GetBounds().right);
    }
    EXPECT_GE(layout.GetLayoutWidth(), rightmost) << "widened to hold them";
}

// A layout made for a new table: named after its occurrence, in the
// classic theme, every field placed; none when the table has one already.
TEST_F(LayoutBuilderTest, ATableGetsOneStandardLayoutOfAllItsFields)
{
    const Vireo::TNLayout::Key key = LAY_CreateTableLayout(*m_fu, m_alias);
    ASSERT_NE(key, 0u);
    const auto layout = m_fu->GetLayoutCatalog().GetLayout(key);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetName(), u"Items");
    EXPECT_TRUE(layout->IsClassicTheme());
    EXPECT_EQ(layout->GetLayoutFlags(), 0xF30820u);
    for (const FieldCase& c : kFields)
        EXPECT_NE(FieldNamed(*layout, c.name), nullptr) << Vireo::unistring(c.name).ToUTF8();
    EXPECT_EQ(LAY_CreateTableLayout(*m_fu, m_alias), 0u);
}

// The assistant's model names the fields and their order.
TEST_F(LayoutBuilderTest, TheAssistantsModelChoosesTheFieldsAndTheirOrder)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t table = schema.GetAliasTable(m_alias);
    CNewLayoutModel model;
    model.Fields() = { { 0, schema.FindField(table, u"Due") }, { m_alias, schema.FindField(table, u"Title") } };
    const Vireo::TNLayout::Key key = model.CreateLayout(*m_w, u"Chosen", m_alias, 1);
    ASSERT_NE(key, 0u);
    const auto layout = m_fu->GetLayoutCatalog().GetLayout(key);
    ASSERT_NE(layout, nullptr);
    const Vireo::FieldLayoutObject* due = FieldNamed(*layout, u"Due");
    const Vireo::FieldLayoutObject* title = FieldNamed(*layout, u"Title");
    ASSERT_NE(due, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_LT(due->GetBounds().top, title->GetBounds().top);
    EXPECT_EQ(FieldNamed(*layout, u"Amount"), nullptr);
}

}
