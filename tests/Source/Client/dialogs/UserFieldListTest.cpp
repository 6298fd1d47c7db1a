#include "NewFileFixture.h"

#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListDataBySummary.h"
#include "dialogs/TNUserFieldListData.h"

#include "Stratum/DBSchema.h"

#include <gtest/gtest.h>

#include <string>

using Vireo::DBFieldDefinition;
using Vireo::DBFieldSpec;

namespace {

// Invoices (the context occurrence) with Amount, Total (a summary) and
// Scan (a container), and Lines with Qty.
class UserFieldListTest : public tn::test::NewFileFixture {
protected:
    void SetUp() override
    {
        NewFileFixture::SetUp();
        Vireo::DBSchema& schema = fu->GetSchema();
        ASSERT_FALSE(schema.CreateTable(u"Invoices", invoiceTable, &invoices));
        ASSERT_FALSE(schema.CreateTable(u"Lines", lineTable, &lines));
        DBFieldDefinition number;
        number.dataType = Vireo::DBDataType::kNumber;
        DBFieldDefinition total = number;
        total.kind = DBFieldDefinition::kSummary;
        DBFieldDefinition scan;
        scan.dataType = Vireo::DBDataType::kContainer;
        DBFieldDefinition global = number;
        global.options = DBFieldDefinition::kGlobal;
        uint64_t id = 0;
        for (auto [table, alias, name, def] : { std::tuple { invoiceTable, invoices, u"Amount", number },
                 std::tuple { invoiceTable, invoices, u"Total", total }, std::tuple { invoiceTable, invoices, u"Scan", scan },
                 std::tuple { lineTable, lines, u"Qty", number }, std::tuple { invoiceTable, invoices, u"Rate", global } }) {
            ASSERT_FALSE(schema.CreateField(table, name, def, id));
            specs.push_back(DBFieldSpec { alias, id, 1 });
        }
    }
    static std::string Rows(const TNUserFieldListData& list)
    {
        std::string s;
        for (int row = 0; row < list.GetItemCount(); ++row)
            s += (row ? "," : "") + list.GetItemText(row, 0).ToUTF8();
        return s;
    }

    uint64_t invoiceTable = 0, lineTable = 0;
    uint64_t invoices = 0, lines = 0;
    std::vector<DBFieldSpec> specs; // Amount, Total, Scan, Lines::Qty, Rate
};

}

TEST_F(UserFieldListTest, NamesRowsByTheContextAndDisablesExcludedFields)
{
    TNUserFieldListData list(fu, dialog.List(), invoices);
    for (const DBFieldSpec& spec : specs)
        list.InsertItemKey(list.GetNumElements(), spec);
    EXPECT_EQ(Rows(list), "Amount,Total,Scan,Lines::Qty,Rate");
    EXPECT_EQ(list.GetItemImage(0, 0), 0);
    EXPECT_EQ(list.GetItemImage(0, 1), -2);
    EXPECT_EQ(list.GetItemText(9, 0).ToUTF8(), "");
    DBFieldSpec spec;
    ASSERT_TRUE(list.GetItem(3, spec));
    EXPECT_EQ(spec, specs[3]);
    EXPECT_FALSE(list.GetItem(5, spec));

    list.mExcludedFieldKind = DBFieldDefinition::kSummary;
    list.mExcludedDataType = int32_t(Vireo::DBDataType::kContainer);
    list.mExcludeGlobalStorage = true;
    std::string enabled;
    for (int row = 0; row <= list.GetNumElements(); ++row)
        enabled += list.IsItemEnabled(row) ? '1' : '0';
    EXPECT_EQ(enabled, "100100") << "shown, but not to be chosen; no row past the end";
}

TEST_F(UserFieldListTest, ChecksMoveWithTheirFieldsAndSelectedRunsAreDeleted)
{
    TNUserFieldListData list(fu, dialog.List(), invoices);
    for (int i : { 0, 3, 4 })
        list.InsertItemKey(list.GetNumElements(), specs[size_t(i)]);
    list.SetCheck(0, 0, true, true);
    list.MoveItem(0, 2);
    EXPECT_EQ(Rows(list), "Lines::Qty,Rate,Amount") << "rows 1, 2, 0";
    EXPECT_FALSE(list.GetCheck(0, 0));
    EXPECT_TRUE(list.GetCheck(2, 0)) << "the check went with Amount";
    EXPECT_FALSE(list.GetCheck(2, 1)) << "checks live in column 0";
    list.InsertItemKey(0, specs[1]);
    EXPECT_TRUE(list.GetCheck(3, 0));
    EXPECT_FALSE(list.MoveItem(7, 0));

    // Two runs: rows 0-1 and 3; rows 2 and 4 stay.
    list.InsertItemKey(list.GetNumElements(), specs[2]);
    ASSERT_EQ(Rows(list), "Total,Lines::Qty,Rate,Amount,Scan");
    CMacListCtrl* control = dialog.List();
    control->SelectItem(0, true, false, 2);
    control->SelectItem(3, true, true, 1);
    list.DeleteSelectedItems(control);
    EXPECT_EQ(Rows(list), "Rate,Scan");
    EXPECT_FALSE(list.GetCheck(0, 0));
    EXPECT_FALSE(list.GetCheck(1, 0));
    control->SelectItem(1, true, false, 1);
    DBFieldSpec first;
    ASSERT_TRUE(list.GetFirstSelFieldSpec(control, first));
    EXPECT_EQ(first, specs[2]);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetNumElements(), 0);
}

