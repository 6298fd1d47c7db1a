/*
 * Builds Apple event descriptors for the tests and sends them to the program itself. Specifiers
 * grow from the inside out: a value becomes a key, key and container become a specifier, and that
 * goes as a parameter into AESendToSelf, whose reply AEReplyError reads.
 */
#pragma once

#include "Carbon/AEObjects.h"
#include "scripting/UAppleEventsMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Building specifiers and sending events to the program itself.
namespace tn::test {

template <typename T>
AEDesc AEValue(DescType type, T v)
{
    AEDesc d;
    AECreateDesc(type, &v, sizeof v, &d);
    return d;
}

inline AEDesc AEUText(const std::u16string& s)
{
    AEDesc d;
    // The size counts bytes, two for each UTF-16 unit.
    AECreateDesc(typeUnicodeText, s.data(), s.size() * 2, &d);
    return d;
}

inline AEDesc AESpec(DescType want, AEDesc from, DescType form, AEDesc key)
{
    AEDesc out;
    EXPECT_EQ(CreateObjSpecifier(want, &from, form, &key, false, &out), noErr);
    return out;
}

// The reply of the event, sent to the program itself with these parameters.
inline AppleEvent AESendToSelf(const char (&eventClass)[5], const char (&eventID)[5],
    const std::vector<std::pair<AEKeyword, AEDesc>>& parameters)
{
    AppleEvent event, reply;
    UAppleEventsMgr::MakeAppleEvent(FourCharCode(eventClass), FourCharCode(eventID), event);
    for (const auto& [key, value] : parameters)
        AEPutParamDesc(&event, key, &value);
    EXPECT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, -1, {}), noErr);
    return reply;
}

inline int32_t AEReplyError(const AppleEvent& reply)
{
    // Stays 0 when the reply carries no error number, so 0 means success.
    int32_t number = 0;
    AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &number, sizeof number, nullptr);
    return number;
}

}
