/*
 * Drives the calculation dialog as a user would and checks the formula, the lists, the completion
 * window, the fonts and the panels. The dialog runs modally, so a test hands Run a list of steps
 * that timers fire inside the modal loop, and Run returns what the dialog was answered with. Mouse
 * and key events sent through app are handled after the step that sends them, so their effect is
 * checked in the following step. User defaults outlast a dialog, and tests that depend on a key
 * remove it first. The last tests use CalcTextView alone, without a dialog, and measure what it
 * draws.
 */
#include "CalcFixture.h"

#include "calc/CDFieldsOutlineViewController.h"
#include "calc/CDFunctionsOutlineViewController.h"
#include "cocoa/TNOutlineView.h"
#include "calc/CDSearchField.h"
#include "calc/CalcDialogControllerMac.h"
#include "calc/CalcDialogRepetitionFormatter.h"
#include "calc/CalcTextView.h"
#include "calc/FieldCalcModel.h"
#include "calc/LaunchCalcDialog.h"
#include "calc/PortalFilterCalcModel.h"
#include "calc/RecordPrivilegesCalcModel.h"
#include "calc/SEScriptEditorCalcModelAdapter.h"
#include "calc/SETypeAheadWindowController.h"
#include "calc/ScriptingCalcModel.h"

#include "framework/CatalogChangeBroadcaster.h"

#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSBeep.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSColor.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSFontManager.h"
#include "AppKit/NSFontPanel.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSScrollView.h"
#include "AppKit/NSSplitView.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using Vireo::unistring;

namespace {

using Step = std::function<void(CalcDialogControllerMac&)>;

// Gives the dialog whose window is modal at this moment. The result is null when nothing is modal
// and also when the modal window belongs to another kind of controller, so it doubles as a check
// that the dialog has closed.
CalcDialogControllerMac* OpenDialog()
{
    NSWindow* modal = NSApplication::sharedApplication().modalWindow();
    return modal ? NSDynamicCast<CalcDialogControllerMac>(modal->windowController()) : nullptr;
}

// Finds the control by its tag anywhere in the window. In these tests tag 1 confirms the dialog
// and tag 2 cancels it.
void Press(CalcDialogControllerMac& dialog, NSInteger tag)
{
    CocoaPerformClick(dialog.window()->contentView()->viewWithTag(tag));
}

// The operator's enum value is its button's tag. It is looked up beneath the operators' view
// alone, so that a control elsewhere in the window with the same number is not pressed instead.
void PressOperator(CalcDialogControllerMac& dialog, CalcOperators op)
{
    NSView* operators = dialog.window()->contentView()->viewWithTag(CalcDialogControllerMac::kOperatorsTag);
    ASSERT_NE(operators, nullptr);
    CocoaPerformClick(operators->viewWithTag(op));
}

std::vector<std::string> Labels(const CDBaseOutlineViewController& list)
{
    std::vector<std::string> out;
    for (const auto* item : list.rows())
        out.push_back(item->label());
    return out;
}

// Sets the formula and its selection as the user would leave them.
void Edit(CalcDialogControllerMac& dialog, const std::string& text, NSUInteger start, NSUInteger length = 0)
{
    // The text goes in first, because the range that follows counts in the new text.
    dialog.calcFormulaEdit()->setString(text);
    dialog.calcFormulaEdit()->setSelectedRange({ start, length });
}

std::string Formula(CalcDialogControllerMac& dialog)
{
    return dialog.calcFormulaEdit()->string();
}

// Shows the text in the view and gives the rightmost dark column of the
// view as drawn, inside its edge.
int InkEnd(NSTextView& view, const std::string& text)
{
    // The view keeps this text afterwards. Callers that need their own formula again must set it,
    // and the caret test relies on the last text measured still being there.
    view.setString(text);
    const int width = int(view.bounds().size.width), height = int(view.bounds().size.height);
    CGContextRef image = CGContext::CreateImage(width, height);
    view.drawRect(*image, view.bounds());
    int last = -1;
    // The outermost ring of pixels is skipped so that an edge drawn round the view does not count
    // as text. A pixel is dark when its lowest colour byte is under 100, and a view without any
    // dark pixel gives -1.
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            if ((image->PixelAt(x, y) & 0xFF) < 100)
                last = std::max(last, x);
    return last;
}

// Picks the item as the user does from the pop-up's menu.
void Choose(NSPopUpButton& popup, NSInteger index)
{
    // Selecting an item in code does not send the pop-up's action, so the click has to follow for
    // the dialog to notice the choice.
    popup.selectItemAtIndex(index);
    popup.performClick(nullptr);
}

NSPopUpButton& PopUp(CalcDialogControllerMac& dialog, NSInteger tag)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(dialog.window()->contentView()->viewWithTag(tag));
    EXPECT_NE(popup, nullptr) << tag;
    return *popup;
}

void ChooseTable(CalcDialogControllerMac& dialog, const std::string& name)
{
    // Titles are compared exactly. Indentation is held apart from the title, so the bare table
    // name matches an indented entry as well.
    NSPopUpButton& tables = *dialog.tablesFieldsPopUpButton();
    for (NSInteger i = 0; i < tables.numberOfItems(); ++i) {
        if (tables.itemAtIndex(i)->title == name) {
            Choose(tables, i);
            return;
        }
    }
    ADD_FAILURE() << "no table " << name;
}

void Search(CDBaseOutlineViewController& list, const std::u16string& text)
{
    // Selecting the old text first makes the insertion replace an earlier search instead of adding
    // to it.
    list.searchField()->selectText();
    list.searchField()->insertText(text);
}

}

// Fixture for tests that need a running dialog. Run schedules the steps and blocks until the
// dialog is answered, so whatever a step captures by reference stays alive while the steps run.
class CalcDialogTest : public CalcFileTest {
protected:
    void SetUp() override
    {
        CalcFileTest::SetUp();
        NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
        // The divider places are stored when a dialog goes and read by the next one. Without them
        // every test starts from the default layout, whichever test ran before it.
        defaults.removeObjectForKey("CalcDialogControllerMac NSSplitView Divider 0");
        defaults.removeObjectForKey("CalcDialogControllerMac NSSplitView Divider 1");
    }

    // Runs the dialog; each step runs a second after the one before inside
    // it, and the dialog is answered with the response after the last step
    // unless a step closed it.
    bool Run(ICalculationModel& model, std::vector<Step> steps, NSModalResponse response = 2,
        unistring* formula = nullptr)
    {
        // Step 0 fires after one second, step 1 after two and so on. With two steps the fallback
        // answer comes at three seconds, after both have run.
        for (size_t i = 0; i < steps.size(); ++i) {
            app.at(double(i + 1), [this, step = steps[i]] {
                // A step is passed over without a failure when no dialog is open. Tests therefore
                // set a flag or count their steps to prove that the steps ran, and some end with a
                // step that fails if it is reached at all.
                if (CalcDialogControllerMac* dialog = OpenDialog()) {
                    step(*dialog);
                    app.applicationDefined(1);
                }
            });
        }
        NSModalAnswer answer;
        // A test that wants to prove how its dialog closed picks the response that gives the
        // opposite result, so that this fallback cannot be mistaken for the user's action.
        answer.response = response;
        answer.after = double(steps.size() + 1);
        app.answerModal(answer);
        // With a formula pointer the overload that writes the result back is used; without one,
        // only the model holds the formula.
        return formula ? LaunchCalcDialog(*formula, model) : LaunchCalcDialog(model);
    }

    // Sends one key event per character and no key code. The text is cut into single bytes, so it
    // suits ASCII only.
    void TypeKeys(const std::string& keys)
    {
        for (char c : keys)
            app.keyDown(std::string(1, c));
    }
};

// Cancel leaves the caller's formula alone; OK hands it the model's formula,
// changed or not.
TEST_F(CalcDialogTest, OKWritesTheFormulaAndCancelLeavesIt)
{
    // One way of leaving the dialog, with the button pressed and what the caller must find in its
    // variable afterwards.
    struct Case {
        const char* what;
        const char* typed; // null: the formula is left as it opened
        NSInteger button;
        bool result;
        const char16_t* formula;
    };
    const Case cases[] = {
        { "cancel after an edit", "Orders::Cost * 3", 2, false, u"untouched" },
        { "OK without an edit", nullptr, 1, true, u"Orders::Cost + 1" },
        { "OK after an edit", "Orders::Cost * 3", 1, true, u"Orders::Cost * 3" },
    };
    for (const Case& c : cases) {
        ScriptingCalcModel model(*user, u"Orders::Cost + 1", 1);
        // The starting value differs from the model's formula, so a dialog that wrote back on
        // Cancel, or failed to write on an unedited OK, would show.
        unistring formula(u"untouched");
        bool opened = false;
        bool result = Run(model, { [&](CalcDialogControllerMac& dialog) {
            opened = true;
            EXPECT_EQ(Formula(dialog), "Orders::Cost + 1") << c.what;
            if (c.typed)
                Edit(dialog, c.typed, 0);
            Press(dialog, c.button);
        } }, 0, &formula);
        // The step would have been skipped without a sound had the dialog not appeared, so the
        // flag is checked before the results are believed.
        EXPECT_TRUE(opened) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(formula, unistring(c.formula)) << c.what;
        EXPECT_EQ(OpenDialog(), nullptr) << c.what;
    }
}

