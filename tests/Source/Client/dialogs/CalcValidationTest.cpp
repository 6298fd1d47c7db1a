/*
 * Exercises the formula fields, the formula view and the two password fields, which check their
 * text through one shared CalcValidatorModel over a small file. A check starts when the window
 * moves the focus or when a test calls it directly. Its outcome is read from the focus, the
 * selection, the delegate's answers in told, the notices in posted and the last alert. A valid
 * formula takes the engine's wording, a faulty one stays as typed, and the password fields swap
 * their formula for a mask outside editing. The controls get plain pointers to the model, so they
 * are detached from it before the file closes.
 */
#include "HeadlessApp.h"
#include "TempDir.h"
#include "framework/ShellGlobals.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/CalcValidatorModel.h"
#include "dialogs/TNCalcValidationTextField.h"
#include "dialogs/TNCalcValidationTextView.h"
#include "dialogs/PasswordCalcValidationFormatter.h"
#include "dialogs/TNPasswordCalcTextField.h"
#include "dialogs/TNSecureCalcValidationTextField.h"

#include "cocoa/TNDialogControllerMac.h"
#include "cocoa/TNXWindow.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSString.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBError.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the OK presses a formula view sends its dialog.
class OKCountingController : public TNDialogControllerMac {
    NS_DECLARE_CLASS(OKCountingController)
public:
    void OnOK(NSObject*) { ++presses; }
    int presses = 0;
};

// Ties the selector OnOK: to the method, so that a view which knows its controller only as a
// dialog controller can reach the counter by name.
void AddCountingActions(NSClass& cls) { cls.addMethod<OKCountingController>("OnOK:", &OKCountingController::OnOK); }

}

NS_DEFINE_CLASS_FACTORY(OKCountingController, TNDialogControllerMac, AddCountingActions)

namespace {

// A window with a formula field, the button beside it, a plain field and a
// formula view, over a file with the table Invoices (field Amount).
class CalcValidationTest : public ::testing::Test, public TNCalcValidationTextFieldDelegate {
protected:
    void SetUp() override
    {
        gSuppressAlerts = false;
        sAlert.ClearLastRequest();
        gpScriptRuntime = &runtime;
        ASSERT_FALSE(session.CreateFileUser(file, dir / "Calc.tnp12", { u"Admin", u"pw" }));
        uint64_t table = 0, field = 0;
        Vireo::DBFieldDefinition number;
        number.dataType = Vireo::DBDataType::kNumber;
        // The call fills in two numbers: table, which CreateField needs, and occurrence, from
        // which the formulas are looked at. That context lets a plain Amount be found without the
        // prefix Invoices.
        ASSERT_FALSE(file->GetSchema().CreateTable(u"Invoices", table, &occurrence));
        ASSERT_FALSE(file->GetSchema().CreateField(table, u"Amount", number, field));
        model = std::make_unique<CalcValidatorModel>(file.get(), Vireo::HBSerialKey<5>(occurrence),
            Vireo::DBDataType::kText, 0u);

        window->setContentView(NSMake<NSView>(CGRect { { 0, 0 }, { 400, 300 } }));
        for (NSView* view : std::initializer_list<NSView*> { calc.get(), button.get(), other.get(), view.get(),
                 password.get() })
            window->contentView()->addSubview(NSRef<NSView>(view));
        calc->setCalcValidatorModel(model.get());
        calc->setCalcDelegate(this);
        // This link is the only thing in the setup that ties the button to the field, and moves to
        // the button go unchecked.
        calc->setNextKeyView(button.get());
        view->setCalcValidatorModel(model.get(), controller.get());
        // Tab and Back-Tab follow these two links, to the plain field and back to the formula
        // field.
        view->setNextKeyView(other.get());
        view->setPreviousKeyView(calc.get());
        password->setCalcValidatorModel(model.get());
        // The null object means that notices from any sender are heard. They are kept in the order
        // they arrive, so a test can compare the sequence as well as the names.
        for (const char* name : { "TNCalcValidationWillShowErrorNotification",
                 "TNCalcValidationDidShowErrorNotification", "NSTextDidChangeNotification" })
            tokens.push_back(NSNotificationCenter::defaultCenter().addObserverForName(name, nullptr,
                [this](NSNotification& n) { posted.push_back(n.name()); }));
    }
    void TearDown() override
    {
        // The observers write into this fixture and the notification centre outlives it, so they
        // are removed first.
        for (const auto& token : tokens)
            NSNotificationCenter::defaultCenter().removeObserver(token.get());
        // The controls let go of the model before the file that it checks against is closed.
        calc->setCalcValidatorModel(nullptr);
        view->setCalcValidatorModel(nullptr, nullptr);
        password->setCalcValidatorModel(nullptr);
        session.CloseFileUser(file);
        gpScriptRuntime = nullptr;
    }
    void textFieldTextWasValidated(TNCalcValidationTextField&, bool valid) override { told.push_back(valid); }

