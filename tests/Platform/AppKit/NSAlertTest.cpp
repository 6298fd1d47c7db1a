/*
 * Checks how an alert hands out its buttons' key equivalents, how a typed key maps to a response
 * code, and what runModal returns when no user is there. Scripted answers sit in the static
 * NSModalAnswers queue, which runModal draws on before falling back to the first button.
 */
#include "AppKit/NSAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeyCase {
    std::vector<NSAlert::Button> added;
    std::vector<std::string> expected;
};

TEST(NSAlertTest, ReturnGoesToTheFirstButtonAndEscapeToCancelUnlessGivenElsewhere)
{
    const KeyCase cases[] = {
        { { { "Save", "" }, { "Cancel", "" }, { "Don't Save", "" } }, { "\r", "\x1b", "" } },
        { { { "OK", "" }, { "Cancel", "" } }, { "\r", "\x1b" } },
        // A key given to a later button is taken from the one that had it.
        { { { "Delete", "" }, { "Keep", "\r" } }, { "", "\r" } },
        { { { "Stop", "\x1b" }, { "Cancel", "" } }, { "\x1b", "" } },
        { { { "Continue", "" } }, { "\r" } },
    };
    for (const KeyCase& c : cases) {
        auto alert = NSMake<NSAlert>();
        for (const NSAlert::Button& b : c.added)
            alert->addButtonWithTitle(b.title, b.keyEquivalent);
        std::vector<std::string> keys;
        for (const NSAlert::Button& b : alert->buttons())
            keys.push_back(b.keyEquivalent);
        // The row's first button title labels a failure, so each row starts with a different
        // title.
        EXPECT_EQ(keys, c.expected) << c.added.front().title;
    }
    auto alert = NSMake<NSAlert>();
    alert->addButtonWithTitle("Save");
    alert->addButtonWithTitle("Cancel");
    EXPECT_EQ(alert->responseForKeyEquivalent("\x1b"), NSAlertSecondButtonReturn);
    // No button holds "d", so the answer is the cancel code and not a button's.
    EXPECT_EQ(alert->responseForKeyEquivalent("d"), NSModalResponseCancel);
}

TEST(NSAlertTest, HeadlessItTakesTheScriptedAnswerOrTheFirstButton)
{
    // The answer queue outlives an alert, so leftovers must go first.
    NSModalAnswers::clear();
    auto alert = NSMake<NSAlert>();
    alert->addButtonWithTitle("Save");
    alert->addButtonWithTitle("Cancel");
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, {} });
    EXPECT_EQ(alert->runModal(), NSAlertSecondButtonReturn);
    // The single scripted answer was used up by the call before.
    EXPECT_EQ(alert->runModal(), NSAlertFirstButtonReturn);
    // Without buttons it has one, "OK".
    auto bare = NSMake<NSAlert>();
    EXPECT_EQ(bare->runModal(), NSAlertFirstButtonReturn);
    ASSERT_EQ(bare->buttons().size(), 1u);
    EXPECT_EQ(bare->buttons().front().title, "OK");
}

}
