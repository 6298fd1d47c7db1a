/*
 * Works the add-account dialog and its model against a copied database file and one script step,
 * which the models read from and commit to. Run hands the controller a model and queues an answer
 * whose action presses the controls while the modal call is in progress; afterwards the step and
 * the catalog of privilege sets show what was stored. Answers are taken from the queue in
 * NSModalAnswers, so a test that expects a second dialog or an alert pushes its answer just before
 * the click that opens it. TearDown expects the queue to be empty again.
 */
#include "AdminSession.h"
#include "DialogControls.h"
#include "HeadlessApp.h"
#include "TempDir.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/CalcValidatorModel.h"
#include "schema/TNAddAccountControllerMac.h"
#include "schema/TNAddAccountModel.h"
#include "dialogs/TNPasswordCalcTextField.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"
#include "schema/EditPrivilegesDialog.h"

#include "cocoa/ModalDialogUIWrapperMac.h"
#include "cocoa/TNCalcDialogBridge.h"
#include "cocoa/TNXWindow.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/HBFile.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using C = TNAddAccountControllerMac;
using tn::test::DialogControl;

class AddAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The answer queue, the alert switch and the last alert are shared by the whole process,
        // so what an earlier test left in them is dropped first.
        NSModalAnswers::clear();
        gSuppressAlerts = false;
        sAlert.ClearLastRequest();
        gpScriptRuntime = &runtime;
        // The tests work on a copy, so the sets they make do not end up in the primary file that
        // other tests start from.
        std::filesystem::copy_file(TN_PRIMARY_FILE, dir / "Praxis.tnp12");
        // The call returns an error that reads as true on failure, so false means the file is
        // open.
        ASSERT_FALSE(session.OpenFileUser(file, { dir / "Praxis.tnp12" }));
        sets = std::make_unique<Vireo::DBCatalog>(file->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
    }
    void TearDown() override
    {
        // An answer left over means that a dialog or alert the test counted on did not open.
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        // The catalog was built from the file, so it goes before the file is closed. The global
        // runtime pointer is cleared while the member it points to still exists.
        sets.reset();
        session.CloseFileUser(file);
        gpScriptRuntime = nullptr;
    }
    std::vector<std::string> Names(const TNAddAccountModel& model) const
    {
        std::vector<std::string> names;
        // A disabled item gets a suffix, so one comparison of the list covers names, order and
        // state.
        for (const auto& item : model.GetCatalogUIItemList())
            names.push_back(item.name.ToUTF8() + (item.enabled ? "" : " (disabled)"));
        return names;
    }
    // Runs the dialog over the model; the action works it, and the run
    // ends with the button unless the action ended it.
    long Run(TNAddAccountModel& model, NSModalResponse button, std::function<void(NSWindow&, C&)> action)
    {
        ModalDialogUIWrapperMac ui("TNAddAccountControllerMac", "IDD_ADDACCOUNT", false);
        auto* controller = NSDynamicCast<C>(ui.GetController());
        // An ASSERT needs a function that returns void, so a missing controller is reported with
        // EXPECT and an early return of -1. No answer has been pushed yet at that point, so none
        // is left in the queue.
        EXPECT_NE(controller, nullptr);
        if (!controller)
            return -1;
        controller->setModel(&model);
        // The lambda refers to this call's arguments and locals, so the answer has to be taken by
        // the DoModal below, before Run returns.
        NSModalAnswers::push({ button, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w, *controller);
                              } });
        return ui.DoModal();
    }
    static NSPopUpButton& Popup(NSWindow& w)
    {
        return *NSDynamicCast<NSPopUpButton>(DialogControl(w, C::kPrivilegeSetTag));
    }
    // Control 1 is OK; the tests press control 2 to end a run with the result 2.
    static NSButton& OK(NSWindow& w) { return *NSDynamicCast<NSButton>(DialogControl(w, 1)); }
    // Types into a field as a person would: focus first, then the keys.
    static void Type(NSWindow& w, NSInteger tag, const std::string& text)
    {
        auto* field = NSDynamicCast<NSTextField>(DialogControl(w, tag));
        if (w.firstResponder() != field) {
            ASSERT_TRUE(w.makeFirstResponder(field));
        }
        // With the whole old text selected, the insertion replaces it instead of adding to it.
        field->setSelectedRange({ 0, field->text().size() });
        field->insertText(Vireo::unistring::FromUTF8(text).str());
    }
    // The pop-up item showing the title.
    static NSInteger ItemTitled(NSWindow& w, const std::string& title)
    {
        // Places here are one above the places in the model's list, because item 0 is the hidden
        // placeholder: Reception is 3 in the list and 4 in the pop-up. The first exact match
        // counts, and a title that is not there gives -1.
        NSPopUpButton& popup = Popup(w);
        for (NSInteger i = 0; i < popup.numberOfItems(); ++i)
            if (popup.itemAtIndex(i)->title == title)
                return i;
        return -1;
    }

    // Members are built in this order and destroyed in reverse: the runtime goes before the
    // session it was made from, and the temporary directory outlives both.
    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    tn::test::AdminSession session;
    Vireo::ScriptRuntimeBase runtime { session };
    Vireo::DBFileUserPtr file;
    std::unique_ptr<Vireo::DBCatalog> sets;
    // The step belongs to the fixture and not to a model, so a second model built over it sees
    // what the first one committed.
    Vireo::TNScriptStep step { 134 };
};

