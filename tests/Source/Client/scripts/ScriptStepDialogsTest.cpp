/*
 * Runs the dialogs that script steps open for their options and checks what OK, Cancel or a
 * refused entry leaves in the step, in the undo history and on disk. A test pushes its answers
 * onto the NSModalAnswers queue before it launches anything; the launch then runs modally, and a
 * window that opens takes the next answer, whose handler reads the controls, types and clicks. The
 * pushes therefore have to follow the order in which the windows open, with a nested calculation
 * dialog, panel or alert after the dialog that brings it up. A queue count of zero afterwards
 * shows that the expected windows appeared, and that no leftover will answer the next case's
 * dialog. The last two tests open no such dialog: one resolves path lists, the other runs the
 * install step with scripted confirmations.
 */
#include "ScriptRuntimeFixture.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "DialogControls.h"
#include "app/GenPrefsType.h"
#include "app/TNAppFileUser.h"
#include "app/TNPlugIns.h"
#include "calc/CalcDialogControllerMac.h"
#include "calc/CalcTextView.h"
#include "dialogs/CTNCalculationEditCtl.h"
#include "framework/CocoaBridge.h"
#include "importexport/CExcelOptionsVovozeVidid.h"
#include "importexport/CXMLExportDefinition.h"
#include "importexport/IMPEXP.h"
#include "scripts/CSpecifyFieldForScriptDlog.h"
#include "scripts/CSpecifyFileDlog.h"
#include "scripts/NativeScript.h"
#include "scripts/NativeScriptStep.h"
#include "scripts/NativeScriptStepParameter.h"
#include "schema/TNAddAccountControllerMac.h"
#include "schema/TNAddAccountModel.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/ScriptView.h"
#include "Stratum/DBData.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNTranslationData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Vireo::TNScriptStep;
using RB = Vireo::ScriptRuntimeBase;
constexpr int16_t kSetFieldByName = 147;
// Option bits the tests set on hand-built steps, so that a step starts out as one that already has
// its target. Field() prints the first of them as "named".
constexpr uint32_t kTargetsField = 0x1, kTargetByName = 0x8000000;

// Adds to the runtime fixture what the dialog tests share: scripts put into the open file's
// catalog, canned answers for three dialogs, and text forms of a step's settings that a test can
// compare with one string.
class ScriptStepDialogsTest : public ScriptRuntimeTest {
protected:
    // The cast is to a reference, so a fixture file of another type throws std::bad_cast here
    // instead of handing on a null pointer.
    TNAppFileUser& File() { return dynamic_cast<TNAppFileUser&>(*m_fu); }
    // Takes the steps by value: a test can pass the same const vector in each round of its loop
    // and start from unedited steps, because only the copy is moved into the script.
    Vireo::TNScript::Key AddScript(std::vector<TNScriptStep> steps)
    {
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        // The counter goes up before it is used, so scripts added by one test get different names
        // even when their steps are the same.
        script->SetName(Vireo::unistring::FromASCII("Dialogs " + std::to_string(++m_scripts)));
        script->GetSteps() = std::move(steps);
        // AddScript gives back an error that is false on success. A failure is reported here, but
        // the key is still returned and the test goes on.
        EXPECT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        return script->GetKey();
    }
    // The file dialog's next run: the type chosen and the paths typed
    // (unless null), then OK.
    static void AnswerFileDialog(const char* type, const char* typed)
    {
        // The handler runs later, inside the launch, and holds only the two pointers. What they
        // point to must still exist then, as string literals do.
        NSModalAnswers::push({ 1, 0, [type, typed](NSWindow* w) {
                                  // A failed ASSERT inside a handler leaves only the handler. The
                                  // modal run still ends with the response given in the push, and
                                  // the test body continues to its own checks.
                                  ASSERT_NE(w, nullptr);
                                  auto* popup = NSDynamicCast<NSPopUpButton>(
                                      tn::test::DialogControl(*w, CSpecifyFileDlog::kFileTypePopup));
                                  ASSERT_NE(popup, nullptr);
                                  // With a null type the loop ends before its first round and the
                                  // pop-up keeps its selection. A title that matches no item also
                                  // changes nothing, which then shows up in the checks of the
                                  // stored type.
                                  for (NSInteger i = 0; type && i < popup->numberOfItems(); ++i)
                                      if (popup->itemAtIndex(i)->title == type)
                                          popup->selectItemAtIndex(i);
                                  // Selecting an item from code does not send the control's
                                  // action, so the click is what tells the dialog that the type
                                  // was chosen. It is sent for a null type too, with the selection
                                  // unchanged.
                                  popup->performClick(nullptr);
                                  if (typed)
                                      NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, CSpecifyFileDlog::kPaths))
                                          ->setStringValue(typed);
                                  // Tag 1 is the OK button and tag 2 is Cancel in the dialogs
                                  // driven here; the same numbers serve as the modal responses.
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
    }
    // The calculation dialog's next run: what it opened with is kept, the
    // formula typed (unless null) and the button pressed.
    static void AnswerCalcDialog(std::string& opened, const char* typed, NSInteger button, double after = 0)
    {
        // Here `button` is both the run's response and the tag of the button to press. `opened` is
        // captured by reference, so the caller's string has to outlive the launch.
        NSModalAnswers::push({ button, after, [&opened, typed, button](NSWindow* w) {
                                  // If another kind of window took this answer, the handler
                                  // returns without touching `opened`. A caller that filled it
                                  // with a marker beforehand then sees the marker in its
                                  // comparison.
                                  auto* dialog = w ? NSDynamicCast<CalcDialogControllerMac>(w->windowController()) : nullptr;
                                  if (!dialog)
                                      return;
                                  // Read before anything is typed, so this is the formula the
                                  // dialog was opened on and not the one the test puts in.
                                  opened = dialog->calcFormulaEdit()->string();
                                  if (typed)
                                      dialog->calcFormulaEdit()->setString(typed);
                                  CocoaPerformClick(w->contentView()->viewWithTag(button));
                              } });
    }
    // The field picker's next run: the occurrence and field chosen, the
    // repetition typed (unless null), then the button clicked; the run ends
    // with the response.
    struct Seen {
        std::string occurrence;
        // True when the repetition edit exists and is not hidden. A picker without the control and
        // one that hides it count the same.
        bool repetition = false;
        // The same for the button beside the edit that opens the repetition in the calculation
        // dialog.
        bool calculated = false;
    };
    // `click` and `response` are separate because a refused OK does not close the picker. The test
    // then clicks 1 but passes 2 as the response, so that the run ends as a cancelled one;
    // otherwise both are the same number.
    static void AnswerFieldPicker(Seen& seen, const char* occurrence, const char* field, const char* repetition,
        NSInteger click, NSInteger response)
    {
        using D = CSpecifyFieldForScriptDlog;
        // The text pointers are copied, but `seen` is a reference that is filled during the
        // launch, so the caller keeps the object alive until LaunchDialog has returned.
        NSModalAnswers::push({ response, 0, [=, &seen](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  auto* tables = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(*w, D::kTablePopup));
                                  ASSERT_NE(tables, nullptr);
                                  // The index is negative when nothing is selected. That is
                                  // recorded as an empty occurrence and not used to look up an
                                  // item.
                                  const NSInteger shown = tables->indexOfSelectedItem();
                                  seen.occurrence = shown >= 0 ? tables->itemAtIndex(shown)->title : "";
                                  auto* edit = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, D::kRepetition));
                                  seen.repetition = edit && !edit->isHidden();
                                  NSView* specify = tn::test::DialogControl(*w, D::kRepetitionCalc);
                                  seen.calculated = specify && !specify->isHidden();
                                  for (NSInteger i = 0; i < tables->numberOfItems(); ++i)
                                      if (tables->itemAtIndex(i)->title == occurrence)
                                          tables->selectItemAtIndex(i);
                                  // The click makes the dialog list the chosen occurrence's
                                  // fields. It has to come before the row is picked, since the row
                                  // is looked up by name in the list as it then stands.
                                  tables->performClick(nullptr);
                                  tn::test::DialogPickRow(*w, D::kFieldList, field);
                                  if (edit && repetition) {
                                      // Selecting first makes the insertion replace the old text,
                                      // as typing over it would. Inserting an empty string
                                      // therefore empties the edit, which the "empty" case relies
                                      // on.
                                      edit->selectText();
                                      edit->insertText(Vireo::unistring::FromUTF8(repetition).str());
                                  }
                                  CocoaPerformClick(tn::test::DialogControl(*w, click));
                              } });
    }
    // Puts the target field into one string: occurrence, field, repetition in brackets, then the
    // repetition's calculation if there is one, then "named" if the target bit is set. A step with
    // repetition 0 and the calculation 2 + 1 reads "Appointments::TransferStatus[0] 2 + 1 named".
    static std::string Field(NativeScript& script, int step)
    {
        const TNScriptStep& s = *script.GetStepList()->Get(int16_t(step));
        const Vireo::ScriptFieldSpec f = s.GetFieldSpec(TNScriptStep::kField);
        // Null when the step has no repetition calculation. The text then has nothing between the
        // bracket and "named", so a test can tell a plain number from a formula.
        const Vireo::ScriptCalculation* calc = s.GetCalculation(TNScriptStep::kRepetition);
        return f.table.ToUTF8() + "::" + f.field.ToUTF8() + "[" + std::to_string(f.repetition) + "]"
            + (calc ? " " + calc->formula.ToUTF8() : "") + ((s.optionBits & kTargetsField) ? " named" : "");
    }
    // Gives "(none)" for a missing calculation, which keeps it apart from a calculation whose
    // formula is empty.
    static std::string Formula(NativeScript& script, int step, uint16_t setting)
    {
        const Vireo::ScriptCalculation* calc = script.GetStepList()->Get(int16_t(step))->GetCalculation(setting);
        return calc ? calc->formula.ToUTF8() : "(none)";
    }
};