// OK with a bad formula reports it, keeps the window open with the faulty
// range selected, and saves nothing; the chosen function filter becomes the
// default only with the OK that closes.
TEST_F(CalcDialogTest, ABadFormulaKeepsTheDialogOpenWithItsRangeSelected)
{
    ScriptingCalcModel model(*user, u"1", 1);
    // The default starts out different from the filter chosen below; otherwise the two later
    // checks could not tell an early save from a late one.
    model.SetDefaultFunctionFilter(kFunctionsByCategory);
    unistring formula;
    bool result = Run(model,
        { [&](CalcDialogControllerMac& dialog) {
             Choose(PopUp(dialog, CalcDialogControllerMac::kFunctionsSortTag), kFunctionsByName);
             Edit(dialog, "Orders::Cost + )", 0);
             // Clearing the last request first means that the alert found after the press was
             // raised by that press.
             sAlert.ClearLastRequest();
             Press(dialog, 1);
             EXPECT_TRUE(sAlert.GetLastRequest().has_value()) << "the model tells what is wrong";
         },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_TRUE(dialog.window()->isVisible());
                EXPECT_EQ(dialog.window()->firstResponder(), dialog.calcFormulaEdit());
                NSRange selection = dialog.calcFormulaEdit()->selectedRange();
                // "Orders::Cost + " is 12 characters for the field and 3 for the operator with its
                // spaces, so the stray bracket stands at 15.
                EXPECT_EQ(selection.location, 15u);
                EXPECT_GE(selection.length, 1u);
                // The refused OK has not stored the filter, although the pop-up already shows the
                // new one.
                EXPECT_EQ(model.GetDefaultFunctionFilter(), kFunctionsByCategory);
                // A correct formula in the same window lets the second OK through, which shows
                // that the failed attempt left the dialog usable.
                Edit(dialog, "Orders::Cost + 2", 3);
                Press(dialog, 1);
            } },
        0, &formula);
    EXPECT_TRUE(result);
    EXPECT_EQ(formula, u"Orders::Cost + 2");
    EXPECT_EQ(model.GetDefaultFunctionFilter(), kFunctionsByName);
}

// The search fields filter their lists; a field, a function or an operator
// goes into the formula at the caret.
TEST_F(CalcDialogTest, ListsFilterAndInsertAtTheCaret)
{
    ScriptingCalcModel model(*user, u"1 + ", 1);
    int beeps = 0;
    bool result = Run(model,
        { [&](CalcDialogControllerMac& dialog) {
             CDFieldsOutlineViewController& fields = *dialog.fieldsListController();
             ChooseTable(dialog, "Orders");
             // The full list is counted before the search, so the single row found afterwards is
             // known to come from filtering.
             EXPECT_EQ(fields.rows().size(), 7u);
             Search(fields, u"Co");
             EXPECT_EQ(Labels(fields), std::vector<std::string> { "Cost" });
             EXPECT_EQ(fields.outlineView()->selectedRow(), 0) << "a search selects the first row";
             // The caret is put after all four characters of "1 + ", where the field must land.
             Edit(dialog, "1 + ", 4);
             // Return in the search field inserts the only match.
             fields.searchField()->keyDown(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, "\r", "\r", false, 36));
             EXPECT_EQ(Formula(dialog), "1 + Orders::Cost");
             EXPECT_EQ(dialog.window()->firstResponder(), dialog.calcFormulaEdit());

             // The text is 13 characters long with its trailing space, so the caret is at the end.
             // The checks below fix the part before the caret and the presence of the ampersand,
             // and leave the spacing round it open.
             Edit(dialog, "Orders::Cost ", 13);
             PressOperator(dialog, kCalcConcatenate);
             EXPECT_EQ(Formula(dialog).substr(0, 13), "Orders::Cost ");
             EXPECT_NE(Formula(dialog).find('&'), std::string::npos);
         },
            [&](CalcDialogControllerMac& dialog) {
                CDFunctionsOutlineViewController& functions = *dialog.functionsListController();
                Choose(PopUp(dialog, CalcDialogControllerMac::kFunctionsSortTag), kFunctionsByName);
                Search(functions, u"Left");
                std::vector<std::string> labels = Labels(functions);
                ASSERT_GT(labels.size(), 1u);
                for (const std::string& label : labels)
                    EXPECT_EQ(label.rfind("Left", 0), 0u) << label;
                // The count is read straight before the command, so that only a beep of this
                // command can raise it.
                beeps = NSBeepCount();
                // The command counts as handled even though nothing is inserted. With more than
                // one match there is no single row that Return could mean.
                EXPECT_TRUE(functions.controlTextViewDoCommandBySelector("insertNewline:"));
                EXPECT_EQ(NSBeepCount(), beeps + 1) << "several matches: Return beeps";

                Edit(dialog, "", 0);
                // The row's whole label goes into the empty formula. The text before the first
                // parameter, "Left ( ", is 7 characters, which is where the selection must start
                // so that typing replaces the parameter.
                functions.doubleClickActionForRow(0);
                EXPECT_EQ(Formula(dialog), labels[0]);
                NSRange selection = dialog.calcFormulaEdit()->selectedRange();
                EXPECT_EQ(selection.location, 7u) << "the first parameter is selected";
                EXPECT_GT(selection.length, 0u);
                Press(dialog, 2);
            } });
    EXPECT_FALSE(result);
}

// Typing opens the completion list, Down and Return choose; a press outside
// the list and the application's deactivation close it; Escape closes the
// list alone, and a second Escape cancels the dialog a moment later.
TEST_F(CalcDialogTest, TypeAheadCompletesAndEscapeCancelsAfterTheList)
{
    ScriptingCalcModel model(*user, u"", 1);
    std::string chosen;
    bool result = Run(model,
        { [&](CalcDialogControllerMac& dialog) {
             EXPECT_EQ(dialog.window()->firstResponder(), dialog.calcFormulaEdit());
             TypeKeys("Upp");
         },
            [&](CalcDialogControllerMac& dialog) {
                CalcTextView& edit = *dialog.calcFormulaEdit();
                ASSERT_TRUE(edit.isListVisible());
                // The content is checked entry by entry, since a list that is merely visible could
                // still hold names that do not begin with the typed text.
                const auto& entries = edit.windowController()->content();
                ASSERT_FALSE(entries.empty());
                for (const auto& entry : entries)
                    EXPECT_EQ(entry->attributedName.ToUTF8().rfind("Upp", 0), 0u) << entry->attributedName.ToUTF8();
                // Down moves within the list and Return takes the entry. Both events wait until
                // this step returns, so the formula is looked at in the next one.
                app.keyDown("", 125);
                app.keyDown("\r", 36);
            },
            [&](CalcDialogControllerMac& dialog) {
                CalcTextView& edit = *dialog.calcFormulaEdit();
                EXPECT_FALSE(edit.isListVisible());
                chosen = Formula(dialog);
                EXPECT_EQ(chosen.rfind("Upper", 0), 0u) << chosen;
                EXPECT_EQ(chosen.find('\r'), std::string::npos) << "Return chose; it broke no line";
                // The formula is emptied before typing again, so that "Le" stands alone and later
                // steps can compare the whole text.
                Edit(dialog, "", 0);
                TypeKeys("Le");
            },
            [&](CalcDialogControllerMac& dialog) {
                ASSERT_TRUE(dialog.calcFormulaEdit()->isListVisible());
                // The point lies in the dialog's window but outside the completion list. Press and
                // release are both sent to make a whole click.
                app.mouseDown(*dialog.window(), { 800, 575 });
                app.mouseUp(*dialog.window(), { 800, 575 });
            },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_FALSE(dialog.calcFormulaEdit()->isListVisible()) << "a press outside the list closes it";
                TypeKeys("f");
            },
            [&](CalcDialogControllerMac& dialog) {
                // The click changed neither the text nor the place for typing: the "f" joins the
                // earlier "Le".
                EXPECT_EQ(Formula(dialog), "Lef");
                ASSERT_TRUE(dialog.calcFormulaEdit()->isListVisible()) << "typing opens the list again";
                NSApplication& application = NSApplication::sharedApplication();
                // The application is made active first, so that the deactivation below is a real
                // change of state. The list is checked in between to show that activation alone
                // does not close it.
                application.activateIgnoringOtherApps(true);
                ASSERT_TRUE(dialog.calcFormulaEdit()->isListVisible());
                // The list must be gone as soon as the call returns, which is why this is checked
                // in the same step.
                application.deactivate();
                EXPECT_FALSE(dialog.calcFormulaEdit()->isListVisible()) << "going to the background closes it";
                // After the return to the foreground one more letter is typed to get a list for
                // the Escape test.
                application.activateIgnoringOtherApps(true);
                TypeKeys("t");
            },
            [&](CalcDialogControllerMac& dialog) {
                ASSERT_TRUE(dialog.calcFormulaEdit()->isListVisible());
                app.keyDown("\x1b", 53);
            },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_FALSE(dialog.calcFormulaEdit()->isListVisible());
                EXPECT_TRUE(dialog.window()->isVisible()) << "the first Escape closed only the list";
                EXPECT_EQ(Formula(dialog), "Left");
                // With the list closed, this Escape reaches the dialog. The next step is a second
                // away and fails if the dialog is still open by then.
                app.keyDown("\x1b", 53);
            },
            [&](CalcDialogControllerMac&) { ADD_FAILURE() << "the second Escape cancels the dialog"; } },
        1);
    // Run was given 1 as its fallback response, the value of OK, so false can only come from the
    // Escape.
    EXPECT_FALSE(result);
    EXPECT_NE(chosen, "");
}

