#include "app/XHandleProxy.h"
#include "framework/XMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(XHandleProxyTest, SizesOwnershipAndLocking)
{
    char** handle = XNewHandle(12);
    ASSERT_NE(handle, nullptr);
    {
        auto proxy = Vireo::MakeRefCounted<XHandleProxy>(handle, 0);
        EXPECT_EQ(proxy->GetSize(), 12u);
        EXPECT_FALSE(proxy->OwnsHandle());
        uint8_t* p = proxy->GetPositionPtr(4);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(XHGetState(handle) & kXHandleLocked, 0);
        EXPECT_FALSE(proxy->SetSize(40)); // not while locked
        proxy->ReleasePositionPtr();
        EXPECT_EQ(XHGetState(handle) & kXHandleLocked, 0);
        EXPECT_EQ(proxy->GetPositionPtr(13), nullptr);
        EXPECT_TRUE(proxy->SetSize(40));
        EXPECT_EQ(XGetHandleSize(handle), 40);
    }
    // Not owned: the handle outlives the proxy.
    EXPECT_EQ(XGetHandleSize(handle), 40);
    XDisposeHandle(handle);

    auto owned = Vireo::MakeRefCounted<XHandleProxy>(nullptr, 8);
    EXPECT_TRUE(owned->OwnsHandle());
    EXPECT_EQ(XGetHandleSize(owned->GetHandle()), 8);
    std::memset(owned->GetPositionPtr(0), 7, 8);
    // Destroyed while locked through it: the state is put back, the
    // handle disposed (the leak checker sees the rest).
}

}