// Specify of a formula option runs the calculation dialog on the step's
// formula: OK stores the dialog's formula as one undoable change, Cancel
// leaves the script clean and its history empty.
TEST_F(ScriptStepDialogsTest, SpecifyRunsTheCalculationDialogOnTheOption)
{
    // The value starts with result type 1, while its case expects 2 after OK. The type is
    // therefore shown to come from the target field and not to be carried over from the old
    // calculation.
    TNScriptStep setField = TNScriptStep(RB::kStepSetField)
                                .SetFieldSpec(TNScriptStep::kField, { u"Appointments", u"TransferStatus", 1 })
                                .SetCalculation(TNScriptStep::kValue, { u"1", {}, 1 });
    setField.optionBits = kTargetsField;
    TNScriptStep byName = TNScriptStep(kSetFieldByName).SetCalculation(TNScriptStep::kTarget, { u"\"Fee\"", {}, 1 });
    byName.optionBits = kTargetByName;
    // The `step` of a case is an index into this list: 0 is the condition, 1 the field step, 2 the
    // step that names its field by formula. The last step closes the If.
    const std::vector<TNScriptStep> steps = {
        TNScriptStep(RB::kStepIf).SetCalculation(TNScriptStep::kValue, { u"TransferStatus > 1", u"Appointments", 2 }),
        setField, byName, TNScriptStep(RB::kStepEndIf) };
    struct Case {
        const char* what;
        int step;
        // Index into the step's visible parameters, which is not the setting's number: the field
        // step has its value at option 1, after the target field.
        size_t option;
        uint16_t setting;
        const char* typed;
        NSInteger button;
        // One flag stands for everything a change brings about: the launch returns true, the
        // script is dirty and open, and the view has one undoable command. When it is false all of
        // these must be absent.
        bool changed;
        const char* opened;
        const char* stored;
        // The result type stored with the formula.
        int16_t resultType;
    };
    // OK counts as a change even if the formula was not touched. An empty field name goes the
    // other way: OK is pressed and the dialog ends, but the launch reports false and the old "Fee"
    // formula stays, with no alert expected in the queue.
    const Case cases[] = {
        { "cancel", 0, 0, TNScriptStep::kValue, "TransferStatus = 9", 2, false, "TransferStatus > 1",
            "TransferStatus > 1", 2 },
        { "OK on a condition", 0, 0, TNScriptStep::kValue, "TransferStatus = 3", 1, true, "TransferStatus > 1",
            "TransferStatus = 3", 2 },
        { "OK unchanged", 0, 0, TNScriptStep::kValue, nullptr, 1, true, "TransferStatus > 1", "TransferStatus > 1", 2 },
        { "a field's value takes the field's type", 1, 1, TNScriptStep::kValue, "6 * 7", 1, true, "1", "6 * 7", 2 },
        { "an empty field name is refused", 2, 0, TNScriptStep::kTarget, "", 1, false, "\"Fee\"", "\"Fee\"", 1 },
        { "a field name by formula", 2, 0, TNScriptStep::kTarget, "\"Notes\"", 1, true, "\"Fee\"", "\"Notes\"", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view in each round starts with an empty undo history, so the counts below are the
        // case's own. It is declared before the script, which holds its address, and so is
        // destroyed after it.
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript(steps), &view);
        view.SetScript(&script);
        const std::string before = Formula(script, c.step, c.setting);
        std::vector<NativeScriptStepParameter*> options = script.GetScriptStep(int16_t(c.step))->GetVisibleParameters();
        // Guards the index used below; a step showing fewer options ends the test here and not
        // with a read past the end of the vector.
        ASSERT_GT(options.size(), c.option);
        // A marker that no case expects. If the dialog does not come up, the comparison below
        // fails on it.
        std::string opened = "(not opened)";
        AnswerCalcDialog(opened, c.typed, c.button);
        EXPECT_EQ(options[c.option]->LaunchDialog(), c.changed);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(Formula(script, c.step, c.setting), c.stored);
        EXPECT_EQ(script.GetStepList()->Get(int16_t(c.step))->GetCalculation(c.setting)->resultType, c.resultType);
        EXPECT_EQ(script.IsDirty(), c.changed);
        // The script was not opened by the test, so finding it open means the change opened it for
        // editing. A cancelled or refused run must not leave it open.
        EXPECT_EQ(script.IsOpen(), c.changed);
        EXPECT_EQ(view.GetCommandManager().UndoCount(), c.changed ? 1u : 0u);
        // Nothing was recorded in these cases, so there is nothing to undo, and the script was
        // just seen not to be open.
        if (!c.changed)
            continue;
        // A null result would mean that there was no command to undo. Undo has to bring back the
        // very formula read before the launch, and redo the stored one.
        ASSERT_NE(script.DoUndo(), nullptr);
        EXPECT_EQ(Formula(script, c.step, c.setting), before);
        ASSERT_NE(script.DoRedo(), nullptr);
        EXPECT_EQ(Formula(script, c.step, c.setting), c.stored);
        script.Abort();
    }
}

