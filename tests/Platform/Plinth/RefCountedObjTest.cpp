/*
 * Follows one counted object through copy, move, self-assignment and reset, with a counter outside
 * the object recording each destruction.
 */
#include "Plinth/RefCountedObj.h"

#include <gtest/gtest.h>

namespace {

struct Probe : Vireo::RefCountedObj {
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    int* deaths;
};

}

TEST(RefCountedObjPtr, LastReferenceFreesOnceAcrossCopiesAndMoves)
{
    int deaths = 0;
    {
        Vireo::RefCountedObjPtr<Probe> a(new Probe(&deaths));
        auto b = a;
        EXPECT_EQ(a->RefCount(), 2);
        auto c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(c->RefCount(), 2);
        a = c;
        // Assigned to itself (through a second name, as code meets it).
        const auto& same = a;
        a = same;
        // The two references are a and c, as the move emptied b. After c.reset() only a is left,
        // and the end of the block frees the object.
        EXPECT_EQ(a->RefCount(), 2);
        c.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}
