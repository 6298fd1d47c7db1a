/*
 * Exercises the controls of one dialog through their numeric ids: texts, checks, radio groups,
 * edit fields, pop-ups and the observers that hear of changes. The fixture opens a modeless dialog
 * for each test and destroys it afterwards. Text typed into a field passes the control's filter
 * and length limit, whereas OK asks the edit to accept its value before an end code is set.
 * Observers are filtered by kind and id range, and since the tests keep them as local objects,
 * they must be removed before the test body returns.
 */
#include "DialogFixture.h"

#include "framework/CMacComboBox.h"
#include "framework/CMacEdit.h"
#include "framework/CocoaCallbacks.h"
#include "framework/XWndNotification.h"
#include "framework/XWndObserver.h"

#include "cocoa/MFFormatter.h"

#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Vireo::unistring;

unistring U(const char* text) { return unistring::FromUTF8(text); }

// Refuses digits; accepts a value only when it is not "bad".
class LetterEdit : public XEditCtl {
    MAC_DECLARE_DYNCREATE(LetterEdit)
public:
    bool FilterChar(char16_t c) override { return c < u'0' || c > u'9'; }
    bool Validate() override
    {
        unistring text;
        // The text is read through the dialog by id, so the check sees what the native field holds
        // at that moment.
        GetView()->GetCtlText(int(GetDlgCtrlID()), text);
        return text != U("bad");
    }
};
MAC_IMPLEMENT_DYNCREATE(LetterEdit, XEditCtl)

class Recorder : public XWndObserver {
public:
    // A kind of 0 hears every kind, and both ends of the id range are included.
    Recorder(short kind, short first, short last) : XWndObserver(kind, 0, first, last, 0, 0) {}
    void OnNotify(XAspect* aspect) override
    {
        // The cast is unchecked, so the recorder may only watch objects that send window
        // notifications.
        auto* n = static_cast<XWndNotification*>(aspect);
        seen.push_back({ n->GetID(), n->GetKind() });
    }
    std::vector<std::pair<int, int>> seen;
};

class ControlsDialog : public XDialog {
public:
    ControlsDialog() : XDialog(kNumberDialog, nullptr, nullptr)
    {
        // Both classes are registered before the dialog is created; the downcasts in the accessors
        // below give null for a control of another class.
        AddCtlDynamic(1000, MAC_RUNTIME_CLASS(LetterEdit));
        AddCtlDynamic(1020, MAC_RUNTIME_CLASS(XDropListCtl));
    }
    LetterEdit* Edit() { return MAC_DYNAMIC_DOWNCAST(LetterEdit, GetDlgItem(1000)); }
    XDropListCtl* PopUp() { return MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(1020)); }
    NSTextField* Field() { return NSDynamicCast<NSTextField>(ControlOf(*this, 1000)); }
};

class ControlsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(dialog.CreateDialog(), 1); }
    void TearDown() override { dialog.DestroyWindow(); }

    // Declared before the dialog, so the application is still there when the dialog is destructed.
    DialogFixture fixture;
    ControlsDialog dialog;
};

TEST_F(ControlsTest, TextsAndChecksAreReadAndWrittenById)
{
    dialog.SetCtlText(1000, U("line one\nline two"));
    unistring text;
    dialog.GetCtlText(1000, text);
    EXPECT_EQ(text, U("line one\rline two"));
    // The line feed was stored as a carriage return, still one character: 8 + 1 + 8 = 17.
    EXPECT_EQ(dialog.GetCtlTextLen(1000), 17);
    // Buttons answer their titles.
    dialog.GetCtlText(1, text);
    EXPECT_EQ(text, U("OK"));

    struct Case {
        int set;
        int read;
    };
    // Only 0 and 1 are plain states; any other value sets the mixed state, which reads back as -1.
    for (Case c : { Case { 1, 1 }, Case { 0, 0 }, Case { 2, -1 }, Case { -7, -1 } }) {
        dialog.SetCtlCheck(1002, c.set);
        EXPECT_EQ(dialog.GetCtlCheck(1002), c.read) << c.set;
    }
    // Ids without a control do nothing.
    dialog.SetCtlText(4242, U("x"));
    dialog.GetCtlText(4242, text);
    // The variable still held "OK", so reading an unknown id must empty it and not just leave it
    // alone.
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(dialog.GetCtlCheck(4242), 0);
    EXPECT_FALSE(dialog.IsCtlEnabled(4242));

    dialog.SetCtlEnable(1002, false);
    EXPECT_FALSE(dialog.IsCtlEnabled(1002));
    dialog.ShowCtl(1020, false, true);
    EXPECT_TRUE(ControlOf(dialog, 1020)->isHidden());
    // A pop-up's label has the negated id, and hiding the pop-up hides its label too.
    EXPECT_TRUE(ControlOf(dialog, -1020)->isHidden());
    // A hidden control counts as not enabled, although nothing disabled it.
    EXPECT_FALSE(dialog.IsCtlEnabled(1020));
}

