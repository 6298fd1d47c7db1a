/*
 * Works out what a container or field shows, as a picture, an icon with a name, a text caption or
 * nothing, and places and draws the result. RenderContainer starts from a clean state, reads the
 * object, and picks embedded data, a file reference or a placeholder; the chosen path sets
 * m_layoutType and fills the caption, picture, native image or icon. LayoutComponents then turns
 * m_bounds and m_format into frames, which Draw uses. Rendering is lazy: GetLayoutType, and so
 * Draw, triggers it while the layout type is still kLayoutUnrendered. A path that cannot show its
 * data leaves that value in place, and its caller takes this as the cue to fall back to a file
 * icon.
 */
#include "DesignSurface/ContainerRenderer.h"

#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/TextDataFetchRequest.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Lattice/NativeImage.h"
#include "Plinth/HeldFile.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBResource.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PlaceholderText.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

using Vireo::CoordRect;
using Vireo::DBBinaryData;
using Vireo::QuadChar;
using Vireo::UniversalPath;

namespace {

// The caption's line height, in points.
constexpr double kCaptionHeight = 16;
// Three-letter codes are padded with a space to fill the four characters.
constexpr QuadChar kType_MP3 { 'M', 'P', '3', ' ' }, kType_M4A { 'M', '4', 'A', ' ' }, kType_TEXT { 'T', 'E', 'X', 'T' },
    kType_XMLO { 'X', 'M', 'L', 'O' };

}

