/*
 * Turns the style a delegate describes into an image cache entry, defined by four insets around a
 * centre that can be stretched or tiled. It returns null when there is no view or the style does
 * not suit this, and the caller must then do without an entry. The insets are settled in steps:
 * read from the delegate, snapped to whole numbers, then recomputed if an inner shadow reaches
 * past them.
 */
#include "DesignSurface/ImageCacheEntryBuilder.h"

#include "DesignSurface/AbstractImageCacheEntryDelegate.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/StyleConverter.h"
#include "Lattice/ImageCacheEntry.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNWindowModel.h"

#include <cmath>

namespace {

// Whole insets where both fit the extent; rounded down where the rounded-up pair would not.
void Snap(Vireo::Coord& a, Vireo::Coord& b, double extent)
{
    // Insets of 2.3 and 2.3 become 3 and 3 in an extent of 10, but 2 and 2 in an extent of 5,
    // where 3 + 3 would overlap.
    if (std::ceil(a) + std::ceil(b) > extent) {
        a = std::floor(a);
        b = std::floor(b);
    } else {
        a = std::ceil(a);
        b = std::ceil(b);
    }
}

}

std::unique_ptr<ImageCacheEntry> ImageCacheEntryBuilder::CreateImageCacheEntry()
{
    IView* view = m_delegate.GetView();
    if (!view)
        return nullptr;
    const Vireo::CoordRect bounds = m_delegate.GetBounds();
    const StyleConverter converter(bounds, m_delegate.GetStyle(m_delegate.GetComponent(), m_delegate.GetState()));
    const int32_t tile = m_delegate.GetTileType(converter);
    if (!(m_delegate.HasCacheableFill(converter) && tile != kCenterFixed && m_delegate.HasCacheableBorder(converter))) {
        // A fill or border the cache cannot stretch (a border image, a centred
        // picture) is drawn whole each time: the view takes the default entry.
        return nullptr;
    }
    Vireo::Coord top = 0, right = 0, bottom = 0, left = 0;
    m_delegate.GetInsets(top, right, bottom, left);
    Snap(left, right, bounds.width);
    Snap(top, bottom, bounds.height);

    // An inner shadow reaches further in than the borders: the insets grow to where it can reach.
    CSSBlockView* shadow = m_delegate.GetShadowComponentView();
    const RenderStyle* shadowStyle = shadow ? shadow->GetStyle() : nullptr;
    if (shadowStyle && m_delegate.IsShadowEnabled(shadow) && shadowStyle->HasShadow() && shadowStyle->Shadow().inset) {
        const Vireo::CoordRect inset { bounds.left + left, bounds.top + top, bounds.width - left - right,
            bounds.height - top - bottom };
        const auto* base = dynamic_cast<const AbstractImageCacheEntryDelegate*>(&m_delegate);
        CSSBoxRenderer renderer(AbstractImageCacheEntryDelegate::MeasuringGraphics(), *shadowStyle,
            base && base->IsCoreTableView(), false, m_delegate.IsInHeaderOrFooterOrNav(), false);
        // The shadow component has its own coordinates, so its bounds are converted to the view's
        // before they are compared with the insets.
        const Vireo::CoordRect blockRect = shadow->ConvertRectToView(shadow->GetBounds(), view);
        const Vireo::CoordRect reach = renderer.GetMaxShadowRect(shadowStyle->Shadow(), &blockRect, true);
        // The centre must hold nothing of the shadow, so each inset is measured afresh from the
        // outer edge to the edge of the intersection.
        const Vireo::CoordRect inner = inset.Intersect(reach);
        top = std::fabs(inner.top - bounds.top);
        left = std::fabs(inner.left - bounds.left);
        bottom = std::fabs((bounds.top + bounds.height) - (inner.top + inner.height));
        right = std::fabs((bounds.left + bounds.width) - (inner.left + inner.width));
    }
    const Vireo::TNWindowModel* window = m_delegate.GetDocWindow();
    // Without a window, or with a factor of 0 or less, the scale is 1.
    const double scale = window && window->GetDataEntryScaleFactor() > 0 ? window->GetDataEntryScaleFactor() : 1;
    // The insets are passed as top, left, bottom, right, while GetInsets fills top, right, bottom,
    // left; a mix-up would still compile.
    return std::make_unique<ImageCacheEntry>(*view, top, left, bottom, right, float(scale), CenterTileType(tile),
        m_delegate.AllowMultiPassRendering());
}
