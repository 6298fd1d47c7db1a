#pragma once

#include "Lattice/igColor.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"
#include "Trellis/TNStyle.h"

#include <cstdint>

// What makes the boxes of a view look the way they do; it holds no record
// data, so views of one object in many rows share one image.
class ViewImageCacheKey {
public:
    enum ImageType : uint32_t { kImageTypeView = 1 };
    enum ModeType : uint32_t { kModeOrdinary = 1, kModeLayout = 2, kModeTable = 3 };

    ViewImageCacheKey() = default;
    ViewImageCacheKey(uint32_t objectKey, const Vireo::CoordSize& size, double imageScale, double pixelRatio,
        Vireo::TNStyle::State state, uint32_t imageType, uint32_t modeType, uint32_t repetition, bool activeBorders,
        bool bordersAndBackground, bool tableViewEmptyObject, uint32_t renderPass, bool hasObjectColor,
        const igColor& objectColor, bool hasIconColor, const igColor& iconColor);

    uint32_t GetObjectKey() const { return m_objectKey; }
    const Vireo::CoordSize& GetSize() const { return m_size; }
    double GetImageScale() const { return m_imageScale; }
    double GetPixelRatio() const { return m_pixelRatio; }
    Vireo::TNStyle::State GetState() const { return m_state; }
    uint32_t GetPackedWord() const { return m_packed; }
    uint32_t GetRenderPass() const { return (m_packed >> 12) & 0xFF; }

    friend bool operator<(const ViewImageCacheKey& a, const ViewImageCacheKey& b);
    friend bool operator==(const ViewImageCacheKey& a, const ViewImageCacheKey& b);
    friend bool operator!=(const ViewImageCacheKey& a, const ViewImageCacheKey& b) { return !(a == b); }

    // The key of a view that holds no image.
    static const ViewImageCacheKey kNullCacheKey;

private:
    uint32_t m_objectKey = 0;
    Vireo::CoordSize m_size {};
    double m_imageScale = 1;
    double m_pixelRatio = 1;
    igColor m_objectColor { 1, 1, 1, 0 };
    igColor m_iconColor { 1, 1, 1, 0 };
    Vireo::TNStyle::State m_state = Vireo::TNStyle::kNormal;
    uint32_t m_packed = 0;
};