    // The engine's own version of a valid formula.
    std::string Normalised(const char16_t* text)
    {
        Vireo::unistring formula(text);
        // IsValid gets the formula by reference and can rewrite it in place, which is why the same
        // variable is returned afterwards. It reports an error, so false means valid.
        EXPECT_FALSE(Vireo::DBCalcFormula::IsValid(formula, occurrence, file->GetSchema(), file->GetLocale(), 0));
        return formula.ToUTF8();
    }
    std::string LastAlert() const
    {
        // "none" stands for no request since the last clearing, so a test clears the record before
        // the step it wants to judge.
        const auto& last = sAlert.GetLastRequest();
        return last ? last->params[0].ToUTF8() : "none";
    }
    void Key(NSView& target, const char* characters)
    {
        NSRef<NSEvent> key = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, window->windowNumber(), characters,
            characters, false, 0);
        // The event goes straight to the target, whichever view has the focus.
        target.keyDown(*key);
    }

    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    Vireo::TNSession session;
    Vireo::ScriptRuntimeBase runtime { session };
    Vireo::DBFileUserPtr file;
    uint64_t occurrence = 0;
    // Declared after the file and before the controls, so at destruction the controls go first,
    // then the model, then the file pointer.
    std::unique_ptr<CalcValidatorModel> model;
    NSRef<TNXWindow> window = NSMake<TNXWindow>(CGRect { { 100, 100 }, { 400, 300 } });
    NSRef<TNCalcValidationTextField> calc = NSMake<TNCalcValidationTextField>();
    NSRef<NSButton> button = NSMake<NSButton>();
    NSRef<NSTextField> other = NSMake<NSTextField>();
    NSRef<TNCalcValidationTextView> view = NSMake<TNCalcValidationTextView>();
    NSRef<TNPasswordCalcTextField> password = NSMake<TNPasswordCalcTextField>();
    NSRef<OKCountingController> controller = NSMake<OKCountingController>();
    std::vector<NSRef<NSObject>> tokens;
    std::vector<std::string> posted;
    std::vector<bool> told;
};

// Leaving the field checks the formula: a valid one lets the focus go and
// shows the engine's version; a faulty one keeps the focus, selects the
// faulty part and shows the engine's error between the two notices.
TEST_F(CalcValidationTest, LeavingAFieldChecksItsFormula)
{
    struct Case {
        const char16_t* typed;
        bool valid;
        NSRange selected; // of a faulty formula
    };
    // A range is a start and a length. "Amount + " has 9 characters, so Nothing is { 9, 7 }.
    // "Invoices::Amount + " has 19, and there only the unknown table name is selected, not the
    // field name after it.
    const Case cases[] = {
        { u"Amount  *  2", true, {} },
        { u"Amount + Nothing", false, { 9, 7 } },
        { u"Invoices::Amount + Nothing::Amount", false, { 19, 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.typed).ToUTF8());
        ASSERT_TRUE(window->makeFirstResponder(calc.get()));
        calc->setStringValue(Vireo::unistring(c.typed).ToUTF8());
        // An empty selection at the start, so that a selection found later must come from the
        // check.
        calc->setSelectedRange({ 0, 0 });
        sAlert.ClearLastRequest();
        // Cleared once the text is in place, so the lists hold only what the move of the focus
        // causes.
        posted.clear();
        told.clear();

        // makeFirstResponder returns whether the move went through, which here is the same as
        // whether the formula passed.
        EXPECT_EQ(window->makeFirstResponder(other.get()), c.valid);
        EXPECT_EQ(told, std::vector<bool> { c.valid }) << "the delegate hears of the check once";
        if (c.valid) {
            EXPECT_EQ(window->firstResponder(), other.get());
            EXPECT_EQ(calc->stringValue(), Normalised(c.typed));
            EXPECT_EQ(LastAlert(), "none");
            // The change notice depends on the engine's version being different from the typed
            // text, so it is expected only in that case.
            if (calc->stringValue() != Vireo::unistring(c.typed).ToUTF8()) {
                EXPECT_EQ(posted, std::vector<std::string> { "NSTextDidChangeNotification" });
            }
            continue;
        }
        EXPECT_EQ(window->firstResponder(), calc.get());
        EXPECT_EQ(calc->selectedRange(), c.selected) << "the unknown name is selected";
        ASSERT_TRUE(sAlert.GetLastRequest());
        EXPECT_EQ(sAlert.GetLastRequest()->templateID, 2512);
        EXPECT_EQ(posted,
            (std::vector<std::string> { "TNCalcValidationWillShowErrorNotification",
                "TNCalcValidationDidShowErrorNotification" }));
        EXPECT_EQ(calc->stringValue(), Vireo::unistring(c.typed).ToUTF8()) << "a faulty formula stays as typed";
        EXPECT_TRUE(calc->shouldValidate()) << "checked again on the next move";
    }
}

