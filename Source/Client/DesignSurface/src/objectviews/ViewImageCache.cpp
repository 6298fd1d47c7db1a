/*
 * Owns the view images by key and keeps their bitmaps within a memory budget. AquireViewImage
 * finds or renders an image and adds a reference, which the caller gives back through
 * ReleaseViewImage. The cache holds one reference of its own, so an image nobody uses stays at a
 * count of 1 until memory is needed. Recovery first deletes such images and then disables others,
 * least recently drawn first; disabled ones keep their entry, so callers' pointers stay valid.
 */
#include "DesignSurface/ViewImageCache.h"

#include "DesignSurface/ViewImage.h"
#include "Lattice/IView.h"

#include <vector>

ViewImageCache::ViewImageCache() = default;

ViewImageCache::~ViewImageCache()
{
    // Images that callers still reference are destroyed by the clear as well, so no pointer to an
    // image may outlive the cache.
    RecoverMemory_FlushReferencedByCacheOnly();
    m_images.clear();
}

uint64_t ViewImageCache::EstimateMemorySize(const IView& view)
{
    const Vireo::CoordRect b = view.GetBounds();
    const int64_t w = int64_t(b.width), h = int64_t(b.height);
    if (w < 0 || h < 0)
        return UINT64_MAX;
    // Four bytes a pixel, with 5 spare rows and columns: 100 by 50 gives 55 * 420 = 23100. This
    // only screens out large views; the amount charged is worked out in SetContentFrom.
    return uint64_t(h + 5) * uint64_t(4 * w + 20);
}

void ViewImageCache::Charge(ViewImage& image, uint64_t bytes)
{
    // Replaces the image's earlier charge instead of adding to it: with 1000 used, 400 of it by
    // this image, a charge of 100 leaves 700.
    m_usedBytes += bytes - image.m_charged;
    image.m_charged = bytes;
}

void ViewImageCache::Uncharge(ViewImage& image)
{
    m_usedBytes -= image.m_charged;
    image.m_charged = 0;
}

ViewImage* ViewImageCache::AquireViewImage(IView& view, const ViewImageCacheKey& key)
{
    if (auto it = m_images.find(key); it != m_images.end()) {
        ViewImage* image = it->second.get();
        // The caller's reference comes first, so that the flush of its own
        // rendering cannot free the image.
        if (image->m_refCount == 1)
            --m_cacheOnly;
        ++image->m_refCount;
        if (image->m_disabled) {
            if (GetFreeBytes() >= image->m_needed)
                image->SetContentFrom(view, ViewImage::kRecoverNothing);
        } else if (!image->m_valid) {
            image->SetContentFrom(view, ViewImage::kRecoverAll);
        }
        return image;
    }
    if (EstimateMemorySize(view) > kLargestView)
        return nullptr;
    auto image = std::make_unique<ViewImage>(*this, key);
    // The image is not in the map yet, so the recovery this may start cannot pick it.
    image->SetContentFrom(view, ViewImage::kRecoverAll);
    if (!image->m_valid) {
        Uncharge(*image);
        return nullptr;
    }
    image->m_heldByCache = true;
    // One reference for the cache and one for the caller.
    image->m_refCount = 2;
    ViewImage* raw = image.get();
    m_images.emplace(key, std::move(image));
    return raw;
}

void ViewImageCache::ReleaseViewImage(ViewImage* image)
{
    if (!image)
        return;
    --image->m_refCount;
    if (image->m_heldByCache && image->m_refCount == 1) {
        ++m_cacheOnly;
        return;
    }
    if (image->m_refCount > 0)
        return;
    // Reached when the flush gives up the cache's own reference; the image was counted in
    // m_cacheOnly when its last caller released it.
    if (image->m_heldByCache)
        --m_cacheOnly;
    Uncharge(*image);
    m_images.erase(image->m_key);
}

void ViewImageCache::InvalidateAllImages()
{
    for (auto& [key, image] : m_images)
        image->Invalidate();
}

void ViewImageCache::InvalidateImagesFor(uint32_t objectKey)
{
    for (auto& [key, image] : m_images)
        if (key.GetObjectKey() == objectKey)
            image->Invalidate();
}

bool ViewImageCache::MakeMemoryAvailableForSize(uint64_t bytes, int mode)
{
    if (GetFreeBytes() < bytes) {
        if (mode == ViewImage::kRecoverAll) {
            RecoverMemory_FlushReferencedByCacheOnly();
            RecoverMemory_RemoveLeastRecentlyUsedUntilMemoryAvailable(bytes);
        } else if (mode == ViewImage::kRecoverOne) {
            RecoverMemory_FlushReferencedByCacheOnly();
            RecoverMemory_RemoveLeastRecentlyUsed(1);
        }
    }
    // kRecoverNothing comes straight here and frees nothing. The other modes may still have freed
    // too little, so the outcome is tested again.
    return GetFreeBytes() >= bytes;
}

void ViewImageCache::RecoverMemory_FlushReferencedByCacheOnly()
{
    if (m_cacheOnly <= 0)
        return;
    // Collected first because ReleaseViewImage erases from m_images, which would invalidate the
    // iterator of a loop over the map.
    std::vector<ViewImage*> only;
    for (auto& [key, image] : m_images)
        if (image->m_heldByCache && image->m_refCount == 1)
            only.push_back(image.get());
    for (ViewImage* image : only)
        ReleaseViewImage(image);
    m_cacheOnly = 0;
}

void ViewImageCache::RemoveLeastRecentlyUsed(size_t count, uint64_t untilFree)
{
    // Every image takes part, also those drawn in the same generation.
    std::multimap<uint64_t, ViewImage*> byGeneration;
    for (auto& [key, image] : m_images)
        if (!image->m_disabled)
            byGeneration.emplace(image->m_generation, image.get());
    size_t done = 0;
    for (auto& [generation, image] : byGeneration) {
        // Stops at whichever limit comes first; an untilFree of 0 means no memory target. With
        // generations 3, 7 and 9 and a count of 1, only the image of generation 3 is disabled.
        if (done >= count || (untilFree && GetFreeBytes() >= untilFree))
            break;
        image->DisableForMemoryConstraints();
        ++done;
    }
}

void ViewImageCache::RecoverMemory_RemoveLeastRecentlyUsed(size_t count)
{
    RemoveLeastRecentlyUsed(count, 0);
}

void ViewImageCache::RecoverMemory_RemoveLeastRecentlyUsedUntilMemoryAvailable(uint64_t bytes)
{
    RemoveLeastRecentlyUsed(SIZE_MAX, bytes);
}
