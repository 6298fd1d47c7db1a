/*
 * Tests an edit control that appears as a text view in a dialog, by sending it keys and reading
 * back the text, the focus and the dialog's result. The dialog creates the control from its
 * runtime class and counts its change messages through the message map.
 */
#include "CanvasNib.h"
#include "DialogFixture.h"

#include "framework/CMacEdit.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NoDigits : public XEditCtl {
    MAC_DECLARE_DYNCREATE(NoDigits)
public:
    bool FilterChar(char16_t c) override { return c < u'0' || c > u'9'; }
    bool Validate() override { return accept; }
    // Shared by the whole class, so a test that sets it to false has to set it back for the tests
    // that follow.
    static bool accept;
};
bool NoDigits::accept = true;
MAC_IMPLEMENT_DYNCREATE(NoDigits, XEditCtl)

class NoteDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    NoteDialog() : XDialog(tn::test::CanvasTemplateId(), nullptr, nullptr) { AddCtlDynamic(20, MAC_RUNTIME_CLASS(NoDigits)); }
    NSTextView* View() { return NSDynamicCast<NSTextView>(GetCocoaControl(20, "NSTextView")); }
    void OnNoteChanged() { ++changes; }
    int changes = 0;
};

MAC_BEGIN_MESSAGE_MAP(NoteDialog, XDialog)
    MAC_ON_CONTROL(768, 20, OnNoteChanged)
MAC_END_MESSAGE_MAP()

NSRef<NSEvent> Key(const char* chars)
{
    return NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, chars, chars, false, 0);
}

TEST(TextViewTest, AnEditTextViewLimitsFiltersAndReportsChanges)
{
    DialogFixture f;
    NoteDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    NSTextView* view = dialog.View();
    ASSERT_NE(view, nullptr);
    // Placeholder text starting with a lowercase "a" is dropped.
    EXPECT_TRUE(view->text().empty());
    std::vector<long> alerts;
    CocoaSetMaxTextLengthAlertHandler([&](long max) { alerts.push_back(max); });
    MAC_DYNAMIC_DOWNCAST(CMacEdit, dialog.GetDlgItem(20))->SetLimitText(4);
    // The digit is filtered out without an alert. The letters a and b, the return and c fill the
    // limit of 4, giving four changes; d is one too many and raises the single alert, which
    // carries the limit.
    for (const char* c : { "a", "1", "b", "\r", "c", "d" })
        view->keyDown(*Key(c));
    Vireo::unistring text;
    dialog.GetCtlText(20, text);
    EXPECT_EQ(text, Vireo::unistring(u"ab\rc"));
    EXPECT_EQ(alerts, (std::vector<long> { 4 }));
    EXPECT_EQ(view->selectedRange(), (NSRange { 0, 4 }));
    EXPECT_EQ(dialog.changes, 4);
    // The handler refers to the local list of alerts, so it is taken away before that list goes
    // out of scope.
    CocoaSetMaxTextLengthAlertHandler({});
    dialog.DestroyWindow();
}

TEST(TextViewTest, TabMovesTheFocusUnlessTheValueIsRefused)
{
    DialogFixture f;
    NoteDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    dialog.SetCtlFocus(20);
    ASSERT_EQ(dialog.GetCtlFocus(), 20);
    NoDigits::accept = false;
    // A refused value keeps the focus where it is, and the tab must not end up in the text either.
    dialog.View()->keyDown(*Key("\t"));
    EXPECT_EQ(dialog.GetCtlFocus(), 20);
    EXPECT_TRUE(dialog.View()->text().empty());
    NoDigits::accept = true;
    dialog.View()->keyDown(*Key("\t"));
    EXPECT_NE(dialog.GetCtlFocus(), 20);
    dialog.DestroyWindow();
}

TEST(TextViewTest, EnterClicksTheDefaultButtonAndReturnDoesOnlyWhenReadOnly)
{
    struct Case {
        const char* key;
        bool readOnly;
        long code;
    };
    // In an editable view the return key does not close the dialog, so the later escape does, with
    // 2. The other two rows end with 1.
    for (Case c : { Case { "\x03", false, 1 }, Case { "\r", true, 1 }, Case { "\r", false, 2 } }) {
        DialogFixture f;
        NoteDialog dialog;
        // Both key presses are arranged before DoModal, which does not return until the dialog
        // ends.
        f.during(0.2, [&] {
            dialog.View()->setEditable(!c.readOnly);
            dialog.SetCtlFocus(20);
            f.app().keyDown(c.key);
        });
        f.during(0.5, [&] { f.app().keyDown("\x1b"); });
        EXPECT_EQ(dialog.DoModal(), c.code) << c.readOnly;
    }
}

}