// Judges data by its leading bytes alone. kType_FILE is the answer for data that matches no
// signature, including empty or very short data.
QuadChar ContainerRenderer::TypeOfContent(const std::vector<uint8_t>& b)
{
    static const uint8_t kPNG[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    static const uint8_t kDOSEPS[] = { 0xC5, 0xD0, 0xD3, 0xC6 };
    // The length test comes first, so memcmp does not read past the end of a short buffer.
    auto starts = [&b](const void* p, size_t n) { return b.size() >= n && std::memcmp(b.data(), p, n) == 0; };
    if (starts(kPNG, 8))
        return QuadChar::kType_PNG;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return QuadChar::kType_JPEG;
    if (starts("GIF8", 4))
        return QuadChar::kType_GIFf;
    // TIFF has two byte orders: "II" marks little-endian and "MM" big-endian, and the number 42
    // ('*') after it is stored in that same order.
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return QuadChar::kType_TIFF;
    if (starts("%PDF-", 5))
        return QuadChar::kType_PDF;
    if (starts("%!PS", 4) || starts(kDOSEPS, 4))
        return QuadChar::kType_EPS;
    return QuadChar::kType_FILE;
}

namespace {

// Reads a whole file, or fails if it is missing, larger than kMaxReferencedFileSize or cut short.
// An empty file succeeds with an empty buffer.
bool ReadBounded(const std::string& path, std::vector<uint8_t>& out)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The limit is tested before the buffer is sized, so an oversized file costs no memory.
    if (ec || size > ContainerRenderer::kMaxReferencedFileSize)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.resize(size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
    // A file that shrank after its size was taken gives fewer bytes than asked for and counts as a
    // failure.
    return size_t(in.gcount()) == out.size();
}

// The kind word of the first line of a reference that names a picture, a
// file or a movie.
bool IsFileReferenceValid(const Vireo::unistring& reference, Vireo::unistring& typeWord)
{
    // Lines are tried in order and the first with a known prefix decides. Text with no such line
    // is not a reference, and RenderReferenced shows it as plain text.
    for (const UniversalPath& line : Vireo::TextToUniversalPathList(reference)) {
        const Vireo::unistring& prefix = line.GetPrefix();
        for (const Vireo::unistring* kind : { &UniversalPath::kType_Image, &UniversalPath::kType_File, &UniversalPath::kType_Movie })
            if (Vireo::IsPrefixOfKind(prefix, *kind)) {
                typeWord = *kind;
                return true;
            }
    }
    return false;
}

// The referenced file that exists, from the folder of the database file,
// and the kind of its content. False with the first path named when none exists.
bool ResolveFileReference(const Vireo::unistring& reference, const Vireo::unistring& typeWord, const std::string& base,
    UniversalPath& path, QuadChar& type)
{
    const auto list = Vireo::TextToUniversalPathList(reference);
    if (!Vireo::FindFile(list, base, path, false, typeWord)) {
        // The search failed, so this second call is made for the path it leaves behind: the caller
        // puts that file name in its "missing" caption.
        Vireo::FindFile(list, base, path, true, typeWord);
        return false;
    }
    path.SetAbsoluteFrom(base);
    // A file the program holds open (its database) is not opened to be looked at.
    if (Vireo::HeldFile::IsOpenHere(path.GetPath())) {
        type = QuadChar::kType_FILE;
        return true;
    }
    // Sixteen bytes are enough, as the longest signature TypeOfContent tests is eight.
    std::vector<uint8_t> head(16);
    std::ifstream in(path.GetPath(), std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // Trimmed to what was really read, so that zero filler from a short file is not taken for
    // content. A file that cannot be opened leaves no bytes and comes out as kType_FILE.
    head.resize(size_t(in.gcount()));
    type = ContainerRenderer::TypeOfContent(head);
    // Only content the signatures do not settle goes on to the wider check by path.
    if (type == QuadChar::kType_FILE)
        type = QuadChar::GetTypeFromFileContent(path.GetPath());
    return true;
}

Vireo::unistring ResourceString(int16_t index)
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(ContainerRenderer::kStrings, index);
}

// Moves a frame worked out from a 0,0 origin to where the bounds start. Width and height of the
// second rectangle are ignored.
CoordRect Offset(CoordRect r, const CoordRect& by)
{
    r.left += by.left;
    r.top += by.top;
    return r;
}

}

ContainerRenderer::ContainerRenderer(LayoutObjectRenderProxy& proxy) : m_proxy(proxy) {}

ContainerRenderer::~ContainerRenderer() = default;

// Returns to the unrendered state, so the next GetLayoutType renders again. m_bounds is kept,
// since the layout that follows a render needs it.
void ContainerRenderer::Reset()
{
    m_layoutType = kLayoutUnrendered;
    m_caption = {};
    m_placeholder = false;
    m_white = false;
    m_icon.reset();
    m_resourceIcon = false;
    m_iconPending = false;
    m_picture.reset();
    m_native.reset();
    m_naturalSize = {};
    m_pictureFrame = {};
    m_object = nullptr;
    m_field = nullptr;
}

// May do the full render, file reading included, on the first call after a Reset; later calls
// return the stored type once a render has settled it.
int32_t ContainerRenderer::GetLayoutType()
{
    if (m_layoutType == kLayoutUnrendered)
        RenderContainer();
    return m_layoutType;
}

// A caption under an icon has its own format. Beside the icon, or without one, the text follows
// m_format, so the answer depends on LayoutComponents having set m_captionBeside.
uint16_t ContainerRenderer::GetTextFormat() const
{
    return m_layoutType == kLayoutFileIcon && !m_captionBeside ? kCaptionBelowFormat : m_format;
}

void ContainerRenderer::SetText(const Vireo::unistring& text)
{
    m_caption = text;
    if (!text.empty())
        LayoutComponents();
}

// Takes ownership. The frame is worked out from the natural size already held, which this call
// does not change; a null image drops the picture and leaves the frames as they were.
void ContainerRenderer::SetImage(std::unique_ptr<IImage> image)
{
    m_picture = std::move(image);
    if (m_picture)
        LayoutComponents();
}

// Ends the pending state whether or not an icon came. With a null icon the layout is not redone,
// so the caption keeps the place it got while the icon was awaited.
void ContainerRenderer::SetIcon(std::unique_ptr<IImage> icon, bool resource)
{
    m_icon = std::move(icon);
    m_iconPending = false;
    m_resourceIcon = resource;
    if (m_icon)
        LayoutComponents();
}

// Decodes bytes into an image, or returns null. Callers treat null as "not shown this way" and try
// a preview or an icon next.
std::unique_ptr<IImage> ContainerRenderer::CreateByteBufferIImage(const std::vector<uint8_t>& bytes, QuadChar type) const
{
    // kType_Unknown asks for the type to be read from the bytes themselves.
    if (type == kType_Unknown)
        type = TypeOfContent(bytes);
    // EPS and unrecognised data are turned away here and do not reach the decoder.
    if (type == QuadChar::kType_EPS || type == QuadChar::kType_FILE)
        return nullptr;
    return IImage::CreateFromEncodedRawBits(bytes.data(), bytes.size(), type);
}

std::unique_ptr<IImage> ContainerRenderer::CreateResourceIImage(ResourceType, double) { return nullptr; }

std::string ContainerRenderer::BaseFilePath() const
{
    return m_proxy.GetWindow().GetFileUser().GetFile().GetPath().string();
}

// Takes the object and its format for this render. False, when the proxy has no object, leaves the
// layout type unrendered, so a later call tries again.
bool ContainerRenderer::Initialize()
{
    m_object = m_proxy.GetLayoutObject();
    if (!m_object)
        return false;
    m_field = dynamic_cast<const Vireo::FieldLayoutObject*>(m_object);
    // An object that is not a field has no picture format of its own and gets the default.
    m_format = m_field ? m_field->GetPictFormat() : uint16_t(Vireo::IPictFormat::kDefault);
    // Kept apart from m_format because the icon paths overwrite m_format with kPictureCrop.
    // HasContextChanged compares against this copy; against m_format, an icon would look changed
    // on each relayout and be rendered again.
    m_objectFormat = m_format;
    return true;
}

void ContainerRenderer::RenderContainer()
{
    Reset();
    if (!Initialize())
        return;
    // In layout mode a field shows its name, and its data is not fetched at all.
    if (m_field && m_proxy.GetWindow().GetUserMode() == Vireo::DataEntryView::kLayoutMode) {
        RenderLayoutModeText();
        return;
    }
    const Vireo::DBData& data = m_proxy.GetContainerData();
    const DBBinaryData& binary = data.GetBinary();
    // Embedded data wins over text, and text over the placeholder, which is tried only when the
    // container holds neither.
    if (!binary.IsEmpty())
        RenderEmbedded(binary);
    else if (!data.GetText().empty())
        RenderReferenced(data.GetText());
    else if (!RenderPlaceholder())
        m_layoutType = kLayoutNothing;
    LayoutComponents();
}

// An empty field shows its placeholder, worked out for the record.
bool ContainerRenderer::RenderPlaceholder()
{
    if (!m_field || !Vireo::AllowPlaceholderText(m_proxy.GetWindow(), *m_field))
        return false;
    Vireo::Text text;
    TextDataFetchRequest::GetFormattedPlaceholderText(m_proxy.GetWindow(), m_proxy.GetMainCursor(), *m_field, text);
    if (text.GetLength() == 0)
        return false;
    // The placeholder is laid out as ordinary text; m_placeholder is what tells it apart from real
    // content.
    m_typeCode = kType_TEXT;
    m_caption = Vireo::unistring(text.GetString());
    m_placeholder = true;
    m_layoutType = kLayoutText;
    return true;
}

void ContainerRenderer::RenderLayoutModeText()
{
    m_typeCode = kType_TEXT;
    // A field of the layout's own occurrence shows its plain name.
    m_caption = m_field->GetFieldName();
    if (const auto& layout = m_proxy.GetWindow().GetLayout()) {
        // With the key "Orders", the field "Orders::Total" shows as "Total", while
        // "Customers::Name" keeps its full name.
        const Vireo::unistring own = layout->GetTableAliasKey() + u"::";
        if (m_caption.starts_with(own))
            m_caption = m_caption.substr(own.size());
    }
    m_layoutType = kLayoutText;
    LayoutComponents();
}

// Chooses a way to show the data by its master type. A branch may fail quietly, as the test at the
// end catches whatever is still unrendered.
void ContainerRenderer::RenderEmbedded(const DBBinaryData& binary)
{
    m_typeCode = binary.GetMasterType();
    const QuadChar t = m_typeCode;
    if (t == QuadChar::kType_PDF) {
        RenderPDF(binary);
    } else if (QuadChar::IsImageType(t) || t == QuadChar::kType_EPSF) {
        RenderPictureByType(binary);
    } else if (t == QuadChar::kType_FILE || t == kType_MP3 || t == kType_M4A || QuadChar::IsAudioType(t)
        || QuadChar::IsVideoType(t)) {
        RenderFileIconWithName(binary.GetFileName().GetFileName());
    } else if (t == kType_XMLO || t == QuadChar::kType_XMLO2) {
        // An embedded object is shown by a stream stored with it: PDF first, then BMP, then JPEG.
        // When a PDF stream exists the other two are not tried from here.
        if (binary.HasStream(DBBinaryData::Type(QuadChar::kType_PDF)))
            RenderPDF(binary);
        else if (!RenderStream(binary, QuadChar::kType_BMP))
            RenderStream(binary, QuadChar::kType_JPEG);
    } else if (t == QuadChar::kType_snd) {
        m_layoutType = RenderAsResource(kResourceSound) ? kLayoutPicture : kLayoutNothing;
    } else if (t != kType_TEXT) {
        // Types without a branch of their own may still carry a JPEG stream to show. Text is left
        // out and goes straight to the icon.
        RenderStream(binary, QuadChar::kType_JPEG);
    }
    // Reached unrendered when no stream was found or none decoded. A sound has set its type by
    // now, even if only to kLayoutNothing, so it gets no file icon.
    if (m_layoutType == kLayoutUnrendered)
        RenderFileIconWithName(binary.GetFileName().GetFileName());
}

// A field shows a PDF by its preview, on white unless the format says not;
// without one the first page is decoded.
void ContainerRenderer::RenderPDF(const DBBinaryData& binary)
{
    // When printing to a context that can draw PDF itself, the PDF data is handed over undecoded,
    // ahead of the previews.
    if (RenderAsImageForPrinting(binary))
        return;
    // The tests stop at the first stream that decodes, so a stored preview spares decoding the
    // PDF. The white ground is set only on success.
    if (RenderStream(binary, QuadChar::kType_PNG) || RenderStream(binary, QuadChar::kType_JPEG)
        || RenderStream(binary, QuadChar::kType_PDF))
        m_white = true;
}

// True only when the window has a reference context, that context is printing, and it can draw the
// type natively. On screen this is false and the decoded picture is used.
bool ContainerRenderer::CanPrintQuad(QuadChar type) const
{
    const IGraphics* reference = m_proxy.GetWindow().GetReferenceContext();
    return reference && reference->IsPrinting() && reference->CanDrawNativeType(type);
}

bool ContainerRenderer::RenderAsImageForPrinting(const DBBinaryData& binary)
{
    if (!CanPrintQuad(QuadChar::kType_PDF))
        return false;
    const std::vector<uint8_t>* bytes = binary.GetStream(DBBinaryData::Type(QuadChar::kType_PDF));
    return bytes && RenderNative(*bytes, QuadChar::kType_PDF);
}

// Keeps the data as a native image in place of a decoded one. On failure nothing has been changed,
// so callers can go on to the decoding path.
bool ContainerRenderer::RenderNative(const std::vector<uint8_t>& bytes, QuadChar type)
{
    std::unique_ptr<NativeImage> native = NativeImage::Load(bytes.data(), bytes.size(), type);
    if (!native)
        return false;
    m_white = true;
    // The size is read before the move, which leaves the local pointer empty.
    m_naturalSize = native->GetSize();
    m_native = std::move(native);
    m_layoutType = kLayoutPicture;
    LayoutComponents();
    return true;
}

void ContainerRenderer::RenderPictureByType(const DBBinaryData& binary)
{
    if (m_typeCode == QuadChar::kType_EPS || m_typeCode == QuadChar::kType_EPSF) {
        const std::vector<uint8_t>* eps = binary.GetStream(DBBinaryData::Type(m_typeCode));
        if (eps && !eps->empty())
            if (std::unique_ptr<IImage> image = CreateByteBufferIImage(*eps, QuadChar::kType_EPS)) {
                double w = 0, h = 0;
                binary.GetImageDimensions(w, h);
                m_naturalSize = w > 0 && h > 0 ? Vireo::CoordSize { w, h }
                                               : Vireo::CoordSize { double(image->GetPixelWidth()), double(image->GetPixelHeight()) };
                m_picture = std::move(image);
                m_layoutType = kLayoutPicture;
                return;
            }
        // The previews an EPS may carry.
        if (RenderStream(binary, QuadChar::kType_TIFF) || RenderStream(binary, QuadChar::kType_JPEG))
            return;
        return;
    }
    // PICT and META data is not decoded here; these types are shown through the JPEG stream held
    // with them.
    if (m_typeCode == QuadChar::kType_PICT || m_typeCode == QuadChar::kType_META) {
        RenderStream(binary, QuadChar::kType_JPEG);
        return;
    }
    RenderStream(binary, m_typeCode);
}

// Decodes one stream as a picture; false when there is none or it does not decode.
bool ContainerRenderer::RenderStream(const DBBinaryData& binary, QuadChar type)
{
    const std::vector<uint8_t>* bytes = binary.GetStream(DBBinaryData::Type(type));
    if (!bytes || bytes->empty())
        return false;
    // The stream's label is not relied on: passing kType_Unknown makes the content decide, so a
    // PNG stored under another label still decodes.
    std::unique_ptr<IImage> image = CreateByteBufferIImage(*bytes, kType_Unknown);
    if (!image)
        return false;
    double w = 0, h = 0;
    binary.GetImageDimensions(w, h);
    // Stored dimensions are used only when both are positive. Otherwise pixels are divided by the
    // scale: 300 pixels at scale 2 give a natural width of 150.
    if (!(w > 0 && h > 0)) {
        w = image->GetPixelWidth() / image->GetScale();
        h = image->GetPixelHeight() / image->GetScale();
    }
    m_naturalSize = { w, h };
    m_picture = std::move(image);
    m_layoutType = kLayoutPicture;
    return true;
}

// Shows a file named by text. Text that is no reference becomes the caption, a missing file gives
// a message with its name, and a found file gives a picture or an icon.
void ContainerRenderer::RenderReferenced(const Vireo::unistring& reference)
{
    Vireo::unistring typeWord;
    if (!IsFileReferenceValid(reference, typeWord)) {
        m_caption = reference;
        m_layoutType = kLayoutText;
        return;
    }
    UniversalPath path;
    QuadChar type;
    if (!ResolveFileReference(reference, typeWord, BaseFilePath(), path, type)) {
        m_caption = ResourceString(kMissingReferenceString) + Vireo::unistring::FromUTF8(path.GetFileName());
        m_layoutType = kLayoutText;
        return;
    }
    m_typeCode = type;
    const std::string name = path.GetFileName();
    // A PDF referenced as a movie gets the file icon; its pages are not drawn.
    if (type == QuadChar::kType_PDF && typeWord == UniversalPath::kType_Movie) {
        RenderFileIconWithName(name);
        return;
    }
    if (type == QuadChar::kType_PDF || QuadChar::IsImageType(type))
        RenderPictureFile(path.GetPath(), type);
    // Still unrendered here means the file is not a picture, is too large, or did not read or
    // decode.
    if (m_layoutType == kLayoutUnrendered)
        RenderFileIconWithName(name);
}

std::unique_ptr<IImage> ContainerRenderer::CreateUprightIImage(const std::vector<uint8_t>& bytes, QuadChar type) const
{
    std::unique_ptr<IImage> image = CreateByteBufferIImage(bytes, type);
    if (!image)
        return nullptr;
    // Orientation 1 is already upright, so only higher values need a turned copy. If the copy
    // cannot be made, the picture is shown as stored, which beats showing none.
    if (const int orientation = IImage::GetJPEGOrientation(bytes.data(), bytes.size()); orientation > 1)
        if (std::unique_ptr<IImage> upright = image->CreateOriented(orientation))
            return upright;
    return image;
}

std::unique_ptr<IImage> ContainerRenderer::CreateFileAtPathIImage(const std::string& path, QuadChar type)
{
    std::vector<uint8_t> bytes;
    if (!ReadBounded(path, bytes))
        return nullptr;
    // The type found from the first bytes is dropped and the full content examined again. EPS
    // alone is passed on as it is, and CreateByteBufferIImage answers it with null.
    return CreateUprightIImage(bytes, type == QuadChar::kType_EPS ? type : kType_Unknown);
}

// Sets the picture state on success and leaves the layout type unrendered on any failure, which
// RenderReferenced turns into an icon.
void ContainerRenderer::RenderPictureFile(const std::string& path, QuadChar type)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxReferencedFileSize)
        return;
    if (type == QuadChar::kType_PDF && CanPrintQuad(type)) {
        std::vector<uint8_t> bytes;
        // If the native form cannot be loaded, control falls through and the file is decoded as it
        // would be on screen.
        if (ReadBounded(path, bytes) && RenderNative(bytes, type))
            return;
    }
    std::unique_ptr<IImage> image = CreateFileAtPathIImage(path, type);
    if (!image)
        return;
    // PDF pages may have no background of their own, so they get a white one; other pictures keep
    // their transparency.
    m_white = type == QuadChar::kType_PDF;
    m_naturalSize = { image->GetPixelWidth() / image->GetScale(), image->GetPixelHeight() / image->GetScale() };
    m_picture = std::move(image);
    m_layoutType = kLayoutPicture;
}