// A formula typed for an option that did not check opens the dialog on
// that text; on OK the option's new value comes back.
TEST_F(ScriptStepDialogsTest, AnInvalidTypedFormulaOpensTheDialogOnItself)
{
    ScriptView view(nullptr);
    NativeScript script(File(), AddScript({ TNScriptStep(RB::kStepIf)
                                                .SetCalculation(TNScriptStep::kValue, { u"1", u"Appointments", 2 }),
                                            TNScriptStep(RB::kStepEndIf) }),
        &view);
    view.SetScript(&script);
    NativeScriptStepParameter* condition = script.GetScriptStep(0)->GetVisibleParameters()[0];
    std::string opened;
    // The count before the pushes is the baseline, so the later check asks only that the two
    // answers added here were both used.
    const size_t before = NSModalAnswers::count();
    // The dialog shows the formula's error as it opens, and is answered
    // after it.
    AnswerCalcDialog(opened, "TransferStatus > 4", 1, 0.5);
    // The dialog's own answer waits 0.5, which gives the alert time to come up over the dialog and
    // take this one. The null handler means that the alert is just dismissed with its first
    // button.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    // A value that is neither the typed formula nor the answer, so the check below shows that the
    // call really wrote its result here.
    Vireo::unistring value = u"stale";
    // The open parenthesis makes the formula fail its check, which is what sends it to the dialog
    // instead of straight into the step.
    EXPECT_TRUE(condition->LaunchCalcUI(u"TransferStatus > (", value, false));
    EXPECT_EQ(NSModalAnswers::count(), before);
    EXPECT_EQ(opened, "TransferStatus > (");
    EXPECT_EQ(value.ToUTF8(), "TransferStatus > 4");
    // After a valid answer the option must not hold on to the text that failed.
    EXPECT_TRUE(condition->GetInvalidString().empty());
    // The new formula is expected in the script as well as in the value handed back.
    EXPECT_EQ(Formula(script, 0, TNScriptStep::kValue), "TransferStatus > 4");
    script.Abort();
}

// The target field comes from the picker: it starts on the step's field
// (or the window's occurrence), and a repetition typed as a number in range
// is stored as the repetition, anything else as its calculation.
TEST_F(ScriptStepDialogsTest, TheTargetFieldIsPickedWithItsRepetition)
{
    // Starts with repetition 1 and a calculation side by side, so before the picker runs Field()
    // gives "Appointments::TransferStatus[1] 2 + 1 named". An OK that keeps the calculation sets
    // the number to 0, which tells it apart from a cancelled run.
    TNScriptStep named = TNScriptStep(RB::kStepSetField)
                             .SetFieldSpec(TNScriptStep::kField, { u"Appointments", u"TransferStatus", 1 })
                             .SetCalculation(TNScriptStep::kRepetition, { u"2 + 1", {}, 2 });
    named.optionBits = kTargetsField;
    // Step 0 has no field yet, so its picker has only the window's occurrence, Patients, to open
    // on. Step 1 opens on the occurrence of its own field, Appointments.
    const std::vector<TNScriptStep> steps = { TNScriptStep(RB::kStepSetField), named };
    struct Case {
        const char* what;
        int step;
        const char* occurrence;
        const char* field;
        const char* repetition;
        NSInteger button;
        bool changed;
        const char* opensOn;
        // Read only for cases that change the step. The others are compared with what the step
        // held before the launch.
        const char* stored;
    };
    // Traced through Field(): "5" is in range and gives [5] with no calculation, while "40000" and
    // "0" are out of range and give [0] followed by the text as a formula. An empty edit means
    // repetition 1. Typing "3" over a calculation removes the calculation, and a null leaves the
    // edit as it opened, so 2 + 1 is kept.
    const Case cases[] = {
        { "a number", 0, "Patients", "LastName", "5", 1, true, "Patients", "Patients::LastName[5] named" },
        { "out of range", 0, "Patients", "LastName", "40000", 1, true, "Patients", "Patients::LastName[0] 40000 named" },
        { "zero", 0, "Patients", "LastName", "0", 1, true, "Patients", "Patients::LastName[0] 0 named" },
        { "empty", 0, "Patients", "FirstName", "", 1, true, "Patients", "Patients::FirstName[1] named" },
        { "a number replaces a calculation", 1, "Patients", "LastName", "3", 1, true, "Appointments",
            "Patients::LastName[3] named" },
        { "the calculation kept", 1, "Appointments", "TransferStatus", nullptr, 1, true, "Appointments",
            "Appointments::TransferStatus[0] 2 + 1 named" },
        { "a formula that does not read stays open", 1, "Patients", "LastName", "2 +", 1, false, "Appointments",
            "Appointments::TransferStatus[1] 2 + 1 named" },
        { "cancel", 1, "Patients", "LastName", "7", 2, false, "Appointments",
            "Appointments::TransferStatus[1] 2 + 1 named" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript(steps), &view);
        view.SetScript(&script);
        const std::string before = Field(script, c.step);
        NativeScriptStepParameter* target = script.GetScriptStep(int16_t(c.step))->GetVisibleParameters()[0];
        Seen seen;
        // OK was clicked but no change is expected: the dialog refuses the text and stays open.
        // The run then needs response 2 to end, and a second answer for the alert, which opens
        // after the picker.
        const bool refused = !c.changed && c.button == 1;
        AnswerFieldPicker(seen, c.occurrence, c.field, c.repetition, c.button, refused ? 2 : c.button);
        if (refused)
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_EQ(target->LaunchDialog(), c.changed);
        EXPECT_EQ(seen.occurrence, c.opensOn);
        // This step accepts a calculated repetition, so both the edit and its button have to be
        // visible, whatever the case goes on to do.
        EXPECT_TRUE(seen.repetition && seen.calculated);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(Field(script, c.step), c.changed ? std::string(c.stored) : before);
        EXPECT_EQ(view.GetCommandManager().UndoCount(), c.changed ? 1u : 0u);
        if (c.changed) {
            // Undo has to restore the occurrence, the field, the repetition and its calculation
            // together, since `before` holds all of them in one string.
            ASSERT_NE(script.DoUndo(), nullptr);
            EXPECT_EQ(Field(script, c.step), before);
        }
        script.Abort();
    }
}

