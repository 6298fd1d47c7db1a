/*
 * Drives the calculation models through one helper, which sets a formula, supplies an answer for
 * the alert and returns the error code with the range. The tests compare these with the text the
 * model then holds, with its context table and, for field models, with the definition the schema
 * stores. An edited field formula reaches that definition only through SaveChanges, so the
 * definition is read on both sides of that call. The storage options are worked by clicks queued
 * as a modal answer before the dialog opens.
 */
#include "CalcFixture.h"

#include "calc/FieldCalcModel.h"
#include "calc/FromLayoutCalcModel.h"
#include "calc/NativeScriptError.h"
#include "calc/PortalFilterCalcModel.h"
#include "calc/RecordPrivilegesCalcModel.h"
#include "calc/ScriptingCalcModel.h"
#include "calc/SpecifyCalcModel.h"

#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "schema/CCalcStorageOptionsDlog.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Stratum/HBFile.h"

#include <functional>
#include <memory>

using Vireo::unistring;

namespace {

class TargetModelTest : public CalcFileTest {
protected:
    void SetUp() override
    {
        CalcFileTest::SetUp();
        // Alerts have to run here, since Check recognises a shown refusal by the request that
        // sAlert recorded.
        gSuppressAlerts = false;
        sAlert.ClearLastRequest();
    }
    // Checks a formula and answers its code; the range when it has one.
    int16_t Check(CalcModel& model, const char16_t* text, int32_t& start, int32_t& length)
    {
        // The answer is queued before the formula is set, because a refusal raises its alert
        // inside SetValue and the alert needs an answer to end.
        NSModalAnswer ok;
        ok.response = NSAlertFirstButtonReturn;
        app.answerModal(ok);
        // No real range starts at -1, so a caller that still finds it after a success knows that
        // SetValue left the range alone.
        start = -1;
        length = -1;
        sAlert.ClearLastRequest();
        // SetValue answers with an object on success too: success is code 0, not a null pointer.
        std::unique_ptr<NativeScriptError> e = model.SetValue(text, start, length);
        EXPECT_NE(e, nullptr);
        EXPECT_EQ(e->OK(), e->GetErrorCode() == 0);
        if (e->GetErrorCode() != 0) {
            EXPECT_TRUE(sAlert.GetLastRequest().has_value()) << "a refused formula is shown";
        }
        return e->GetErrorCode();
    }
    // Asks the schema again at each call, so the result shows what was saved and not what a
    // DBField or a model still holds.
    Vireo::DBFieldDefinition Stored(uint64_t field)
    {
        Vireo::DBFieldDefinition def;
        EXPECT_FALSE(schema().GetFieldDefinition(orders, field, def));
        return def;
    }
};

// Each model with a good and a bad formula: what it reports and where the
// text goes.
TEST_F(TargetModelTest, GoodAndBadFormulasOfEveryModel)
{
    struct Case {
        const char* what;
        // A function and not a model, so that each model is built only when its own row runs.
        std::function<std::unique_ptr<CalcModel>()> make;
        const char16_t* good;
        const char16_t* bad; // bad from the first offending character
        // Counted from 0: in "Orders::Cost + )" the name takes 0 to 11, the plus sign is at 13 and
        // the parenthesis at 15. In "Cost * )" the parenthesis is at 7.
        int32_t badStart;
        bool keepsBad; // the model holds the refused text
        int dialogType;
        int dataType;
    };
    // The first three models report the type number passed to their constructor (1, 2 and 1); the
    // last two are given none and report 7.
    const Case cases[] = {
        { "scripting", [&] { return std::make_unique<ScriptingCalcModel>(*user, u"1", 1); }, u"Orders::Cost + 1",
            u"Orders::Cost + )", 15, true, 0, 1 },
        { "specify", [&] { return std::make_unique<SpecifyCalcModel>(*user, u"1", 2, ordersTO, nullptr, true); },
            u"Orders::Cost", u"Orders::Cost & ;", 15, true, 0, 2 },
        { "from layout", [&] { return std::make_unique<FromLayoutCalcModel>(*user, u"1", 1, ordersTO, nullptr, false, false, false); },
            u"Cost * 2", u"Cost * )", 7, true, 0, 1 },
        { "portal filter", [&] { return std::make_unique<PortalFilterCalcModel>(*user, u"1", ordersTO); },
            u"Orders::Cost > 2", u"Orders::Cost > )", 15, false, 5, 7 },
        { "record access", [&] { return std::make_unique<RecordPrivilegesCalcModel>(*user, u"1", ordersTO); },
            u"Cost > 2", u"Cost > )", 7, false, 6, 7 },
    };
    for (const Case& c : cases) {
        auto model = c.make();
        EXPECT_EQ(model->GetDialogType(), c.dialogType) << c.what;
        EXPECT_EQ(model->GetDataType(), c.dataType) << c.what;
        int32_t start = 0, length = 0;
        EXPECT_EQ(Check(*model, c.good, start, length), 0) << c.what;
        EXPECT_EQ(start, -1) << c.what << ": no range on success";
        EXPECT_EQ(model->GetCalcFormula(), unistring(c.good)) << c.what;
        // The bad text goes in second: a model that drops refused text must then still hold the
        // good formula, while the others show the bad one.
        EXPECT_EQ(Check(*model, c.bad, start, length), Vireo::DBErr::kSyntax) << c.what;
        EXPECT_EQ(start, c.badStart) << c.what;
        EXPECT_GE(length, 1) << c.what;
        EXPECT_EQ(model->GetCalcFormula(), unistring(c.keepsBad ? c.bad : c.good)) << c.what;
    }
}

TEST_F(TargetModelTest, ContextsOfTheModels)
{
    int32_t start = 0, length = 0;
    // Without a context a context field needs its occurrence.
    ScriptingCalcModel scripting(*user, {}, 1);
    EXPECT_NE(Check(scripting, u"Cost + 1", start, length), 0);
    // This model is given an occurrence and still refuses a bare field name, unlike the record
    // access model above, which takes Cost > 2.
    PortalFilterCalcModel portal(*user, u"1", ordersTO);
    EXPECT_NE(Check(portal, u"Cost > 1", start, length), 0);
    EXPECT_EQ(portal.GetCalcFormula(), u"1");

    // The second of the three flags is what differs from inContext below. With it set, the bare
    // name fails and the context table answers 0, although ordersTO was passed.
    FromLayoutCalcModel qualified(*user, {}, 1, ordersTO, nullptr, false, true, false);
    EXPECT_NE(Check(qualified, u"Cost", start, length), 0) << "checked without a context";
    EXPECT_EQ(qualified.GrabCalcFormula(), nullptr) << "none after a failed check";
    EXPECT_EQ(Check(qualified, u"Orders::Cost", start, length), 0);
    EXPECT_EQ(qualified.GetContextTable(), 0u);
    // The parsed formula leaves the model with the first call, so a caller has to keep what it
    // gets.
    auto formula = qualified.GrabCalcFormula();
    ASSERT_NE(formula, nullptr);
    EXPECT_TRUE(formula->IsParsed());
    EXPECT_EQ(qualified.GrabCalcFormula(), nullptr) << "handed over once";

    FromLayoutCalcModel inContext(*user, {}, 1, ordersTO, nullptr, false, false, false);
    EXPECT_EQ(Check(inContext, u"Cost", start, length), 0);
    EXPECT_EQ(inContext.GetContextTable(), ordersTO);

    SpecifyCalcModel specify(*user, {}, 1, ordersTO, nullptr, true);
    EXPECT_EQ(Check(specify, u"Orders::Cost * 2", start, length), 0);
    ASSERT_NE(specify.GetFormula(), nullptr);
    // Two things are kept apart here: GetCalcFormula follows the refused text, as the table test
    // shows, while GetFormula stays at the last formula that passed.
    EXPECT_NE(Check(specify, u"Orders::Nothing", start, length), 0);
    EXPECT_EQ(specify.GetFormula()->GetText(), u"Orders::Cost * 2") << "the last good formula is kept";
}

TEST_F(TargetModelTest, FieldModelsEditTheFieldUntilSaved)
{
    // The dialog number does not follow the selector: selector 1 opens dialog 3 and selector 2
    // dialog 2, so each pairing is written out.
    struct Kind { int16_t selector; int dialog; int dataType; };
    for (const Kind& k : { Kind { 0, 1, 2 }, Kind { 1, 3, 2 }, Kind { 2, 2, 7 }, Kind { 3, 4, 1 } }) {
        Vireo::DBField field(user->GetFile(), orders, Vireo::HBAbstractKey::Serial(total));
        FieldCalcModel model(*user, field, k.selector);
        EXPECT_EQ(model.GetDialogType(), k.dialog) << k.selector;
        EXPECT_EQ(model.GetDataType(), k.dataType) << k.selector;
        model.RevertChanges();
    }

    Vireo::DBField field(user->GetFile(), orders, Vireo::HBAbstractKey::Serial(total));
    FieldCalcModel model(*user, field, 0);
    EXPECT_EQ(model.GetCalcFormula(), u"Cost * 2");
    EXPECT_EQ(model.GetContextTable(), ordersTO);
    EXPECT_EQ(model.GetDialogTitle(), Vireo::DBResource::SetParamText(329, 2348, 1, u"Total"));
    std::vector<unistring> types;
    model.GetCalcResultTypeList(types);
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types[0], XGetResString(329, 2257, kXCleanupDisplay));
    // The index counts from 0: index 1 goes with data type 2 here. The refused index 9 must leave
    // both where they are.
    EXPECT_EQ(model.GetCalcResultTypeCurrentIndex(), 1);
    model.SetCalcResultTypeCurrentIndex(9);
    EXPECT_EQ(model.GetDataType(), 2) << "an index outside 0 to 5 is ignored";