// Each change of the formula is one undo step that gives back the whole
// earlier text, its selection and the list as it was; redo takes it again.
// An insertion from the lists is undone the same way, and the formula the
// dialog opened with is where undo stops.
TEST_F(CalcDialogTest, UndoGivesBackTheEarlierFormulaSelectionAndList)
{
    ScriptingCalcModel model(*user, u"7", 1);
    // Keys reach the dialog after the step that sends them.
    auto undoKeys = [&](int times, bool redo = false) {
        // Sends Command-Z as often as asked; Shift added to it makes a redo.
        for (int i = 0; i < times; ++i)
            app.keyDown("z", 6, NSEventModifierFlagCommand | (redo ? NSEventModifierFlagShift : 0));
    };
    bool result = Run(model,
        { [&](CalcDialogControllerMac&) { undoKeys(1); },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_EQ(Formula(dialog), "7") << "the formula the dialog opened with has no step before it";
                // The caret goes behind the 7 before typing. This selection is also the one that
                // undoing all the typing must bring back.
                dialog.calcFormulaEdit()->setSelectedRange({ 1, 0 });
                TypeKeys(" Le");
            },
            [&](CalcDialogControllerMac& dialog) {
                ASSERT_TRUE(dialog.calcFormulaEdit()->isListVisible());
                TypeKeys("n");
            },
            [&](CalcDialogControllerMac& dialog) {
                ASSERT_EQ(Formula(dialog), "7 Len");
                dialog.calcFormulaEdit()->cleanup();
                undoKeys(1);
            },
            [&](CalcDialogControllerMac& dialog) {
                CalcTextView& edit = *dialog.calcFormulaEdit();
                EXPECT_EQ(Formula(dialog), "7 Le");
                // "7 Le" has four characters, so the caret is back at the end of the earlier text,
                // where it stood before the n was typed.
                EXPECT_EQ(edit.selectedRange().location, 4u);
                EXPECT_EQ(edit.selectedRange().length, 0u);
                EXPECT_TRUE(edit.isListVisible()) << "the list was open before the n";
                undoKeys(1, true);
            },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_EQ(Formula(dialog), "7 Len");
                EXPECT_EQ(dialog.calcFormulaEdit()->selectedRange().location, 5u);
                // The typing made four steps, one each for the space, L, e and n. The fifth undo
                // has nothing left to take back and must not go past the opening formula.
                undoKeys(5);
            },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_EQ(Formula(dialog), "7");
                EXPECT_EQ(dialog.calcFormulaEdit()->selectedRange().location, 1u);
                // The new text replaces the formula so that the operator's insertion has a known
                // text before it to return to.
                Edit(dialog, "1 ", 2);
                PressOperator(dialog, kCalcConcatenate);
                ASSERT_NE(Formula(dialog), "1 ");
                CalcTextView& edit = *dialog.calcFormulaEdit();
                // The command is given to the view directly, so its result can be checked at once
                // without waiting for a key event.
                edit.doCommandBySelector("undo:");
                EXPECT_EQ(Formula(dialog), "1 ") << "the operator's insertion is one step";
                // Undo is switched off before the letter is typed. The command in the next step
                // must then leave "1 2" as it is.
                edit.setAllowsUndo(false);
                TypeKeys("2");
            },
            [&](CalcDialogControllerMac& dialog) {
                dialog.calcFormulaEdit()->doCommandBySelector("undo:");
                EXPECT_EQ(Formula(dialog), "1 2") << "a view that does not allow undo records nothing";
            } });
    EXPECT_FALSE(result);
}

// A list asked for while the dialog is not the key window waits, and shows
// once the dialog becomes key again.
TEST_F(CalcDialogTest, AListAskedForOutsideTheKeyWindowShowsWhenItBecomesKey)
{
    ScriptingCalcModel model(*user, u"", 1);
    bool result = Run(model, { [&](CalcDialogControllerMac& dialog) {
        NSApplication& application = NSApplication::sharedApplication();
        CalcTextView& edit = *dialog.calcFormulaEdit();
        // Without a key window the request for completion cannot show anything yet; the dialog
        // itself stays open.
        application.setKeyWindow(nullptr);
        Edit(dialog, "Le", 2);
        edit.complete(nullptr);
        EXPECT_FALSE(edit.isListVisible());
        // A controller that exists while its list is hidden is the sign that the request was kept
        // and not dropped.
        ASSERT_NE(edit.windowController(), nullptr) << "the list is kept for later";
        // Making the dialog key again is enough to show the list; complete is not called a second
        // time.
        application.setKeyWindow(dialog.window());
        EXPECT_TRUE(edit.isListVisible());
    } });
    EXPECT_FALSE(result);
}

// The completion list's font lives in the user defaults: Menlo at the small
// size until a font is chosen, which a later dialog's adapter finds again.
TEST_F(CalcDialogTest, TheCompletionFontIsKeptForLaterDialogs)
{
    // A font left by an earlier test would hide the default, so the key is removed before the
    // first adapter is asked.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
    ScriptingCalcModel model(*user, u"", 1);
    auto first = NSMake<SEScriptEditorCalcModelAdapter>(&model);
    NSInteger index = -1;
    // The position 3 is the end of "Upp". The index starts at -1, a value no entry has, and is
    // filled in by the call.
    auto entries = first->calcCompletionSelectionAtIndex(u"Upp", 3, &index);
    ASSERT_FALSE(entries.empty());
    ASSERT_TRUE(entries[0]->font);
    EXPECT_EQ(entries[0]->font->familyName(), "Menlo");
    EXPECT_EQ(entries[0]->font->pointSize(), 11);

    NSRef<NSFont> chosen = NSFont::fontWithNameSize("DejaVu Sans Mono", 14);
    first->setCompletionFont(chosen);
    // The same adapter hands out the very font object it was given, so pointers can be compared
    // here.
    EXPECT_EQ(first->calcCompletionSelectionAtIndex(u"Upp", 3, &index)[0]->font.get(), chosen.get());
    // Drops the preferences held in memory. The second adapter then has to read the font back,
    // which is why only its family and size are compared below and not the object.
    CFPreferencesResetAll();
    auto later = NSMake<SEScriptEditorCalcModelAdapter>(&model);
    NSRef<NSFont> kept = later->completionFont();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->familyName(), "DejaVu Sans Mono");
    EXPECT_EQ(kept->pointSize(), 14);
    NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
}