// Insert-style steps ask a whole-number repetition, and one step none.
TEST_F(ScriptStepDialogsTest, SomeStepsAskAWholeRepetitionOrNone)
{
    // Compare with the field step above, where a number out of range becomes a calculation. These
    // steps have no calculation to fall back on, so 32001 is refused with an alert and the step
    // keeps its empty field.
    const struct {
        int16_t id;
        const char* typed;
        bool repetition;
        const char* stored; // null: refused
    } cases[] = {
        { 87, "4", true, "Patients::LastName[4]" },
        // Refused by the entry's range: the dialog stays open.
        { 87, "32001", true, nullptr },
        { 154, nullptr, false, "Patients::LastName[1]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript({ TNScriptStep(c.id) }), &view);
        view.SetScript(&script);
        NativeScriptStep* step = script.GetScriptStep(0);
        ASSERT_NE(step, nullptr) << script.GetStepCount();
        // The picker is called on the step itself here and not through a parameter's LaunchDialog,
        // so the test opens the script for editing first.
        ASSERT_TRUE(script.Open());
        Seen seen;
        AnswerFieldPicker(seen, "Patients", "LastName", c.typed, 1, c.stored ? 1 : 2);
        if (!c.stored)
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        // The refused case clicks OK, but its run ends with response 2, and the launch must then
        // report that nothing was picked.
        EXPECT_EQ(step->LaunchFieldPicker(0), c.stored != nullptr);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(seen.repetition, c.repetition);
        // The button for a calculated repetition must stay out of sight for all of these steps,
        // including those that show the edit.
        EXPECT_FALSE(seen.calculated);
        // "::[1]" is how Field() prints a step with no field: empty occurrence, empty field name,
        // repetition 1 and no target bit.
        EXPECT_EQ(Field(script, 0), c.stored ? c.stored : "::[1]");
        script.Abort();
    }
}

// Given a layout, the picker opens on the layout's fields in order; another
// occurrence lists its own fields, and OK takes the row's occurrence.
TEST_F(ScriptStepDialogsTest, WithALayoutThePickerOpensOnTheLayoutsFields)
{
    using D = CSpecifyFieldForScriptDlog;
    // This reference keeps the layout alive while the dialog works with the raw pointer passed to
    // it below.
    const Vireo::RefCountedObjPtr<Vireo::TNLayout> layout =
        m_fu->GetLayoutCatalog().FindLayoutByName(u"Appointments by Patient");
    ASSERT_TRUE(layout);
    std::string opensOn;
    std::vector<std::string> layoutRows, therapistRows;
    NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
                              ASSERT_NE(w, nullptr);
                              auto* tables = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(*w, D::kTablePopup));
                              ASSERT_NE(tables, nullptr);
                              opensOn = tables->itemAtIndex(tables->indexOfSelectedItem())->title;
                              // Taken before the pop-up is touched, so these are the rows the
                              // dialog opened with.
                              layoutRows = tn::test::DialogListRows(*w, D::kFieldList);
                              for (NSInteger i = 0; i < tables->numberOfItems(); ++i)
                                  if (tables->itemAtIndex(i)->title == "Therapists")
                                      tables->selectItemAtIndex(i);
                              tables->performClick(nullptr);
                              therapistRows = tn::test::DialogListRows(*w, D::kFieldList);
                              // The first item is the layout again. Going back to it is needed
                              // because the row picked next, "Patients::FirstName", is in the
                              // layout's list and not among the therapist fields.
                              tables->selectItemAtIndex(0);
                              tables->performClick(nullptr);
                              tn::test::DialogPickRow(*w, D::kFieldList, "Patients::FirstName");
                              CocoaPerformClick(tn::test::DialogControl(*w, 1));
                          } });
    // Starts out blank and is filled by the dialog on OK, so the comparison at the end sees only
    // what the picker wrote.
    Vireo::DBFieldSpec spec;
    EXPECT_EQ(D(*m_fu, spec, layout.get()).DoModal(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(opensOn, "Current Layout (“Appointments by Patient”)");
    // The exact order counts. The layout's own fields stand without a prefix and come first;
    // fields reached through another occurrence carry its name.
    EXPECT_EQ(layoutRows, (std::vector<std::string> { "AppointmentCount", "Date", "Diagnosis", "Method", "Quantity",
                              "ServiceCode", "Time", "TotalUnits", "Patients::FirstName", "Patients::LastName" }));
    // For an occurrence other than the layout entry the rows start with "::" and leave out the
    // occurrence, which the pop-up already shows.
    EXPECT_EQ(therapistRows, (std::vector<std::string> { "::Id", "::Name", "::Qualification" }));
    Vireo::DBSchema& schema = m_fu->GetSchema();
    // An occurrence and its table have different keys. The spec keeps the occurrence, but the
    // field has to be looked up in the table behind it.
    const uint64_t patients = schema.FindTableAlias(u"Patients");
    EXPECT_EQ(spec, (Vireo::DBFieldSpec { patients, schema.FindField(schema.GetAliasTable(patients), u"FirstName"), 1 }));
}

// Specify beside the repetition edits it in the calculation dialog: OK puts
// the dialog's formula into the edit, Cancel leaves the edit's text.
TEST_F(ScriptStepDialogsTest, TheRepetitionIsEditedInTheCalculationDialog)
{
    using D = CSpecifyFieldForScriptDlog;
    // With OK the edit holds "3 * 2", which is not a plain number, so it is stored as a
    // calculation beside repetition 0. With Cancel the edit still holds "1" and the step gets
    // repetition 1.
    const struct {
        const char* typed;
        NSInteger button;
        const char* shown;
        const char* stored;
    } cases[] = {
        { "3 * 2", 1, "3 * 2", "Patients::LastName[0] 3 * 2 named" },
        { "3 * 2", 2, "1", "Patients::LastName[1] named" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript({ TNScriptStep(RB::kStepSetField) }), &view);
        view.SetScript(&script);
        std::string opened, shown;
        NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  // No occurrence is chosen, so the field is taken from the one
                                  // the picker opens on; that is why the stored text says
                                  // Patients.
                                  tn::test::DialogPickRow(*w, D::kFieldList, "LastName");
                                  // This click runs the calculation dialog inside the picker's own
                                  // run and returns once that dialog is closed. Only then does the
                                  // next line read what it left in the edit.
                                  CocoaPerformClick(tn::test::DialogControl(*w, D::kRepetitionCalc));
                                  shown = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, D::kRepetition))->stringValue();
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        // Pushed after the picker's answer although it is used while that one is still being
        // carried out: the picker's window opens first.
        AnswerCalcDialog(opened, c.typed, c.button);
        // True in both rounds. `button` belongs to the calculation dialog alone, and the picker
        // itself is closed with OK each time.
        EXPECT_TRUE(script.GetScriptStep(0)->GetVisibleParameters()[0]->LaunchDialog());
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(opened, "1");
        EXPECT_EQ(shown, c.shown);
        // This is a static, so a value left behind by the nested run would carry over into later
        // dialogs. It has to be back at 0.
        EXPECT_EQ(CTNCalculationEditCtl::mShowAlert, 0);
        EXPECT_EQ(Field(script, 0), c.stored);
        script.Abort();
    }
}

