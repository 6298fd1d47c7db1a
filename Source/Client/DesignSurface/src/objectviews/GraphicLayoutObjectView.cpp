/*
 * Decodes a graphic object's stored picture when it is first needed and paints it over the base
 * view's drawing. DrawView asks GetImage each time, and without an image leaves the whole drawing
 * to UnsupportedLayoutObjectView.
 */
#include "DesignSurface/GraphicLayoutObjectView.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Trellis/GraphicLayoutObject.h"

GraphicLayoutObjectView::GraphicLayoutObjectView() = default;
GraphicLayoutObjectView::~GraphicLayoutObjectView() = default;

const IImage* GraphicLayoutObjectView::GetImage()
{
    const auto* graphic = dynamic_cast<const Vireo::GraphicLayoutObject*>(GetLayoutObject());
    const Vireo::DBBinaryData* picture = graphic ? &graphic->GetPicture() : nullptr;
    const Vireo::QuadChar type = picture ? picture->GetMasterType() : Vireo::QuadChar::kType_None;
    const std::vector<uint8_t>* bytes
        = type == Vireo::QuadChar::kType_None ? nullptr : picture->GetStream(Vireo::DBBinaryData::Type(type));
    if (!bytes) {
        m_image.reset();
        m_decoded.clear();
        return nullptr;
    }
    // m_decoded holds the bytes of the last attempt, so equal bytes are not decoded again;
    // m_failed keeps a picture that cannot be decoded from being retried on each draw.
    if (*bytes != m_decoded || (!m_image && !m_failed && !bytes->empty())) {
        m_decoded = *bytes;
        m_image = IImage::CreateFromEncodedRawBits(bytes->data(), bytes->size(), type);
        m_failed = !m_image;
    }
    return m_image.get();
}

void GraphicLayoutObjectView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    const IImage* image = GetImage();
    if (!image) {
        UnsupportedLayoutObjectView::DrawView(graphics, dirty);
        return;
    }
    LayoutObjectView::DrawView(graphics, dirty);
    graphics.DrawImage(*image, GetBounds());
}
