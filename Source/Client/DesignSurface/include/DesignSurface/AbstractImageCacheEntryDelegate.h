#pragma once

#include "DesignSurface/IImageCacheEntryDelegate.h"

class IGraphics;

// The rules every box shares: which fills, borders and border images allow
// an entry, how its centre may stretch, and insets from the box's borders
// and corner radii.
class AbstractImageCacheEntryDelegate : public IImageCacheEntryDelegate {
public:
    bool IsForPart() const override { return false; }
    int32_t GetTileType(const StyleConverter& converter) const override;
    void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const override;
    bool HasCacheableFill(const StyleConverter& converter) const override;
    bool HasCacheableImageSlice(const StyleConverter& converter) const override;
    bool HasCacheableBorder(const StyleConverter& converter) const override;
    bool AllowMultiPassRendering() const override { return true; }
    void GetInsetsImpl(const CSSBoxRenderer& renderer, Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom,
        Vireo::Coord& left) const override;

    // A window shown as the core table view.
    bool IsCoreTableView() const;
    // A device that draws nowhere, for the box renderer's measurements.
    static IGraphics& MeasuringGraphics();
};