    int32_t start = 0, length = 0;
    EXPECT_EQ(Check(model, u"Cost *", start, length), Vireo::DBErr::kSyntax);
    EXPECT_EQ(Check(model, u"cost * 3", start, length), 0);
    EXPECT_TRUE(model.GetValidate());
    model.SetValidate(false);
    EXPECT_FALSE(model.GetValidate());
    EXPECT_TRUE(model.GetDoNotEvaluate());
    model.SetDoNotEvaluate(false);
    EXPECT_FALSE(model.GetDoNotEvaluate());
    EXPECT_EQ(Stored(total).calculations[0], u"Cost * 2") << "nothing is written before OK";
    model.SaveChanges();
    const auto saved = Stored(total);
    // The name was typed as cost; the stored text has the field's own spelling.
    EXPECT_EQ(saved.calculations[0], u"Cost * 3");
    EXPECT_EQ(saved.contexts[0], ordersTO);
    // Both options are stored as the opposite of the model's property: Validate set to false gives
    // kValidateOnlyInEntry, and DoNotEvaluate set to false gives kEvaluateWhenEmpty.
    EXPECT_TRUE(saved.validationOptions & Vireo::DBFieldDefinition::kValidateOnlyInEntry);
    EXPECT_TRUE(saved.options & Vireo::DBFieldDefinition::kEvaluateWhenEmpty);

