/*
 * Checks how the wrapper disables a dialog's controls while the tab order is being set up and
 * restores them afterwards. The fixture builds a window with enabled, disabled and tabbed
 * controls, puts the focus in a text field and ties a wrapper to the content view and to a
 * controller. Tests then switch the static state in DialogSubject, and the notice travels through
 * the wrapper to the controls and to the controller, which logs what it is told.
 */
#include "dialogs/TNDialogSubjectWrapper.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"
#include "cocoa/TNDialogControllerMac.h"
#include "dialogs/DialogSubject.h"

#include <gtest/gtest.h>

namespace {

// A dialog controller that hears of the wrapper's state changes.
class ScriptAwareController : public TNDialogControllerMac {
    NS_DECLARE_CLASS(ScriptAwareController)
public:
    void updateScriptStatus(NSObject* disabled)
    {
        auto* number = NSDynamicCast<NSNumber>(disabled);
        // Logs true for a disabled dialog. A null or an object that is not a number counts as
        // false.
        told.push_back(number && number->boolValue());
    }
    std::vector<bool> told;
};

void AddActions(NSClass& cls)
{
    // Registers the method under its selector name, so that it can be reached through the
    // Objective-C style lookup and not just by a C++ call.
    cls.addMethod<ScriptAwareController>("updateScriptStatus:", &ScriptAwareController::updateScriptStatus);
}

NS_DEFINE_CLASS(ScriptAwareController, TNDialogControllerMac, AddActions)

class DialogSubjectWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = NSMake<NSWindow>(CGRect {{0, 0}, {400, 300}});
        content = window->contentView();
        ok = Add<NSButton>(content);
        off = Add<NSButton>(content);
        // Already off before the wrapper acts, so restoring must not switch it on.
        off->setEnabled(false);
        field = Add<NSTextField>(content);
        field->setEditable(true);
        auto tabs = NSMake<NSTabView>();
        content->addSubview(tabs);
        auto first = NSMake<NSTabViewItem>();
        auto second = NSMake<NSTabViewItem>();
        tabs->addSubview(first);
        tabs->addSubview(second);
        tabs->selectTabViewItem(first.get());
        inShownTab = Add<NSButton>(first.get());
        inHiddenTab = Add<NSButton>(second.get());
        // The focus has to be in place before the dialog is disabled, since that is the state to
        // be brought back.
        window->makeFirstResponder(field.get());

        controller = NSMake<ScriptAwareController>();
        wrapper = NSMake<TNDialogSubjectWrapper>();
        wrapper->init(controller.get());
        wrapper->setViewToDisable(content);
    }
    // The state is static, so a test that stops halfway must not leave it on for the next one.
    void TearDown() override { DialogSubject::SetInTabOrderSetup(false); }

    template <typename T>
    NSRef<T> Add(NSView* parent)
    {
        auto view = NSMake<T>(CGRect {{0, 0}, {50, 20}});
        parent->addSubview(view);
        return view;
    }

    tn::test::HeadlessApp app;
    NSRef<NSWindow> window;
    NSView* content = nullptr;
    NSRef<NSButton> ok, off, inShownTab, inHiddenTab;
    NSRef<NSTextField> field;
    NSRef<ScriptAwareController> controller;
    NSRef<TNDialogSubjectWrapper> wrapper;
};

TEST_F(DialogSubjectWrapperTest, DisablesAndRestoresExactlyTheEnabledControls)
{
    DialogSubject::SetInTabOrderSetup(true);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(inShownTab->isEnabled());
    EXPECT_TRUE(inHiddenTab->isEnabled());
    // The three are ok, field and the button in the selected tab. The button that was off and the
    // one in the unselected tab are not counted.
    EXPECT_EQ(wrapper->disabledControlCount(), 3u);

    // Repeated notices while disabled change nothing and tell nobody again.
    DialogSubject::ScriptRunStateSubject().Notify();
    EXPECT_EQ(wrapper->disabledControlCount(), 3u);
    // Takes the focus away while disabled, so its return to the field below must be the wrapper's
    // doing.
    window->makeFirstResponder(nullptr);

    DialogSubject::SetInTabOrderSetup(false);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(inShownTab->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    EXPECT_EQ(window->firstResponder(), field.get());
    EXPECT_EQ(controller->told, (std::vector<bool> {true, false}));
}

TEST_F(DialogSubjectWrapperTest, FocusThatLeftTheWindowIsNotRestored)
{
    DialogSubject::SetInTabOrderSetup(true);
    // The field held the focus but is no longer in the window, so the window itself ends up as
    // first responder.
    field->removeFromSuperview();
    DialogSubject::SetInTabOrderSetup(false);
    EXPECT_EQ(window->firstResponder(), window.get());
}

TEST_F(DialogSubjectWrapperTest, DialogWithNothingEnabledStaysEnabledSilently)
{
    // With these three off, no control that the wrapper would touch is enabled, so it disables
    // nothing and the controller hears nothing.
    for (NSControl* control : std::initializer_list<NSControl*> {ok.get(), field.get(), inShownTab.get()})
        control->setEnabled(false);
    DialogSubject::SetInTabOrderSetup(true);
    EXPECT_EQ(wrapper->disabledControlCount(), 0u);
    DialogSubject::SetInTabOrderSetup(false);
    EXPECT_TRUE(controller->told.empty());
}

}
