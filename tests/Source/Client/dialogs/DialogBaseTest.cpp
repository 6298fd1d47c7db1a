/*
 * Runs dialogs built from numbered templates without a user and checks their counters, texts,
 * results and edit items. For a modal run a test queues an answer, calls DoModal, and the answer's
 * action looks at the window and clicks an item by its tag, which decides the result. Modeless
 * tests pair CreateDialog with DestroyWindow instead. The dialog count and gSuppressUpdates are
 * global state, so the tests compare them before, during and after a run.
 */
#include "HeadlessApp.h"
#include "dialogs/CConfirmAlertDialog.h"
#include "dialogs/CTNDialog.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

namespace {

// The find alert's window: an empty title, a message item 100 and buttons 1 to 3.
constexpr uint32_t kTemplate = 2585;

// What the answer's action saw while the dialog was up. The counters start at -1, so an action
// that never ran cannot pass for a count of 0.
struct Seen {
    int dialogs = -1;
    int suppress = -1;
    std::string title;
    std::string message;
};

// Builds an answer that first records the state and then clicks. It keeps a reference to seen,
// which must live until DoModal has returned.
NSModalAnswer LookThenClick(Seen& seen, NSInteger tag)
{
    NSModalAnswer a;
    a.response = NSModalResponseStop;
    a.action = [&seen, tag](NSWindow* w) {
        // The globals are read before the window test, so they are recorded even when there is no
        // window.
        seen.dialogs = CTNDialog::m_nDlogCount;
        seen.suppress = gSuppressUpdates;
        if (!w)
            return;
        seen.title = w->title();
        if (auto* c = dynamic_cast<NSControl*>(w->contentView()->viewWithTag(100)))
            seen.message = c->stringValue();
        if (NSView* v = w->contentView()->viewWithTag(tag))
            CocoaPerformClick(v);
    };
    return a;
}

}

TEST(CTNDialog, CountsItselfAndSuspendsUpdatesWhileItRuns)
{
    tn::test::HeadlessApp app;
    int before = gSuppressUpdates;
    // With suspend 1 the update counter has to be one higher during the run and back at its old
    // value afterwards; with 0 it stays level throughout.
    for (signed char suspend : { 0, 1 }) {
        Seen seen;
        CTNDialog dlg(kTemplate, nullptr, nullptr, suspend);
        dlg.ParamText(Vireo::unistring(u"Nothing matched"), {}, {}, {});
        app.answerModal(LookThenClick(seen, 2));
        EXPECT_EQ(dlg.DoModal(), 2);
        EXPECT_EQ(seen.dialogs, 1);
        EXPECT_EQ(seen.suppress, before + suspend);
        // The empty title is defaulted and takes no parameter texts; the controls do.
        EXPECT_EQ(seen.title, "Tablinum Nova");
        EXPECT_EQ(seen.message, "Nothing matched");
        EXPECT_EQ(CTNDialog::m_nDlogCount, 0);
        EXPECT_EQ(gSuppressUpdates, before);
    }
}

// Template 42 yields no window, so DoModal returns 3 at once, without an answer queued. The dialog
// count and the suspension still have to be undone on that path.
TEST(CTNDialog, ATemplateWithoutAWindowStillPairsItsCounts)
{
    tn::test::HeadlessApp app;
    CTNDialog dlg(42, nullptr, nullptr, 1);
    int before = gSuppressUpdates;
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_EQ(CTNDialog::m_nDlogCount, 0);
    EXPECT_EQ(gSuppressUpdates, before);
}

namespace {

NSModalAnswer CheckThenClick(NSInteger tag, bool check)
{
    NSModalAnswer a;
    a.response = NSModalResponseStop;
    a.action = [tag, check](NSWindow* w) {
        if (!w)
            return;
        // The box is ticked before the button is clicked, because the click ends the dialog.
        if (check)
            if (NSView* box = w->contentView()->viewWithTag(101))
                CocoaPerformClick(box);
        if (NSView* v = w->contentView()->viewWithTag(tag))
            CocoaPerformClick(v);
    };
    return a;
}

}

