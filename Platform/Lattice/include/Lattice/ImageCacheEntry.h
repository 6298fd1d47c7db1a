#pragma once

#include "Lattice/IView.h"
#include "Plinth/CoordGeometry.h"

#include <functional>
#include <memory>

class IGraphics;
class IImage;

// How the centre of a view entry may be stretched: both ways, along one
// axis only (the box is uniform along it), or not at all.
enum CenterTileType : int32_t { kCenterStretch = 0, kCenterHorizontal = 1, kCenterVertical = 2, kCenterFixed = 3 };

// A rendered image reused for every view of one image-cache key, stretched
// to each view's size. A view entry renders its view once at the view's
// own size and keeps four border insets fixed while the centre stretches; a
// slice entry cuts a border image into nine slices by the slice insets and
// draws them with the width insets.
class ImageCacheEntry {
public:
    ImageCacheEntry(IView& view, Vireo::Coord top, Vireo::Coord left, Vireo::Coord bottom, Vireo::Coord right,
        float scale, CenterTileType tile, bool allowMultiPass);
    // The slice and width rects hold the four insets: left and top as the
    // origin, right and bottom as the size.
    ImageCacheEntry(std::shared_ptr<IImage> image, const Vireo::CoordRect& slice, const Vireo::CoordRect& width,
        const Vireo::CoordRect& bounds, float scale);
    ~ImageCacheEntry();
    ImageCacheEntry(const ImageCacheEntry&) = delete;
    ImageCacheEntry& operator=(const ImageCacheEntry&) = delete;

    bool IsViewEntry() const { return !m_image; }
    Vireo::Coord GetTop() const { return m_top; }
    Vireo::Coord GetLeft() const { return m_left; }
    Vireo::Coord GetBottom() const { return m_bottom; }
    Vireo::Coord GetRight() const { return m_right; }
    float GetScale() const { return m_scale; }
    CenterTileType GetTileType() const { return m_tile; }
    bool AllowsMultiPassRendering() const { return m_allowMultiPass; }
    const Vireo::CoordRect& GetSliceRect() const { return m_slice; }
    const Vireo::CoordRect& GetWidthRect() const { return m_width; }
    const Vireo::CoordRect& GetBounds() const { return m_bounds; }
    // The view's rendering, made on first use; null when the view is gone or empty.
    const IImage* GetRenderedImage();
    // What a view entry's image holds, drawn in the view's coordinates; the
    // view's whole tree unless set.
    using Renderer = std::function<void(IView& view, IGraphics& graphics)>;
    void SetRenderer(Renderer renderer) { m_renderer = std::move(renderer); }

    // The image's pixels fall on the device's when drawn at the origin: the
    // origin on the pixel grid, one image pixel to a device pixel. Elsewhere
    // it would blur.
    bool IsOnPixelGrid(const IGraphics& graphics, const Vireo::CoordPoint& origin) const;
    // Draws the entry into the rectangle: corners as they are, edges along
    // their length, the centre both ways. False when there is nothing to draw.
    bool Draw(IGraphics& graphics, const Vireo::CoordRect& destination);

private:
    IView::ViewID m_view = 0;
    Vireo::Coord m_top = 0, m_left = 0, m_bottom = 0, m_right = 0;
    float m_scale = 1;
    CenterTileType m_tile = kCenterStretch;
    bool m_allowMultiPass = true;
    std::shared_ptr<IImage> m_image;
    Renderer m_renderer;
    Vireo::CoordRect m_slice, m_width, m_bounds;
};