void ContainerRenderer::RenderFileIconWithName(const std::string& name)
{
    // Icons keep their own size, centred.
    m_format = Vireo::FieldLayoutObject::kPictureCrop;
    m_layoutType = kLayoutFileIcon;
    m_caption = Vireo::unistring::FromUTF8(name);
    // Marks the icon as awaited, so the layout below reserves a frame for it. The icon is then
    // made at that frame's width, and SetIcon lays out again with the real one.
    m_iconPending = true;
    LayoutComponents();
    const double size = m_iconFrame.width > 0 ? m_iconFrame.width : kStandardIconDimension;
    SetIcon(CreateIconIImage(name, size), false);
}

bool ContainerRenderer::RenderAsResource(ResourceType type)
{
    std::unique_ptr<IImage> icon = CreateResourceIImage(type, kStandardResourceDimension);
    if (!icon)
        return false;
    // Changed only after an icon was obtained, so a failure leaves the format alone.
    m_format = Vireo::FieldLayoutObject::kPictureCrop;
    SetIcon(std::move(icon), true);
    return true;
}

// Another object or picture format renders the data held again; new bounds
// only place what was rendered.
bool ContainerRenderer::HasContextChanged() const
{
    const Vireo::LayoutObject* object = m_proxy.GetLayoutObject();
    if (object != m_object)
        return true;
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
    return field && field->GetPictFormat() != m_objectFormat;
}

