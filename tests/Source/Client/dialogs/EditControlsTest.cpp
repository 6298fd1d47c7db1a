/*
 * Installs edit fields, a pop-up and other dialog controls in a real dialog window, sets text and
 * selection, and compares what the control accepts, shows and alerts with tables of expected
 * results. The shared fixture creates the number dialog before a test and destroys it afterwards,
 * and alerts are judged by the last request kept in the global sAlert. That request has to be
 * cleared before a step whose alert, or lack of one, is to be judged. A second fixture adds a file
 * with one table and a number field, so that formulas have a name to resolve. An item keeps its
 * control until the window is destroyed or the control is replaced.
 */
#include "CanvasNib.h"
#include "HeadlessApp.h"
#include "HelpRecordingApp.h"
#include "TempDir.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/CHelpLinkControl.h"
#include "dialogs/CTNCalculationEditCtl.h"
#include "dialogs/CTNPasswordCalculationEditCtl.h"
#include "dialogs/CTNPopupItems.h"
#include "dialogs/CTNVariableNameEditCtl.h"
#include "dialogs/WebViewerMacDialogCalculationEditCtl.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/CTNDlogSampleCtl.h"
#include "framework/XMenu.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSBeep.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"

#include <gtest/gtest.h>

using Vireo::unistring;

namespace {

// The number dialog: edit field 1000, check box 1002, pop-up 1020.
constexpr uint32_t kNumberDialog = 1498;
constexpr short kField = 1000;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag and the last request are global and outlive a test, so an alert left by an
        // earlier test could otherwise be read as this one's.
        gSuppressAlerts = false;
        sAlert.ClearLastRequest();
        // When this fails, GoogleTest skips the test body but still runs TearDown, so
        // DestroyWindow is then called for a window that was not created.
        ASSERT_EQ(dlg.CreateDialog(), 1);
    }
    void TearDown() override { dlg.DestroyWindow(); }

    unistring Text() const
    {
        unistring t;
        dlg.GetCtlText(kField, t);
        return t;
    }
    // The selection goes in after the text because its offsets count into the new text. FilterChar
    // is then judged against both.
    void SetText(const char16_t* text, int selStart, int selEnd)
    {
        dlg.SetCtlText(kField, unistring(text));
        dlg.SelectDialogItemText(kField, selStart, selEnd);
    }
    // The message of the last alert.
    std::string LastAlert() const
    {
        // Reads the first parameter without checking that there is one, so it suits alerts that
        // carry their message as a parameter. "none" means that nothing was requested since the
        // last ClearLastRequest.
        const auto& last = sAlert.GetLastRequest();
        return last ? last->params[0].ToUTF8() : "none";
    }

    // Declared before dlg because members are constructed in order and destroyed in reverse: the
    // application exists before the dialog is built and outlasts it.
    tn::test::HeadlessApp app;
    CTNDialog dlg { kNumberDialog };
};

}