// Command-T in the formula opens the shared font panel on the formula's
// font; it takes clicks while the dialog runs. Its choice is the formula's
// and the completion list's font, stored in the preferences file, and the
// next dialog opens with it. Escape closes the panel without a change.
TEST_F(CalcDialogTest, TheFontPanelsChoiceIsTheFormulaFontAndTheNextDialogsFont)
{
    NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
    ScriptingCalcModel model(*user, u"Upp", 1);
    const std::string family = "DejaVu Sans Mono";
    NSFontManager& fonts = NSFontManager::sharedFontManager();
    const std::vector<std::string> families = fonts.availableFontFamilies();
    // The test needs this family to be installed and stops here if it is not, before any step
    // could fail for a less clear reason.
    ASSERT_NE(std::find(families.begin(), families.end(), family), families.end()) << "fc-list names it";
    ASSERT_TRUE(std::is_sorted(families.begin(), families.end()));
    const std::vector<std::string> faces = fonts.availableMembersOfFontFamily(family);
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces[0], "Regular") << "the plain face, which the font calls Book, is first";
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Bold"), faces.end());
    EXPECT_TRUE(fonts.availableMembersOfFontFamily("No Such Family Here").empty());

    // A click on a row of one of the panel's lists, through the event queue.
    auto clickRow = [&](NSTableView& list, NSInteger row) {
        // The list's y axis runs upwards and its header is at the top, so the row's centre is the
        // height less the header and less the rows above it plus half a row. For row 0 that is
        // half a row under the header.
        const CGPoint inList = { 10, list.bounds().size.height - NSTableView::kHeaderHeight - (double(row) + 0.5) * list.rowHeight() };
        ASSERT_EQ(list.rowAtPoint(inList), row);
        const CGPoint at = list.convertPointToView(inList, nullptr);
        // A row scrolled out of sight would send the click to some other view, so the hit is
        // checked before the events are sent.
        ASSERT_EQ(list.window()->contentView()->hitTest(at), &list) << "the row is in sight";
        app.mouseDown(*list.window(), at);
        app.mouseUp(*list.window(), at);
    };
    auto sizeRow = [](double size) {
        const auto& sizes = NSFontPanel::standardSizes();
        // The position in the list of standard sizes is also the row in the panel's size list.
        return NSInteger(std::find(sizes.begin(), sizes.end(), size) - sizes.begin());
    };
    // Counted by the steps themselves and compared at the end, since Run passes over a step when
    // the dialog is not there.
    int steps = 0;
    bool result = Run(model,
        { [&](CalcDialogControllerMac& dialog) {
             ++steps;
             NSFont* font = dialog.calcFormulaEdit()->font();
             ASSERT_NE(font, nullptr);
             EXPECT_EQ(font->familyName(), "Menlo");
             EXPECT_EQ(font->pointSize(), 11);
             // Command-T is handled by the formula, so the formula must have the keyboard before
             // the key is sent.
             dialog.window()->makeFirstResponder(dialog.calcFormulaEdit());
             app.keyDown("t", 17, NSEventModifierFlagCommand, "t");
         },
            [&](CalcDialogControllerMac& dialog) {
                ++steps;
                EXPECT_EQ(Formula(dialog), "Upp") << "the key typed nothing";
                ASSERT_TRUE(NSFontPanel::sharedFontPanelExists());
                NSFontPanel& panel = *NSFontPanel::sharedFontPanel();
                EXPECT_TRUE(panel.isVisible());
                EXPECT_TRUE(panel.isKeyWindow());
                EXPECT_TRUE(panel.worksWhenModal());
                EXPECT_TRUE(panel.isEnabled());
                // The cast turns the dialog's address into that of its delegate part. The two can
                // differ when a class has several bases, and the panel stores the latter.
                EXPECT_EQ(panel.delegate(), static_cast<NSFontPanel::Delegate*>(&dialog));
                // 7 is 1 + 2 + 4, so three modes are allowed at once, and the loop below finds
                // three lists showing.
                EXPECT_EQ(dialog.validModesForFontPanel(panel), 7u);
                for (NSTableView* list : { panel.familyList(), panel.faceList(), panel.sizeList() })
                    EXPECT_FALSE(list->isHidden());
                EXPECT_EQ(panel.sizeList()->selectedRow(), sizeRow(11)) << "the panel shows the formula's size";
                // Escape orders the panel out and changes nothing.
                app.keyDown("\x1b", 53);
            },
            [&](CalcDialogControllerMac& dialog) {
                ++steps;
                NSFontPanel& panel = *NSFontPanel::sharedFontPanel();
                EXPECT_FALSE(panel.isVisible());
                EXPECT_EQ(dialog.calcFormulaEdit()->font()->familyName(), "Menlo");
                // The panel is opened by a direct call this time, so that it is visible within
                // this step and the wheel event can be aimed at it.
                dialog.showFontPanel();
                ASSERT_TRUE(panel.isVisible());
                const auto& all = panel.families();
                const NSInteger row = NSInteger(std::find(all.begin(), all.end(), family) - all.begin());
                // The wheel brings the family's row into sight; clicks choose it and the size.
                NSTableView& list = *panel.familyList();
                // Thirty points under the list's top edge is taken as the place of the pointer.
                // The event needs it in the coordinates of the window, hence the conversion to no
                // view.
                const CGPoint over = list.convertPointToView({ 10, list.bounds().size.height - 30 }, nullptr);
                // The distance is the height of the rows above the family, negative to move down
                // the list. For row 5 at 18 points a row it would be -90.
                app.inject(NSEvent::scrollEvent(over, 0, app.now(), panel.windowNumber(), 0,
                    -(double(row) * list.rowHeight())));
            },
            [&](CalcDialogControllerMac&) {
                ++steps;
                NSFontPanel& panel = *NSFontPanel::sharedFontPanel();
                const auto& all = panel.families();
                const NSInteger row = NSInteger(std::find(all.begin(), all.end(), family) - all.begin());
                // The row can be clicked only now, because the wheel event was handled after the
                // previous step had returned. The family is chosen before the size, and both
                // choices must hold together in the next step.
                clickRow(*panel.familyList(), row);
                clickRow(*panel.sizeList(), sizeRow(14));
            },
            [&](CalcDialogControllerMac& dialog) {
                ++steps;
                NSFontPanel& panel = *NSFontPanel::sharedFontPanel();
                EXPECT_EQ(panel.faceList()->selectedRow(), 0) << "the new family's plain face";
                NSFont* font = dialog.calcFormulaEdit()->font();
                ASSERT_NE(font, nullptr);
                EXPECT_EQ(font->familyName(), family);
                // The plain face is stored as an empty name, although the face list calls it
                // "Regular".
                EXPECT_EQ(font->faceName(), "");
                EXPECT_EQ(font->pointSize(), 14);
                NSInteger index = -1;
                // A new adapter is made for the question, so the font it reports comes from the
                // stored setting and not from the dialog's own adapter.
                auto entries = NSMake<SEScriptEditorCalcModelAdapter>(&model)->calcCompletionSelectionAtIndex(u"Upp", 3, &index);
                ASSERT_FALSE(entries.empty());
                EXPECT_EQ(entries[0]->font->familyName(), family) << "the completion list's font";
            } });
    EXPECT_FALSE(result);
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(NSFontPanel::sharedFontPanel()->isVisible()) << "the panel goes with its dialog";
    // The font manager must let go of its target with the dialog, or a later choice of font would
    // go to an object that no longer exists.
    EXPECT_EQ(NSFontManager::sharedFontManager().target(), nullptr);

    // The preferences file holds the font.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    std::string stored;
    // The name of the preferences file is not assumed: lines that begin with the font's key are
    // gathered from the .prefs files in the directory, and the checks below look for the family
    // and the size in them.
    for (const auto& entry : std::filesystem::directory_iterator(config))
        if (entry.path().extension() == ".prefs") {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                if (line.rfind(SEScriptEditorCalcModelAdapter::kFontKey, 0) == 0)
                    stored += line + "\n";
        }
    EXPECT_NE(stored.find(family), std::string::npos) << stored;
    EXPECT_NE(stored.find("14"), std::string::npos) << stored;

    // The next dialog, after the preferences are read again, opens with it.
    CFPreferencesResetAll();
    result = Run(model, { [&](CalcDialogControllerMac& dialog) {
        // This step continues the count of the first dialog, which brings it to 6 if it runs.
        ++steps;
        NSFont* font = dialog.calcFormulaEdit()->font();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->familyName(), family);
        EXPECT_EQ(font->pointSize(), 14);
    } });
    EXPECT_FALSE(result);
    EXPECT_EQ(steps, 6);
    NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
}