void ContainerRenderer::RelayoutComponents(const CoordRect& bounds)
{
    const bool changed = !(bounds == m_bounds);
    // Stored before any rendering, because RenderContainer ends in a layout that uses m_bounds. A
    // full render covers the new bounds as well, so the placing step is needed only without one.
    m_bounds = bounds;
    if (m_layoutType == kLayoutUnrendered || HasContextChanged())
        RenderContainer();
    else if (changed)
        LayoutComponents();
}

// Scales and aligns a picture within the bounds. In bounds of 200 by 100, a 400 by 100 picture
// with proportional scaling gets factors 0.5 and 1, takes the smaller, and becomes 200 by 50 with
// its top at 25 when centred.
CoordRect ContainerRenderer::PlacePicture(const CoordRect& bounds, double width, double height, uint16_t format)
{
    using P = Vireo::IPictFormat;
    // Also guards the divisions below. The empty frame returned makes Draw skip the picture.
    if (width <= 0 || height <= 0)
        return {};
    const uint16_t sizing = format & P::kSizingMask;
    double sx = bounds.width / width, sy = bounds.height / height;
    if (format & P::kProportional)
        sx = sy = std::min(sx, sy);
    // Applied after the proportional step and so overrides it: crop is natural size, and reduce
    // caps the factors at 1. A 50 by 50 picture in 200 by 100 gets factor 2, then 1, and is not
    // enlarged.
    if (sizing == Vireo::FieldLayoutObject::kPictureCrop)
        sx = sy = 1;
    else if (sizing == Vireo::FieldLayoutObject::kPictureReduce)
        sx = std::min(sx, 1.0), sy = std::min(sy, 1.0);
    const double w = width * sx, h = height * sy;
    // Left is tested before right and top before bottom; with neither flag the picture is centred.
    // A cropped picture wider than its bounds gets a left edge outside them, such as -100 for 400
    // in 200, and Draw clips it.
    const double left = format & P::kAlignLeft ? bounds.left
        : format & P::kAlignRight              ? bounds.left + bounds.width - w
                                               : bounds.left + (bounds.width - w) / 2;
    const double top = format & P::kAlignTop ? bounds.top
        : format & P::kAlignBottom           ? bounds.top + bounds.height - h
                                             : bounds.top + (bounds.height - h) / 2;
    return { left, top, w, h };
}

