#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IGraphics;
class IImage;
class LayoutObjectRenderProxy;

// What a container shows and where: its picture placed in the contents box
// as the field's picture format says, or a file's icon above its name.
// Images are made by the subclass; the data stays with the proxy.
class ContainerRenderer {
public:
    enum LayoutType : int32_t { kLayoutNone = 0, kLayoutPicture = 1, kLayoutFileIcon = 3 };
    static constexpr double kIconSize = 48;

    explicit ContainerRenderer(LayoutObjectRenderProxy& proxy);
    virtual ~ContainerRenderer();
    ContainerRenderer(const ContainerRenderer&) = delete;
    ContainerRenderer& operator=(const ContainerRenderer&) = delete;

    // Forgets what was rendered: the next question reads the data again.
    void Reset();
    int32_t GetLayoutType();
    // Places the picture or icon and the caption in the bounds.
    void RelayoutComponents(const Vireo::CoordRect& bounds);
    void Draw(IGraphics& g);
    const Vireo::unistring& GetText() const { return m_text; }
    const Vireo::CoordRect& GetTextBounds() const { return m_textBounds; }
    const Vireo::CoordRect& GetImageRect() const { return m_imageRect; }
    const IImage* GetImage() const { return m_image.get(); }

    // Where a picture of the size goes in the bounds for a picture format
    // (FieldLayoutObject::PictureFormat): cropped at its own size, reduced
    // to fit, or scaled to fit both ways; always centred, never distorted.
    static Vireo::CoordRect PlacePicture(const Vireo::CoordRect& bounds, double width, double height, uint8_t format);

protected:
    // Pictures of the stream types the view library decodes.
    virtual std::unique_ptr<IImage> CreateByteBufferIImage(const std::vector<uint8_t>& bytes, Vireo::QuadChar type);
    // The icon of a file of the name's type, size points square.
    virtual std::unique_ptr<IImage> CreateIconIImage(const std::string& name, double size) = 0;
    LayoutObjectRenderProxy& GetProxy() const { return m_proxy; }

private:
    void Render();

    LayoutObjectRenderProxy& m_proxy;
    bool m_rendered = false;
    int32_t m_layoutType = kLayoutNone;
    std::unique_ptr<IImage> m_image;
    Vireo::unistring m_text;
    Vireo::CoordRect m_bounds, m_imageRect, m_textBounds;
};