// A file step's paths are edited as lines: OK checks each (kind, file
// name) and stores them with the open and mail options; a bad line keeps
// the dialog open with error 3431 and changes nothing.
TEST_F(ScriptStepDialogsTest, AFileStepsPathsAreEditedAsLines)
{
    using D = CSpecifyFileDlog;
    constexpr int16_t kSaveACopy = 37;
    // The step starts with one file, so an added line, a replaced list and a refused edit each
    // leave a different text.
    TNScriptStep saveCopy = TNScriptStep(kSaveACopy).SetTextData(ScriptRuntime::kPathList, u"file:Old.tnp12");
    struct Case {
        const char* what;
        const char16_t* typed; // null: the Add File button asks
        // Whether the handler also clicks the first option. The bit stored for it is checked
        // against the same flag, so it must be clear wherever the option was not clicked.
        bool open;
        const char16_t* stored; // null: refused
    };
    // A list separates its lines with \r. In the first case "FILE:" is stored as "file:" and the
    // blank line between the two paths goes away. A wholly empty text is accepted and empties the
    // list, while "\r\r", which has lines but no path, is refused. The added file goes on a line
    // of its own after the existing one, written relative to the test folder.
    const Case cases[] = {
        { "kinds folded, empty lines skipped", u"FILE:Copies/a.tnp12\r\r/tmp/b.tnp12", true,
            u"file:Copies/a.tnp12\r/tmp/b.tnp12" },
        { "a variable", u"$path", false, u"$path" },
        { "emptied", u"", false, u"" },
        { "an unknown kind", u"image:a.png", false, nullptr },
        { "no file name", u"file:Copies/", false, nullptr },
        { "empty lines only", u"\r\r", false, nullptr },
        { "added beside the file", nullptr, false, u"file:Old.tnp12\rfilelinux:Asked.tnp12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript({ saveCopy }), &view);
        view.SetScript(&script);
        NativeScriptStepParameter* paths = script.GetScriptStep(0)->GetVisibleParameters()[0];
        // Makes sure that the first visible option is the path list before a file dialog's answer
        // is queued for it.
        ASSERT_EQ(paths->GetParameterDialogType(), Vireo::DialogParameter::kFilePicker);
        std::string shown;
        // A refused list leaves the dialog open after OK, so the run has to be ended with response
        // 2.
        NSModalAnswers::push({ c.stored ? 1 : 2, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  auto* edit = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, D::kPaths));
                                  // Read ahead of the edit, to check below that the dialog opened
                                  // on the step's stored path.
                                  shown = edit->stringValue();
                                  if (c.typed)
                                      edit->setStringValue(Vireo::unistring(c.typed).ToUTF8());
                                  else
                                      CocoaPerformClick(tn::test::DialogControl(*w, D::kSpecifyButton));
                                  if (c.open)
                                      CocoaPerformClick(tn::test::DialogControl(*w, D::kFirstOption));
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        // The panel is opened by the Add File click inside the handler above, so its answer comes
        // second. The handler only sets the chosen URL; the response does the rest.
        if (!c.typed)
            NSModalAnswers::push({ NSModalResponseOK, 0, [this](NSWindow* w) {
                                      NSDynamicCast<NSSavePanel>(w)->setURL(m_dir / "Asked.tnp12");
                                  } });
        if (!c.stored)
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_EQ(paths->LaunchDialog(), c.stored != nullptr);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(shown, "file:Old.tnp12");
        const TNScriptStep& step = *script.GetStepList()->Get(0);
        // After a refusal the step must still hold the path it started with, not the part of the
        // list that was valid.
        EXPECT_EQ(step.GetTextData(ScriptRuntime::kPathList).ToUTF8(),
            Vireo::unistring(c.stored ? c.stored : u"file:Old.tnp12").ToUTF8());
        EXPECT_EQ((step.optionBits & ScriptRuntime::kOpenCopyBit) != 0, c.open);
        // The paths and the option bit are stored as one command, so a case that changes both
        // still counts one.
        EXPECT_EQ(view.GetCommandManager().UndoCount(), c.stored ? 1u : 0u);
        EXPECT_FALSE(std::filesystem::exists(m_dir / "Asked.tnp12")) << "asking copies nothing";
        script.Abort();
    }
}

// The options of Add Account open the add-account dialog: OK stores its
// formulas and privilege set in the step as one undoable change, Cancel
// leaves the step as it was.
TEST_F(ScriptStepDialogsTest, AddAccountOptionsOpenTheAddAccountDialog)
{
    using A = TNAddAccountControllerMac;
    // Cancel runs first, then OK, each on a newly added script, so nothing stored by one round can
    // be seen by the other.
    for (const NSInteger button : { 2, 1 }) {
        SCOPED_TRACE(button == 1 ? "OK" : "Cancel");
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript({ TNScriptStep(134) }), &view);
        view.SetScript(&script);
        const std::vector<NativeScriptStepParameter*> options = script.GetScriptStep(0)->GetVisibleParameters();
        ASSERT_EQ(options.size(), 1u);
        ASSERT_EQ(options[0]->GetParameterDialogType(), Vireo::DialogParameter::kAddAccountDialog);
        std::string chosenSet;
        NSModalAnswers::push({ button, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  auto* sets = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(*w, A::kPrivilegeSetTag));
                                  // Looks for the first item after the top one that can really be
                                  // chosen, leaving out disabled items, separators and the entry
                                  // that makes a new set. It stops as soon as a title has been
                                  // recorded, so no set name of the sample file is written into
                                  // the test.
                                  for (NSInteger i = 1; i < sets->numberOfItems() && chosenSet.empty(); ++i)
                                      if (sets->itemAtIndex(i)->enabled && !sets->itemAtIndex(i)->separator
                                          && sets->itemAtIndex(i)->title.find("New Privilege Set") == std::string::npos) {
                                          tn::test::DialogChoose(*w, A::kPrivilegeSetTag, i);
                                          chosenSet = sets->itemAtIndex(i)->title;
                                      }
                                  // The dialog takes formulas, so the typed text carries its own
                                  // quotes: the account name is the string literal "clerk" and is
                                  // stored with the quotes.
                                  for (auto [tag, text] : { std::pair { A::kAccountNameTag, "\"clerk\"" }, { A::kPasswordTag, "\"pw1\"" } }) {
                                      auto* field = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, tag));
                                      field->selectText();
                                      field->insertText(Vireo::unistring::FromUTF8(text).str());
                                  }
                                  CocoaPerformClick(tn::test::DialogControl(*w, button));
                              } });
        EXPECT_EQ(options[0]->LaunchDialog(), button == 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // Without a usable set in the file the comparison of set names further down would mean
        // nothing, so the test stops here.
        ASSERT_FALSE(chosenSet.empty()) << "the file has a privilege set to choose";
        // The model is given the address of a copy, so nothing it does while it is read can alter
        // the script's own step.
        TNScriptStep step = *script.GetStepList()->Get(0);
        TNAddAccountModel stored(*m_fu, &step);
        EXPECT_EQ(stored.GetAccountNameCalc().ToUTF8(), button == 1 ? "\"clerk\"" : "");
        EXPECT_EQ(stored.GetPasswordCalc().ToUTF8(), button == 1 ? "\"pw1\"" : "");
        // The privilege sets are loaded before the step's key is turned into an index, because
        // that index is used to look up a name in the loaded list.
        stored.LoadCatalogUIData();
        const int set = stored.GetIndexFromPrivilegesKey();
        const auto items = stored.GetCatalogUIItemList();
        // A negative index, or one past the end of the list, is read as no set at all, which is
        // the result expected after Cancel.
        EXPECT_EQ(set >= 0 && size_t(set) < items.size() ? items[size_t(set)].name.ToUTF8() : "(none)",
            button == 1 ? chosenSet : std::string("(none)"));
        EXPECT_EQ(view.GetCommandManager().UndoCount(), button == 1 ? 1u : 0u);
        script.Abort();
    }
}

