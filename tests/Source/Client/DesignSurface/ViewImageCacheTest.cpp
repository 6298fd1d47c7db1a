// The view image cache with real views and Cairo bitmaps.
#include "DesignSurface/ViewImage.h"
#include "DesignSurface/ViewImageCache.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IView.h"
#include "Lattice/ViewSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A child that paints its whole bounds one opaque colour, whatever part it is asked for, so a
// rendered image has real content.
class Box : public IView {
public:
    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        g.SetFillColor({ 0.2f, 0.4f, 0.8f, 1 });
        g.FillRect(GetBounds());
    }
};

class ViewImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ViewSystem::Reset();
        m_root = Vireo::MakeRefCounted<IView>();
        m_root->SetOrphaned(false);
        m_root->SetFrame({ 0, 0, 4000, 4000 });
    }
    void TearDown() override
    {
        m_root = nullptr;
        ViewSystem::Reset();
    }

    // A view whose boxes are one filled child.
    IView& MakeView(double w, double h)
    {
        // The caller gets a bare reference that outlives v, so it holds only as long as m_root
        // keeps the child.
        auto v = Vireo::MakeRefCounted<IView>();
        v->SetFrame({ 0, 0, w, h });
        auto box = Vireo::MakeRefCounted<Box>();
        box->SetFrame({ 0, 0, w, h });
        v->AddChild(box.get());
        m_root->AddChild(v.get());
        return *v;
    }

    // Only the object and the size vary here; two keys are equal exactly when those agree.
    static ViewImageCacheKey Key(uint32_t object, double w = 100, double h = 40)
    {
        return ViewImageCacheKey(object, { w, h }, 1, 1, Vireo::TNStyle::kNormal, ViewImageCacheKey::kImageTypeView,
            ViewImageCacheKey::kModeOrdinary, 1, false, true, false, 2, false, igColor::kBlack, false, igColor::kBlack);
    }

    Vireo::RefCountedObjPtr<IView> m_root;
};

TEST_F(ViewImageCacheTest, EqualKeysShareOneImage)
{
    ViewImageCache cache;
    IView& a = MakeView(100, 40);
    IView& b = MakeView(100, 40);
    ViewImage* first = cache.AquireViewImage(a, Key(7));
    ViewImage* second = cache.AquireViewImage(b, Key(7));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // One reference is the cache's own and two are the callers', so both releases below bring it
    // down to 1.
    EXPECT_EQ(first->GetRefCount(), 3);
    EXPECT_TRUE(first->IsValid());
    EXPECT_EQ(cache.GetUsedBytes(), 4u * 100 * 40);
    EXPECT_EQ(first->GetDrawGeneration(), 0u);
    cache.ReleaseViewImage(first);
    cache.ReleaseViewImage(second);
    EXPECT_EQ(cache.GetImageCount(), 1u);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(cache.GetCacheOnlyCount(), 1);
    // A different key is a different image.
    ViewImage* other = cache.AquireViewImage(a, Key(8));
    EXPECT_NE(other, first);
    cache.ReleaseViewImage(other);
}

TEST_F(ViewImageCacheTest, LargeViewsAreRefusedAndTheEstimateCannotWrap)
{
    ViewImageCache cache;
    // By the formula in the comment below, this is (775 + 5) * (4 * 100 + 20) = 327600, and one
    // row more is 328020, so the two lines pin the limit between them.
    EXPECT_NE(cache.AquireViewImage(MakeView(100, 775), Key(1, 100, 775)), nullptr);
    EXPECT_EQ(cache.AquireViewImage(MakeView(100, 776), Key(2, 100, 776)), nullptr);
    // (65531 + 5) * (4 * 16379 + 20) is exactly 2^32: refused, never rendered.
    IView& huge = MakeView(16379, 65531);
    // In 32 bits the product would wrap to 0 and pass as a tiny view.
    EXPECT_GT(ViewImageCache::EstimateMemorySize(huge), ViewImageCache::kLargestView);
    EXPECT_EQ(cache.AquireViewImage(huge, Key(3, 16379, 65531)), nullptr);
}

TEST_F(ViewImageCacheTest, BudgetHoldsByFlushingThenDisablingLeastRecentlyDrawn)
{
    ViewImageCache cache;
    const uint64_t each = 4u * 100 * 775;
    const size_t fit = size_t(ViewImageCache::kMemoryBudget / each);
    // Images no view holds any more go first.
    std::vector<ViewImage*> held;
    // This view becomes the root's child 0, so held.front() belongs to child 1, the view it is
    // offered again near the end.
    ViewImage* released = cache.AquireViewImage(MakeView(100, 775), Key(1000, 100, 775));
    ASSERT_NE(released, nullptr);
    cache.ReleaseViewImage(released);
    for (uint32_t i = 0; i < fit + 10; ++i) {
        ViewImage* image = cache.AquireViewImage(MakeView(100, 775), Key(i, 100, 775));
        ASSERT_NE(image, nullptr) << i;
        held.push_back(image);
        // Checked on each round, since the budget must hold after every request and not just once
        // the loop is over.
        EXPECT_LE(cache.GetUsedBytes(), ViewImageCache::kMemoryBudget);
    }
    EXPECT_EQ(cache.GetCacheOnlyCount(), 0);
    size_t disabled = 0;
    for (ViewImage* image : held)
        disabled += image->IsDisabled();
    // The budget has room for fit whole images of 310000 bytes, and fit + 10 are held, so at least
    // 10 must have given up their memory.
    EXPECT_GE(disabled, 10u);
    EXPECT_TRUE(held.front()->IsDisabled());
    EXPECT_FALSE(held.back()->IsDisabled());
    // A disabled image is not rendered again while memory is short.
    EXPECT_FALSE(held.front()->MakeAvailableForDrawing(*m_root->GetChildren()[1]));
    EXPECT_TRUE(held.front()->IsDisabled());
    for (ViewImage* image : held)
        cache.ReleaseViewImage(image);
}

TEST_F(ViewImageCacheTest, InvalidationKeepsMemoryAndSparesOtherObjects)
{
    ViewImageCache cache;
    IView& a = MakeView(100, 40);
    ViewImage* one = cache.AquireViewImage(a, Key(1));
    // Same view, different object: invalidation has to go by the key's object, not by the view.
    ViewImage* two = cache.AquireViewImage(a, Key(2));
    ASSERT_TRUE(one && two);
    const uint64_t used = cache.GetUsedBytes();
    cache.InvalidateImagesFor(1);
    EXPECT_FALSE(one->IsValid());
    EXPECT_TRUE(two->IsValid());
    cache.InvalidateAllImages();
    EXPECT_FALSE(two->IsValid());
    EXPECT_EQ(cache.GetUsedBytes(), used);
    // Rendering again leaves the count as it was, so the memory kept through the invalidation is
    // not charged a second time.
    EXPECT_TRUE(one->MakeAvailableForDrawing(a));
    EXPECT_EQ(cache.GetUsedBytes(), used);
    cache.ReleaseViewImage(one);
    cache.ReleaseViewImage(two);
}

}