// Which moves of the focus check a field: not to the button beside it, to
// itself, to its window or (from it) to a text view; any other move does,
// and an empty field checks on every move.
TEST_F(CalcValidationTest, MovesToTheButtonBesideAFieldDoNotCheckIt)
{
    NSRef<NSView> inside = NSMake<NSView>();
    button->addSubview(inside);
    struct Case {
        const char* what;
        NSResponder* from;
        NSResponder* to;
        bool checked;
    };
    // The pairs go straight to the method that decides, and the focus itself does not move. The
    // same text view appears twice: the move to it is exempt only when it starts from the field.
    const Case cases[] = {
        { "the button beside it", calc.get(), button.get(), false },
        { "a view inside that button", calc.get(), inside.get(), false },
        { "itself", other.get(), calc.get(), false },
        { "its window", calc.get(), window.get(), false },
        { "a text view", calc.get(), view.get(), false },
        { "another field", calc.get(), other.get(), true },
        { "a text view, from elsewhere", other.get(), view.get(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calc->setStringValue("Amount");
        EXPECT_EQ(calc->shouldValidateChangingFirstResponderTo(c.from, c.to), c.checked);
        calc->setStringValue("");
        EXPECT_TRUE(calc->shouldValidateChangingFirstResponderTo(c.from, c.to)) << "empty";
    }
    // The field is still empty from the last case, so the flag overrules even the rule that an
    // empty field is checked on every move.
    calc->setShouldValidate(false);
    EXPECT_FALSE(calc->shouldValidateChangingFirstResponderTo(calc.get(), other.get()));

    // Through the window: the button takes the focus over a faulty formula.
    ASSERT_TRUE(window->makeFirstResponder(calc.get()));
    calc->setStringValue("Amount + Nothing");
    // The flag is turned on again, so that the free passage below is owed to the button and not to
    // the flag.
    calc->setShouldValidate(true);
    EXPECT_TRUE(window->makeFirstResponder(button.get()));
    EXPECT_EQ(LastAlert(), "none");
}

// Without a model, or once its file is closed, every formula passes.
TEST_F(CalcValidationTest, WithoutAModelOrAnOpenFileEveryFormulaPasses)
{
    calc->setStringValue("Amount + Nothing");
    calc->setCalcValidatorModel(nullptr);
    EXPECT_TRUE(calc->validateCalcTextWithErrorHandling(true));

    calc->setCalcValidatorModel(model.get());
    EXPECT_TRUE(model->IsFileUserValid());
    // The same formula fails now that there is a model with an open file, so its passing before
    // and after is not due to the text.
    EXPECT_FALSE(calc->validateCalcTextWithErrorHandling(true));
    // Closed through a second pointer, so the fixture's own one stays set while the model is asked
    // about the closed file.
    Vireo::DBFileUserPtr closing = file;
    session.CloseFileUser(closing);
    EXPECT_FALSE(model->IsFileUserValid());
    // Drops the alert from the failed check above, so that "none" below speaks for the closed file
    // alone.
    sAlert.ClearLastRequest();
    EXPECT_TRUE(calc->validateCalcTextWithErrorHandling(true));
    EXPECT_EQ(LastAlert(), "none");
    Vireo::Text text;
    text.Set(u"Amount + Nothing");
    // The model answers false where the field's check passes: false here says that no check took
    // place, not that the formula is faulty.
    EXPECT_FALSE(model->SetCalcText(text)) << "nothing is checked";
}

// Checks made without showing errors say no but leave the focus and the
// selection alone.
TEST_F(CalcValidationTest, QuietChecksShowNothing)
{
    // The focus begins on the other field, so a check that pulled it over to the formula field
    // would show.
    ASSERT_TRUE(window->makeFirstResponder(other.get()));
    calc->setStringValue("Amount + Nothing");
    calc->setSelectedRange({ 0, 0 });
    EXPECT_FALSE(calc->validateCalcTextWithErrorHandling(false));
    EXPECT_EQ(window->firstResponder(), other.get());
    EXPECT_EQ(calc->selectedRange(), (NSRange { 0, 0 }));
    EXPECT_EQ(LastAlert(), "none");
    EXPECT_TRUE(posted.empty());
}

// Line feeds are checked as returns; the engine's version replaces the
// text, with a change notice, only when the view updates and it differs.
TEST_F(CalcValidationTest, AViewShowsTheEngineVersionOnlyWhenItDiffers)
{
    struct Case {
        const char* text;
        bool updateText;
        bool replaced;
    };
    // The expected text is worked out from returns, since that is the form in which the view hands
    // its line feeds to the engine.
    const std::string normal = Normalised(u"Amount\r*\r2");
    // Whether the first case is replaced is derived from the engine's answer instead of being
    // assumed. The second keeps its text because updating is off, the third because it is already
    // in the engine's form. The third case points into normal, which must therefore stay unchanged
    // during the loop.
    const Case cases[] = {
        { "Amount\n*\n2", true, normal != "Amount\n*\n2" },
        { "Amount\n*\n2", false, false },
        { normal.c_str(), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.updateText ? " updating" : ""));
        view->setString(c.text);
        view->setUpdateText(c.updateText);
        posted.clear();
        EXPECT_TRUE(view->validateCalcTextWithErrorHandling(true));
        // The model's copy is free of line feeds even when the view goes on showing them.
        EXPECT_EQ(model->GetValidatedCalcText().GetString().ToUTF8().find('\n'), std::string::npos);
        EXPECT_EQ(view->string(), c.replaced ? normal : std::string(c.text));
        EXPECT_EQ(posted.size(), c.replaced ? 1u : 0u);
    }
}

// An edit past the limit is refused with the alert naming the limit.
TEST_F(CalcValidationTest, AnEditPastTheLimitIsRefused)
{
    // The text starts one short of the limit. With 12 it is 11 characters: adding two would make
    // 13 and is refused whole, adding one makes exactly 12 and is accepted.
    for (int limit : { 30000, 12 }) {
        SCOPED_TRACE(limit);
        calc->setMaxTextLength(limit);
        view->setMaxTextLength(limit);
        const std::string almost(size_t(limit - 1), '1');
        calc->setStringValue(almost);
        // The insertion point is at the end with nothing selected, so the inserted characters all
        // count as added.
        calc->setSelectedRange({ NSUInteger(limit - 1), 0 });
        view->setString(almost);
        view->setSelectedRange({ NSUInteger(limit - 1), 0 });
        sAlert.ClearLastRequest();
        EXPECT_FALSE(calc->insertText(u"23"));
        const std::string refusal = "Text in this field is limited to " + std::to_string(limit) + " characters.";
        EXPECT_EQ(LastAlert(), refusal);
        EXPECT_EQ(calc->stringValue(), almost);
        // Cleared so that the view has to raise its own alert and cannot pass on the field's.
        sAlert.ClearLastRequest();
        EXPECT_FALSE(view->insertText(u"23"));
        EXPECT_EQ(LastAlert(), refusal);
        EXPECT_EQ(view->string(), almost);
        EXPECT_TRUE(calc->insertText(u"2"));
        EXPECT_TRUE(view->insertText(u"2"));
        EXPECT_EQ(calc->text().size(), size_t(limit));
    }
    // Replacing a selection only counts what it adds.
    calc->setSelectedRange({ 0, 2 });
    // The field is full at 12 characters; two go and two come, so the length stays 12 and the edit
    // is accepted.
    EXPECT_TRUE(calc->insertText(u"99"));
}

// In a formula view Return breaks the line and Enter presses OK; Tab and
// Back-Tab move along the key loop.
TEST_F(CalcValidationTest, ViewKeysBreakLinesPressOKAndMove)
{
    ASSERT_TRUE(window->makeFirstResponder(view.get()));
    view->setString("Amount");
    view->setSelectedRange({ 6, 0 });
    Key(*view, "\r");
    EXPECT_EQ(view->string(), "Amount\n");
    EXPECT_EQ(controller->presses, 0);
    // Enter arrives as the character 3 and Return as a carriage return, which lets the view give
    // the two keys different effects.
    Key(*view, "\x03");
    EXPECT_EQ(view->string(), "Amount\n") << "Enter is no text";
    EXPECT_EQ(controller->presses, 1);
    view->doCommandBySelector("insertNewline:");
    EXPECT_EQ(view->string(), "Amount\n") << "not from a key: nothing";
    EXPECT_EQ(controller->presses, 1);

    view->setString("Amount");
    // Amount is a valid formula, so the check made on leaving does not hold the focus back.
    Key(*view, "\t");
    EXPECT_EQ(window->firstResponder(), other.get());
    EXPECT_EQ(view->selectedRange(), (NSRange { 0, 0 })) << "leaving collapses the selection";
    ASSERT_TRUE(window->makeFirstResponder(view.get()));
    EXPECT_EQ(view->selectedRange(), (NSRange { 0, 6 })) << "coming back selects all";
    // The character 0x19 is Back-Tab, which takes the previous link of the key loop.
    Key(*view, "\x19");
    EXPECT_EQ(window->firstResponder(), calc.get());
    EXPECT_EQ(view->string(), "Amount");
}

// The password's formula shows (as bullets) only while it is edited; a
// checked one is masked, an empty one shows nothing, a faulty one keeps
// the focus with the formula.
TEST_F(CalcValidationTest, APasswordFormulaIsMaskedOnceChecked)
{
    const std::string mask = password->maskText().ToUTF8();
    // An empty mask would make the comparisons below pass for a field that shows nothing.
    ASSERT_FALSE(mask.empty());
    password->setFormula("\"s3cret\"");
    EXPECT_EQ(password->stringValue(), mask);

    ASSERT_TRUE(window->makeFirstResponder(password.get()));
    EXPECT_EQ(password->stringValue(), "\"s3cret\"");
    EXPECT_FALSE(password->editingEnded());
    // Copy and cut are not offered, since either would put the formula on the clipboard as plain
    // text.
    EXPECT_FALSE(password->respondsToSelector("copy:"));
    EXPECT_FALSE(password->respondsToSelector("cut:"));
    // Position 7 lies after the opening quote and the six characters of the word, so the
    // exclamation mark lands inside the literal.
    password->setSelectedRange({ 7, 0 });
    EXPECT_TRUE(password->insertText(u"!"));
    EXPECT_TRUE(window->makeFirstResponder(other.get()));
    EXPECT_EQ(password->stringValue(), mask);
    EXPECT_EQ(password->actualPassword().ToUTF8(), "\"s3cret!\"");
    EXPECT_TRUE(password->editingEnded());

    // An empty formula is valid and never masked.
    ASSERT_TRUE(window->makeFirstResponder(password.get()));
    password->setStringValue("");
    // With errors turned off the check is run directly, without the focus leaving the field.
    password->setDisplayErrors(false);
    password->performValidation();
    EXPECT_EQ(password->stringValue(), "") << "no mask over an empty formula";
    EXPECT_EQ(password->actualPassword().ToUTF8(), "");
    EXPECT_TRUE(password->validateCalcTextWithErrorHandling(false)) << "an empty formula is no fault";
    // Turned on again for the faulty formula below, which has to hold the focus and select its
    // fault.
    password->setDisplayErrors(true);

    password->setStringValue("Nothing & \"x\"");
    EXPECT_FALSE(window->makeFirstResponder(other.get()));
    EXPECT_EQ(window->firstResponder(), password.get());
    EXPECT_EQ(password->stringValue(), "Nothing & \"x\"");
    // The unknown name opens the formula, so its seven letters are the range { 0, 7 }.
    EXPECT_EQ(password->selectedRange(), (NSRange { 0, 7 }));
}

// A data source's password formula: masked until focused, unchecked while
// masked, checked with its fault selected, and masked again once editing
// ends; its formatter reads an absent value as the mask.
TEST_F(CalcValidationTest, ASecureFieldShowsItsFormulaOnlyWhileEdited)
{
    NSRef<TNSecureCalcValidationTextField> secure = NSMake<TNSecureCalcValidationTextField>();
    window->contentView()->addSubview(secure);
    secure->setCalcValidatorModel(model.get());
    // Taken before a formula is set: this field shows its mask from the start, even with nothing
    // behind it.
    const std::string mask = secure->displayString().ToUTF8();
    EXPECT_EQ(secure->stringValue(), mask);
    EXPECT_TRUE(secure->isDisplayStringActive());

    auto formatter = NSMake<PasswordCalcValidationFormatter>();
    formatter->initWithTextLimitForEdit(100, secure.get());
    // The 100 passed in cannot be read back here; textLimit stays at 0.
    EXPECT_EQ(formatter->textLimit(), 0);
    EXPECT_EQ(formatter->stringForObjectValue(nullptr), u"") << "no formula, no mask";
    // From here the same null value reads differently, because the formatter consults the field it
    // was given: the mask for display, the formula for editing. A value that is present is shown
    // as it is.
    secure->setActualPassword(u"Nothing & 1");
    EXPECT_EQ(Vireo::unistring(formatter->stringForObjectValue(nullptr)).ToUTF8(), mask);
    EXPECT_EQ(formatter->editingStringForObjectValue(nullptr), u"Nothing & 1");
    EXPECT_EQ(formatter->stringForObjectValue(NSString::stringWithUTF8String("x").get()), u"x");

    EXPECT_TRUE(secure->validateCalcTextWithErrorHandling(true)) << "masked: not checked";
    EXPECT_EQ(LastAlert(), "none");
    // The field holds back the formula and not the mask it displays, so a later check would get
    // the real text.
    EXPECT_EQ(secure->getStringToBeValidated(), "Nothing & 1");

    ASSERT_TRUE(window->makeFirstResponder(secure.get()));
    EXPECT_FALSE(secure->isDisplayStringActive());
    EXPECT_TRUE(secure->editingStarting());
    EXPECT_EQ(secure->stringValue(), "Nothing & 1");
    EXPECT_FALSE(secure->respondsToSelector("copy:"));
    // The formula that passed while masked fails now, because the focus has brought it into view.
    EXPECT_FALSE(secure->validateCalcTextWithErrorHandling(true));
    ASSERT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 2512);
    EXPECT_EQ(window->firstResponder(), secure.get());
    EXPECT_EQ(secure->selectedRange(), (NSRange { 0, 7 }));
    EXPECT_TRUE(posted.empty()) << "no notices from this field";

    secure->setStringValue("\"pw2\"");
    EXPECT_TRUE(secure->validateCalcTextWithErrorHandling(true));
    // The stored password takes the engine's version of the formula, not the characters as they
    // were set.
    EXPECT_EQ(secure->actualPassword().ToUTF8(), Normalised(u"\"pw2\""));
    // The field still has the focus, so the mask comes back through the end of editing and not
    // through a change of first responder.
    secure->textDidEndEditing();
    EXPECT_TRUE(secure->isDisplayStringActive());
    EXPECT_EQ(secure->stringValue(), mask);
    EXPECT_EQ(secure->getStringToBeValidated(), Normalised(u"\"pw2\""));
    // This field is not a member of the fixture and TearDown does not know it, so it lets go of
    // the model here.
    secure->setCalcValidatorModel(nullptr);
}

}
