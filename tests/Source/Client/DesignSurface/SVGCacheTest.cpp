/*
 * Checks that the SVG cache shares one image between equal streams and keeps it until the last
 * file using it is cleared. Images are found by a key made from the stream's bytes, and each file
 * counts once per image. Data that gives no image leaves no entry behind.
 */
#include "DesignSurface/SVGCacheMgr.h"

#include <gtest/gtest.h>

namespace {

Vireo::DBBinaryData SvgData(const std::string& text)
{
    Vireo::DBBinaryData d;
    d.SetStream(SVGCacheMgr::SVGStreamType(), std::vector<uint8_t>(text.begin(), text.end()));
    return d;
}

// Invented addresses that serve only to tell two files apart; they point to no object, so the
// cache may compare them but not follow them.
const auto* kFileA = reinterpret_cast<const Vireo::DBFileUser*>(0x1000);
const auto* kFileB = reinterpret_cast<const Vireo::DBFileUser*>(0x2000);
const char* kIcon = "<svg width='4' height='4'><rect width='4' height='4' fill='red'/></svg>";

TEST(SVGCache, SharedAcrossFilesAndReleasedWithTheLast)
{
    SVGCacheMgr cache;
    auto data = SvgData(kIcon);
    std::string key = SVGCacheMgr::KeyFor(*data.GetStream(SVGCacheMgr::SVGStreamType()));
    SVGImage* a = cache.GenerateAndCacheSVGImage(data, kFileA);
    ASSERT_TRUE(a);
    EXPECT_EQ(cache.GenerateAndCacheSVGImage(data, kFileA), a);
    EXPECT_EQ(cache.GetReferenceCount(key), 1) << "one file counts once";
    // A separately built object with the same bytes gives the same image, so the content decides,
    // not the object.
    EXPECT_EQ(cache.GenerateAndCacheSVGImage(SvgData(kIcon), kFileB), a);
    EXPECT_EQ(cache.GetReferenceCount(key), 2);
    cache.ClearCaches(kFileA);
    EXPECT_EQ(cache.GetImageCount(), 1u);
    cache.ClearCaches(kFileB);
    EXPECT_EQ(cache.GetImageCount(), 0u);
    // Clearing a file that holds nothing any more must not push the count below 0.
    cache.ClearCaches(kFileB);
    EXPECT_EQ(cache.GetReferenceCount(key), 0);
}

TEST(SVGCache, NothingCachedForUnusableData)
{
    SVGCacheMgr cache;
    Vireo::DBBinaryData none;
    // Three kinds of unusable data follow: no SVG stream at all, an empty one, and markup that
    // breaks off.
    none.SetStream(Vireo::DBBinaryData::Type("PNGf"), { 1, 2, 3 });
    EXPECT_EQ(cache.GenerateAndCacheSVGImage(none, kFileA), nullptr);
    EXPECT_EQ(cache.GenerateAndCacheSVGImage(SvgData(""), kFileA), nullptr);
    EXPECT_EQ(cache.GenerateAndCacheSVGImage(SvgData("<svg><rect"), kFileA), nullptr);
    EXPECT_EQ(cache.GetImageCount(), 0u);
}

TEST(SVGCache, KeysDependOnEveryByte)
{
    // Two streams of one length that a 32-bit checksum could confuse must
    // never share an image.
    std::vector<uint8_t> a(64, 'a'), b = a;
    b[63] = 'b';
    EXPECT_NE(SVGCacheMgr::KeyFor(a), SVGCacheMgr::KeyFor(b));
    EXPECT_EQ(SVGCacheMgr::KeyFor(a).size(), 64u + 3u);
}

}
