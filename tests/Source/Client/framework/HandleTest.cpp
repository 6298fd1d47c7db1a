/*
 * Tests the handle, pointer and block-chain allocators. A handle points to the first field of an
 * XHandleBlock, which holds the data pointer, so the tests cast it back to read the magic number
 * and capacity behind the public calls. Errors are reported through XMemError, which is read
 * straight after the call it belongs to.
 */
#include "framework/CMacPlex.h"
#include "framework/XMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Works because the handle is the address of the block itself, whose first field is the data
// pointer. It checks nothing, so the argument must be a real handle.
XHandleBlock* Block(char** h)
{
    return reinterpret_cast<XHandleBlock*>(h);
}

// Frees the handle when a test leaves early through an ASSERT. Null is skipped because disposing
// of it would set an error.
struct HandleOwner {
    explicit HandleOwner(long size) : h(XNewHandle(size)) {}
    ~HandleOwner() { if (h) XDisposeHandle(h); }
    char** h;
};

}

TEST(Handle, NewHandleIsSizedUnlockedAndUsable)
{
    HandleOwner o(10);
    ASSERT_NE(o.h, nullptr);
    EXPECT_EQ(XMemError(), 0);
    EXPECT_EQ(Block(o.h)->magic, kXHandleMagic);
    EXPECT_EQ(XGetHandleSize(o.h), 10);
    EXPECT_EQ(Block(o.h)->capacity, 10);
    EXPECT_EQ(XHGetState(o.h), 0);
    std::memcpy(*o.h, "0123456789", 10);
    EXPECT_EQ((*o.h)[9], '9');

    // Size 0 still yields a handle; null is kept for failure.
    HandleOwner empty(0);
    ASSERT_NE(empty.h, nullptr);
    EXPECT_EQ(XGetHandleSize(empty.h), 0);
}

TEST(Handle, ResizeKeepsOrReallocatesByCapacityAndSlack)
{
    // Large enough to shrink by the slack of 0x40000 and leave 0x10000 bytes. One byte more, down
    // to 0xFFFF, makes the block reallocate and the capacity follow the size.
    constexpr long kBig = 0x50000;
    struct Case {
        const char* what;
        long from;
        long to;
        bool reallocates;
        long capacityAfter;
    } cases[] = {
        { "same size", 100, 100, false, 100 },
        { "shrink by exactly the slack keeps the block", kBig, kBig - 0x40000, false, kBig },
        { "shrink by one byte more gives it back", kBig, kBig - 0x40001, true, kBig - 0x40001 },
        { "grow past the capacity", 100, 200, true, 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandleOwner o(c.from);
        ASSERT_TRUE(o.h);
        (*o.h)[0] = 'x';
        ASSERT_TRUE(XSetHandleSize(o.h, c.to));
        EXPECT_EQ(XMemError(), 0);
        EXPECT_EQ(XGetHandleSize(o.h), c.to);
        EXPECT_EQ(Block(o.h)->capacity, c.capacityAfter);
        EXPECT_EQ((*o.h)[0], 'x') << "data survives";
    }

    // Shrinking to 40 leaves the capacity at 100, so growing back to 90 fits and the data pointer
    // stays valid.
    HandleOwner o(100);
    char* data = *o.h;
    ASSERT_TRUE(XSetHandleSize(o.h, 40));
    ASSERT_TRUE(XSetHandleSize(o.h, 90));
    EXPECT_EQ(*o.h, data) << "growing within the capacity keeps the block";
    EXPECT_EQ(Block(o.h)->capacity, 100);
}

TEST(Handle, LockedAndInvalidHandlesFailWithTheirErrors)
{
    HandleOwner o(16);
    XHLock(o.h);
    EXPECT_EQ(XHGetState(o.h), kXHandleLocked);
    // Going from 16 to 32 exceeds the capacity and would need a new block, which the lock forbids;
    // the old size has to survive the refusal.
    EXPECT_FALSE(XSetHandleSize(o.h, 32));
    EXPECT_EQ(XMemError(), kXMemLockedErr);
    EXPECT_EQ(XGetHandleSize(o.h), 16);
    XHUnlock(o.h);
    EXPECT_EQ(XHGetState(o.h), 0);
    // The state is stored as given, and a value without the lock bit doesn't stop the resize.
    XHSetState(o.h, 0x40);
    EXPECT_EQ(XHGetState(o.h), 0x40);
    EXPECT_TRUE(XSetHandleSize(o.h, 32));

    EXPECT_EQ(XGetHandleSize(nullptr), 0);
    EXPECT_EQ(XMemError(), kXMemNilHandleErr);
    XDisposeHandle(nullptr);
    EXPECT_EQ(XMemError(), kXMemNilHandleErr);

    // Has the layout of a block but the wrong magic number, so the calls must refuse it before
    // using its null data pointer.
    XHandleBlock fake { nullptr, 0x12345678, 4, 4, 0 };
    char** notAHandle = reinterpret_cast<char**>(&fake);
    EXPECT_EQ(XGetHandleSize(notAHandle), 0);
    EXPECT_EQ(XMemError(), kXMemWrongHandleErr);
    EXPECT_FALSE(XSetHandleSize(notAHandle, 8));
    EXPECT_EQ(XMemError(), kXMemWrongHandleErr);

    // Here the magic number is right and the data is missing, which gives a different error. The
    // block lives on the stack, so it must be rejected before it is freed.
    XHandleBlock noData { nullptr, kXHandleMagic, 0, 0, 0 };
    XDisposeHandle(reinterpret_cast<char**>(&noData));
    EXPECT_EQ(XMemError(), kXMemNullPtrErr);
}

TEST(Handle, PlainBlocks)
{
    char* p = XNewPtrClear(64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(XMemError(), 0);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(p[i], 0);
    XDisposePtr(p);
    EXPECT_EQ(XMemError(), 0);
    XDisposePtr(nullptr);
    EXPECT_EQ(XMemError(), kXMemNullPtrErr);
    char* q = XNewPtr(8);
    ASSERT_NE(q, nullptr);
    XDisposePtr(q);
    // A negative size is reported as memory being full, not as a bad argument.
    EXPECT_EQ(XNewPtr(-1), nullptr);
    EXPECT_EQ(XMemError(), kXMemFullErr);
}

TEST(Plex, BlocksChainAtTheHeadAndFreeTogether)
{
    CMacPlex* head = nullptr;
    // Create takes the head by reference and puts the new block in front, so the second call
    // leaves head at second, linked to first.
    CMacPlex* first = CMacPlex::Create(head, 4, sizeof(long));
    CMacPlex* second = CMacPlex::Create(head, 8, sizeof(long));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(head, second);
    EXPECT_EQ(second->pNext, first);
    EXPECT_EQ(first->pNext, nullptr);
    long* room = static_cast<long*>(second->data());
    // Fills the 8 elements asked for, so a block sized too small shows up as an overrun under the
    // sanitizer.
    for (int i = 0; i < 8; ++i)
        room[i] = i;
    EXPECT_EQ(room[7], 7);
    // Called on the head, it follows the links and frees both blocks, so first and second are
    // dangling afterwards.
    head->FreeDataChain(); // the sanitizer reports a block left behind
}
