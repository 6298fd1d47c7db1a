/*
 * Builds a fresh file for each test through the schema calls and closes its file user afterwards.
 * The keys handed back by earlier calls feed the later ones: a table's key is needed for its alias
 * and fields, and occurrence and field keys go into the relationship. Names turns completion
 * results into UTF-8 strings so that a test can compare a whole list at once.
 */
#include "CalcFixture.h"

#include "Stratum/DBFunction.h"

using Vireo::DBFieldDefinition;

void CalcFileTest::SetUp()
{
    // Each call answers an error that tests true on failure; the first one ends SetUp, so no later
    // step runs with a key still at 0.
    ASSERT_FALSE(session.CreateFileUser(user, dir / "Calc.tnp12", Vireo::DBAuthenticationInfo(u"Admin", u"x")));
    ASSERT_FALSE(schema().CreateTable(u"Orders", orders, &ordersTO));
    ASSERT_FALSE(schema().CreateTable(u"Customers", customers, &customersTO));
    ASSERT_FALSE(schema().CreateTableAlias(u"Old Orders", orders, oldOrdersTO));
    DBFieldDefinition text;
    DBFieldDefinition number;
    number.dataType = Vireo::DBDataType::kNumber;
    uint64_t f = 0;
    ASSERT_FALSE(schema().CreateField(orders, u"Name", text, f));
    ASSERT_FALSE(schema().CreateField(orders, u"Cost", number, cost));
    DBFieldDefinition date;
    date.dataType = Vireo::DBDataType::kDate;
    ASSERT_FALSE(schema().CreateField(orders, u"Due Date", date, f));
    DBFieldDefinition note = text;
    note.comment = u"memo remark|What the customer asked for";
    ASSERT_FALSE(schema().CreateField(orders, u"Note", note, f));
    DBFieldDefinition repeated = text;
    repeated.repetitions = 3;
    ASSERT_FALSE(schema().CreateField(orders, u"Tags", repeated, tags));
    DBFieldDefinition calc = number;
    calc.kind = DBFieldDefinition::kCalculation;
    ASSERT_FALSE(schema().CreateField(orders, u"Total", calc, total));
    ASSERT_FALSE(schema().SetCalculation(orders, total, 0, u"Cost * 2", ordersTO));
    ASSERT_FALSE(schema().CreateField(orders, u"Status", number, status));
    uint64_t customerName = 0;
    ASSERT_FALSE(schema().CreateField(customers, u"Name", text, customerName));
    // The key of Name is looked up again because f has since been overwritten by Due Date and
    // Note.
    Vireo::DBRelationship rel { ordersTO, customersTO, { { schema().FindField(orders, u"Name"),
        Vireo::DBRelationPredicate::kEqual, customerName } } };
    uint64_t relKey = 0;
    ASSERT_FALSE(schema().CreateRelationship(rel, relKey));
    Vireo::HBAbstractKey fn;
    ASSERT_FALSE(Vireo::DBFunction::Create(user->GetFile(), u"OrderTax", { u"amount" }, u"amount * 0.2", fn));
}

void CalcFileTest::TearDown()
{
    // TearDown also runs after a failed SetUp, when user may still be null.
    if (user)
        session.CloseFileUser(user);
}

std::vector<std::string> CalcFileTest::Names(const std::vector<ICalcCompletionResult*>& results)
{
    std::vector<std::string> out;
    for (const auto* r : results)
        out.push_back(r->GetName().ToUTF8());
    return out;
}
