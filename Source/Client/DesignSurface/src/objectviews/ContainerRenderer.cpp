#include "DesignSurface/ContainerRenderer.h"

#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>

using Vireo::QuadChar;

namespace {

constexpr double kCaptionHeight = 16, kCaptionGap = 4;

bool IsPictureType(QuadChar type)
{
    for (QuadChar t : { QuadChar::kType_PNG, QuadChar::kType_JPEG, QuadChar::kType_GIFf, QuadChar::kType_TIFF,
             QuadChar::kType_EPS, QuadChar::kType_PDF })
        if (t == type)
            return true;
    return false;
}

}

ContainerRenderer::ContainerRenderer(LayoutObjectRenderProxy& proxy) : m_proxy(proxy) {}

ContainerRenderer::~ContainerRenderer() = default;

void ContainerRenderer::Reset()
{
    m_rendered = false;
    m_layoutType = kLayoutNone;
    m_image.reset();
    m_text = {};
}

int32_t ContainerRenderer::GetLayoutType()
{
    if (!m_rendered)
        Render();
    return m_layoutType;
}

std::unique_ptr<IImage> ContainerRenderer::CreateByteBufferIImage(const std::vector<uint8_t>& bytes, QuadChar type)
{
    if (type == QuadChar::kType_EPS)
        return nullptr;
    return IImage::CreateFromEncodedRawBits(bytes.data(), bytes.size(), type);
}

void ContainerRenderer::Render()
{
    Reset();
    m_rendered = true;
    const Vireo::DBBinaryData& binary = m_proxy.GetContainerData().GetBinary();
    if (binary.IsEmpty())
        return;
    const QuadChar master = binary.GetMasterType();
    if (IsPictureType(master)) {
        // Damaged picture data shows nothing but the box.
        const std::vector<uint8_t>* bytes = binary.GetStream(Vireo::DBBinaryData::Type(master));
        if (bytes && !bytes->empty())
            m_image = CreateByteBufferIImage(*bytes, master);
        if (m_image)
            m_layoutType = kLayoutPicture;
    } else {
        const std::string name = binary.GetFileName().GetFileName();
        m_text = Vireo::unistring::FromUTF8(name);
        m_image = CreateIconIImage(name, kIconSize);
        m_layoutType = kLayoutFileIcon;
    }
    RelayoutComponents(m_bounds);
}

Vireo::CoordRect ContainerRenderer::PlacePicture(const Vireo::CoordRect& bounds, double width, double height,
    uint8_t format)
{
    if (width <= 0 || height <= 0)
        return {};
    double scale = std::min(bounds.width / width, bounds.height / height);
    if (format == Vireo::FieldLayoutObject::kPictureCrop || (format == Vireo::FieldLayoutObject::kPictureReduce && scale > 1))
        scale = 1;
    const double w = width * scale, h = height * scale;
    return { bounds.left + (bounds.width - w) / 2, bounds.top + (bounds.height - h) / 2, w, h };
}

void ContainerRenderer::RelayoutComponents(const Vireo::CoordRect& bounds)
{
    m_bounds = bounds;
    m_imageRect = m_textBounds = {};
    if (!m_image)
        return;
    const double width = m_image->GetPixelWidth() / m_image->GetScale();
    const double height = m_image->GetPixelHeight() / m_image->GetScale();
    if (m_layoutType == kLayoutPicture) {
        const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(m_proxy.GetLayoutObject());
        const uint8_t format = field ? field->GetPictureFormat() : uint8_t(Vireo::FieldLayoutObject::kPictureReduce);
        m_imageRect = PlacePicture(bounds, width, height, format);
        return;
    }
    // The icon at its size above the name, the pair centred.
    const double icon = std::min({ kIconSize, bounds.width, std::max(0.0, bounds.height - kCaptionHeight - kCaptionGap) });
    const double top = bounds.top + std::max(0.0, (bounds.height - icon - kCaptionGap - kCaptionHeight) / 2);
    m_imageRect = { bounds.left + (bounds.width - icon) / 2, top, icon, icon };
    m_textBounds = { bounds.left, top + icon + kCaptionGap, bounds.width, kCaptionHeight };
}

void ContainerRenderer::Draw(IGraphics& g)
{
    if (GetLayoutType() == kLayoutNone || !m_image || m_imageRect.width <= 0 || m_imageRect.height <= 0)
        return;
    g.SaveState();
    g.ClipToRect(m_bounds);
    g.DrawImage(*m_image, m_imageRect);
    g.RestoreState();
}
