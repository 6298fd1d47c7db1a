#include "cocoa/TNXDeferredValidation.h"
#include "cocoa/TNXScriptingWorkspaceWindow.h"
#include "cocoa/TNXWindow.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSTextView.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

class ValidatingField : public NSTextView, public TNXDeferredValidation {
public:
    bool performValidation() override
    {
        ++validations;
        return valid;
    }
    bool shouldValidateChangingFirstResponderTo(NSResponder*, NSResponder*) override { return validateOnMove; }

    bool valid = true;
    bool validateOnMove = true;
    int validations = 0;
};

class DeferredValidation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window->setContentView(NSMake<NSView>(CGRect { { 0, 0 }, { 300, 200 } }));
        m_window->contentView()->addSubview(m_calc);
        m_window->contentView()->addSubview(m_other);
        ASSERT_TRUE(m_window->makeFirstResponder(m_calc.get()));
        ASSERT_EQ(m_window->validationManager().controlPendingValidation(), m_calc.get());
    }

    tn::test::HeadlessApp m_app;
    NSRef<TNXWindow> m_window = NSMake<TNXWindow>(CGRect { { 100, 100 }, { 300, 200 } });
    NSRef<ValidatingField> m_calc = NSMake<ValidatingField>();
    NSRef<NSTextView> m_other = NSMake<NSTextView>();
};

TEST_F(DeferredValidation, InvalidContentsKeepTheFocusUntilCorrected)
{
    m_calc->valid = false;
    EXPECT_FALSE(m_window->makeFirstResponder(m_other.get()));
    EXPECT_EQ(m_window->firstResponder(), m_calc.get());
    EXPECT_EQ(m_window->validationManager().controlPendingValidation(), m_calc.get()) << "still pending";
    EXPECT_EQ(m_calc->validations, 1);

    m_calc->valid = true;
    EXPECT_TRUE(m_window->makeFirstResponder(m_other.get()));
    EXPECT_EQ(m_window->firstResponder(), m_other.get());
    EXPECT_EQ(m_window->validationManager().controlPendingValidation(), nullptr);
    EXPECT_EQ(m_calc->validations, 2);
}

TEST_F(DeferredValidation, SuppressedOrDeclinedMovesAreNotValidated)
{
    m_calc->valid = false;
    m_window->validationManager().setSuppressValidation(true);
    EXPECT_TRUE(m_window->makeFirstResponder(m_other.get()));
    EXPECT_TRUE(m_window->performPendingValidation());
    EXPECT_EQ(m_calc->validations, 0);

    m_window->validationManager().setSuppressValidation(false);
    m_calc->valid = true;
    ASSERT_TRUE(m_window->makeFirstResponder(m_calc.get()));
    m_calc->valid = false;
    m_calc->validateOnMove = false;
    EXPECT_TRUE(m_window->makeFirstResponder(m_other.get()));
    EXPECT_EQ(m_calc->validations, 1) << "only the move back to it validated";

    // The window's delegate may veto a change outright.
    m_window->setShouldChangeFirstResponder([](NSResponder*, NSResponder*) { return false; });
    EXPECT_FALSE(m_window->makeFirstResponder(m_calc.get()));
    EXPECT_EQ(m_window->firstResponder(), m_other.get());
}

class KeyCounter : public NSView {
public:
    void keyDown(NSEvent&) override { ++keys; }
    int keys = 0;
};

TEST(ScriptingWorkspaceWindow, DeafWhileModalDisabled)
{
    tn::test::HeadlessApp app;
    auto window = NSMake<TNXScriptingWorkspaceWindow>(CGRect { { 0, 0 }, { 200, 100 } });
    window->setContentView(NSMake<NSView>(CGRect { { 0, 0 }, { 200, 100 } }));
    auto counter = NSMake<KeyCounter>();
    window->contentView()->addSubview(counter);
    ASSERT_TRUE(window->makeFirstResponder(counter.get()));
    auto key = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, window->windowNumber(), "a", "a", false, 0);
    window->sendEvent(*key);
    EXPECT_EQ(counter->keys, 1);
    window->setIsModalDisabled(true);
    window->sendEvent(*key);
    EXPECT_EQ(counter->keys, 1);
}

} // namespace
