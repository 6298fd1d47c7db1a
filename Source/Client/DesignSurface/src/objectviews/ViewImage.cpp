/*
 * Renders a view's visible children into a bitmap that can be drawn again as one image.
 * SetContentFrom does the rendering and settles the memory with the cache, MakeAvailableForDrawing
 * calls it when the content is not valid, and Draw paints the result. An image that gets no memory
 * is disabled, but its size stays in m_needed and decides when to try again.
 */
#include "DesignSurface/ViewImage.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ViewImageCache.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/IView.h"

#include <cmath>

uint64_t ViewImage::m_nextGenerationID = 0;

ViewImage::ViewImage(ViewImageCache& cache, const ViewImageCacheKey& key) : m_key(key), m_cache(&cache) {}

ViewImage::~ViewImage() = default;

void ViewImage::SetContentFrom(IView& view, Recovery mode)
{
    const Vireo::CoordRect visible = view.GetVisibleBounds();
    if (visible.IsEmpty())
        return;
    const double r = m_key.GetPixelRatio() > 0 ? m_key.GetPixelRatio() : 1;
    const double s = m_key.GetImageScale() > 0 ? m_key.GetImageScale() : 1;
    // Rounds outward to whole scaled units, so that no edge is cut off. With left 10.3, width 20.4
    // and scale 2, the edges 20.6 and 61.4 become 20 and 62, and the drawing rectangle runs from
    // 10 to 31.
    const double x0 = std::floor(visible.left * s), y0 = std::floor(visible.top * s);
    const double w1 = std::ceil(visible.left * s + visible.width * s) - x0;
    const double h1 = std::ceil(visible.top * s + visible.height * s) - y0;
    const Vireo::CoordRect drawing { x0 / s, y0 / s, w1 / s, h1 / s };
    const int64_t pw = int64_t(w1 * r), ph = int64_t(h1 * r);
    const uint64_t needed = uint64_t(4 * pw) * uint64_t(ph);
    // The old bitmap and its charge go first, so that their bytes count as free when room is
    // sought for the new one.
    m_bitmap.reset();
    m_cache->Uncharge(*this);
    m_needed = needed;
    if (!m_cache->MakeMemoryAvailableForSize(needed, mode)) {
        DisableForMemoryConstraints();
        return;
    }
    m_effectiveBounds = drawing;
    std::unique_ptr<IImage> bitmap = IImage::CreateWithSize({ 0, 0, double(pw), double(ph) }, false, false, 1);
    if (!bitmap)
        return;
    if (auto g = bitmap->CreateGraphics()) {
        g->Translate(-r * x0, -r * y0);
        g->Scale(r * s, r * s);
        // Render pass 2 holds the view's block views (its boxes); the text is
        // drawn live over the image.
        const bool blocksOnly = m_key.GetRenderPass() == 2;
        for (const auto& child : view.GetChildren()) {
            if (!child->IsVisible() || (blocksOnly && !dynamic_cast<const CSSBlockView*>(child.get())))
                continue;
            g->SaveState();
            g->ConcatCTM(child->GetLocalToParentMatrix());
            child->DrawTree(*g, child->ConvertRectFromView(drawing, &view));
            g->RestoreState();
        }
    }
    m_bitmap = std::move(bitmap);
    m_cache->Charge(*this, needed);
    m_valid = true;
    m_disabled = false;
}

bool ViewImage::MakeAvailableForDrawing(IView& view)
{
    if (m_valid)
        return true;
    // A disabled image returns only into memory that is already free; otherwise two images could
    // keep pushing each other out.
    if (!m_disabled)
        SetContentFrom(view, kRecoverOne);
    else if (m_cache->GetFreeBytes() >= m_needed)
        SetContentFrom(view, kRecoverNothing);
    return m_valid;
}

Vireo::CoordRect ViewImage::EffectiveBounds(IView& view)
{
    if (!m_valid)
        MakeAvailableForDrawing(view);
    return m_effectiveBounds;
}

void ViewImage::Draw(IGraphics& graphics)
{
    // The counter is shared by all images, so the lowest number marks the one drawn longest ago,
    // which the cache disables first.
    m_generation = ++m_nextGenerationID;
    if (m_bitmap)
        graphics.DrawImage(*m_bitmap, m_effectiveBounds);
}

void ViewImage::DisableForMemoryConstraints()
{
    m_valid = false;
    m_disabled = true;
    m_bitmap.reset();
    m_cache->Uncharge(*this);
}