// The menu lists every set, the full-access one disabled; places map to
// keys and back, a place outside the list to no set.
TEST_F(AddAccountTest, ListsTheSetsAndMapsPlacesToKeys)
{
    TNAddAccountModel model(*file, &step);
    // The indexes below are places in this list, so it is loaded before they are used.
    model.LoadCatalogUIData();
    EXPECT_EQ(Names(model), (std::vector<std::string> { "[Full Access] (disabled)", "[Data Entry Only]",
                                "[Read-Only Access]", "Reception", "Therapist" }));
    EXPECT_EQ(model.GetIndexFromPrivilegesKey(), -1) << "a new step has no set";
    EXPECT_EQ(model.GetNewPrivilegeMenuItemStr().ToUTF8(), "New Privilege Set\u2026");

    struct Case {
        int index;
        const char16_t* set; // null: no set
    };
    // The list has five entries, so 4 is the last place and 5 the first one past the end. Place 0
    // maps to its key even though the menu shows it disabled. The places outside the list come
    // after Therapist, so a key kept from that case instead of being reset would show.
    const Case cases[] = { { 0, u"[Full Access]" }, { 3, u"Reception" }, { 4, u"Therapist" }, { -1, nullptr },
        { 5, nullptr }, { 40, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        model.SetPrivilegesKeyWithIndex(c.index);
        EXPECT_EQ(model.GetPrivilegesKey(), c.set ? sets->FindByName(c.set) : Vireo::KUnknown);
        EXPECT_EQ(model.GetIndexFromPrivilegesKey(), c.set ? c.index : -1);
    }
    EXPECT_EQ(sets->FindByName(u"[Full Access]"), Vireo::KIndex);

    const std::unique_ptr<CalcValidatorModel> validator = model.CreateCalcValidatorModel();
    EXPECT_EQ(validator->GetFileUser(), file.get());
    EXPECT_EQ(validator->GetTableAliasKey(), Vireo::KUnknown);
    EXPECT_EQ(validator->GetResultType(), 1);
    EXPECT_EQ(validator->GetCalcOptions(), 1u);
    EXPECT_TRUE(validator->IsFileUserValid());
}

// What commit stores in the step a new model reads back; without an
// account name nothing is stored.
TEST_F(AddAccountTest, CommitStoresTheSettingsInTheStep)
{
    struct Case {
        const char16_t* name;
        const char16_t* password;
        int32_t expire;
        const char16_t* set;
    };
    // Both cases use the same step. The second has an empty password, no expiry and no set, so it
    // also shows that a commit overwrites what the first one stored.
    const Case cases[] = {
        { u"\"clerk\"", u"\"pw1\"", 1, u"Therapist" },
        { u"Get ( AccountName ) & \"2\"", u"", 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.name).ToUTF8());
        TNAddAccountModel model(*file, &step);
        model.SetAccountNameCalc(c.name);
        model.SetPasswordCalc(c.password);
        model.SetPasswordExpireCheck(c.expire);
        model.SetPrivilegesKey(c.set ? sets->FindByName(c.set) : Vireo::KUnknown);
        ASSERT_TRUE(model.CommitSettings());

        TNAddAccountModel again(*file, &step);
        EXPECT_EQ(again.GetAccountNameCalc().ToUTF8(), Vireo::unistring(c.name).ToUTF8());
        EXPECT_EQ(again.GetPasswordCalc().ToUTF8(), Vireo::unistring(c.password).ToUTF8());
        EXPECT_EQ(again.GetPasswordExpireCheck(), c.expire);
        EXPECT_EQ(again.GetPrivilegesKey(), c.set ? sets->FindByName(c.set) : Vireo::KUnknown);
    }
    // The step holds the second case's settings by now. Comparing it whole shows that a refused
    // commit writes none of its fields, not even the password that was given.
    const Vireo::TNScriptStep before = step;
    TNAddAccountModel unnamed(*file, &step);
    unnamed.SetAccountNameCalc(u"");
    unnamed.SetPasswordCalc(u"\"other\"");
    EXPECT_FALSE(unnamed.CommitSettings());
    EXPECT_TRUE(step == before);
}