TEST_F(ControlsTest, ParameterTextsAreSubstitutedIntoDirectChildrenOrById)
{
    dialog.SetParamText(U("width"), U("points"));
    unistring text;
    dialog.GetCtlText(1001, text);
    EXPECT_EQ(text, U("Value of width in points"));
    // A text inside another view keeps its placeholder until addressed by id.
    dialog.GetCtlText(1003, text);
    // The literal is split because a hexadecimal escape takes every hex digit after it; unsplit,
    // the 0 would become part of the character code.
    EXPECT_EQ(text, unistring(u"Inside: \x7f" u"0"));
    Recorder texts(XWndNotification::kTextChanged, 1003, 1003);
    dialog.AddObserver(&texts);
    dialog.SetCtlParamText(1003, U("here"));
    dialog.GetCtlText(1003, text);
    EXPECT_EQ(text, U("Inside: here"));
    EXPECT_EQ(texts.seen.size(), 1u);
    dialog.RemoveObserver(&texts);
}

TEST_F(ControlsTest, RadioGroupsFollowConsecutiveTags)
{
    // The group is named by its first id and the choice is an offset from zero, so 2 turns on
    // 1012.
    dialog.SetCtlRadioGroup(1010, 2);
    EXPECT_EQ(dialog.GetCtlCheck(1010), 0);
    EXPECT_EQ(dialog.GetCtlCheck(1012), 1);
    EXPECT_EQ(dialog.GetCtlRadioGroup(1010), 2);
    // A click turns the others of the group off.
    dialog.ClickButton(1011);
    EXPECT_EQ(dialog.GetCtlRadioGroup(1010), 1);
    EXPECT_EQ(dialog.GetCtlCheck(1012), 0);
    // An id that is not a radio button has no group.
    EXPECT_EQ(dialog.GetCtlRadioGroup(1002), -1);
}

TEST_F(ControlsTest, EditFieldsLimitAndFilterWhatIsTyped)
{
    LetterEdit* edit = dialog.Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetLimitText(), 32000);
    edit->SetLimitText(5);
    NSTextField* field = dialog.Field();
    // Typing goes through the field's editing session, so the field gets the focus first.
    dialog.SetCtlFocus(1000);
    EXPECT_EQ(dialog.GetCtlFocus(), 1000);
    // The 7 is refused by the filter, and the five letters then fill the limit of 5 exactly.
    for (const char16_t* c : { u"a", u"b", u"7", u"c", u"d", u"e" })
        field->insertText(c);
    unistring text;
    dialog.GetCtlText(1000, text);
    EXPECT_EQ(text, U("abcde"));
    // The beep count runs on across tests, so only its increase is checked.
    int beeps = MFFormatter::beepCount();
    EXPECT_FALSE(field->insertText(u"f"));
    EXPECT_EQ(MFFormatter::beepCount(), beeps + 1);
    dialog.GetCtlText(1000, text);
    EXPECT_EQ(text, U("abcde"));
    // A too long edit leaves all of the old text selected.
    EXPECT_EQ(edit->GetSel(), 0u + (5u << 16));
    // Typing over a selection is still filtered; deleting it is not checked.
    edit->SetSel(1, 4);
    // The start is packed in the low 16 bits and the end in the high 16.
    EXPECT_EQ(edit->GetSel(), 1u + (4u << 16));
    EXPECT_FALSE(field->insertText(u"9"));
    // Replaces characters 1 to 3 of "abcde", the "bcd", which gives "axe".
    EXPECT_TRUE(field->insertText(u"x"));
    dialog.GetCtlText(1000, text);
    EXPECT_EQ(text, U("axe"));
    edit->SetSel(0, 3);
    EXPECT_TRUE(field->deleteBackward());
    dialog.GetCtlText(1000, text);
    EXPECT_TRUE(text.empty());
    // A disabled field has no limit of its own.
    dialog.SetCtlEnable(1000, false);
    // The answer is the largest int, although a limit of 5 was set while the field was enabled.
    EXPECT_EQ(CocoaEditCtlGetLimitText(edit), 2147483647);
}

TEST_F(ControlsTest, OkStaysOpenWhileAnEditRefusesItsValue)
{
    dialog.SetCtlText(1000, U("bad"));
    dialog.OnOK();
    // A result of 0 means that no end code is set, so the dialog stays open.
    EXPECT_EQ(CocoaDialogGetResult(dialog.GetCocoaDialog()), 0);
    // A disabled edit accepts every value.
    dialog.SetCtlEnable(1000, false);
    dialog.OnOK();
    EXPECT_EQ(CocoaDialogGetResult(dialog.GetCocoaDialog()), 1);
}