// Places whatever is held: a picture alone, or an icon and caption together. Frames are worked out
// from a 0,0 origin and then moved by m_bounds, so this can run again whenever the bounds change.
void ContainerRenderer::LayoutComponents()
{
    const CoordRect target { 0, 0, m_bounds.width, m_bounds.height };
    const double tw = target.width, th = target.height;
    auto fit = [this](const CoordRect& r) { return PlacePicture({ 0, 0, m_bounds.width, m_bounds.height }, r.width, r.height, m_format); };
    if (m_picture || m_native) {
        m_pictureFrame = Offset(PlacePicture(target, m_naturalSize.width, m_naturalSize.height, m_format), m_bounds);
        return;
    }
    const bool icon = m_icon || m_iconPending;
    const bool caption = !m_caption.empty();
    if (!icon && !caption)
        return;
    const double d0 = m_resourceIcon ? kStandardResourceDimension : kStandardIconDimension;
    double h = 0;
    if (icon && caption)
        h = kCaptionHeight;
    else if (caption)
        h = th;
    // Height set aside for the caption: 18 with an icon, which is the 16-point line and a gap of
    // 2, the full height for a caption alone, and 1 when there is no caption.
    const double t = h == 0 ? 1 : icon ? h + 2 : h;
    m_captionBeside = false;
    // With an icon and a caption the limit is 18 + 33 = 51. A height of 50 puts the caption beside
    // the icon, and a height of 51 keeps it below.
    if (caption && float(t) + (icon ? 33 : 0) > th) {
        m_captionBeside = true;
        const CoordRect r = fit({ 0, 0, tw, h });
        if (icon) {
            double d = d0;
            if (d0 + 2 > th || d0 + 2 > tw)
                d = std::min(tw, th) - 2;
            CoordRect iconFrame = fit({ 0, 0, d, d });
            iconFrame.left = 1;
            m_iconFrame = Offset(iconFrame, m_bounds);
            // The caption starts 2 points after the icon and runs to the right edge of the fitted
            // row.
            const double x = iconFrame.Right() + 2;
            m_captionFrame = Offset({ x, 0, r.left + r.width - x, th }, m_bounds);
        } else {
            // There is no icon for the caption to be beside, so the flag is taken back.
            m_captionBeside = false;
            m_captionFrame = Offset(r, m_bounds);
        }
        return;
    }
    double d = d0;
    // The icon shrinks to what the caption leaves. In 100 by 60 with a caption, the largest side
    // is the smaller of 98 and 60 - 1 - 18 = 41.
    if (d0 > tw - 2 || d0 > th - 1 - t)
        d = std::min(tw - 2, th - 1 - t);
    if (icon) {
        // Icon and caption are aligned as one block. With the 41-point icon, the block is 60 high,
        // the icon ends at 42, and the caption starts at 44 with 16 points left, one full line.
        const CoordRect r = fit({ 0, 0, d + 2, t + d + 1 });
        const CoordRect iconFrame { r.left + 1, r.top + 1, d, d };
        m_iconFrame = Offset(iconFrame, m_bounds);
        const double y = iconFrame.Bottom() + 2;
        m_captionFrame = Offset({ 0, y, tw, th - y }, m_bounds);
        return;
    }
    CoordRect r = fit({ 0, 0, tw, t });
    r.height = h;
    m_captionFrame = Offset(r, m_bounds);
}