    // A second field object and model start from the saved Cost * 3, so reverting must end there
    // and not at the fixture's Cost * 2.
    Vireo::DBField again(user->GetFile(), orders, Vireo::HBAbstractKey::Serial(total));
    FieldCalcModel reverted(*user, again, 0);
    EXPECT_EQ(Check(reverted, u"Cost * 4", start, length), 0);
    reverted.RevertChanges();
    EXPECT_EQ(Stored(total).calculations[0], u"Cost * 3");
}

TEST_F(TargetModelTest, ARefusedCommitIsShown)
{
    // Both calls answer something that is false when they succeed, so ASSERT_FALSE demands
    // success.
    ASSERT_FALSE(session.CloseFileUser(user));
    ASSERT_FALSE(session.OpenFileUser(user, { dir / "Calc.tnp12" }, nullptr,
        Vireo::DBAuthenticationInfo(u"Admin", u"x"), Vireo::HBFile::kReadOnly));
    Vireo::DBField field(user->GetFile(), orders, Vireo::HBAbstractKey::Serial(total));
    FieldCalcModel model(*user, field, 0);
    int32_t start = 0, length = 0;
    // Checking a formula writes nothing, so it passes in a file opened read-only; the refusal
    // comes from SaveChanges.
    ASSERT_EQ(Check(model, u"Cost * 5", start, length), 0);
    NSModalAnswer ok;
    ok.response = NSAlertFirstButtonReturn;
    app.answerModal(ok);
    // Cleared after Check, so that a request found below stems from SaveChanges.
    sAlert.ClearLastRequest();
    model.SaveChanges();
    EXPECT_TRUE(sAlert.GetLastRequest().has_value()) << "the file refused the formula: the user is told";
    EXPECT_EQ(Stored(total).calculations[0], u"Cost * 2");
}