TEST_F(ControlsTest, ObserversHearTheKindsTheyWatch)
{
    Recorder clicks(XWndNotification::kClick, 1001, 1002);
    Recorder all(0, 1000, 1030);
    dialog.AddObserver(&clicks);
    dialog.AddObserver(&all);
    dialog.ClickButton(1002);
    dialog.SetCtlCheck(1002, 0);
    dialog.SetCtlText(1000, U("x"));
    auto* popUp = NSDynamicCast<NSPopUpButton>(ControlOf(dialog, 1020));
    popUp->addItemWithTitle("One");
    popUp->performClick(popUp);
    dialog.ClickButton(1); // outside both ranges
    // The check box click is the only event with the right kind; setting the check from code
    // arrives as another kind.
    EXPECT_EQ(clicks.seen, (std::vector<std::pair<int, int>> { { 1002, 1 } }));
    // The click yields a single entry of kind 1, and the kind 2 entry comes from the check set by
    // code.
    EXPECT_EQ(all.seen, (std::vector<std::pair<int, int>> { { 1002, 1 }, { 1002, 2 }, { 1000, 3 }, { 1020, 6 } }));
    // The observers die with the test body, before TearDown destroys the dialog, so they are taken
    // off here.
    dialog.RemoveObserver(&clicks);
    dialog.RemoveObserver(&all);
}

TEST_F(ControlsTest, CheckObserverEnablesItsTargetsAndFocusesOnlyOnClicks)
{
    XCheckObserver observer(1002, 1000, 1000, 0x10003);
    dialog.AddObserver(&observer);
    dialog.SetCtlCheck(1002, 1);
    EXPECT_TRUE(dialog.IsCtlEnabled(1000));
    // Setting the check from code enables the field but must not pull the focus to it.
    EXPECT_NE(dialog.GetCtlFocus(), 1000);
    dialog.ClickButton(1002); // off
    EXPECT_FALSE(dialog.IsCtlEnabled(1000));
    dialog.ClickButton(1002); // on, by the user
    EXPECT_TRUE(dialog.IsCtlEnabled(1000));
    EXPECT_EQ(dialog.GetCtlFocus(), 1000);
    dialog.RemoveObserver(&observer);
}

TEST_F(ControlsTest, CheckRadioGroupKeepsAtMostOneBoxOn)
{
    // Radio buttons serve as plain boxes here: the group acts on clicks.
    XCheckRadioGroup group(1010, 1012);
    group.Initialize(&dialog);
    dialog.SetCtlCheck(1010, 1);
    dialog.SetCtlCheck(1011, 1);
    // Despite its name the call does not flip 1011. It takes 1011 as the box just changed and, as
    // that one is on, turns off the others between 1010 and 1012.
    dialog.ToggleCtlCheck(1011, 1010, 1012);
    EXPECT_EQ(dialog.GetCtlCheck(1010), 0);
    EXPECT_EQ(dialog.GetCtlCheck(1011), 1);
    dialog.SetCtlCheck(1011, 0);
    dialog.SetCtlCheck(1012, 1);
    dialog.ToggleCtlCheck(1011, 1010, 1012); // 1011 is off: nothing changes
    EXPECT_EQ(dialog.GetCtlCheck(1012), 1);
}

TEST_F(ControlsTest, PopUpItemsAreFoundIgnoringCaseAndMissesAnswerMinusOne)
{
    XDropListCtl* popUp = dialog.PopUp();
    ASSERT_NE(popUp, nullptr);
    for (const char* title : { "Alpha", "Beta", "Gamma" })
        popUp->AddItem(U(title));
    EXPECT_EQ(popUp->GetCount(), 3);
    EXPECT_EQ(popUp->FindStringExact(-1, u"beta"), 1);
    // The search does not wrap round: starting from 2 it never gets back to "Beta" at 1.
    EXPECT_EQ(popUp->FindStringExact(2, u"beta"), -1);
    EXPECT_EQ(popUp->FindStringExact(-1, u"Delta"), -1);
    popUp->SetSelection(2);
    EXPECT_EQ(popUp->GetSelection(), 2);
    unistring text;
    dialog.GetCtlText(1020, text);
    EXPECT_EQ(text, U("Gamma"));
    popUp->ResetContent();
    EXPECT_EQ(popUp->GetSelection(), -1);
    // An id with neither a pop-up nor a combo box.
    CMacComboBox none;
    // Id 1002 is a check box, so the wrapper has no list to ask and answers -1.
    none.SetupControl(&dialog, 1002);
    EXPECT_EQ(none.GetCurSel(), -1);
}

}

TEST_F(ControlsTest, AComboBoxMadeInCodeLabelsItsPopUp)
{
    CMacComboBox box;
    ASSERT_TRUE(box.Create(&dialog, 1020, Vireo::XRect {}, 0, 0, 0, 0, U("Sort by:")));
    unistring label;
    // The label text lands in the control with the negated id.
    dialog.GetCtlText(-1020, label);
    EXPECT_EQ(label, U("Sort by:"));
    box.AddString(U("Name"));
    // The combo box and the pop-up wrapper stand for the same native control, so an item added
    // through one is counted by the other.
    EXPECT_EQ(box.GetCount(), dialog.PopUp()->GetCount());
}