TEST_F(ControlsTest, NumberFieldsLetThroughDigitsAndOneSignOrSeparator)
{
    struct Case {
        int32_t minimum;
        const char16_t* text;
        int selStart, selEnd;
        char16_t typed;
        bool accepted;
    };
    // A minus sign needs a minimum below 0 and no other sign that would remain. With -5 and "-12"
    // the caret at 3 leaves the old sign in place, so a second is refused; with 0..3 selected, the
    // typed sign would replace the old one. A space and a tab pass although they are no digits.
    const Case cases[] = {
        { 0, u"12", 2, 2, u'-', false },
        { -5, u"12", 0, 0, u'-', true },
        { -5, u"-12", 3, 3, u'-', false },
        { -5, u"-12", 0, 3, u'-', true }, // the sign there is selected
        { 0, u"12", 2, 2, u'x', false },
        { 0, u"12", 2, 2, u' ', true },
        { 0, u"12", 2, 2, u'\t', true },
        { 0, u"12", 2, 2, u'\uFF15', true }, // a full-width 5
        { 0, u"12", 2, 2, u'.', false },
    };
    // The arguments after the item are the value, the minimum, the maximum and the text limit.
    auto* edit = dlg.DLOG_InstallWholeEdit(kField, 0, 0, 100, 10);
    ASSERT_NE(edit, nullptr);
    for (const Case& c : cases) {
        edit->SetMinMax(c.minimum, 100);
        SetText(c.text, c.selStart, c.selEnd);
        // The beep count runs on through the whole program, so the difference is compared: one
        // beep for a refused character, none for an accepted one.
        const int beeps = NSBeepCount();
        EXPECT_EQ(edit->FilterChar(c.typed), c.accepted) << int(c.typed) << " into " << unistring(c.text).ToUTF8();
        EXPECT_EQ(NSBeepCount() - beeps, c.accepted ? 0 : 1);
    }

    // A second separator goes in only when the one there lies within the
    // selection, its ends included.
    EXPECT_EQ(dlg.DLOG_InstallRealEdit(kField, 0, 0, 10, 2, Vireo::DBLocale { "de_DE" }, false), nullptr)
        << "the item already has a control of another kind";
    // The whole-number edit holds the item as long as the window lives. Creating the window anew
    // frees the item for a decimal edit; the pointer in edit must not be used after this.
    dlg.DestroyWindow();
    ASSERT_EQ(dlg.CreateDialog(), 1);
    auto* real = dlg.DLOG_InstallRealEdit(kField, 0, 0, 10, 2, Vireo::DBLocale { "de_DE" }, false);
    ASSERT_NE(real, nullptr);
    struct Sep {
        int selStart, selEnd;
        bool accepted;
    };
    // The separator in "1,5" has index 1 and a new one passes when selStart <= 1 <= selEnd. So the
    // caret at 1 passes with nothing selected, the carets at 0, 2 and 3 fail, and 0..3 passes.
    for (Sep s : { Sep { 1, 1, true }, Sep { 2, 2, false }, Sep { 3, 3, false }, Sep { 0, 0, false }, Sep { 0, 3, true } }) {
        SetText(u"1,5", s.selStart, s.selEnd);
        EXPECT_EQ(real->FilterChar(u','), s.accepted) << s.selStart << ".." << s.selEnd;
    }
    // The last case left the whole text selected and it holds no sign, so the refusal comes from
    // the minimum alone.
    EXPECT_FALSE(real->FilterChar(u'-')) << "no minus sign above a minimum of 0";
}

TEST_F(ControlsTest, AWholeNumberFieldClampsItsValueAndRefusesTextOutsideItsRange)
{
    auto* edit = dlg.DLOG_InstallWholeEdit(kField, 250, 1, 100, 6);
    ASSERT_NE(edit, nullptr);
    // Installing the same kind again returns the existing control but still applies the new value,
    // which is why the text turns to "5".
    EXPECT_EQ(dlg.DLOG_InstallWholeEdit(kField, 5, 1, 100, 6), edit) << "found again, not made twice";
    EXPECT_EQ(Text().ToUTF8(), "5");
    EXPECT_EQ(edit->GetLimitText(), 6);
    dlg.SetCtlText(kField, unistring(u"250"));
    // GetEnteredValue gives the number as typed, while GetValue moves it into the range 1..100:
    // 250 becomes 100, and -3 below becomes 1. Neither call is a check; that is left to Validate.
    EXPECT_EQ(edit->GetEnteredValue(), 250);
    EXPECT_EQ(edit->GetValue(), 100);
    dlg.SetCtlText(kField, unistring(u"-3"));
    EXPECT_EQ(edit->GetValue(), 1);

    struct Case {
        int32_t minimum, maximum;
        const char16_t* text;
        bool valid;
    };
    // Empty text passes where 0 lies in the range, as in 0..10 and -2..10, and fails in 1..10. The
    // range 3..2 holds no number at all, so it fails too. The last case is a full-width 7.
    const Case cases[] = {
        { 0, 10, u"", true }, { -2, 10, u"", true }, { 1, 10, u"", false }, { 3, 2, u"", false },
        { 1, 100, u"100", true }, { 1, 100, u"101", false }, { 1, 100, u"\uFF17", true },
    };
    for (const Case& c : cases) {
        edit->SetMinMax(c.minimum, c.maximum);
        dlg.SetCtlText(kField, unistring(c.text));
        sAlert.ClearLastRequest();
        EXPECT_EQ(edit->Validate(), c.valid) << unistring(c.text).ToUTF8() << " in " << c.minimum << ".." << c.maximum;
        if (c.valid) {
            EXPECT_EQ(LastAlert(), "none");
            continue;
        }
        EXPECT_EQ(LastAlert(),
            "Please enter a value between " + std::to_string(c.minimum) + " and " + std::to_string(c.maximum) + ".");
        // Both start at 9 so that outputs left unset cannot pass for the expected 0, which is also
        // the expected end when the text is empty.
        unsigned short start = 9, end = 9;
        dlg.DLOG_GetTextLen(kField, start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, unistring(c.text).size()) << "the whole text is selected";
    }
    // An item the window lacks gets nothing.
    EXPECT_EQ(dlg.DLOG_InstallWholeEdit(4242, 1, 0, 9, 3), nullptr);
}