TEST(CConfirmAlertDialog, TheCheckBoxIsReadHoweverItEnds)
{
    tn::test::HeadlessApp app;
    Vireo::unistring message(u"Replace the field contents?"), detail(u"Do not ask again");
    struct Case { NSInteger button; bool check; long result; bool checked; };
    // Buttons 1 and 3 report the box as it was left. Button 2 reports it unticked even though the
    // action ticked it.
    const Case cases[] = { { 1, true, 1, true }, { 3, true, 3, true }, { 1, false, 1, false }, { 2, true, 2, false } };
    for (const Case& c : cases) {
        CConfirmAlertDialog dlg(CConfirmAlertDialog::kTemplate, &message, &detail);
        app.answerModal(CheckThenClick(c.button, c.check));
        EXPECT_EQ(dlg.DoModal(), c.result) << c.button;
        EXPECT_EQ(dlg.GetCheckState(), c.checked) << c.button << " " << c.check;
    }
}

namespace {

// The number dialog: edit field 1000, check box 1002.
class EditDialog : public CTNDialog {
public:
    // Item 1000 is bound to an edit control class before the window is created, so the edit calls
    // below find a text field under that number.
    EditDialog() : CTNDialog(1498) { AddCtlDynamic(1000, MAC_RUNTIME_CLASS(XEditCtl)); }
};

}

TEST(CTNDialog, EditItemsByTheBridge)
{
    tn::test::HeadlessApp app;
    EditDialog dlg;
    ASSERT_EQ(dlg.CreateDialog(), 1);
    // Starting at 9 shows that the calls really write both positions, also where the expected
    // value is 0.
    unsigned short start = 9, end = 9;
    EXPECT_EQ(dlg.DLOG_GetIUChar(1000), u'\0') << "an empty field";
    dlg.SetCtlText(1000, Vireo::unistring(u"42 cm"));
    EXPECT_EQ(dlg.DLOG_GetIUChar(1000), u'4');
    dlg.DLOG_AbleEdit(1000, 0);
    EXPECT_EQ(dlg.DLOG_GetTextLen(1000, start, end), 5);
    EXPECT_EQ(end - start, 0) << "disabling selects nothing";
    dlg.DLOG_AbleEdit(1000, 1);
    dlg.DLOG_GetTextLen(1000, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5) << "enabling selects all";
    dlg.SelectDialogItemText(1000, 1, 3);
    dlg.DLOG_GetTextLen(1000, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // Not an edit field: the length only.
    EXPECT_EQ(dlg.DLOG_GetTextLen(1002, start, end), long(std::string("Use a limit").size()));
    // For an item that is not an edit field both positions are set to 0, replacing the 1 and 3
    // left by the call before.
    EXPECT_EQ(start + end, 0);
    dlg.SelectDialogItemText(1002, 0, 2);
    dlg.DestroyWindow();
}

#include "cocoa/CocoaDialog.h"
#include "dialogs/DialogSubject.h"

TEST(CTNDialog, AModelessDialogIsDisabledWhileItCannotBeUsed)
{
    tn::test::HeadlessApp app;
    CTNDialog dlg(kTemplate);
    ASSERT_EQ(dlg.CreateDialog(), 1);
    ASSERT_NE(dlg.GetCocoaDialog()->subjectWrapper(), nullptr);
    auto* ok = dynamic_cast<NSControl*>(dlg.GetNativeWindow()->contentView()->viewWithTag(1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isEnabled());
    // The state is static and shared, so it must be switched off again or it would reach dialogs
    // of later tests.
    DialogSubject::SetInTabOrderSetup(true);
    EXPECT_FALSE(ok->isEnabled());
    DialogSubject::SetInTabOrderSetup(false);
    EXPECT_TRUE(ok->isEnabled());
    dlg.DestroyWindow();
}
