#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Trellis/IPictFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IGraphics;
class IImage;
class NativeImage;
class LayoutObjectRenderProxy;

namespace Vireo {
class DBBinaryData;
class FieldLayoutObject;
class LayoutObject;
}

// What a container field or graphic object shows and where: nothing, a
// text, a picture, a file's icon with its name, or a small resource icon;
// the picture fitted into the target as the object's picture format says.
// Images are made by the subclass; the data stays with the proxy.
class ContainerRenderer {
public:
    enum LayoutType : int32_t {
        kLayoutUnrendered = 0, kLayoutNothing = 1, kLayoutDeferred = 2, kLayoutText = 3, kLayoutPicture = 4,
        kLayoutFileIcon = 5
    };
    enum ResourceType : int32_t { kResourceDeferred = 0, kResourceSound = 1, kResourceSampleData = 2 };
    static constexpr double kStandardResourceDimension = 32, kStandardIconDimension = 48;
    // The caption's format while it stands below an icon.
    static constexpr uint16_t kCaptionBelowFormat = 16;
    // The data type that leaves a picture's kind to its content.
    static constexpr Vireo::QuadChar kType_Unknown { '?', '?', '?', '?' };
    // Referenced files larger than this are shown by their icon, never read.
    static constexpr uintmax_t kMaxReferencedFileSize = 256u << 20;
    // String list 129: an unresolved reference, and the two data errors.
    static constexpr int16_t kStrings = 129, kMissingReferenceString = 1223, kUnavailableString = 1225,
                             kDamagedString = 1226;

    explicit ContainerRenderer(LayoutObjectRenderProxy& proxy);
    virtual ~ContainerRenderer();
    ContainerRenderer(const ContainerRenderer&) = delete;
    ContainerRenderer& operator=(const ContainerRenderer&) = delete;

    // Forgets what was rendered: the next question reads the data again.
    void Reset();
    int32_t GetLayoutType();
    // Lays the presentation out in the bounds, rendering first when nothing
    // is rendered yet.
    void RelayoutComponents(const Vireo::CoordRect& bounds);
    void Draw(IGraphics& g);

    const Vireo::unistring& GetText() const { return m_caption; }
    // The caption is the empty field's placeholder.
    bool IsPlaceholderShown() const { return m_placeholder; }
    const Vireo::CoordRect& GetTextBounds() const { return m_captionFrame; }
    // The second caption: nothing this renderer shows fills it.
    const Vireo::unistring& GetText2() const { return m_caption2; }
    const Vireo::CoordRect& GetText2Bounds() const { return m_caption2Frame; }
    uint16_t GetTextFormat() const;
    bool IsCaptionBesideIcon() const { return m_captionBeside; }
    Vireo::CoordSize GetActualDimensions() const { return { m_pictureFrame.width, m_pictureFrame.height }; }
    const Vireo::CoordRect& GetImageRect() const { return m_pictureFrame; }
    const Vireo::CoordRect& GetIconRect() const { return m_iconFrame; }
    const IImage* GetImage() const { return m_picture.get(); }
    // The encoded data a print job's graphics draw themselves, in place of a picture.
    const NativeImage* GetNativeImage() const { return m_native.get(); }
    const IImage* GetIcon() const { return m_icon.get(); }
    Vireo::QuadChar GetTypeCode() const { return m_typeCode; }
    bool HasWhiteBackground() const { return m_white; }

    void SetText(const Vireo::unistring& text);
    void SetImage(std::unique_ptr<IImage> image);
    void SetIcon(std::unique_ptr<IImage> icon, bool resource);

    // Where a picture of the size goes in the bounds for a picture-format
    // word (Vireo::IPictFormat): cropped at its own size, reduced to fit, or
    // scaled to fit; its proportions kept or each side fitted on its own;
    // placed by the alignment bits, centred without them.
    static Vireo::CoordRect PlacePicture(const Vireo::CoordRect& bounds, double width, double height, uint16_t format);
    // The kind of picture the bytes hold by their first bytes; kType_FILE for none.
    static Vireo::QuadChar TypeOfContent(const std::vector<uint8_t>& bytes);

protected:
    // Pictures of encoded data of the type (kType_Unknown: told by the content).
    virtual std::unique_ptr<IImage> CreateByteBufferIImage(const std::vector<uint8_t>& bytes, Vireo::QuadChar type) const;
    // The picture of a referenced file of the type, read from its path;
    // null when it cannot be read or decoded.
    virtual std::unique_ptr<IImage> CreateFileAtPathIImage(const std::string& path, Vireo::QuadChar type);
    // A named application resource image, size points square.
    virtual std::unique_ptr<IImage> CreateResourceIImage(ResourceType type, double size);
    // The icon of a file of the name's type, size points square.
    virtual std::unique_ptr<IImage> CreateIconIImage(const std::string& name, double size) = 0;
    LayoutObjectRenderProxy& GetProxy() const { return m_proxy; }
    // The bytes decoded, a photo taken on its side turned upright.
    std::unique_ptr<IImage> CreateUprightIImage(const std::vector<uint8_t>& bytes, Vireo::QuadChar type) const;

private:
    bool HasContextChanged() const;
    void RenderContainer();
    bool Initialize();
    void RenderLayoutModeText();
    bool RenderPlaceholder();
    void RenderEmbedded(const Vireo::DBBinaryData& binary);
    void RenderPDF(const Vireo::DBBinaryData& binary);
    // Whether the window's reference context prints and draws the type itself.
    bool CanPrintQuad(Vireo::QuadChar type) const;
    // A stored PDF kept as the page's own drawing for a print job; false
    // when the job cannot take it or the data does not load.
    bool RenderAsImageForPrinting(const Vireo::DBBinaryData& binary);
    bool RenderNative(const std::vector<uint8_t>& bytes, Vireo::QuadChar type);
    void RenderPictureByType(const Vireo::DBBinaryData& binary);
    bool RenderStream(const Vireo::DBBinaryData& binary, Vireo::QuadChar type);
    void RenderReferenced(const Vireo::unistring& reference);
    void RenderPictureFile(const std::string& path, Vireo::QuadChar type);
    void RenderFileIconWithName(const std::string& name);
    bool RenderAsResource(ResourceType type);
    void LayoutComponents();
    std::string BaseFilePath() const;

    LayoutObjectRenderProxy& m_proxy;
    const Vireo::LayoutObject* m_object = nullptr;
    const Vireo::FieldLayoutObject* m_field = nullptr;
    uint16_t m_format = Vireo::IPictFormat::kDefault;
    // The object's own format at the last pass (icons draw in another).
    uint16_t m_objectFormat = Vireo::IPictFormat::kDefault;
    int32_t m_layoutType = kLayoutUnrendered;
    Vireo::QuadChar m_typeCode;
    Vireo::CoordRect m_bounds;
    bool m_white = false;
    std::unique_ptr<IImage> m_picture;
    std::unique_ptr<NativeImage> m_native;
    Vireo::CoordRect m_pictureFrame;
    Vireo::CoordSize m_naturalSize;
    bool m_iconPending = false, m_resourceIcon = false;
    std::unique_ptr<IImage> m_icon;
    Vireo::CoordRect m_iconFrame;
    Vireo::unistring m_caption;
    bool m_placeholder = false;
    Vireo::CoordRect m_captionFrame;
    Vireo::unistring m_caption2;
    Vireo::CoordRect m_caption2Frame;
    bool m_captionBeside = false;
};