TEST_F(ControlsTest, ADecimalFieldWritesInItsLocaleAndMayAcceptZeroOutsideItsRange)
{
    auto* edit = dlg.DLOG_InstallRealEdit(kField, 2.5, 1, 10, 2, Vireo::DBLocale { "de_DE" }, true);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Text().ToUTF8(), "2,50");
    edit->SetMinMax(1, 10, 25, true);
    edit->SetValue(3.25, true);
    EXPECT_EQ(Text().ToUTF8(), "3,25") << "a precision past 18 writes 2 digits";
    // With false the value is written without padding: "0,1", where two fixed digits would give
    // "0,10". The value lies below the minimum of 1 and is still shown, so SetValue does not
    // clamp.
    edit->SetValue(0.1, false);
    EXPECT_EQ(Text().ToUTF8(), "0,1");

    struct Case {
        const char16_t* text;
        bool allowZero;
        bool valid;
    };
    // Text that is no number counts as zero, so "abc" passes or fails just as "0" does, depending
    // on allowZero. The maximum itself is allowed: "10,0" passes and "10,01" does not.
    for (Case c : { Case { u"0", true, true }, Case { u"0", false, false }, Case { u"10,0", false, true },
             Case { u"10,01", false, false }, Case { u"abc", true, true }, Case { u"abc", false, false } }) {
        edit->SetMinMax(1, 10, 2, c.allowZero);
        dlg.SetCtlText(kField, unistring(c.text));
        sAlert.ClearLastRequest();
        EXPECT_EQ(edit->Validate(), c.valid) << unistring(c.text).ToUTF8() << " " << c.allowZero;
        // The bounds are written with the German decimal comma and three decimals, so "1,000"
        // means one, not a thousand.
        EXPECT_EQ(LastAlert(), c.valid ? "none" : "Please enter a value between 1,000 and 10,000.");
    }
}

TEST_F(ControlsTest, TheEditLimitMakesTheApplicationsEditFieldAndTooLongTextAlerts)
{
    ASSERT_TRUE(dlg.AddCtlDynamic(kField, MAC_RUNTIME_CLASS(XEditCtl)));
    ASSERT_EQ(MAC_DYNAMIC_DOWNCAST(CTNEditCtl, dlg.GetDlgItem(kField)), nullptr);
    dlg.SetEditTextLimit(kField, 4);
    // The control has to be fetched again, because setting the limit put a CTNEditCtl in place of
    // the plain one.
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, dlg.GetDlgItem(kField));
    ASSERT_NE(edit, nullptr) << "a plain edit field gives way";
    EXPECT_EQ(edit->GetLimitText(), 4);
    // What the field's formatter sends when typing would pass the limit.
    CocoaControlEvent(edit, 0, 48401, 0x501, nullptr);
    ASSERT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(LastAlert(), "Text in this field is limited to 4 characters.");
}

