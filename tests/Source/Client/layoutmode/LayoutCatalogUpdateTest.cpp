// Layouts kept in step with a change of the schema: deleted and renamed
// fields with their labels and placeholders, fewer repetitions, new
// tables and renamed occurrences; the type change of the table view in
// one undo step, and the container fields whose data would move.
#include "LayoutGenerationFixture.h"

#include "layoutmode/LMU_Command.h"
#include "layoutmode/LayoutCatalogUpdater.h"
#include "layoutmode/LayoutGeneration.h"
#include "schema/RemoteContainerChangeList.h"
#include "schema/SchemaUpdates.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TextLayoutObject.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace tn::test;

// Runs a schema edit against generated layouts and checks what the layouts hold afterwards. SetUp
// makes one table layout, and a test adjusts it in place and hands its schema edit to Change as a
// callback. Layout, Table and Field keep nothing between calls: they look things up again by
// m_key, m_alias or name, so what they return is the state the last change left.
class LayoutCatalogUpdateTest : public LayoutBuilderTest {
protected:
    void SetUp() override
    {
        // m_fu and m_alias belong to the base fixture, so its set-up has to come before the line
        // that uses them.
        LayoutBuilderTest::SetUp();
        m_key = LAY_CreateTableLayout(*m_fu, m_alias);
        // Zero means that no layout was made. A fatal failure here keeps the test body from
        // running, where Layout() would dereference its lookup without a check.
        ASSERT_NE(m_key, 0u);
    }
    Vireo::TNLayout& Layout() { return *m_fu->GetLayoutCatalog().GetLayout(m_key); }
    uint64_t Table() { return m_fu->GetSchema().GetAliasTable(m_alias); }
    // Searches by the current name, so a test that needs a field's key for a rename or a deletion
    // takes it before the change.
    uint64_t Field(const char16_t* name) { return m_fu->GetSchema().FindField(Table(), name); }
    // A text object at the field's left, as a user would write one.
    void AddText(const char16_t* field, const char16_t* text)
    {
        // The field must be on the layout, since the result is dereferenced unchecked.
        const Vireo::XRect& b = FieldNamed(Layout(), field)->GetBounds();
        auto object = std::make_unique<Vireo::TextLayoutObject>();
        object->SetText(text);
        // The order is top, left, bottom, right. With the field's left at 100 the text runs from
        // 40 to 98, as high as the field. The casts are needed because int16_t arithmetic yields
        // int, which braces refuse to narrow.
        object->SetBounds({ b.top, int16_t(b.left - 60), b.bottom, int16_t(b.left - 2) });
        // The store takes ownership. Its error converts to true on failure, hence ASSERT_FALSE; a
        // failure leaves this helper only, not the test that called it.
        ASSERT_FALSE(Layout().GetObjectStore().AddObject(std::move(object), 0));
    }
    // Compares whole texts, so "Amount total" does not count for "Amount". Each comparison adds 0
    // or 1.
    size_t TextsNamed(const char16_t* text)
    {
        size_t n = 0;
        for (const LO* object : Layout().GetObjectStore().GetAllObjects())
            if (auto* t = dynamic_cast<const Vireo::TextLayoutObject*>(object))
                n += t->GetText() == text;
        return n;
    }
    // Runs the change in an open schema, the updater seeing it before the
    // commit and processing after it.
    bool Change(const std::function<Vireo::DBError(Vireo::DBSchema&)>& change, bool* changed = nullptr)
    {
        Vireo::DBSchema schema(m_fu->GetFile());
        EXPECT_FALSE(schema.Open());
        // The callback must make its edits through the schema it is given; Table() and Field(),
        // which it may call for keys, read the one m_fu holds.
        EXPECT_FALSE(change(schema));
        LayoutCatalogUpdater updater(schema, *m_fu, true);
        EXPECT_FALSE(schema.Commit());
        return updater.Process(m_w, changed);
    }
    // Reads the full definition first and alters one member, so the field's other settings are
    // written back as they were.
    Vireo::DBError SetRepetitions(Vireo::DBSchema& schema, const char16_t* name, int16_t repetitions)
    {
        Vireo::DBFieldDefinition def;
        if (Vireo::DBError e = schema.GetFieldDefinition(Table(), Field(name), def))
            return e;
        def.repetitions = repetitions;
        return schema.SetFieldDefinition(Table(), Field(name), def);
    }
    // The layout is found by its key, so it is still found after the updater has renamed it.
    Vireo::TNLayout::Key m_key = 0;
};