// With a formula font of its own the list opens under the caret as the
// formula draws it: against the default font the list moves as far as
// the typed text grows.
TEST_F(CalcDialogTest, TheListOpensUnderTheCaretInTheFormulasFont)
{
    ScriptingCalcModel model(*user, u"", 1);
    // Narrow letters make the text much shorter in a proportional font than in a fixed-width one,
    // which gives the two fonts clearly different caret positions.
    const std::string typed = "iiii + Upp";
    // What one dialog yields: how far the list's left edge is from the view's, and how many pixels
    // the drawn line grows when the typed text is added once more.
    struct Placed {
        double fromView = 0;
        int advance = 0;
    };
    // Opens a dialog with the given font, or with the default when the font is empty, and measures
    // it. The stored font is removed first, so that the second call does not depend on the first.
    auto placed = [&](NSRef<NSFont> font) {
        NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
        if (font)
            NSMake<SEScriptEditorCalcModelAdapter>(&model)->setCompletionFont(font);
        Placed p;
        bool result = Run(model, { [&](CalcDialogControllerMac& dialog) {
            CalcTextView& edit = *dialog.calcFormulaEdit();
            dialog.window()->makeFirstResponder(&edit);
            // The caret goes to the end of the text, where the list has to open.
            Edit(dialog, typed, typed.size());
            edit.complete(nullptr);
            ASSERT_TRUE(edit.isListVisible());
            const CGRect list = edit.windowController()->window()->frame();
            CGRect view = edit.convertRectToView(edit.bounds(), nullptr);
            // The list's frame is in screen coordinates, so the view's origin is taken first to
            // its window and then to the screen before the two are subtracted.
            view.origin = dialog.window()->convertBaseToScreen(view.origin);
            p.fromView = list.origin.x - view.origin.x;
            // The list's place has been read by now, so the formula may be overwritten by the two
            // measurements. Their difference cancels the margin on the left and the blank after
            // the last letter.
            edit.cleanup();
            // How far the drawn line grows by the typed text.
            p.advance = InkEnd(edit, typed + typed) - InkEnd(edit, typed);
        } });
        EXPECT_FALSE(result);
        return p;
    };
    const Placed plain = placed({});
    const Placed mono = placed(NSFont::fontWithNameSize("DejaVu Sans Mono", 14));
    // Fonts of nearly equal width would let the next check pass even if the list ignored the font,
    // so a clear difference is required first.
    EXPECT_GT(mono.advance - plain.advance, 10) << "the fonts draw the text at different widths";
    // Comparing differences removes any fixed offset between list and caret. If the text is 30
    // pixels wider in the second font, the list must stand 30 pixels further right, give or take
    // one.
    EXPECT_NEAR(mono.fromView - plain.fromView, mono.advance - plain.advance, 1);
    NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
}

// Line breaks of every kind become carriage returns; Return breaks the line,
// the keypad's Enter confirms and Tab leaves the formula.
TEST_F(CalcDialogTest, LineBreaksBecomeCarriageReturnsAndEnterConfirms)
{
    // Each break is replaced one for one, and a carriage return already there stays, so the text
    // keeps its length and positions in it stay true.
    EXPECT_EQ(CalcDialogControllerMac::CleanEditString(u"a\nb\u2028c\vd\fe\rf"), u"a\rb\rc\rd\re\rf");

    ScriptingCalcModel model(*user, u"", 1);
    unistring formula;
    bool result = Run(model,
        { [&](CalcDialogControllerMac& dialog) {
             CalcTextView& edit = *dialog.calcFormulaEdit();
             edit.insertText(u"1\n+\u2028");
             EXPECT_EQ(edit.text(), u"1\r+\r") << "pasted breaks are replaced at once";
             unistring text;
             int32_t start = 0, length = 0;
             // The model is asked as well, because its copy must hold the replaced breaks and not
             // the pasted ones.
             model.GetCalcState(text, start, length);
             EXPECT_EQ(text, u"1\r+\r");
             app.keyDown("\t", 48);
         },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_NE(dialog.window()->firstResponder(), dialog.calcFormulaEdit()) << "Tab leaves the formula";
                // The key moved the focus and must not have typed a tab character on its way.
                EXPECT_EQ(dialog.calcFormulaEdit()->text().find(u'\t'), std::u16string::npos);
                dialog.window()->makeFirstResponder(dialog.calcFormulaEdit());
                // "1\r+\r" is four characters, so this is the end of the text. The selection is
                // set again after the focus returns, before the keys are sent.
                dialog.calcFormulaEdit()->setSelectedRange({ 4, 0 });
                TypeKeys("2\r*3");
            },
            [&](CalcDialogControllerMac& dialog) {
                EXPECT_EQ(dialog.calcFormulaEdit()->text(), u"1\r+\r2\r*3");
                // The keypad's Enter sends a different character from Return. That difference lets
                // one confirm while the other, typed in the step before, broke a line.
                app.keyDown("\x03", 76);
            },
            [&](CalcDialogControllerMac&) { ADD_FAILURE() << "Enter confirms the dialog"; } },
        2, &formula);
    // The fallback response was 2, Cancel, so a true result proves that Enter closed the dialog.
    EXPECT_TRUE(result);
    EXPECT_EQ(formula, u"1\r+\r2\r*3");
}

// A change of the catalogue while the dialog is open reloads its field
// list; once the dialog has gone the model tells nobody.
TEST_F(CalcDialogTest, ACatalogueChangeReloadsTheOpenDialog)
{
    // The broadcaster is told which file user saw the change, and that takes the derived type; the
    // test cannot go on without it.
    auto* fu = dynamic_cast<Vireo::TNFileUser*>(user.get());
    ASSERT_NE(fu, nullptr);
    RecordPrivilegesCalcModel model(*user, u"1", ordersTO);
    auto& broadcaster = CatalogChangeBroadcaster::GetBroadcaster();
    uint64_t weight = 0;
    Run(model, { [&](CalcDialogControllerMac& dialog) {
        ChooseTable(dialog, "Orders");
        std::vector<std::string> before = Labels(*dialog.fieldsListController());
        // The count before the change shows that the field is new to the list and not merely
        // listed twice.
        EXPECT_EQ(std::count(before.begin(), before.end(), "Weight"), 0);
        ASSERT_FALSE(schema().CreateField(orders, u"Weight", Vireo::DBFieldDefinition(), weight));
        // The notice names the table's fields and the new field's id. The list is read directly
        // afterwards, so the reload must be done by the time this call returns.
        broadcaster.OnCatalogChange(*fu, Vireo::DBCatalogKeys::Fields(orders), Vireo::HBAbstractKey::Serial(weight));
        std::vector<std::string> after = Labels(*dialog.fieldsListController());
        EXPECT_EQ(std::count(after.begin(), after.end(), "Weight"), 1);
        Press(dialog, 2);
    } });
    uint64_t height = 0;
    ASSERT_FALSE(schema().CreateField(orders, u"Height", Vireo::DBFieldDefinition(), height));
    // The model is still alive but the dialog is not. Nothing is compared here: the point is that
    // the notice does not reach the dialog that has gone.
    broadcaster.OnCatalogChange(*fu, Vireo::DBCatalogKeys::Fields(orders), Vireo::HBAbstractKey::Serial(height));
}