TEST_F(ControlsTest, APopUpCountsItsItemsFromOne)
{
    XMenu* menu = XMenu::Create(31001, u"Order");
    ASSERT_NE(menu, nullptr);
    menu->InsertCommand(u"Ascending", 1, 0);
    menu->InsertCommand(u"Descending", 2, 1);
    auto* popup = dlg.DLOG_InstallPopUp(1020, 77, 0, nullptr, 0, 0, 1, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuSelection(), 0) << "no items, no selection";
    EXPECT_TRUE(popup->GetKeep());
    popup->SetPopup(1020, 77, 2, menu, 0, 0, 0, 0, 0);
    EXPECT_EQ(popup->GetCount(), 2);
    EXPECT_EQ(popup->GetPopupMenu(), menu);
    // The menu selection counts from 1, with 0 for none, while GetCurSel counts from 0:
    // "Descending" is 2 in one and 1 in the other.
    EXPECT_EQ(popup->GetMenuSelection(), 2);
    EXPECT_EQ(popup->GetCurSel(), 1);
    popup->SetPopup(1020, 77, 0, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(popup->GetMenuSelection(), 2) << "initial item 0 selects nothing";
    popup->SetMenuSelection(1);
    EXPECT_EQ(popup->GetCurSel(), 0);
    // The pop-up was given the menu itself, not a copy, as GetPopupMenu showed, so the window goes
    // before the menu. TearDown then calls DestroyWindow once more.
    dlg.DestroyWindow();
    menu->ForceDestroy();
}

namespace {

// The canvas dialog: a drawn view tagged 10 by its tool tip.
class SampleDialog : public CTNDialog {
public:
    // The control class is registered for item 10 before CreateDialog runs.
    SampleDialog() : CTNDialog(tn::test::CanvasTemplateId()) { AddCtlDynamic(10, MAC_RUNTIME_CLASS(CTNDlogSampleCtl)); }
    bool OnInitDialog() override
    {
        // The base goes first, so that its own setup of the dialog is done before the sample
        // control is initialised.
        bool result = CTNDialog::OnInitDialog();
        InitSampleCtl(10);
        return result;
    }
    // Called back when the sample control draws. It draws nothing itself and just records the item
    // and rectangle for the test to compare.
    void DrawSampleCtl(int item, const Vireo::XRect& r) override
    {
        drawnItem = item;
        drawnIn = r;
    }
    int drawnItem = 0;
    Vireo::XRect drawnIn;
};

}

TEST(CTNDlogSampleCtl, TheDialogDrawsTheSampleInTheControlsBounds)
{
    tn::test::HeadlessApp app;
    SampleDialog dlg;
    ASSERT_EQ(dlg.CreateDialog(), 1);
    // Forces the window to draw now; otherwise drawing would wait for the event loop, which this
    // test does not run, and drawnItem would still be 0.
    dlg.GetNativeWindow()->display();
    EXPECT_EQ(dlg.drawnItem, 10);
    EXPECT_EQ(dlg.drawnIn, (Vireo::XRect { 0, 0, 80, 120 }));
    dlg.DestroyWindow();
}

namespace {

class CalculationTest : public ControlsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base returns from the base alone, so the steps below would
        // still run.
        ControlsTest::SetUp();
        ASSERT_FALSE(session.CreateFileUser(user, dir / "Calc.tnp12", Vireo::DBAuthenticationInfo(u"Admin", u"x")));
        uint64_t table = 0, field = 0;
        Vireo::DBFieldDefinition number;
        number.dataType = Vireo::DBDataType::kNumber;
        ASSERT_FALSE(user->GetSchema().CreateTable(u"Invoices", table, &occurrence));
        ASSERT_FALSE(user->GetSchema().CreateField(table, u"Amount", number, field));
        // The key is made from the table's occurrence, not from the table, since a formula is
        // checked in the context of an occurrence.
        key = Vireo::HBSerialKey<5>(occurrence);
    }
    void TearDown() override
    {
        // mShowAlert is static, so a value left at 3 would switch off the formula check in later
        // tests. The base then destroys the window while user and key, whose addresses the edit
        // was given, are still alive.
        CTNCalculationEditCtl::mShowAlert = 0;
        ControlsTest::TearDown();
    }

    // Declared first and so destroyed last, after the session and the file user that work on the
    // file in it.
    tn::test::TempDir dir;
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
    uint64_t occurrence = 0;
    Vireo::HBSerialKey<5> key;
};

}