// The import and export steps choose their file type in the dialog's
// pop-up: the step keeps it with its paths and the dialog opens on it
// again; Cancel or an emptied list keeps no type. The export step names
// the type for the export to write; its stored export options take the
// new type's character set.
TEST_F(ScriptStepDialogsTest, TheImportAndExportStepsKeepTheirFileType)
{
    using D = CSpecifyFileDlog;
    using T = Vireo::TNTranslationData;
    constexpr uint16_t kFileTypeSetting = 44, kCharsetSetting = 9;
    constexpr uint32_t kExportOptions = 0x8000;
    constexpr int64_t kUTF8 = 5, kWindows = 2, kDOS = 1;
    struct Case {
        const char* what;
        int16_t step;
        // The type shown before anything is chosen: the import steps start on all types, the
        // export step on tab-separated text.
        const char* startsOn;
        const char* chosen;
        const char* typed;
        NSInteger button;
        Vireo::QuadChar kept; // FTNone: none kept
        const char* written; // the type the export writes
        bool options = false; // the step has stored export options in UTF-8
        int64_t charset = 0; // their character set after (0: none stored)
    };
    // In the "emptied list" case OK is pressed and the launch succeeds, yet no type is kept,
    // because there is no path for it to belong to. The last three cases start with stored options
    // in UTF-8: the text type moves them to the Windows set, dBASE to the DOS one, and Cancel
    // leaves UTF-8.
    const Case cases[] = {
        { "import", 35, "All Available", "Comma-Separated Text Files", "file:in.csv", 1, T::FTCommaSep, "" },
        { "export", 36, "Tab-Separated Text", "XML", "file:out.xml", 1, T::FTXML, "xml" },
        { "export as text", 36, "Tab-Separated Text", "Comma-Separated Text", "file:out.txt", 1, T::FTCommaSep, "csv" },
        { "folder import", 139, "All Available", "Excel Workbooks", "file:in.xlsx", 1, T::FTExcel2007, "" },
        { "cancel", 36, "Tab-Separated Text", "XML", "file:out.xml", 2, T::FTNone, "" },
        { "an emptied list", 35, "All Available", "dBASE Files", "", 1, T::FTNone, "" },
        { "options to text", 36, "Tab-Separated Text", "Comma-Separated Text", "file:out.csv", 1, T::FTCommaSep, "csv",
            true, kWindows },
        { "options to dBASE", 36, "Tab-Separated Text", "dBASE", "file:out.dbf", 1, T::FTDBase, "dbf", true, kDOS },
        { "options kept on cancel", 36, "Tab-Separated Text", "dBASE", "file:out.dbf", 2, T::FTNone, "", true, kUTF8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptView view(nullptr);
        TNScriptStep start(c.step);
        // Only these cases store export options up front. Elsewhere the character set is absent
        // and has to stay absent, which the check below reads as 0.
        if (c.options) {
            start.optionBits |= kExportOptions;
            start.SetNumericData(kCharsetSetting, kUTF8);
        }
        NativeScript script(File(), AddScript({ start }), &view);
        view.SetScript(&script);
        NativeScriptStepParameter* paths = script.GetScriptStep(0)->GetVisibleParameters()[0];
        ASSERT_EQ(paths->GetParameterDialogType(), Vireo::DialogParameter::kFilePicker);
        std::string startsOn, reopensOn;
        // Queues one run of the file dialog; used for the first run and again for reopening. The
        // inner handler runs after this lambda has returned, but `shown` refers to the caller's
        // string, which is still there.
        const auto answer = [&](std::string& shown, const char* choose, const char* typed, NSInteger button) {
            NSModalAnswers::push({ button, 0, [&shown, choose, typed, button](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      auto* popup = NSDynamicCast<NSPopUpButton>(tn::test::DialogControl(*w, D::kFileTypePopup));
                                      ASSERT_NE(popup, nullptr);
                                      // Other file steps use the same dialog, so it is checked
                                      // that the pop-up and its label are visible for these steps.
                                      EXPECT_FALSE(popup->isHidden());
                                      EXPECT_FALSE(tn::test::DialogControl(*w, D::kFileTypeLabel)->isHidden());
                                      // Read before the selection changes: the title the dialog
                                      // opened on.
                                      shown = popup->stringValue();
                                      for (NSInteger i = 0; choose && i < popup->numberOfItems(); ++i)
                                          if (popup->itemAtIndex(i)->title == choose)
                                              popup->selectItemAtIndex(i);
                                      popup->performClick(nullptr);
                                      if (typed)
                                          NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, D::kPaths))->setStringValue(typed);
                                      CocoaPerformClick(tn::test::DialogControl(*w, button));
                                  } });
        };
        answer(startsOn, c.chosen, c.typed, c.button);
        // An XML export's options are asked for with the type; left as they are here.
        if (c.kept == T::FTXML)
            NSModalAnswers::push({ 2, 0, [](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      // Cancels only the XML options. The file dialog was already
                                      // closed with OK, so the launch below is still expected to
                                      // succeed and to keep the type.
                                      CocoaPerformClick(tn::test::DialogControl(*w, 2));
                                  } });
        EXPECT_EQ(paths->LaunchDialog(), c.button == 1);
        EXPECT_EQ(startsOn, c.startsOn);
        const TNScriptStep& step = *script.GetStepList()->Get(0);
        int64_t stored = 0;
        // The type counts as kept only if the option bit and the number are both there; a number
        // left behind without its bit reads as no type.
        const bool kept = (step.optionBits & 0x20) && step.GetNumericData(kFileTypeSetting, stored);
        EXPECT_EQ(kept ? Vireo::QuadChar(uint32_t(stored)) : T::FTNone, c.kept);
        // The name of the written type is expected only from the export step, such as "csv" for
        // comma-separated text. For imports and cancelled runs it stays empty.
        EXPECT_EQ(step.GetTextData(7).ToUTF8(), c.written);
        int64_t charset = 0;
        // Leaves the 0 from the line above in place if the step has no character set, and 0 is
        // what the cases without options expect.
        step.GetNumericData(kCharsetSetting, charset);
        EXPECT_EQ(charset, c.charset);
        // Reopens the dialog where a type was kept. The parameters are fetched again and not
        // reused from before the step was changed.
        if (c.kept != T::FTNone) {
            paths = script.GetScriptStep(0)->GetVisibleParameters()[0];
            // Null for both texts and Cancel: this run only looks at the pop-up. As it does not
            // end with OK, no XML options dialog follows and no answer is queued for one.
            answer(reopensOn, nullptr, nullptr, 2);
            EXPECT_FALSE(paths->LaunchDialog());
            EXPECT_EQ(reopensOn, c.chosen);
        }
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        script.Abort();
    }
}

// An export step writing a workbook asks for the sheet and its properties
// as calculations with the type; OK stores them with the bit that says the
// step has them, Cancel stores nothing.
TEST_F(ScriptStepDialogsTest, AnExportToAWorkbookAsksForItsOptionsAsCalculations)
{
    using X = CExcelExportOptionsVovozeVidid;
    // The button is the one pressed in the options dialog. The file dialog before it is answered
    // with OK in both rounds.
    for (const NSInteger button : { 1, 2 }) {
        SCOPED_TRACE(button);
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript({ TNScriptStep(36) }), &view);
        view.SetScript(&script);
        NativeScriptStepParameter* paths = script.GetScriptStep(0)->GetVisibleParameters()[0];
        AnswerFileDialog("Excel Workbook", "file:out.xlsx");
        std::string title;
        bool namesChecked = false;
        NSModalAnswers::push({ button, 0, [&, button](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  title = w->title();
                                  auto* names = NSDynamicCast<NSButton>(tn::test::DialogControl(*w, X::kFieldNames));
                                  ASSERT_NE(names, nullptr);
                                  // The state is recorded before the next line clears it, so the
                                  // check below sees the default and not the test's own setting.
                                  namesChecked = names->state() != 0;
                                  names->setState(0);
                                  // Sheet first and author last, written to four controls whose
                                  // tags follow each other from kWorksheet. The empty third text
                                  // leaves one property without a formula.
                                  const char* texts[] = { "\"Visits\"", "\"Week \" & 2", "", "Get(AccountName)" };
                                  for (int i = 0; i < 4; ++i)
                                      NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, X::kWorksheet + i))->setStringValue(texts[i]);
                                  CocoaPerformClick(tn::test::DialogControl(*w, button));
                              } });
        // Cancelling the options does not cancel the launch, since the path and the type have
        // already been accepted.
        EXPECT_TRUE(paths->LaunchDialog());
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(title, "Excel Options for Export");
        EXPECT_TRUE(namesChecked) << "names go out unless the step says otherwise";
        const TNScriptStep& step = *script.GetStepList()->Get(0);
        EXPECT_EQ((step.optionBits & X::kOptionsGiven) != 0, button == 1);
        const Vireo::ScriptCalculation* sheet = step.GetCalculation(X::kWorksheetSetting);
        // The settings are numbered in the same order as the controls, so the fourth text, typed
        // as Get(AccountName), is found three after the worksheet's.
        const Vireo::ScriptCalculation* author = step.GetCalculation(X::kWorksheetSetting + 3);
        // The step stores the opposite of the check box: names switched off give 1. After Cancel
        // nothing is stored and the 0 set here remains.
        int64_t omit = 0;
        step.GetNumericData(X::kOmitNamesSetting, omit);
        if (button == 1) {
            // Stops the test before either pointer is used if one of the calculations was not
            // stored.
            ASSERT_TRUE(sheet && author);
            EXPECT_EQ(sheet->formula.ToUTF8(), "\"Visits\"");
            EXPECT_EQ(author->formula.ToUTF8(), "Get ( AccountName )") << "stored as the check wrote it";
            EXPECT_EQ(omit, 1);
        } else {
            EXPECT_FALSE(sheet || author);
            EXPECT_EQ(omit, 0);
        }
        script.Abort();
    }
}

