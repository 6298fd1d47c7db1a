/*
 * Sends events with a chosen sender path through the gate and checks which ones reach a handler,
 * which ask the user, and which come back refused with -1743. Counting handlers show what got
 * through, queued modal answers play the user, and the last alert request shows whether a question
 * was put. An answer has to be queued before the event that asks for it.
 */
#include "scripting/RemoteEventGate.h"

#include "Carbon/AERemoteListener.h"
#include "dialogs/CTNAlert.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSModalAnswers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sender travels as an attribute beside the event's own parameters, so the same event text can
// be sent in the name of any path.
AppleEvent From(const char* text, const std::string& program)
{
    AppleEvent event;
    EXPECT_EQ(AEBuildAppleEventText(&event, nullptr, text), noErr) << text;
    AEDesc path;
    AECreateDesc(typeUTF8Text, program.data(), program.size(), &path);
    AEPutAttributeDesc(&event, AERemoteListener::keySenderPathAttr, &path);
    return event;
}

// The question shown last, and that it was asked.
std::string Asked()
{
    const auto& last = sAlert.GetLastRequest();
    std::string text = last ? last->params[0].ToUTF8() : std::string();
    // Cleared after the text is copied, so an empty string from the next call means nothing was
    // asked in between.
    sAlert.ClearLastRequest();
    return text;
}

class RemoteEventGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handlers capture this fixture, so TearDown has to remove them before it is gone.
        AEInstallEventHandler(FourCharCode("core"), FourCharCode("setd"), [this](const AppleEvent&, AppleEvent&) {
            ++changed;
            return noErr;
        });
        AEInstallEventHandler(FourCharCode("core"), FourCharCode("getd"), [this](const AppleEvent&, AppleEvent&) {
            ++read;
            return noErr;
        });
        sAlert.ClearLastRequest();
        // Consent is kept outside the fixture, so it is reset both before and after a test.
        RemoteEventGate::SetConsent(kProgram, RemoteEventGate::Consent::kNotAsked);
    }
    void TearDown() override
    {
        AERemoveEventHandler(FourCharCode("core"), FourCharCode("setd"));
        AERemoveEventHandler(FourCharCode("core"), FourCharCode("getd"));
        RemoteEventGate::SetConsent(kProgram, RemoteEventGate::Consent::kNotAsked);
        // Drops unused answers, which could otherwise answer a question in a later test.
        NSModalAnswers::clear();
    }
    static constexpr const char* kProgram = "/usr/local/bin/sender tool";
    int changed = 0, read = 0;
};

}

// Reading needs no consent; a change asks once for its program, by path:
// refused it fails with -1743 and is not asked again until withdrawn;
// allowed it runs, and later ones run unasked.
TEST_F(RemoteEventGateTest, AProgramChangesNothingUntilTheUserAllowedIt)
{
    AppleEvent reply;
    EXPECT_EQ(RemoteEventGate::Dispatch(From("core\\getd{}", kProgram), reply), noErr);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(Asked(), "") << "reading asks nothing";

    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    EXPECT_EQ(RemoteEventGate::Dispatch(From("core\\setd{data:1}", kProgram), reply), -1743);
    // The quoted path has to start at byte 18, the length of "Allow the program ".
    EXPECT_EQ(Asked().find("“/usr/local/bin/sender tool”"), std::string("Allow the program ").size());
    EXPECT_EQ(RemoteEventGate::GetConsent(kProgram), RemoteEventGate::Consent::kRefused);
    // No answer is queued here: the refusal given for setd also covers a different event from the
    // same program.
    EXPECT_EQ(RemoteEventGate::Dispatch(From("aevt\\quit{}", kProgram), reply), -1743);
    EXPECT_EQ(Asked(), "") << "the answer is kept";
    EXPECT_EQ(changed, 0);

    ASSERT_TRUE(RemoteEventGate::SetConsent(kProgram, RemoteEventGate::Consent::kNotAsked));
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    EXPECT_EQ(RemoteEventGate::Dispatch(From("core\\setd{data:1}", kProgram), reply), noErr);
    EXPECT_NE(Asked(), "");
    EXPECT_EQ(RemoteEventGate::Dispatch(From("core\\setd{data:2}", kProgram), reply), noErr);
    EXPECT_EQ(Asked(), "");
    EXPECT_EQ(changed, 2);
    // Two answers were queued and both are used up, one for each question.
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    // A sender without a plain path is refused unasked.
    for (const std::string& path : { std::string(), std::string("relative/tool"), std::string("/bin/a\nb") }) {
        // An empty path, a relative one and one with a line break are each refused before any
        // question.
        EXPECT_EQ(RemoteEventGate::Dispatch(From("core\\setd{}", path), reply), -1743) << path;
        EXPECT_EQ(Asked(), "");
    }
    EXPECT_EQ(changed, 2);
}