TEST_F(CalculationTest, AFormulaIsCheckedBeforeTheFocusMayLeave)
{
    // Item 1002 is the companion button, and 30000 is the text limit.
    auto* edit = dlg.DLOG_InstallCalculationEdit(kField, user.get(), &key, Vireo::DBDataType::kText, 1002, 30000,
        false, false);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetQuotingOption(), 1);
    EXPECT_EQ(edit->GetLimitText(), 30000);

    dlg.SetCtlText(kField, unistring(u"Amount  *  2"));
    EXPECT_TRUE(edit->Validate());
    EXPECT_EQ(LastAlert(), "none");
    EXPECT_NE(Text().ToUTF8(), "Amount  *  2") << "the checked formula replaces the text";

    dlg.SetCtlText(kField, unistring(u"Amount + Nothing"));
    EXPECT_FALSE(edit->Validate());
    ASSERT_TRUE(edit->GetLastCheck());
    ASSERT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 2512);
    unsigned short start = 0, end = 0;
    dlg.DLOG_GetTextLen(kField, start, end);
    // "Amount + " takes 9 characters, so "Nothing" with its 7 runs from 9 to 16.
    EXPECT_EQ(start, 9) << "the unknown name is selected";
    EXPECT_EQ(end, 16);

    // Focus on the companion button: no check.
    sAlert.ClearLastRequest();
    dlg.SetCtlFocus(1002);
    // The item may not take the focus, so the case is judged just when it did. The text is still
    // the bad formula, hence a pass can come only from where the focus is.
    if (dlg.GetCtlFocus() == 1002) {
        EXPECT_TRUE(edit->Validate());
        EXPECT_EQ(LastAlert(), "none");
    }
    dlg.SetCtlFocus(kField);

    // While the calculation dialog opens from the edit, one alert lets the
    // focus go, and from then on nothing is checked.
    CTNCalculationEditCtl::mShowAlert = 1;
    EXPECT_TRUE(edit->Validate());
    // The bad formula met in state 1 moves the state to 3. The same text then passes without an
    // alert.
    EXPECT_EQ(CTNCalculationEditCtl::mShowAlert, 3);
    sAlert.ClearLastRequest();
    EXPECT_TRUE(edit->Validate());
    EXPECT_EQ(LastAlert(), "none");
}

namespace {

// Makes a control of the given class in the edit item and attaches it to the dialog. The result is
// null when no control was made or it is of another class, so callers assert it before use.
template<class Control>
Control* Install(CTNDialog& dlg, CMacRuntimeClass* runtimeClass)
{
    auto* made = dynamic_cast<Control*>(dlg.CreateCtlDynamic(kField, runtimeClass));
    if (made)
        made->AttachWndView(&dlg);
    return made;
}

}

TEST_F(CalculationTest, APasswordFormulaIsHiddenOnceCheckedAndItsPlaceholderPasses)
{
    auto* edit = Install<CTNPasswordCalculationEditCtl>(dlg, MAC_RUNTIME_CLASS(CTNPasswordCalculationEditCtl));
    ASSERT_NE(edit, nullptr);
    edit->SetContext(user.get(), &key, Vireo::DBDataType::kText);
    // An empty placeholder would make the comparison below meaningless, so it is ruled out first.
    const unistring placeholder = XGetResString(329, 1585);
    ASSERT_FALSE(placeholder.empty());

    dlg.SetCtlText(kField, unistring(u"Amount + Nothing"));
    EXPECT_FALSE(edit->Validate()) << "a bad formula keeps the focus";
    EXPECT_EQ(Text().ToUTF8(), "Amount + Nothing");
    // GetFormula follows a successful check, not the typing: after the refused text it is still
    // empty.
    EXPECT_TRUE(edit->GetFormula().empty());

    sAlert.ClearLastRequest();
    dlg.SetCtlText(kField, unistring(u"Amount & \"-secret\""));
    EXPECT_TRUE(edit->Validate());
    EXPECT_TRUE(edit->IsClickToEditString()) << "the formula is out of sight";
    EXPECT_EQ(Text(), placeholder);
    // The check may rewrite the formula, so the test looks for a part of it and keeps the whole
    // for the comparisons below.
    const std::string formula = edit->GetFormula().ToUTF8();
    EXPECT_NE(formula.find("secret"), std::string::npos);
    EXPECT_EQ(LastAlert(), "none");

    // The placeholder is the formula unchanged: focus and OK are not held.
    EXPECT_TRUE(edit->Validate());
    EXPECT_EQ(edit->GetFormula().ToUTF8(), formula);
    EXPECT_EQ(LastAlert(), "none");

    edit->ShowFormula();
    EXPECT_EQ(Text().ToUTF8(), formula) << "shown on request";
    // With validation off even blanks pass, and the text is neither rewritten nor replaced by the
    // placeholder.
    dlg.SetCtlText(kField, unistring(u"   "));
    edit->SetValidationOff(true);
    EXPECT_TRUE(edit->Validate());
    EXPECT_EQ(Text().ToUTF8(), "   ");
}