// What each kind of formula shows below and above the formula, and where
// the bottom panel's controls go on OK.
TEST_F(CalcDialogTest, EachDialogTypeShowsItsPanels)
{
    // One kind of formula with what its dialog must show. The model is made by a function, so that
    // it is created when its turn comes.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CalcModel>()> make;
        bool contextPopup;
        NSInteger bottomPanel;
        bool booleanExplainHidden;
        bool privilegesExplainHidden;
    };
    const Case cases[] = {
        { "script step", [&] { return std::make_unique<ScriptingCalcModel>(*user, u"1", 1); }, false,
            CalcDialogControllerMac::kBottomPanelScriptingTag, true, true },
        { "portal filter", [&] { return std::make_unique<PortalFilterCalcModel>(*user, u"1", ordersTO); }, false,
            CalcDialogControllerMac::kBottomPanelScriptingTag, false, true },
        { "record access", [&] { return std::make_unique<RecordPrivilegesCalcModel>(*user, u"1", ordersTO); }, true,
            CalcDialogControllerMac::kBottomPanelScriptingTag, true, false },
    };
    for (const Case& c : cases) {
        std::unique_ptr<CalcModel> model = c.make();
        Run(*model, { [&](CalcDialogControllerMac& dialog) {
            EXPECT_EQ(dialog.contextTablePopupVisible(), c.contextPopup) << c.what;
            // The dialog's own answer and the control's state are both checked, because they could
            // drift apart.
            EXPECT_EQ(dialog.contextTablePopUpButton()->isHidden(), !c.contextPopup) << c.what;
            ASSERT_NE(dialog.bottomPanelSubView(), nullptr) << c.what;
            EXPECT_EQ(dialog.bottomPanelSubView()->tag(), c.bottomPanel) << c.what;
            EXPECT_EQ(dialog.scriptingCalcBooleanExplainHidden(), c.booleanExplainHidden) << c.what;
            EXPECT_EQ(dialog.privilegesCalcBooleanExplainHidden(), c.privilegesExplainHidden) << c.what;
            EXPECT_EQ(dialog.scriptingCalcResultTypeText(), model->GetStringForDataType(model->GetDataType()))
                << c.what;
            // The table pop-up: the model's list, the manage item last.
            std::vector<unistring> names;
            std::vector<bool> enabled;
            // The model's list is the reference for the pop-up, including its order. In it a name
            // of "-" stands for a separator and a leading space for an indented entry.
            model->GetListOfTables(names, enabled);
            NSPopUpButton& tables = *dialog.tablesFieldsPopUpButton();
            ASSERT_EQ(tables.numberOfItems(), NSInteger(names.size())) << c.what;
            // Without a manage item the last entry is a table like the others.
            EXPECT_EQ(dialog.tablesManageItemIndex(), model->HasDefineItem() ? int32_t(names.size()) - 1 : -1)
                << c.what;
            for (size_t i = 0; i < names.size(); ++i) {
                const NSPopUpButton::Item& item = *tables.itemAtIndex(NSInteger(i));
                EXPECT_EQ(item.separator, names[i] == u"-") << c.what << " " << i;
                // The manage item is left out because it is never indented, even if its name
                // begins with a space. For other entries the space becomes one level of
                // indentation and is gone from the title, as the next two checks show.
                bool indented = !names[i].empty() && names[i].str()[0] == u' ' && int(i) != dialog.tablesManageItemIndex();
                EXPECT_EQ(item.indentation, indented ? 1 : 0) << c.what << " " << i;
                EXPECT_TRUE(item.title.empty() || item.title[0] != ' ') << c.what << " " << i;
            }
        } });
    }

    // A validation formula's check box is the model's validate flag.
    Vireo::DBField field(user->GetFile(), orders, Vireo::HBAbstractKey::Serial(total));
    FieldCalcModel validation(*user, field, 2);
    ASSERT_EQ(validation.GetDialogType(), 2);
    // The test works from whatever the field holds, reads the flag first and expects its opposite
    // at the end.
    bool before = validation.GetValidate();
    EXPECT_TRUE(Run(validation, { [&](CalcDialogControllerMac& dialog) {
        EXPECT_EQ(dialog.bottomPanelSubView()->tag(), CalcDialogControllerMac::kBottomPanelValidationTag);
        EXPECT_TRUE(dialog.contextTablePopupVisible());
        // The check box's tag is built from its panel's: the panel's tag times 100 plus the
        // offset. A panel tagged 3 with an offset of 1 would give 301.
        auto* box = NSDynamicCast<NSButton>(dialog.bottomPanelSubView()->viewWithTag(
            CalcDialogControllerMac::kBottomPanelValidationTag * 100 + CalcDialogControllerMac::kCheckBoxOffset));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->state() == NSControlStateValueOn, before);
        // Setting the state sends no action, so the model can learn of the new value only when OK
        // collects it.
        box->setState(before ? NSControlStateValueOff : NSControlStateValueOn);
        Press(dialog, 1);
    } }));
    EXPECT_EQ(validation.GetValidate(), !before);
    // The changes are taken back so that the field keeps its original settings.
    validation.RevertChanges();
}

// A calculation field's result type and repetitions: only digits may be
// typed, and an empty field stores one repetition.
TEST_F(CalcDialogTest, ACalculationFieldEditsItsResultTypeAndRepetitions)
{
    CalcDialogRepetitionFormatter formatter;
    std::u16string partial = u"1a";
    NSRange selection { 2, 0 };
    int beeps = NSBeepCount();
    // The arguments are the text as it would become, its selection, then the text before and its
    // selection. Refusing "1a" keeps the "1", and the beep tells the user why nothing appeared.
    EXPECT_FALSE(formatter.isPartialStringValid(partial, selection, u"1", { 1, 0 }));
    EXPECT_EQ(NSBeepCount(), beeps + 1);
    NSRef<NSNumber> number;
    ASSERT_TRUE(formatter.getObjectValue(number, u"", nullptr));
    EXPECT_EQ(number->intValue(), 1) << "an empty field is one repetition";

    Vireo::DBField field(user->GetFile(), orders, Vireo::HBAbstractKey::Serial(total));
    FieldCalcModel model(*user, field, 0);
    ASSERT_EQ(model.GetDialogType(), 1);
    EXPECT_TRUE(Run(model, { [&](CalcDialogControllerMac& dialog) {
        NSView* panel = dialog.bottomPanelSubView();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->tag(), CalcDialogControllerMac::kBottomPanelSchemaTag);
        auto* type = NSDynamicCast<NSPopUpButton>(panel->viewWithTag(CalcDialogControllerMac::kResultTypePopupTag));
        auto* repetitions = NSDynamicCast<NSTextField>(panel->viewWithTag(CalcDialogControllerMac::kRepetitionsTag));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(repetitions, nullptr);
        EXPECT_EQ(type->numberOfItems(), 6);
        EXPECT_EQ(type->indexOfSelectedItem(), 1);
        EXPECT_EQ(repetitions->stringValue(), "1");
        // The selection alone would not reach the dialog; the click sends the pop-up's action.
        type->selectItemAtIndex(0);
        type->performClick(nullptr);
        repetitions->selectText();
        // The insertion is refused by the field itself, so the formatter is really attached to it.
        // The value set on the next line replaces the text as a whole.
        EXPECT_FALSE(repetitions->insertText(u"x")) << "a letter is refused";
        repetitions->setStringValue("4");
        Press(dialog, 1);
    } }));
    // The pop-up counts from 0 and the data types from 1, so the first item comes back as type 1.
    EXPECT_EQ(model.GetDataType(), 1);
    EXPECT_EQ(model.GetRepetition(), 4);
    model.RevertChanges();
}

// The dividers between the three panels: their limits, the function list
// hidden and shown again, its search field fitted, and the places kept for
// the next dialog.
TEST_F(CalcDialogTest, ThePanelsKeepTheirLimitsAndPlaces)
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // Only the second divider has a stored place, since SetUp removed both. Half a layout must not
    // be applied, so the defaults are expected below.
    defaults.setStringForKey("{700, 1}", "CalcDialogControllerMac NSSplitView Divider 1");
    ScriptingCalcModel model(*user, u"1", 1);
    Run(model, { [&](CalcDialogControllerMac& dialog) {
        NSSplitView& split = *dialog.panelsSplitView();
        const double width = split.frame().size.width;
        EXPECT_EQ(split.positionOfDividerAtIndex(0), 223) << "a divider 1 value alone is ignored";
        EXPECT_EQ(split.positionOfDividerAtIndex(1), 633);
        EXPECT_FALSE(dialog.rightPanel()->isHidden());
        EXPECT_EQ(dialog.rightPanelToggleButton()->state(), NSControlStateValueOn);

        struct Drag { NSInteger divider; double to; double expected; };
        // The drags build on each other. Divider 0 is held at 223 on the left and at 655 short of
        // the right edge, divider 1 at 633 on the left. The last values accepted, 250 and 700, are
        // the ones later checks rely on.
        for (const Drag& d : { Drag { 0, 100, 223 }, Drag { 0, 2000, width - 655 }, Drag { 0, 250, 250 },
                 Drag { 1, 500, 633 }, Drag { 1, 700, 700 } }) {
            split.dragDividerToPosition(d.divider, d.to);
            EXPECT_EQ(split.positionOfDividerAtIndex(d.divider), d.expected) << d.divider << " to " << d.to;
        }
        split.doubleClickDivider(1);
        EXPECT_FALSE(dialog.rightPanel()->isHidden()) << "a double click collapses nothing";
        EXPECT_EQ(split.positionOfDividerAtIndex(1), 700);

        // A narrow function list has no room for its search field.
        CDSearchField& search = *dialog.functionsListController()->searchField();
        // At 40 from the right edge the function list is 39 wide, one point going to the divider,
        // which is too narrow for the search field. At 300 the field returns, with its right end
        // 24 inside the panel.
        split.dragDividerToPosition(1, width - 40);
        EXPECT_TRUE(search.isHidden());
        split.dragDividerToPosition(1, width - 300);
        EXPECT_FALSE(search.isHidden());
        EXPECT_EQ(search.frame().origin.x + search.frame().size.width, dialog.rightPanel()->frame().size.width - 24);

        split.dragDividerToPosition(1, width);
        EXPECT_TRUE(dialog.rightPanel()->isHidden()) << "dragged to the edge, the function list collapses";
        EXPECT_EQ(dialog.rightPanelToggleButton()->state(), NSControlStateValueOff);
        Press(dialog, CalcDialogControllerMac::kRightPanelToggleTag);
        EXPECT_FALSE(dialog.rightPanel()->isHidden());
        // Showing the list again restores the width it had before the drag to the edge: 300 less
        // one for the divider.
        EXPECT_EQ(dialog.rightPanel()->frame().size.width, 299) << "its last visible width";
        EXPECT_EQ(dialog.leftPanel()->frame().size.width, 250);
        Press(dialog, CalcDialogControllerMac::kRightPanelToggleTag);
        EXPECT_TRUE(dialog.rightPanel()->isHidden());
        // The formula gets everything but the left panel's 250 and one divider of 1, so the second
        // divider takes no room while the list is hidden.
        EXPECT_EQ(dialog.middlePanel()->frame().size.width, width - 251) << "the formula takes the room";
        // The dialog is cancelled on purpose: the layout is kept whichever way the dialog closes.
        Press(dialog, 2);
    } });

    ScriptingCalcModel again(*user, u"1", 1);
    Run(again, { [&](CalcDialogControllerMac& dialog) {
        EXPECT_TRUE(dialog.rightPanel()->isHidden()) << "hidden before Cancel, hidden again";
        EXPECT_EQ(dialog.rightPanelToggleButton()->state(), NSControlStateValueOff);
        EXPECT_EQ(dialog.panelsSplitView()->positionOfDividerAtIndex(0), 250);
        Press(dialog, CalcDialogControllerMac::kRightPanelToggleTag);
        EXPECT_FALSE(dialog.rightPanel()->isHidden());
        // The list opens with at least its smallest usable width, even though it was hidden when
        // this dialog began.
        EXPECT_GE(dialog.rightPanel()->frame().size.width, 245);
        Press(dialog, 2);
    } });
}

