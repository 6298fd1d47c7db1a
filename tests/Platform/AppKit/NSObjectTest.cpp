#include "AppKit/NSObject.h"
#include "AppKit/NSResponder.h"
#include "AppKit/NSView.h"

#include <gtest/gtest.h>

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

}