// OK waits for a privilege set; then Return presses it, and it hands the
// fields, the check and the set to the step.
TEST_F(AddAccountTest, OKFollowsTheChosenSetAndHandsBackWhatWasEntered)
{
    TNAddAccountModel model(*file, &step);
    bool closed = false;
    const long result = Run(model, 1, [&](NSWindow& w, C& controller) {
        // The pop-up starts with a hidden placeholder, selected while no set is chosen. The
        // model's sets follow from item 1, and a separator and the new-set item close the menu.
        NSPopUpButton& popup = Popup(w);
        EXPECT_EQ(popup.indexOfSelectedItem(), 0);
        EXPECT_TRUE(popup.itemAtIndex(0)->hidden);
        EXPECT_FALSE(popup.itemAtIndex(1)->enabled) << "full access cannot be chosen";
        EXPECT_TRUE(popup.itemAtIndex(popup.numberOfItems() - 2)->separator);
        EXPECT_EQ(popup.itemAtIndex(popup.numberOfItems() - 1)->title, "New Privilege Set\u2026");
        EXPECT_FALSE(OK(w).isEnabled());
        // The test of the formula buttons sets a runner on TNCalcDialogBridge first and can then
        // press this button; here there is none.
        EXPECT_FALSE(NSDynamicCast<NSControl>(DialogControl(w, C::kAccountNameButtonTag))->isEnabled())
            << "no calculation dialog to open";

        tn::test::DialogChoose(w, C::kPrivilegeSetTag, ItemTitled(w, "Reception"));
        EXPECT_EQ(controller.privilegesKeyIndex(), 4);
        // 0 is the placeholder, the choice that stood before Reception.
        EXPECT_EQ(controller.previousPrivilegesKeyIndex(), 0);
        EXPECT_TRUE(OK(w).isEnabled());
        EXPECT_EQ(OK(w).keyEquivalent(), "\r");
        EXPECT_EQ(w.firstResponder(), &OK(w));

        // Both fields take formulas, so a literal text needs quotation marks of its own within the
        // typed characters.
        Type(w, C::kAccountNameTag, "\"clerk\"");
        Type(w, C::kPasswordTag, "\"pw1\"");
        CocoaPerformClick(DialogControl(w, C::kPasswordExpireTag));
        CocoaPerformClick(&OK(w));
        // Read while the action still runs. The queued response is 1 as well, so the result alone
        // could not tell whether the click on OK or the queued answer ended the dialog.
        closed = !w.isVisible();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(closed) << "OK ended the dialog";
    TNAddAccountModel stored(*file, &step);
    EXPECT_EQ(stored.GetAccountNameCalc().ToUTF8(), "\"clerk\"");
    EXPECT_EQ(stored.GetPasswordCalc().ToUTF8(), "\"pw1\"");
    EXPECT_EQ(stored.GetPasswordExpireCheck(), 1);
    EXPECT_EQ(stored.GetPrivilegesKey(), sets->FindByName(u"Reception"));

    // Reopened, it shows what the step holds, the password masked.
    EXPECT_EQ(Run(stored, 2, [&](NSWindow& w, C& controller) {
        EXPECT_EQ(tn::test::DialogChosen(w, C::kPrivilegeSetTag), 4);
        EXPECT_TRUE(OK(w).isEnabled());
        // The controller returns the real formulas even while the password field displays its
        // mask, so value and display are read through different calls.
        EXPECT_EQ(controller.accountNameCalcString(), "\"clerk\"");
        EXPECT_EQ(controller.passwordCalcString(), "\"pw1\"");
        auto* password = NSDynamicCast<TNPasswordCalcTextField>(DialogControl(w, C::kPasswordTag));
        EXPECT_EQ(password->stringValue(), password->maskText().ToUTF8());
        EXPECT_EQ(NSDynamicCast<NSButton>(DialogControl(w, C::kPasswordExpireTag))->state(), 1);
        // Control 2 and the queued response both give 2, so the run ends as cancelled either way.
        CocoaPerformClick(DialogControl(w, 2));
    }), 2);
}

// A faulty formula is reported by its field and OK does nothing; a name
// the model refuses sends the focus to the name without a check.
TEST_F(AddAccountTest, OKDoesNothingUntilTheFormulasPass)
{
    // The set is written straight into the step, so OK can be pressed from the start and only the
    // account name stands in its way. The copy is taken after this, so it contains the set.
    const uint64_t therapist = sets->FindByName(u"Therapist").GetSerialKeyValue();
    step.SetNumericData(TNAddAccountModel::kPrivilegeSetSetting, int64_t(therapist));
    const Vireo::TNScriptStep before = step;
    TNAddAccountModel model(*file, &step);
    size_t unanswered = 1;
    std::string alert;
    EXPECT_EQ(Run(model, 2, [&](NSWindow& w, C&) {
        // Never focused, the empty name goes unchecked to the model.
        CocoaPerformClick(&OK(w));
        EXPECT_EQ(w.firstResponder(), DialogControl(w, C::kAccountNameTag)) << "the refused name has the focus";
        // Noted now, because the second press below raises an alert and that replaces the last
        // request.
        alert = sAlert.GetLastRequest() ? "shown" : "none";

        Type(w, C::kAccountNameTag, "Nothing + 1");
        // The alert opens inside the click, so its answer has to be queued beforehand. A count of
        // 0 after the click shows that the alert took it.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        CocoaPerformClick(&OK(w));
        unanswered = NSModalAnswers::count();
        EXPECT_EQ(w.firstResponder(), DialogControl(w, C::kAccountNameTag));
    }), 2);
    EXPECT_EQ(alert, "none");
    EXPECT_EQ(unanswered, 0u) << "the faulty formula was reported";
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 2512);
    EXPECT_TRUE(step == before);
}

// The new-set item makes a set through its definition dialog and chooses
// it; cancelled, the choice before it comes back, not the placeholder.
TEST_F(AddAccountTest, TheNewSetItemChoosesTheSetItMade)
{
    TNAddAccountModel model(*file, &step);
    // Queues the answer for the definition dialog, whose action presses control 1 to accept or 2
    // to cancel. The button is captured by value because the action runs after this helper has
    // returned.
    const auto answerDefinition = [](NSInteger button) {
        NSModalAnswers::push({ NSModalResponseStop, 0, [button](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  CocoaPerformClick(DialogControl(*w, button));
                              } });
    };
    EXPECT_EQ(Run(model, 2, [&](NSWindow& w, C& controller) {
        // The new-set item is the last one. Its index still fits at the second try, because the
        // cancelled first try added no item, as the count check between them confirms.
        const NSInteger add = Popup(w).numberOfItems() - 1;
        // Gives the cancelled try a real choice to go back to, so that falling back to the
        // placeholder would show.
        tn::test::DialogChoose(w, C::kPrivilegeSetTag, ItemTitled(w, "Therapist"));
        answerDefinition(2);
        tn::test::DialogChoose(w, C::kPrivilegeSetTag, add);
        EXPECT_EQ(tn::test::DialogChosen(w, C::kPrivilegeSetTag), ItemTitled(w, "Therapist"));
        EXPECT_EQ(controller.privilegesKeyIndex(), ItemTitled(w, "Therapist"));
        EXPECT_TRUE(OK(w).isEnabled());
        EXPECT_EQ(Popup(w).numberOfItems(), add + 1) << "no set was made";

        answerDefinition(1);
        tn::test::DialogChoose(w, C::kPrivilegeSetTag, add);
        // Whole titles are compared, so the menu item that ends in an ellipsis does not match. A
        // result of -1 means not found and 0 is the placeholder, so a made set must lie above 0.
        const NSInteger made = ItemTitled(w, "New Privilege Set");
        ASSERT_GT(made, 0);
        EXPECT_EQ(tn::test::DialogChosen(w, C::kPrivilegeSetTag), made);
        EXPECT_EQ(controller.privilegesKeyIndex(), made);
        EXPECT_TRUE(OK(w).isEnabled());
    }), 2);
    // The account dialog itself ends with 2, so the set does not depend on that dialog being
    // accepted.
    EXPECT_NE(sets->FindByName(u"New Privilege Set"), Vireo::KUnknown) << "the set stays";
    EXPECT_FALSE(sets->IsOpen());
}

// A set that cannot be made is reported and the choice before it comes
// back.
TEST_F(AddAccountTest, ASetThatCannotBeMadeRestoresTheChoice)
{
    // The file is reopened read-only, which is what makes creating a set fail. The catalog belongs
    // to the old file user, so it is dropped before the close and built again after the reopening.
    sets.reset();
    session.CloseFileUser(file);
    ASSERT_FALSE(session.OpenFileUser(file, { dir / "Praxis.tnp12" }, nullptr, Vireo::DBAuthenticationInfo::sEmptyInfo,
        Vireo::HBFile::kReadOnly));
    sets = std::make_unique<Vireo::DBCatalog>(file->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
    TNAddAccountModel model(*file, &step);
    EXPECT_EQ(Run(model, 2, [&](NSWindow& w, C& controller) {
        tn::test::DialogChoose(w, C::kPrivilegeSetTag, ItemTitled(w, "Reception"));
        // Cleared after the ordinary choice, so a request found later comes from the failed
        // attempt.
        sAlert.ClearLastRequest();
        // This answer goes to whichever modal opens next. An alert passes no window or one without
        // a title; a window with a title fails the check inside.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, [](NSWindow* alert) {
                                  EXPECT_EQ(alert ? alert->title() : "", "") << "no definition dialog";
                              } });
        tn::test::DialogChoose(w, C::kPrivilegeSetTag, Popup(w).numberOfItems() - 1);
        EXPECT_TRUE(sAlert.GetLastRequest()) << "the refusal is shown";
        EXPECT_EQ(controller.privilegesKeyIndex(), ItemTitled(w, "Reception"));
        EXPECT_EQ(tn::test::DialogChosen(w, C::kPrivilegeSetTag), ItemTitled(w, "Reception"));
        EXPECT_TRUE(OK(w).isEnabled());
    }), 2);
    EXPECT_EQ(sets->FindByName(u"New Privilege Set"), Vireo::KUnknown);
}