// The formula's optional border: one point in its colour along the edges
// of the view that encloses the text, drawn over the text view's own edge;
// without a colour the view draws as it otherwise does.
TEST(CalcTextViewBorderTest, ABorderColourDrawsAOnePointLineRoundTheEnclosingView)
{
    // The view fills its enclosing view exactly, so the border of the one falls on the edge pixels
    // of the other.
    constexpr int kWidth = 120, kHeight = 40;
    auto enclosing = NSMake<NSView>(CGRectMake(0, 0, kWidth, kHeight));
    auto view = NSMake<CalcTextView>();
    view->setFrame(CGRectMake(0, 0, kWidth, kHeight));
    enclosing->addSubview(view);
    // Each call draws into a new image, so pixels of an earlier drawing cannot show through.
    auto drawn = [&] {
        CGContextRef image = CGContext::CreateImage(kWidth, kHeight);
        view->drawRect(*image, view->bounds());
        return image;
    };
    // The drawing without a colour is the reference for the pixels inside the line and, at the
    // end, for all the points.
    const CGContextRef plain = drawn();
    // Each edge's middle, and a point inside the edges.
    const struct {
        // Columns 0 and 119 and rows 0 and 39 are the outermost pixels. The points one pixel
        // further in must keep their plain look, which limits the line to one point.
        int x, y;
        bool edge;
    } points[] = { { 0, 20, true }, { kWidth - 1, 20, true }, { 60, 0, true }, { 60, kHeight - 1, true },
        { 1, 20, false }, { 60, 1, false }, { 60, 20, false } };

    const NSRef<NSColor> red = NSColor::colorWithDeviceRed(1, 0, 0, 1);
    view->setBorderColor(red.get());
    ASSERT_NE(view->borderColor(), nullptr);
    // The view holds its own object, so the caller's colour can go away or be used elsewhere
    // without changing the border.
    EXPECT_NE(view->borderColor(), red.get()) << "a copy is kept";
    EXPECT_EQ(view->borderColor()->redComponent(), 1);
    const CGContextRef bordered = drawn();
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        if (p.edge) {
            EXPECT_EQ(bordered->PixelAt(p.x, p.y), 0xFFFF0000u);
            // The plain drawing must not be red at this place already, or the check above would
            // prove nothing.
            EXPECT_NE(plain->PixelAt(p.x, p.y), 0xFFFF0000u);
        } else {
            EXPECT_EQ(bordered->PixelAt(p.x, p.y), plain->PixelAt(p.x, p.y)) << "inside the line";
        }
    }

    // Null is a valid argument and takes the border away; the comparison below then covers edge
    // and inner points alike.
    view->setBorderColor(nullptr);
    EXPECT_EQ(view->borderColor(), nullptr);
    const CGContextRef cleared = drawn();
    for (const auto& p : points)
        EXPECT_EQ(cleared->PixelAt(p.x, p.y), plain->PixelAt(p.x, p.y)) << p.x << "," << p.y;
}

// The caret stands where the view draws the text's end, in the formula's
// own font and size: the drawn line grows by a word exactly as far as the
// caret moves across it, and the caret is as tall as the drawn line.
TEST(CalcTextViewCaretTest, TheCaretIsMeasuredInTheFormulasFont)
{
    // The size is wide enough for the word drawn twice; text cut off at the right would spoil the
    // measured widths.
    constexpr int kWidth = 400, kHeight = 40;
    const struct {
        const char* family;
        const char* face;
        double size;
    } fonts[] = { { "DejaVu Sans Mono", "", 14 }, { "DejaVu Serif", "Bold", 20 }, { "DejaVu Sans", "", 9 }, { "", "", 0 } };
    const std::u16string word = u"Lenpi";
    for (const auto& f : fonts) {
        SCOPED_TRACE(testing::Message() << "'" << f.family << "' " << f.face << " " << f.size);
        auto view = NSMake<CalcTextView>();
        view->setFrame(CGRectMake(0, 0, kWidth, kHeight));
        // The last row of the table has size 0 and sets no font, so the view is measured in the
        // font it starts with.
        if (f.size > 0) {
            NSRef<NSFont> font = NSFont::fontWithDescriptorSize(*NSFontDescriptor::fontDescriptorWithFontAttributes(
                { { NSFontFamilyAttribute, CFPropertyValue::String(f.family) },
                    { NSFontFaceAttribute, CFPropertyValue::String(f.face) } }),
                f.size);
            ASSERT_TRUE(font);
            view->setFont(font);
        }
        // Where the ink ends includes the margin and the last letter's own blank. Taking the
        // difference of the two lines leaves the width of one word.
        const int once = InkEnd(*view, unistring(word).ToUTF8());
        const int twice = InkEnd(*view, unistring(word + word).ToUTF8());
        ASSERT_GT(once, 0) << "the text is drawn";
        // The view still holds the word twice from the measurement above. The caret is placed
        // after 5 characters and then after 10, between the words and at the end.
        view->setSelectedRange({ word.size(), 0 });
        const double middle = view->caretRect().origin.x;
        view->setSelectedRange({ 2 * word.size(), 0 });
        const double end = view->caretRect().origin.x;
        view->setSelectedRange({ 0, 0 });
        EXPECT_EQ(view->caretRect().origin.x, 0);
        EXPECT_NEAR(end - middle, twice - once, 1) << "the second word as drawn";
        // The same width holds from the line's start to the first caret, so the text begins at 0
        // and no margin is added to the caret.
        EXPECT_NEAR(middle, twice - once, 1) << "the first word is as wide";
        // The caret spans the drawn line down to its descenders.
        const CGRect caret = view->caretRect();
        // The view's y axis runs upwards, so the caret's upper end at the full height means the
        // top of the first line.
        EXPECT_EQ(caret.maxY(), kHeight);
        CGContextRef image = CGContext::CreateImage(kWidth, kHeight);
        view->drawRect(*image, view->bounds());
        int lowest = -1;
        // Rows are counted from the top of the image, so the largest dark one is the foot of the
        // p, the letter in the word that reaches below the line.
        for (int y = 1; y < kHeight - 1; ++y)
            for (int x = 1; x < kWidth - 1; ++x)
                if ((image->PixelAt(x, y) & 0xFF) < 100)
                    lowest = std::max(lowest, y);
        ASSERT_GT(lowest, 0);
        // Within a pixel of the lowest dark row's lower edge.
        EXPECT_LE(caret.origin.y, kHeight - lowest) << "the lowest dark row, " << lowest << " from the top";
    }
}