// Draws the picture or the icon. Text layouts return early, and a file icon's caption is not drawn
// here either; its frame and format are only made ready.
void ContainerRenderer::Draw(IGraphics& g)
{
    const int32_t type = GetLayoutType();
    if (type != kLayoutDeferred && type != kLayoutPicture && type != kLayoutFileIcon)
        return;
    g.SaveState();
    // Cropped pictures can be larger than the bounds. The clip is undone by RestoreState, so no
    // return may be added between the two.
    g.ClipToRect(m_bounds);
    if (m_picture || m_native) {
        // Filled before the picture is drawn, and over its frame only, so the rest of the
        // container keeps its own background.
        if (m_white && m_pictureFrame.width > 0 && m_pictureFrame.height > 0) {
            g.SetFillColor(igColor::kWhite);
            g.FillRect(m_pictureFrame);
        }
        if (m_pictureFrame.width > 0 && m_pictureFrame.height > 0) {
            if (m_native)
                g.DrawNativeImage(*m_native, m_pictureFrame);
            else
                g.DrawImage(*m_picture, m_pictureFrame);
        }
    } else if (m_icon && m_iconFrame.width > 0 && m_iconFrame.height > 0) {
        g.DrawImage(*m_icon, m_iconFrame);
    }
    g.RestoreState();
}