// An XML export step asks for its format and style sheet with the type.
// The style sheet starts off with the location remembered; each source
// opens its chooser at once; OK stores the chosen source and its text,
// Cancel nothing, and the next run shows what is stored.
TEST_F(ScriptStepDialogsTest, AnXMLExportStepAsksForItsStyleSheet)
{
    using D = CSpecifyFileDlog;
    using X = CXMLExportDefinition;
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before a dialog looks for it. missing.xsl is not created, which makes the list in the
    // "files" case skip to its second line.
    std::ofstream(m_dir / "list.xsl") << "<x/>";
    // The dialog shows the file it found as a full path in quotes, not as the relative line that
    // was typed.
    const std::string listShown = "\"" + (m_dir / "list.xsl").string() + "\"";
    // `radio` is the control clicked and `source` the number stored for it: 1 for files, 2 for the
    // location, 3 for the calculation, and 0 when no style sheet was stored.
    const struct {
        const char* name;
        short radio;
        const char* typed;
        NSInteger button;
        int16_t source;
        const char* stored;
    } cases[] = {
        { "location", X::kFromLocation, "sheets/list.xsl", 1, 2, "sheets/list.xsl" },
        { "calculation", X::kFromCalc, "\"list\" & \".xsl\"", 1, 3, "\"list\" & \".xsl\"" },
        { "files", X::kFromFile, "missing.xsl\nfile:list.xsl", 1, 1, "missing.xsl\rfile:list.xsl" },
        { "cancelled", X::kFromLocation, "other.xsl", 2, 0, "" },
    };
    auto control = [](NSWindow& w, int id) { return NSDynamicCast<NSButton>(tn::test::DialogControl(w, id)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript({ TNScriptStep(36) }), &view);
        view.SetScript(&script);
        NativeScriptStepParameter* paths = script.GetScriptStep(0)->GetVisibleParameters()[0];
        AnswerFileDialog("XML", "file:out.xml");
        bool startedOff = false, locationRemembered = false, focused = false;
        std::string shownFile;
        NSModalAnswers::push({ c.button, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  // Before the style sheet is turned on its box has to be clear
                                  // and the source buttons disabled. These two are read first
                                  // because the click below changes both.
                                  startedOff = control(*w, X::kUseXSL)->state() == 0
                                      && !control(*w, X::kFromLocation)->isEnabled();
                                  CocoaPerformClick(control(*w, X::kUseXSL));
                                  auto* location = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, X::kLocation));
                                  locationRemembered = control(*w, X::kFromLocation)->state() != 0 && location->isEnabled();
                                  focused = w->firstResponder() == location;
                                  // The location is already the chosen source, so its case only
                                  // types the text. For the others the click itself opens the file
                                  // list or the calculation dialog, and returns when that is
                                  // closed.
                                  if (c.radio != X::kFromLocation)
                                      CocoaPerformClick(control(*w, c.radio));
                                  else
                                      location->setStringValue(c.typed);
                                  // Read after the source's chooser has finished, when a chosen
                                  // file list has already been turned into the name on display.
                                  shownFile = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, X::kFileName))->stringValue();
                                  CocoaPerformClick(tn::test::DialogControl(*w, c.button));
                              } });
        // Declared outside the condition because the queued handler writes into it during the
        // launch, after the `if` has ended.
        std::string opened;
        if (c.radio == X::kFromCalc)
            AnswerCalcDialog(opened, c.typed, 1);
        // At most one of the two choosers opens in a case, and only its answer may be queued;
        // another one would be left over and fail the count.
        if (c.radio == X::kFromFile)
            NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, D::kPaths))->setStringValue(c.typed);
                                      CocoaPerformClick(tn::test::DialogControl(*w, 1));
                                  } });
        EXPECT_TRUE(paths->LaunchDialog());
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(startedOff);
        EXPECT_TRUE(locationRemembered);
        EXPECT_TRUE(focused) << "turning the style sheet on puts the focus into the location";
        if (c.radio == X::kFromFile) {
            EXPECT_EQ(shownFile, listShown) << "the path of the first file that exists";
        }
        const TNScriptStep& step = *script.GetStepList()->Get(0);
        const Vireo::TNXMLExportProfile profile = IMPEXP_GetStepXMLExportProfile(step);
        EXPECT_EQ(profile.styleSheetSource, c.source);
        // Picks the text that belongs to the source. The cancelled case has source 0 and falls
        // through to the calculation, which must be empty.
        const std::string stored = c.source == 1 ? Vireo::UniversalPathListToUnistring(profile.styleSheetFiles).ToUTF8()
            : c.source == 2                      ? profile.locationText.ToUTF8()
                                                 : profile.calculation.ToUTF8();
        // For the file list the \n typed between the two lines comes back as the \r that separates
        // stored paths.
        EXPECT_EQ(stored, c.stored);
        if (c.button == 1) {
            // The next run opens on what is stored.
            AnswerFileDialog(nullptr, nullptr);
            bool on = false, chosen = false;
            std::string text;
            NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      on = control(*w, X::kUseXSL)->state() != 0;
                                      chosen = control(*w, c.radio)->state() != 0;
                                      // A source shows its text in its own control, so the one
                                      // read has to match the source that was stored.
                                      const int shown = c.source == 1 ? X::kFileName : c.source == 2 ? X::kLocation : X::kCalcText;
                                      text = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, shown))->stringValue();
                                      CocoaPerformClick(tn::test::DialogControl(*w, 2));
                                  } });
            EXPECT_TRUE(paths->LaunchDialog());
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            EXPECT_TRUE(on && chosen);
            // For files the dialog shows where the first existing one was found and not the stored
            // list, so the expected text is the full path of list.xsl.
            EXPECT_EQ(text, c.source == 1 ? listShown : c.stored);
            EXPECT_EQ(IMPEXP_GetStepXMLExportProfile(*script.GetStepList()->Get(0)).styleSheetSource, c.source)
                << "a cancelled run keeps the options";
        }
        script.Abort();
    }
}

// Add File… of the import and export steps asks with their own panels and
// adds the file relative to the database file.
TEST_F(ScriptStepDialogsTest, ImportAndExportStepsAddAFileFromTheirPanels)
{
    using D = CSpecifyFileDlog;
    // The import chooses an existing file, so it is created first. The export's out.tab is not, as
    // it only names a file to be written.
    std::ofstream(m_dir / "in.csv") << "a,b\n";
    const struct {
        int16_t step;
        const char* file;
        bool open;
    } cases[] = { { 35, "in.csv", true }, { 36, "out.tab", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ScriptView view(nullptr);
        NativeScript script(File(), AddScript({ TNScriptStep(c.step) }), &view);
        view.SetScript(&script);
        NativeScriptStepParameter* paths = script.GetScriptStep(0)->GetVisibleParameters()[0];
        bool enabled = false;
        NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  NSView* add = tn::test::DialogControl(*w, D::kSpecifyButton);
                                  // Taken before the click, to show that a file can be added while
                                  // the type is still the one the dialog opened with.
                                  enabled = NSDynamicCast<NSControl>(add)->isEnabled();
                                  CocoaPerformClick(add);
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  // NSOpenPanel is derived from NSSavePanel, so this cast accepts
                                  // both. The next check tells them apart: the import step has to
                                  // ask with an open panel, the export step with a save panel.
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  ASSERT_NE(panel, nullptr);
                                  EXPECT_EQ(panel->isOpenPanel(), c.open);
                                  panel->setURL(m_dir / c.file);
                              } });
        EXPECT_TRUE(paths->LaunchDialog());
        EXPECT_TRUE(enabled);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(script.GetStepList()->Get(0)->GetTextData(ScriptRuntime::kPathList).ToUTF8(),
            std::string("filelinux:") + c.file);
        script.Abort();
    }
}