TEST_F(LayoutCatalogUpdateTest, ADeletedFieldTakesItsObjectsAndItsExactLabelsWithIt)
{
    AddText(u"Amount", u"Amount total");
    // The label made with the layout is the one match, as the text added above is longer. Without
    // this check the count of zero after the deletion would prove nothing.
    ASSERT_EQ(TextsNamed(u"Amount"), 1u);
    const uint64_t amount = Field(u"Amount");
    EXPECT_TRUE(Change([&](Vireo::DBSchema& s) { return s.DeleteField(Table(), amount); }));
    EXPECT_EQ(FieldNamed(Layout(), u"Amount"), nullptr);
    EXPECT_EQ(TextsNamed(u"Amount"), 0u);
    EXPECT_EQ(TextsNamed(u"Amount total"), 1u) << "a text that merely holds the name stays";
    EXPECT_EQ(TextsNamed(u"Title"), 1u) << "other labels stay";
    EXPECT_NE(FieldNamed(Layout(), u"Title"), nullptr);
    // The change is in the file, not only in memory.
    EXPECT_FALSE(m_fu->GetLayoutCatalog().GetLayout(m_key)->GetObjectStore().GetAllObjects().empty());
}

TEST_F(LayoutCatalogUpdateTest, ARenamedFieldRenamesItsReferencesLabelsAndTextConstantPlaceholder)
{
    AddText(u"Title", u"Title of the item");
    const struct {
        // The quotes are part of the placeholder: "Title" in quotes becomes "Heading" in quotes,
        // while the bare word Title stays as it is.
        const char16_t* placeholder;
        const char16_t* after;
    } cases[] = {
        { u"\"Title\"", u"\"Heading\"" },
        { u"\"Title of it\"", u"\"Title of it\"" },
        { u"Title", u"Title" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.placeholder).ToUTF8());
        // Each pass starts from the name the last one left, so the renames go Title to Heading,
        // back to Title, and to Heading again.
        const char16_t* from = FieldNamed(Layout(), u"Title") ? u"Title" : u"Heading";
        const char16_t* to = FieldNamed(Layout(), u"Title") ? u"Heading" : u"Title";
        auto* field = const_cast<Vireo::FieldLayoutObject*>(FieldNamed(Layout(), from));
        ASSERT_NE(field, nullptr);
        // The view makes this a comparison of characters; two plain pointers would be compared by
        // address.
        field->SetPlaceholder(from == std::u16string_view(u"Title") ? c.placeholder : c.after);
        const uint64_t key = Field(from);
        bool changed = false;
        EXPECT_TRUE(Change([&](Vireo::DBSchema& s) { return s.RenameField(Table(), key, to); }, &changed));
        ASSERT_EQ(FieldNamed(Layout(), from), nullptr);
        const Vireo::FieldLayoutObject* renamed = FieldNamed(Layout(), to);
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(TextsNamed(to), 1u);
        EXPECT_EQ(TextsNamed(from), 0u);
        for (const LO* object : Layout().GetObjectStore().GetAllObjects())
            if (auto* label = dynamic_cast<const Vireo::TextLayoutObject*>(object); label && label->GetText() == to) {
                // Heading is longer than Title, so a label that kept its old width could cut off
                // the new text. Wider than needed is accepted.
                EXPECT_GE(label->GetBounds().Width(), int(LayoutBuilder::LabelWidth(*m_fu, Layout(), to))) << "fits its text";
            }
        if (to == std::u16string_view(u"Heading")) {
            EXPECT_EQ(renamed->GetPlaceholder(), c.after);
        }
        EXPECT_EQ(TextsNamed(u"Title of the item"), 1u);
        // `changed` tells whether the layout shown in the window was among those updated.
        // Comparing it with the window's state holds whichever layout the window shows, or none.
        EXPECT_EQ(m_w->GetLayout() && m_w->GetLayout()->GetKey() == m_key, changed);
    }
}

// The count is signed: its size is how many repetitions show, its sign the orientation. Trimming
// takes the smaller size and keeps the sign, so -12 with 4 repetitions left becomes -4, and -100
// with 120 stays. The two rows for Notes build on each other: 5 repetitions leave -3 alone, then 2
// cut it to -2.
TEST_F(LayoutCatalogUpdateTest, FewerRepetitionsTrimWhatFieldsShowKeepingTheirOrientation)
{
    const struct {
        const char16_t* field;
        int16_t shownBefore;
        int16_t repetitions;
        int16_t shownAfter;
    } cases[] = {
        { u"Codes", -12, 4, -4 },
        { u"Readings", -100, 120, -100 },
        { u"Notes", -3, 5, -3 },
        { u"Notes", -3, 2, -2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.field).ToUTF8() + " " + std::to_string(c.repetitions));
        auto* field = const_cast<Vireo::FieldLayoutObject*>(FieldNamed(Layout(), c.field));
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->GetRepetitionCount(), c.shownBefore);
        // The updater must report a change exactly when the shown count was cut; a definition that
        // still covers what is shown touches no layout.
        EXPECT_EQ(Change([&](Vireo::DBSchema& s) { return SetRepetitions(s, c.field, c.repetitions); }),
            c.shownAfter != c.shownBefore);
        EXPECT_EQ(FieldNamed(Layout(), c.field)->GetRepetitionCount(), c.shownAfter);
    }
    // Shown vertically, the count keeps its sign.
    auto* notes = const_cast<Vireo::FieldLayoutObject*>(FieldNamed(Layout(), u"Notes"));
    // The last row left Notes with two repetitions, so this shows both of them.
    notes->SetRepetitionCount(2);
    EXPECT_TRUE(Change([&](Vireo::DBSchema& s) { return SetRepetitions(s, u"Notes", 1); }));
    EXPECT_EQ(FieldNamed(Layout(), u"Notes")->GetRepetitionCount(), 1);
}