TEST_F(CalculationTest, AWebViewerFormulaReportsTheCheck)
{
    auto* edit = Install<WebViewerMacDialogCalculationEditCtl>(dlg,
        MAC_RUNTIME_CLASS(WebViewerMacDialogCalculationEditCtl));
    ASSERT_NE(edit, nullptr);
    edit->SetContext(user.get(), &key, Vireo::DBDataType::kText);
    dlg.SetCtlText(kField, unistring(u"\"data:text/plain,\"  &  Amount"));
    EXPECT_TRUE(edit->Validate());
    // The doubled spaces are there to be rewritten: a text that differs from the typed one shows
    // that the checked formula was put back.
    EXPECT_NE(Text().ToUTF8(), "\"data:text/plain,\"  &  Amount") << "the checked formula is shown";
    dlg.SetCtlText(kField, unistring(u"Nothing"));
    EXPECT_FALSE(edit->Validate());
}

TEST_F(ControlsTest, AVariableNameGetsItsDollarSignOrAlert1300)
{
    auto* edit = Install<CTNVariableNameEditCtl>(dlg, MAC_RUNTIME_CLASS(CTNVariableNameEditCtl));
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char16_t* typed;
        bool valid;
        const char* shown;
    };
    const Case cases[] = {
        { u"", true, "" },
        { u"visits", true, "$visits" },
        { u"$visits", true, "$visits" },
        { u"$$visits", true, "$$visits" },
        { u"\uFF04visits", true, "$visits" }, // a full-width dollar sign
        { u"$\uFF04total", true, "$$total" },
        { u"$", false, "$" }, // alone, the sign is part of the name
        { u"$2nd", false, "$2nd" },
        { u"$a b", false, "$a b" },
        { u"Abs", false, "Abs" }, // a function's name
        { u"$Count", false, "$Count" },
    };
    for (const Case& c : cases) {
        sAlert.ClearLastRequest();
        dlg.SetCtlText(kField, unistring(c.typed));
        EXPECT_EQ(edit->Validate(), c.valid) << c.shown;
        EXPECT_EQ(Text().ToUTF8(), c.shown);
        EXPECT_EQ(LastAlert(), c.valid ? "none" : "This name cannot be used. Enter a different name.") << c.shown;
    }
}

TEST(DialogControlClasses, TheHelpLinkOpensItsTopicAndPopUpMenusAreMadeByName)
{
    tn::test::HelpRecordingApp helpApp;
    CMacApp* before = gCMacApp;
    // DoLinkAction reaches the application through this global. It is put back before the
    // comparison, so that it cannot go on pointing at the local helpApp after the test.
    gCMacApp = &helpApp;
    CHelpLinkControl link;
    link.mHelpTopic = unistring(u"HID_CalcDialog_LearnMore");
    link.DoLinkAction();
    gCMacApp = before;
    EXPECT_EQ(helpApp.shown, std::vector<unistring> { unistring(u"HID_CalcDialog_LearnMore") });

    // The class is given as a string, so the cast below shows that the name was resolved to the
    // real class and not to a plain XMenu.
    XMenu* menu = XMenu::Create(1590, unistring(u"Items"), "CTNPopupItems");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(MAC_DYNAMIC_DOWNCAST(CTNPopupItems, menu), nullptr);
    menu->Destroy();
}