// A formula view taller than the part of a larger scrolled view that
// shows keeps the line being typed in sight; a view that is itself the
// scrolled document leaves the scrolling to its scroll view.
TEST(CalcTextViewParentScrollTest, TypingInsideALargerScrolledViewKeepsTheCaretsLineInSight)
{
    // Both layouts run through the same typing. They differ only in whether the view is the
    // scrolled document or a part of it.
    for (bool isDocument : { false, true }) {
        SCOPED_TRACE(isDocument ? "the document view" : "inside the document");
        auto scroll = NSMake<NSScrollView>();
        scroll->setFrame(CGRectMake(0, 0, 300, 100));
        auto view = NSMake<CalcTextView>();
        if (isDocument) {
            view->setFrame(CGRectMake(0, 0, 300, 400));
            scroll->setDocumentView(view);
        } else {
            auto document = NSMake<NSView>(CGRectMake(0, 0, 300, 400));
            scroll->setDocumentView(document);
            // 20 points below the document's top, 320 high.
            view->setFrame(CGRectMake(0, 60, 300, 320));
            document->addSubview(view);
        }
        // The view must have found its scroll view through its parents, or there would be nothing
        // for the typing to scroll.
        ASSERT_EQ(view->enclosingScrollView(), scroll.get());
        EXPECT_TRUE(view->isCaretOnScreen());
        for (int line = 1; line <= 12; ++line) {
            SCOPED_TRACE(line);
            // Every round ends with a line break, so the caret stands on a new, still empty line,
            // and that line has to be visible too.
            view->insertText(u"x\r");
            // The caret's line from the document's top: 20 above the view,
            // 16 a line.
            const double top = 20 + line * CalcTextView::kLineHeight;
            const CGRect shown = scroll->documentVisibleRect();
            if (isDocument) {
                EXPECT_EQ(shown.origin.y, 0) << "the scroll view's own affair";
                continue;
            }
            EXPECT_TRUE(view->isCaretOnScreen());
            EXPECT_LE(shown.origin.y, top);
            EXPECT_GE(shown.maxY(), top + CalcTextView::kLineHeight);
            // The parent position is counted from the bottom of the visible part up to the lower
            // end of the caret's line. When the line sits right at the bottom, it is 0.
            EXPECT_EQ(view->caretPositionInParent().y, shown.maxY() - top - CalcTextView::kLineHeight);
        }
        if (isDocument)
            continue;
        // Back on the first line, typing brings it into sight again.
        view->setSelectedRange({ 0, 0 });
        // Moving the selection in code does not scroll; only the typing that follows does.
        EXPECT_FALSE(view->isCaretOnScreen()) << "scrolled past it";
        view->insertText(u"y");
        EXPECT_TRUE(view->isCaretOnScreen());
        // The view scrolls up no further than needed: the first line starts 20 points below the
        // document's top, and that is where the visible part now begins.
        EXPECT_EQ(scroll->documentVisibleRect().origin.y, 20);
    }
}

// The Font… button opens the font panel; a size typed into its size field,
// also one the size list lacks, is the formula's size; text that is no size from 1 to the
// panel's maximum changes nothing and the field shows the size again.
TEST_F(CalcDialogTest, TheFontButtonOpensThePanelWhoseTypedSizeIsTheFormulaFontsSize)
{
    NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
    ScriptingCalcModel model(*user, u"Upp", 1);
    auto type = [&](NSTextField& field, const std::string& text) {
        const CGPoint at = field.convertPointToView({ 5, field.bounds().size.height / 2 }, nullptr);
        ASSERT_EQ(field.window()->contentView()->hitTest(at), &field) << "the field is in sight";
        app.mouseDown(*field.window(), at);
        app.mouseUp(*field.window(), at);
        // The field's length is read once, before the loop. The Delete keys are merely queued, so
        // the text does not shrink while they are being sent.
        for (size_t i = field.stringValue().size(); i > 0; --i)
            app.keyDown("\x7f", 51);
        for (char c : text)
            app.keyDown(std::string(1, c));
        // Return commits the field's text, and only then is it judged as a size.
        app.keyDown("\r", 36);
    };
    // The cases build on each other: a refused text must leave the size of the case before it.
    // That is why 9.5 is expected through the whole run of bad entries and 1638 after 1639.
    const struct {
        const char* typed;
        double size; // the formula's size afterwards
    } cases[] = {
        { "17", 17 }, { "14", 14 }, { "9.5", 9.5 }, { "abc", 9.5 }, { "0", 9.5 }, { "-3", 9.5 }, { "nan", 9.5 },
        { "1e300", 9.5 }, { "12pt", 9.5 }, { "", 9.5 }, { "1638", 1638 }, { "1639", 1638 },
    };
    // Typed keys reach the panel between steps: each step checks the case
    // before it and types the next.
    auto check = [](CalcDialogControllerMac& dialog, const auto& c) {
        SCOPED_TRACE(c.typed);
        NSFontPanel& panel = *NSFontPanel::sharedFontPanel();
        NSFont* font = dialog.calcFormulaEdit()->font();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->pointSize(), c.size);
        EXPECT_EQ(font->familyName(), "Menlo") << "the family stays";
        char shown[32];
        // The %g format drops a needless fraction: 17 is shown as "17" and 9.5 as "9.5". After a
        // refused entry this also shows that the bad text has been replaced.
        std::snprintf(shown, sizeof shown, "%g", c.size);
        EXPECT_EQ(panel.sizeField()->stringValue(), shown);
        const auto& sizes = NSFontPanel::standardSizes();
        const auto standard = std::find(sizes.begin(), sizes.end(), c.size);
        // For a size the list lacks no row may stay selected, or the list would contradict the
        // field.
        EXPECT_EQ(panel.sizeList()->selectedRow(), standard == sizes.end() ? -1 : NSInteger(standard - sizes.begin()))
            << "the list marks a standard size only";
    };
    int steps = 0;
    const size_t count = std::size(cases);
    // The dialog's Font… button opens the panel.
    std::vector<Step> run { [&](CalcDialogControllerMac& dialog) {
        ++steps;
        auto* button = NSDynamicCast<NSButton>(dialog.window()->contentView()->viewWithTag(CalcDialogControllerMac::kFontButtonTag));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        // Its title shows whole and it covers no other control of the window.
        EXPECT_LT(NSSizeOfText(button->title(), 13).width, button->frame().size.width - 6);
        const CGRect mine = button->frame();
        // Two frames overlap when their spans cross both across and upwards. The comparisons are
        // strict, so controls that just touch are allowed, and hidden ones are not considered.
        for (const auto& view : dialog.window()->contentView()->subviews()) {
            const CGRect other = view->frame();
            if (view.get() != button && !view->isHidden())
                EXPECT_FALSE(mine.origin.x < other.origin.x + other.size.width && other.origin.x < mine.origin.x + mine.size.width
                    && mine.origin.y < other.origin.y + other.size.height && other.origin.y < mine.origin.y + mine.size.height)
                    << "overlaps control " << view->tag();
        }
        // The click goes through the event queue and not straight to the button, so a control
        // lying on top of it would be noticed.
        const CGPoint at = button->convertPointToView({ 10, button->bounds().size.height / 2 }, nullptr);
        ASSERT_EQ(dialog.window()->contentView()->hitTest(at), button) << "the button is in sight";
        app.mouseDown(*dialog.window(), at);
        app.mouseUp(*dialog.window(), at);
    } };
    // There is one more round than there are cases, because round i checks case i - 1 and then
    // types case i. With 12 cases this makes 13 rounds, and 14 steps with the one that opens the
    // panel.
    for (size_t i = 0; i <= count; ++i)
        run.push_back([&, i](CalcDialogControllerMac& dialog) {
            ++steps;
            if (i == 0) {
                ASSERT_TRUE(NSFontPanel::sharedFontPanelExists());
                NSFontPanel& panel = *NSFontPanel::sharedFontPanel();
                ASSERT_TRUE(panel.isVisible()) << "the button opened it";
                ASSERT_NE(panel.sizeField(), nullptr);
                EXPECT_FALSE(panel.sizeField()->isHidden()) << "the size mode shows it";
                // The field starts with the formula's default size, since the stored font was
                // removed at the beginning.
                EXPECT_EQ(panel.sizeField()->stringValue(), "11") << "the formula's size";
            } else {
                check(dialog, cases[i - 1]);
            }
            if (i < count)
                type(*NSFontPanel::sharedFontPanel()->sizeField(), cases[i].typed);
        });
    EXPECT_FALSE(Run(model, run));
    // Skipped steps would leave their cases unchecked without a failure, so the number of steps
    // run must equal the number scheduled.
    EXPECT_EQ(steps, int(run.size()));
    NSUserDefaults::standardUserDefaults().removeObjectForKey(SEScriptEditorCalcModelAdapter::kFontKey);
}