TEST_F(UserFieldListTest, AnExportRowShowsTheFieldItIsSummarisedBy)
{
    TNFieldListDataBySummary list(fu, dialog.List(), invoices);
    list.InsertItemKey(0, specs[0]);
    EXPECT_EQ(list.InsertSumItemKey(1, specs[1], specs[3]), 1);
    list.InsertItemKey(0, specs[4]);
    EXPECT_EQ(Rows(list), "Rate,Amount,Total by Lines::Qty");
    EXPECT_EQ(list.GetItemStyle(2).style, 0x200);
    EXPECT_EQ(list.GetItemStyle(1).style, 0);
    ASSERT_TRUE(list.MoveItem(2, 0));
    EXPECT_EQ(Rows(list), "Total by Lines::Qty,Rate,Amount");
    EXPECT_EQ(list.GetSumByFieldSpec(0), specs[3]);
    EXPECT_EQ(list.GetItemStyle(0).style, 0x200) << "the style went with the row";
    list.DeleteOneItem(0);
    EXPECT_EQ(Rows(list), "Rate,Amount");
    EXPECT_EQ(list.GetSumByFieldSpec(1), DBFieldSpec {});
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetNumElements(), 0);
}

TEST_F(UserFieldListTest, AFieldListShowsTypesOptionsAndDescriptionsOfItsTable)
{
    TNFieldListData none(nullptr, dialog.List(), false, false);
    EXPECT_EQ(none.GetItemCount(), 0);
    EXPECT_EQ(none.GetItemText(0, 2).ToUTF8(), "");
    EXPECT_FALSE(none.IsItemEnabled(0));

    Vireo::DBSchema& schema = fu->GetSchema();
    DBFieldDefinition notes;
    notes.repetitions = 5;
    notes.comment = u"What the patient said";
    DBFieldDefinition label;
    label.kind = DBFieldDefinition::kCalculation;
    label.calculations[DBFieldDefinition::kFormula] = u"Amount &\r\n\"x\"";
    label.contexts[DBFieldDefinition::kFormula] = invoices;
    uint64_t id = 0;
    ASSERT_FALSE(schema.CreateField(invoiceTable, u"Notes", notes, id));
    ASSERT_FALSE(schema.CreateField(invoiceTable, u"Label", label, id));
    DBFieldDefinition total;
    ASSERT_FALSE(schema.GetFieldDefinition(invoiceTable, specs[1].field, total));
    total.summaryOp = DBFieldDefinition::kTotal;
    total.summaryField = specs[0].field;
    ASSERT_FALSE(schema.SetFieldDefinition(invoiceTable, specs[1].field, total));

    Vireo::DBFieldCatalog fields(fu->GetFile(), invoiceTable);
    TNFieldListData list(&fields, dialog.List(), false, true);
    auto column = [&](int id) {
        std::string s;
        for (int row = 0; row < list.GetItemCount(); ++row)
            s += (row ? "|" : "") + list.GetItemText(row, id).ToUTF8();
        return s;
    };
    EXPECT_EQ(column(2), "Amount|Total|Scan|Rate|Notes|Label");
    EXPECT_EQ(column(3), "Number|Summary|Container|Number|Text [5]|Calculation");
    EXPECT_EQ(column(1000), "|= Total of Amount||Global||= Amount & \"x\"") << "one line: returns become spaces";
    EXPECT_EQ(list.GetLocalOccurrenceCount(), 1);

    EXPECT_FALSE(list.Sort(1000, true, true));
    EXPECT_EQ(column(1000), "||||What the patient said|");
    EXPECT_EQ(column(2), "Amount|Total|Scan|Rate|Notes|Label") << "the order stays";
    list.Sort(1000, true, true);
    EXPECT_FALSE(list.IsShowingDescriptions());

    list.mExcludedFieldKinds.push_back(DBFieldDefinition::kSummary);
    list.mExcludedDataType = Vireo::DBDataType::kContainer;
    std::string enabled;
    for (int row = 0; row < list.GetItemCount(); ++row)
        enabled += list.IsItemEnabled(row) ? '1' : '0';
    EXPECT_EQ(enabled, "100111");
    list.SetColonPrefix(true);
    EXPECT_EQ(list.GetItemText(0, 2).ToUTF8(), "::Amount");
    EXPECT_EQ(list.GetItemText(0, 3).ToUTF8(), "::Number") << "every column";

    ASSERT_FALSE(schema.CreateTableAlias(u"Invoices again", invoiceTable, id));
    list.RebuildList();
    EXPECT_EQ(list.GetLocalOccurrenceCount(), 2);
    EXPECT_EQ(list.GetItemStyle(0).style, 0) << "no shadow fields in a local table";
}
