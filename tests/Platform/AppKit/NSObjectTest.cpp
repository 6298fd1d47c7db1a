/*
 * Checks the object layer the kit rests on: selectors, classes found by name, actions looked up
 * through superclasses and the responder chain, and then numbers and sorting. Counter and
 * SubCounter give the lookups something to find; the action is registered on the base class alone.
 * The number and sorting tests are tables whose rows run through the same checks, with values
 * chosen around the point where a double stops holding integers exactly.
 */
#include "AppKit/NSArray.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSSortDescriptor.h"
#include "AppKit/NSString.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSResponder.h"
#include "AppKit/NSView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// count shows how often the action really ran, which tells a lookup from a call.
class Counter : public NSResponder {
    NS_DECLARE_CLASS(Counter)
public:
    void bump(NSObject*) { ++count; }
    int count = 0;
};

// Registers no actions of its own, so finding bump: on it proves that the search goes on to the
// superclass.
class SubCounter : public Counter {
    NS_DECLARE_CLASS(SubCounter)
};

void CounterActions(NSClass& cls) { cls.addMethod<Counter>("bump:", &Counter::bump); }

// The factory is what lets a class found by its name create an instance, as the test does with
// SubCounter.
NS_DEFINE_CLASS_FACTORY(Counter, NSResponder, CounterActions)
NS_DEFINE_CLASS_FACTORY(SubCounter, Counter, nullptr)

TEST(NSObjectTest, SelectorsAreInternedNames)
{
    // Built at run time, so the characters lie apart from the literal's and equality cannot rest
    // on a shared string address.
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
    // Exactly one: respondsToSelector only asks, and performing a missing selector runs nothing
    // and returns false.
    EXPECT_EQ(sub->count, 1);
    // Kind includes the superclasses, member means the exact class; a SubCounter is the first but
    // not the second.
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
    // plain has no bump: of its own, so the action passes to its next responder. A selector nobody
    // on the chain knows runs off the end and gives false.
    EXPECT_TRUE(plain->tryToPerformWith("bump:", nullptr));
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(plain->tryToPerformWith("missing:", nullptr));
}

// A number keeps the kind it was made with: integers past 2^53 stay exact,
// and each accessor converts from what is held; a double's whole part is
// held to the integer range.
TEST(NSNumberTest, EachKindIsKeptExactlyAndConverts)
{
    // 2^53 + 1 = 9007199254740993 is the first positive integer a double cannot hold; double(big)
    // rounds to 9007199254740992. Getting big back exactly shows that the number is not kept as a
    // double.
    const uint64_t big = (uint64_t(1) << 53) + 1;
    // A double loses its fraction toward zero, so -2.75 gives -2, and its unsigned form wraps to
    // 2^64 - 2. 1e300 stops at the largest value of each integer type. NaN gives 0 as an integer
    // and yet true as a bool.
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
        // NaN compares unequal even to itself, so EXPECT_EQ could not pass for that row.
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(c.number->doubleValue()));
        else
            EXPECT_EQ(c.number->doubleValue(), c.asDouble);
        EXPECT_EQ(c.number->longLongValue(), c.asSigned);
        EXPECT_EQ(c.number->unsignedLongLongValue(), c.asUnsigned);
        EXPECT_EQ(c.number->boolValue(), c.asBool);
    }
}

// A list of rows sorted by descriptors: numbers of any kind by value (an
// integer past 2^53 exactly), texts by their bytes, rows without the key
// first; the second descriptor orders what the first leaves equal, and
// equal rows keep their order.
TEST(NSSortDescriptorTest, RowsAreOrderedByTheirKeysValues)
{
    const uint64_t big = (uint64_t(1) << 53) + 1;
    auto row = [](const std::string& name, NSRef<NSObject> position) {
        NSRef<NSDictionary> r = NSMake<NSDictionary>();
        r->setObjectForKey(NSString::stringWithUTF8String(name), "name");
        // A null position leaves the key out altogether, which makes the row that sorts as having
        // no value.
        if (position)
            r->setObjectForKey(std::move(position), "position");
        return r;
    };
    auto names = [](const NSArray& rows) {
        std::string out;
        // The static_cast relies on row() having stored an NSString under "name" in each
        // dictionary. A space follows each name, hence the trailing space in the expected texts.
        for (const NSRef<NSObject>& r : rows.objects())
            out += static_cast<NSString*>(NSDynamicCast<NSDictionary>(r.get())->objectForKey("name"))->UTF8String() + " ";
        return out;
    };
    // a and b share the position -1.5. Descending still lists a before b, because a tie keeps the
    // order of adding and is not reversed; only the name descriptor puts b first. The int 72 and
    // the double 72.25 are compared by value, so c comes before d.
    const struct {
        const char* name;
        bool positionAscending, byNameToo;
        const char* expected;
    } cases[] = {
        { "by position", true, false, "none a b c d e f " },
        { "by position, descending", false, false, "f e d c a b none " },
        { "by position, then by name descending", true, true, "none b a c d e f " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sorting works in place, so each case builds its rows again in the same mixed order.
        NSRef<NSArray> rows = NSArray::array();
        rows->addObject(row("e", NSNumber::numberWithUnsignedLongLong(big)));
        rows->addObject(row("c", NSNumber::numberWithInt(72)));
        rows->addObject(row("a", NSNumber::numberWithDouble(-1.5)));
        rows->addObject(row("f", NSNumber::numberWithUnsignedLongLong(big + 1)));
        rows->addObject(row("b", NSNumber::numberWithDouble(-1.5)));
        rows->addObject(row("none", nullptr));
        rows->addObject(row("d", NSNumber::numberWithDouble(72.25)));
        NSRef<NSArray> by = NSArray::array();
        by->addObject(NSSortDescriptor::sortDescriptorWithKeyAscending("position", c.positionAscending));
        if (c.byNameToo)
            by->addObject(NSSortDescriptor::sortDescriptorWithKeyAscending("name", false));
        rows->sortUsingDescriptors(*by);
        EXPECT_EQ(names(*rows), c.expected);
    }
}

}
