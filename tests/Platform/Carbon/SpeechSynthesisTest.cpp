#include "Carbon/SpeechSynthesis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

void Count(SpeechChannel, void* refCon) { static_cast<std::atomic<int>*>(refCon)->fetch_add(1); }

bool WaitUntilQuiet()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SpeechBusy() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return SpeechBusy() == 0;
}

// The done callback may be changed the moment the channel stops speaking,
// while its speaking thread still ends: the text spoken calls the callback
// set when it was spoken.
TEST(SpeechSynthesis, TheDoneCallbackChangedOnceSpeakingEndsServesTheNextText)
{
    SpeechChannel channel = nullptr;
    ASSERT_EQ(NewSpeechChannel(nullptr, &channel), noErr);
    std::atomic<int> first { 0 }, second { 0 };
    ASSERT_EQ(SetSpeechDoneCallBack(channel, Count, &first), noErr);
    ASSERT_EQ(SpeakCFString(channel, Vireo::unistring(u"One.")), noErr);
    OSErr set = synthNotReady;
    while ((set = SetSpeechDoneCallBack(channel, Count, &second)) == synthNotReady)
        std::this_thread::yield();
    EXPECT_EQ(set, noErr);
    ASSERT_TRUE(WaitUntilQuiet());
    EXPECT_EQ(first.load(), 1);
    EXPECT_EQ(second.load(), 0);
    ASSERT_EQ(SpeakCFString(channel, Vireo::unistring(u"Two.")), noErr);
    ASSERT_TRUE(WaitUntilQuiet());
    EXPECT_EQ(first.load(), 1);
    EXPECT_EQ(second.load(), 1);
    EXPECT_EQ(DisposeSpeechChannel(channel), noErr);
}

}