TEST_F(TargetModelTest, StorageOptionsMarkAFormulaThatMustBeUnstored)
{
    auto click = [](NSWindow& w, NSInteger tag) { CocoaPerformClick(w.contentView()->viewWithTag(tag)); };
    auto checked = [](NSWindow& w, NSInteger tag) {
        return NSDynamicCast<NSButton>(w.contentView()->viewWithTag(tag))->state() != 0;
    };
    Vireo::DBField field(user->GetFile(), orders, Vireo::HBAbstractKey::Serial(total));
    {
        FieldCalcModel model(*user, field, 0);
        // Cost * 2 can be stored: the dialog offers it so; its OK keeps what is set.
        NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  EXPECT_FALSE(checked(*w, CCalcStorageOptionsDlog::kUnstored));
                                  click(*w, CCalcStorageOptionsDlog::kGlobal);
                                  click(*w, CCalcStorageOptionsDlog::kUnstored);
                                  EXPECT_FALSE(checked(*w, CCalcStorageOptionsDlog::kGlobal)) << "the two exclude each other";
                                  // Tag 1 is the OK button; tag 2, used below, is Cancel.
                                  click(*w, 1);
                              } });
        model.LaunchStorageOptions();
        // No answer left over proves that the dialog did open and ran the clicks.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // Read from the field object the model was given, not from the schema: nothing has been
        // saved yet.
        EXPECT_TRUE(field.GetOptions() & Vireo::DBField::kOptUnstored);
        // Cancel drops what the dialog set.
        NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  // The box is on from the first dialog, so this click turns it
                                  // off and Cancel has to bring it back.
                                  click(*w, CCalcStorageOptionsDlog::kUnstored);
                                  click(*w, 2);
                              } });
        model.LaunchStorageOptions();
        EXPECT_TRUE(field.GetOptions() & Vireo::DBField::kOptUnstored);
        // Without this the mark from the first dialog could still be on the field, and the last
        // check would prove nothing.
        model.RevertChanges();
    }
    FieldCalcModel model(*user, field, 0);
    int32_t start = 0, length = 0;
    // The current time changes without any field changing, so its result cannot be a stored one:
    // the option must come on although no box is clicked.
    ASSERT_EQ(Check(model, u"Get ( CurrentTime )", start, length), 0);
    model.LaunchStorageOptions();
    EXPECT_TRUE(field.GetOptions() & Vireo::DBField::kOptUnstored);
    model.RevertChanges();
}

}