// The folder form lists folders: a line naming a file is refused (a
// variable's name is a folder's), and Add Folder… adds the chosen folder
// relative to the base folder.
TEST_F(ScriptStepDialogsTest, TheFolderFormListsFolders)
{
    using D = CSpecifyFileDlog;
    // The panel's answer below points to this folder, so it has to exist before the dialog runs.
    std::filesystem::create_directories(m_dir / "In");
    const struct {
        const char* typed; // null: Add Folder… asks
        const char* stored; // null: refused
    } cases[] = {
        { "file:Data/", "file:Data/" },
        { "file:Data/$name", "file:Data/$name" },
        { "file:Data/a.csv", nullptr },
        { nullptr, "file:Data/\rfilelinux:In/" },
    };
    for (const auto& c : cases) {
        // The trace needs a text, so the case that types nothing gets a name of its own.
        SCOPED_TRACE(c.typed ? c.typed : "added");
        // The dialog edits this vector in place. After a refusal it must still hold the one folder
        // it started with.
        std::vector<Vireo::UniversalPath> paths = Vireo::TextToUniversalPathList(u"file:Data/");
        NSModalAnswers::push({ c.stored ? 1 : 2, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  auto* edit = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, D::kPaths));
                                  if (c.typed)
                                      edit->setStringValue(c.typed);
                                  else
                                      CocoaPerformClick(tn::test::DialogControl(*w, D::kSpecifyButton));
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        if (!c.typed)
            NSModalAnswers::push({ NSModalResponseOK, 0, [this](NSWindow* w) {
                                      auto* panel = NSDynamicCast<NSOpenPanel>(w);
                                      ASSERT_NE(panel, nullptr);
                                      // Both are checked, since a panel that also let files be
                                      // chosen could return something the folder list does not
                                      // take.
                                      EXPECT_TRUE(panel->canChooseDirectories());
                                      EXPECT_FALSE(panel->canChooseFiles());
                                      panel->setURL(m_dir / "In");
                                  } });
        if (!c.stored)
            NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        // Built directly and not through a step. The base folder is passed with its trailing
        // slash, and the added folder m_dir/In comes back relative to it as "filelinux:In/".
        D dialog(paths, D::kFolders, m_dir.path().string() + "/");
        EXPECT_EQ(dialog.DoModal() == 1, c.stored != nullptr);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(Vireo::UniversalPathListToUnistring(paths).ToUTF8(),
            Vireo::unistring::FromUTF8(c.stored ? c.stored : "file:Data/").ToUTF8());
    }
}

// The runtime tries the file paths of a list, whatever kind word they
// carry; paths of other kinds are skipped.
TEST(ScriptPathListTest, FilePathsAreTriedWithTheirKindRemoved)
{
    // A relative path is resolved against the folder of this file, not against the file itself:
    // "file:Copy.tnp12" becomes /data/Copy.tnp12, while a path that starts with a slash is left
    // where it is.
    const std::filesystem::path base = "/data/Praxis.tnp12";
    // The last list keeps one path of three. Mac paths and images are skipped, and the colon in
    // /srv/a:b.tnp12 stands after a slash, so it is part of the name and does not make "/srv/a" a
    // kind word.
    const struct {
        const char16_t* list;
        std::vector<std::string> tried;
    } cases[] = {
        { u"file:Copy.tnp12", { "/data/Copy.tnp12" } },
        { u"filelinux:/tmp/Copy.tnp12\rFILE:b.tnp12", { "/tmp/Copy.tnp12", "/data/b.tnp12" } },
        { u"filemac:Disk/Copy.tnp12\rimage:a.png\r/srv/a:b.tnp12", { "/srv/a:b.tnp12" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> tried;
        for (const auto& p : ScriptRuntime::GetPathList(TNScriptStep(37).SetTextData(ScriptRuntime::kPathList, c.list), base))
            tried.push_back(p.string());
        EXPECT_EQ(tried, c.tried) << Vireo::unistring(c.list).ToUTF8();
    }
}

// Install Plug-in File writes the library the step's container field holds
// into the user's plug-in folder, new and readable by the user only, when
// the preferences let solutions install plug-ins and the user confirms; an
// installed library is never replaced.
TEST_F(ScriptStepDialogsTest, InstallPlugInFileWritesTheLibraryOnlyWhenAllowedAndConfirmed)
{
    // The plug-in folders and the preference are globals shared with other tests. Both are copied
    // here and put back at the end of the test.
    const TNPlugInFolders savedFolders = gTNPlugInFolders;
    const int16_t savedAllow = gGenPrefs.allowToUpdatePlugins;
    // Points the user's folder into the test's own directory, so that an install writes there.
    gTNPlugInFolders.user = m_dir / "Extensions";
    auto& ui = dynamic_cast<tn::test::ScriptedSessionUI&>(m_session.GetUI());
    const Vireo::DBSchema& schema = m_fu->GetSchema();
    // Occurrence to table, then table to field. A key of 0 means that the field was not found, and
    // nothing below would make sense without it.
    const uint64_t photo = schema.FindField(schema.GetAliasTable(schema.FindTableAlias(u"Patients")), u"Photo");
    ASSERT_NE(photo, 0u);
    // Puts a file with the given name and bytes into the Photo field of the window's current
    // record, which is where the step will look. The name goes in as well as the data, and the
    // cases turn on it: Tool.txt is not taken for a library.
    const auto hold = [&](const std::string& name, const std::string& bytes) {
        const std::filesystem::path source = m_dir / name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk when
        // the container reads the file below.
        std::ofstream(source, std::ios::binary) << bytes;
        Vireo::DBData value;
        ASSERT_FALSE(value.GetBinaryData().AddStreamFromFile(Vireo::QuadChar('F', 'I', 'L', 'E'), source.string()));
        ASSERT_FALSE(value.GetBinaryData().GenerateFNAM(source.string(), Vireo::UniversalPath::kType_File));
        ASSERT_FALSE(Proxy().SetField(m_w->GetCurrentRecordID(), photo, 1, value));
    };
    // The library gets a folder of its own, named after it, inside the user's folder: Tool.so ends
    // up in Tool.tnplugin.
    const std::filesystem::path installed = m_dir / "Extensions" / "Tool.tnplugin" / "Tool.so";
    const struct {
        const char* what;
        const char* name;
        const char* bytes;
        int16_t allow;
        int confirm;
        int16_t code;
        bool asked;
        const char* left; // what the installed library holds afterwards
    } cases[] = {
        { "not allowed", "Tool.so", "one", 0, 1, 3, false, nullptr },
        { "declined", "Tool.so", "one", 1, 2, 1, true, nullptr },
        { "no library", "Tool.txt", "one", 1, 1, 5, false, nullptr },
        { "installed", "Tool.so", "one", 1, 1, 0, true, "one" },
        { "never replaced", "Tool.so", "two", 1, 1, 100, true, "one" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hold(c.name, c.bytes);
        gGenPrefs.allowToUpdatePlugins = c.allow;
        ui.confirmAnswer = c.confirm;
        // The answers are recorded across runs, so the list is emptied to show only the questions
        // of this case.
        ui.confirms.clear();
        Vireo::TNScriptStep step(ScriptRuntime::kInstallPlugInStep);
        step.SetFieldSpec(TNScriptStep::kField, { {}, u"Photo", 1 });
        EXPECT_EQ(Run({ step }).Code(), c.code);
        // An empty list shows that the step gave up before asking, as it does when the preference
        // forbids it or the field holds no library. The question is still asked when the library
        // is already installed.
        EXPECT_EQ(ui.confirms, c.asked ? std::vector<int> { 1110 } : std::vector<int> {});
        // Stops here if the file is there when it should not be, or the reverse; the later cases
        // build on what this one left.
        ASSERT_EQ(std::filesystem::exists(installed), c.left != nullptr);
        if (!c.left)
            continue;
        std::ifstream in(installed, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.left);
        struct stat info {};
        ASSERT_EQ(::stat(installed.c_str(), &info), 0);
        // The mask keeps only the permission bits. 0600 is read and write for the owner, with no
        // execute bit and nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // Looks through the loaded plug-ins for a path with "Tool" in it: installing only writes the
    // file and must not load it in the same run.
    EXPECT_TRUE(std::none_of(TNPlugInsLoaded().begin(), TNPlugInsLoaded().end(),
        [&](const TNLoadedPlugIn& p) { return p.path.string().find("Tool") != std::string::npos; }))
        << "nothing installed is loaded";
    gGenPrefs.allowToUpdatePlugins = savedAllow;
    gTNPlugInFolders = savedFolders;
}

}
