#pragma once

#include "DesignSurface/ViewImageCacheKey.h"

#include <cstdint>
#include <map>
#include <memory>

class IView;
class ViewImage;

// Bitmaps of rendered views by key, within a 32 MiB budget. Short of room,
// it frees the images no view holds, then takes the bitmaps from the least
// recently drawn images (they stay, disabled, and their holders draw
// directly until there is room again).
class ViewImageCache {
public:
    static constexpr uint64_t kMemoryBudget = 0x2000000;
    // Views estimated larger than this are never cached.
    static constexpr uint64_t kLargestView = 0x50000;

    ViewImageCache();
    ~ViewImageCache();
    ViewImageCache(const ViewImageCache&) = delete;
    ViewImageCache& operator=(const ViewImageCache&) = delete;

    // One reference for the caller, or none.
    ViewImage* AquireViewImage(IView& view, const ViewImageCacheKey& key);
    void ReleaseViewImage(ViewImage* image);
    void InvalidateAllImages();
    void InvalidateImagesFor(uint32_t objectKey);

    // Computed in 64 bits so that a huge view cannot wrap into a small one.
    static uint64_t EstimateMemorySize(const IView& view);
    bool MakeMemoryAvailableForSize(uint64_t bytes, int mode);
    void RecoverMemory_FlushReferencedByCacheOnly();
    void RecoverMemory_RemoveLeastRecentlyUsed(size_t count);
    void RecoverMemory_RemoveLeastRecentlyUsedUntilMemoryAvailable(uint64_t bytes);

    uint64_t GetUsedBytes() const { return m_usedBytes; }
    uint64_t GetFreeBytes() const { return m_usedBytes >= kMemoryBudget ? 0 : kMemoryBudget - m_usedBytes; }
    int32_t GetCacheOnlyCount() const { return m_cacheOnly; }
    size_t GetImageCount() const { return m_images.size(); }

private:
    friend class ViewImage;
    void Charge(ViewImage& image, uint64_t bytes);
    void Uncharge(ViewImage& image);
    void RemoveLeastRecentlyUsed(size_t count, uint64_t untilFree);

    std::map<ViewImageCacheKey, std::unique_ptr<ViewImage>> m_images;
    uint64_t m_usedBytes = 0;
    int32_t m_cacheOnly = 0;
};
