#pragma once

#include "DesignSurface/ViewImageCacheKey.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <memory>

class IGraphics;
class IImage;
class IView;
class ViewImageCache;

// One cached bitmap of a view's boxes. The cache holds one reference and
// every view that acquired the image one more.
class ViewImage {
public:
    // How hard rendering may push for memory: none, one image, as much as needed.
    enum Recovery { kRecoverNothing = 0, kRecoverOne = 1, kRecoverAll = 2 };

    ViewImage(ViewImageCache& cache, const ViewImageCacheKey& key);
    ~ViewImage();
    ViewImage(const ViewImage&) = delete;
    ViewImage& operator=(const ViewImage&) = delete;

    void SetContentFrom(IView& view, Recovery mode);
    bool MakeAvailableForDrawing(IView& view);
    Vireo::CoordRect EffectiveBounds(IView& view);
    // Stamps the draw generation and draws the bitmap into the effective bounds.
    void Draw(IGraphics& graphics);
    void DisableForMemoryConstraints();
    void Invalidate() { m_valid = false; }

    const ViewImageCacheKey& GetKey() const { return m_key; }
    bool IsValid() const { return m_valid; }
    bool IsDisabled() const { return m_disabled; }
    bool IsHeldByCache() const { return m_heldByCache; }
    int32_t GetRefCount() const { return m_refCount; }
    uint64_t GetChargedBytes() const { return m_charged; }
    uint64_t GetNeededBytes() const { return m_needed; }
    uint64_t GetDrawGeneration() const { return m_generation; }
    const IImage* GetBitmap() const { return m_bitmap.get(); }

    static uint64_t m_nextGenerationID;

private:
    friend class ViewImageCache;

    Vireo::CoordRect m_effectiveBounds;
    std::unique_ptr<IImage> m_bitmap;
    int32_t m_refCount = 0;
    uint64_t m_charged = 0;
    uint64_t m_needed = 0;
    uint64_t m_generation = 0;
    ViewImageCacheKey m_key;
    ViewImageCache* m_cache;
    bool m_valid = false;
    bool m_disabled = false;
    bool m_heldByCache = false;
};