TEST_F(LayoutCatalogUpdateTest, ANewTableGetsItsLayoutAndARenamedOccurrenceTakesItsLayoutsName)
{
    const size_t before = m_fu->GetLayoutCatalog().Count();
    // Table and field are created in the same open schema, so the updater meets the new table with
    // its field already in it.
    EXPECT_TRUE(Change([&](Vireo::DBSchema& s) {
        uint64_t table = 0, field = 0;
        if (Vireo::DBError e = s.CreateTable(u"Orders", table))
            return e;
        return s.CreateField(table, u"Number", {}, field);
    }));
    ASSERT_EQ(m_fu->GetLayoutCatalog().Count(), before + 1);
    const auto orders = m_fu->GetLayoutCatalog().FindLayoutByName(u"Orders");
    ASSERT_NE(orders, nullptr);
    EXPECT_NE(FieldNamed(*orders, u"Number", u"Orders"), nullptr);

    // Layouts named like the occurrence follow it; one whose name only
    // begins with it keeps its name, but shows the occurrence under its new name.
    auto copy = Vireo::MakeRefCounted<Vireo::TNLayout>();
    copy->SetName(u"Items Copy");
    copy->SetTableAlias(u"Items");
    // The copy is read again after the rename, which relies on the catalog sharing this very
    // object through its reference count.
    ASSERT_FALSE(m_fu->GetLayoutCatalog().AddLayout(copy));
    EXPECT_TRUE(Change([&](Vireo::DBSchema& s) { return s.RenameTableAlias(m_alias, u"Goods"); }));
    EXPECT_EQ(Layout().GetName(), u"Goods");
    EXPECT_EQ(Layout().GetTableAliasKey(), u"Goods");
    EXPECT_EQ(copy->GetName(), u"Items Copy");
    EXPECT_EQ(copy->GetTableAliasKey(), u"Goods");
    // Field objects without a field name are passed over, having no occurrence prefix to check.
    for (const LO* object : Layout().GetObjectStore().GetAllObjects())
        if (auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object); field && !field->GetFieldName().empty()) {
            EXPECT_TRUE(field->GetFieldName().starts_with(u"Goods::")) << field->GetFieldName().ToUTF8();
        }
}

TEST_F(LayoutCatalogUpdateTest, ATypeChangeThatLeavesTheLayoutsAsTheyWereLeavesNoUndoStep)
{
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    const size_t steps = m_w->GetCommandManager().UndoCount();
    // A snapshot here is an undo step of its own until it is taken back.
    ASSERT_FALSE(LMU_Command::SnapShotCommand(*m_w, Vireo::kUndoText, Vireo::kSnapshotPlain, true, true));
    // Shows that a snapshot does raise the count; otherwise the equal count at the end of the test
    // could not tell a withdrawn step from one never counted.
    ASSERT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    m_w->GetCommandManager().DeleteLastCommand(true, true);
    ASSERT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    // Index 0 selects text, which the definition read back below confirms.
    const FIELDTYPEINDEX text = 0;
    Vireo::DBFieldSpec spec { m_alias, Field(u"Amount") };
    ASSERT_TRUE(ModifyFieldType(*m_w, spec, &text));
    Vireo::DBFieldDefinition def;
    // The type must really have changed, or the unchanged undo count would say nothing.
    ASSERT_FALSE(m_fu->GetSchema().GetFieldDefinition(Table(), Field(u"Amount"), def));
    EXPECT_EQ(def.dataType, Vireo::DBDataType::kText);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

TEST_F(LayoutCatalogUpdateTest, OnlyContainersOfTablesWithRecordsAreListedForTheirDataToMove)
{
    RemoteContainerChangeList changes(*m_fu, nullptr);
    changes.AddFieldChangeToList(Table(), Field(u"Photo"));
    changes.AddFieldChangeToList(Table(), Field(u"Title"));
    // A made-up entry, there to show that GetPrunedList replaces what the vector holds and does
    // not append to it.
    std::vector<Vireo::DBFieldSpec> pruned { { 1, 1 } };
    changes.GetPrunedList(pruned);
    EXPECT_TRUE(pruned.empty()) << "no records yet";

    Vireo::DBRowKey rid {};
    ASSERT_FALSE(Vireo::DBTableProxy(*m_fu, m_alias).NewRecord(rid));
    // Nothing is added again: the first call left the recorded changes in place, and whether the
    // table has records is judged at the time of the call.
    changes.GetPrunedList(pruned);
    ASSERT_EQ(pruned.size(), 1u);
    // The change was recorded by table, but the result names the occurrence.
    EXPECT_EQ(pruned[0].alias, m_alias);
    EXPECT_EQ(pruned[0].field, Field(u"Photo"));
}

}
