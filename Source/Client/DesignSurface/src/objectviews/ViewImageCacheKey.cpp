/*
 * Builds the key that tells cached view images apart and defines its order and equality. Small
 * numbers and flags are packed into one word, so both operators compare them in one step.
 */
#include "DesignSurface/ViewImageCacheKey.h"

#include <tuple>

const ViewImageCacheKey ViewImageCacheKey::kNullCacheKey {};

ViewImageCacheKey::ViewImageCacheKey(uint32_t objectKey, const Vireo::CoordSize& size, double imageScale,
    double pixelRatio, Vireo::TNStyle::State state, uint32_t imageType, uint32_t modeType, uint32_t repetition,
    bool activeBorders, bool bordersAndBackground, bool tableViewEmptyObject, uint32_t renderPass, bool hasObjectColor,
    const igColor& objectColor, bool hasIconColor, const igColor& iconColor)
    : m_objectKey(objectKey), m_size(size), m_imageScale(imageScale), m_pixelRatio(pixelRatio),
      m_objectColor(objectColor), m_iconColor(iconColor), m_state(state)
{
    // Repetition takes bits 0 to 7, the image type 8 and 9, the mode type 10 and 11, the render
    // pass 12 to 19, and the flags 20 to 24. Repetition 3, image type 1 and pass 2 give 3 + 256 +
    // 8192 = 8451. Higher bits of a value are dropped, so larger values do not stay distinct.
    m_packed = (repetition & 0xFF) | ((imageType & 0x3) << 8) | ((modeType & 0x3) << 10) | ((renderPass & 0xFF) << 12)
        | (activeBorders ? 1u << 20 : 0) | (bordersAndBackground ? 1u << 21 : 0) | (tableViewEmptyObject ? 1u << 22 : 0)
        | (hasObjectColor ? 1u << 23 : 0) | (hasIconColor ? 1u << 24 : 0);
}

bool operator<(const ViewImageCacheKey& a, const ViewImageCacheKey& b)
{
    // This must cover the same fields as operator==. The colours count even when their flags are
    // off, so a caller without a colour has to pass the same one each time. A NaN in a size or
    // scale would break the ordering a map relies on.
    return std::tie(a.m_objectKey, a.m_state, a.m_size.width, a.m_size.height, a.m_imageScale, a.m_pixelRatio,
               a.m_objectColor, a.m_iconColor, a.m_packed)
        < std::tie(b.m_objectKey, b.m_state, b.m_size.width, b.m_size.height, b.m_imageScale, b.m_pixelRatio,
            b.m_objectColor, b.m_iconColor, b.m_packed);
}

bool operator==(const ViewImageCacheKey& a, const ViewImageCacheKey& b)
{
    return a.m_objectKey == b.m_objectKey && a.m_state == b.m_state && a.m_size.width == b.m_size.width
        && a.m_size.height == b.m_size.height && a.m_imageScale == b.m_imageScale && a.m_pixelRatio == b.m_pixelRatio
        && a.m_objectColor == b.m_objectColor && a.m_iconColor == b.m_iconColor && a.m_packed == b.m_packed;
}
