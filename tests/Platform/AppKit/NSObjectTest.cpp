#include "AppKit/NSNumber.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSResponder.h"
#include "AppKit/NSView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

class Counter : public NSResponder {
    NS_DECLARE_CLASS(Counter)
public:
    void bump(NSObject*) { ++count; }
    int count = 0;
};

class SubCounter : public Counter {
    NS_DECLARE_CLASS(SubCounter)
};

void CounterActions(NSClass& cls) { cls.addMethod<Counter>("bump:", &Counter::bump); }

NS_DEFINE_CLASS_FACTORY(Counter, NSResponder, CounterActions)
NS_DEFINE_CLASS_FACTORY(SubCounter, Counter, nullptr)

TEST(NSObjectTest, SelectorsAreInternedNames)
{
    std::string built = std::string("bu") + "mp:";
    EXPECT_EQ(SEL("bump:"), SEL(built));
    EXPECT_FALSE(SEL("bump:") == SEL("bump"));
    EXPECT_FALSE(bool(SEL("")));
    EXPECT_EQ(SEL("bump:").name(), "bump:");
}

TEST(NSObjectTest, ActionsAreFoundThroughSuperclassesAndClassesByName)
{
    auto sub = NSMake<SubCounter>();
    EXPECT_TRUE(sub->respondsToSelector("bump:"));
    EXPECT_FALSE(sub->respondsToSelector("missing:"));
    EXPECT_TRUE(sub->performSelector("bump:"));
    EXPECT_FALSE(sub->performSelector("missing:"));
    EXPECT_EQ(sub->count, 1);
    EXPECT_TRUE(sub->isKindOfClass(Counter::Class()));
    EXPECT_FALSE(sub->isMemberOfClass(Counter::Class()));
    EXPECT_EQ(NSDynamicCast<Counter>(sub.get()), sub.get());
    EXPECT_EQ(NSDynamicCast<NSView>(sub.get()), nullptr);

    const NSClass* byName = NSClassFromString("SubCounter");
    ASSERT_NE(byName, nullptr);
    NSRef<NSObject> made = byName->createInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "SubCounter");
    EXPECT_EQ(NSClassFromString("NoSuchClass"), nullptr);
}

TEST(NSObjectTest, TryToPerformWalksTheResponderChain)
{
    auto plain = NSMake<NSResponder>();
    auto counter = NSMake<Counter>();
    plain->setNextResponder(counter.get());
    EXPECT_TRUE(plain->tryToPerformWith("bump:", nullptr));
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(plain->tryToPerformWith("missing:", nullptr));
}


// A number keeps the kind it was made with: integers past 2^53 stay exact,
// and each accessor converts from what is held; a double's whole part is
// held to the integer range.
TEST(NSNumberTest, EachKindIsKeptExactlyAndConverts)
{
    const uint64_t big = (uint64_t(1) << 53) + 1;
    const struct {
        const char* name;
        NSRef<NSNumber> number;
        NSNumber::Kind kind;
        double asDouble;
        long long asSigned;
        unsigned long long asUnsigned;
        bool asBool;
    } cases[] = {
        { "a double", NSNumber::numberWithDouble(-2.75), NSNumber::Kind::Double, -2.75, -2, (unsigned long long)(-2), true },
        { "a huge double", NSNumber::numberWithDouble(1e300), NSNumber::Kind::Double, 1e300,
            std::numeric_limits<long long>::max(), std::numeric_limits<unsigned long long>::max(), true },
        { "not a number", NSNumber::numberWithDouble(std::nan("")), NSNumber::Kind::Double, std::nan(""), 0, 0, true },
        { "an int", NSNumber::numberWithInt(-7), NSNumber::Kind::Integer, -7, -7, (unsigned long long)(-7), true },
        { "an unsigned past 2^53", NSNumber::numberWithUnsignedLongLong(big), NSNumber::Kind::UnsignedInteger,
            double(big), (long long)(big), big, true },
        { "a bool", NSNumber::numberWithBool(true), NSNumber::Kind::Bool, 1, 1, 1, true },
        { "false", NSNumber::numberWithBool(false), NSNumber::Kind::Bool, 0, 0, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.number->kind(), c.kind);
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(c.number->doubleValue()));
        else
            EXPECT_EQ(c.number->doubleValue(), c.asDouble);
        EXPECT_EQ(c.number->longLongValue(), c.asSigned);
        EXPECT_EQ(c.number->unsignedLongLongValue(), c.asUnsigned);
        EXPECT_EQ(c.number->boolValue(), c.asBool);
    }
}

}