// The buttons beside the formulas open the calculation dialog on the
// field's text; its formula replaces the text, Cancel keeps it.
TEST_F(AddAccountTest, TheFormulaButtonsEditTheirFieldsInTheCalculationDialog)
{
    std::vector<std::string> given;
    // What the runner returns next: a formula stands for OK, an empty optional for Cancel. The
    // runner refers to this variable, so the action can change it between two clicks.
    std::optional<std::string> answer;
    TNCalcDialogBridge::setRunner([&](const std::string& formula, Vireo::DBFileUser& user, int resultType) {
        EXPECT_EQ(&user, file.get());
        EXPECT_EQ(resultType, 1);
        given.push_back(formula);
        return answer;
    });
    // The password starts with a stored formula and the name with none, so the two runs of the
    // dialog can be told apart by the text they are given.
    step.SetCalculation(TNAddAccountModel::kPasswordSetting, { u"\"old\"", {}, 1 });
    TNAddAccountModel model(*file, &step);
    EXPECT_EQ(Run(model, 2, [&](NSWindow& w, C& controller) {
        auto* name = NSDynamicCast<NSTextField>(DialogControl(w, C::kAccountNameTag));
        answer = "\"made\"";
        CocoaPerformClick(DialogControl(w, C::kAccountNameButtonTag));
        EXPECT_EQ(controller.accountNameCalcString(), "\"made\"");
        EXPECT_EQ(w.firstResponder(), name);
        // Four letters and two quotation marks make six characters, so the whole new formula is
        // selected.
        EXPECT_EQ(name->selectedRange(), (NSRange { 0, 6 }));
        answer.reset();
        CocoaPerformClick(DialogControl(w, C::kPasswordButtonTag));
        EXPECT_EQ(controller.passwordCalcString(), "\"old\"") << "cancelled";
    }), 2);
    // The runner outlives this test and its lambda refers to local variables here, so it is taken
    // out before they go.
    TNCalcDialogBridge::setRunner(nullptr);
    // The second entry is the real password formula, although its field was not being edited and
    // shows the mask.
    EXPECT_EQ(given, (std::vector<std::string> { "", "\"old\"" }));
}

}
