/*
 * Makes images for containers from files, byte buffers, named resources and the desktop's icon
 * theme. A file goes through the installed file access when both of its hooks are set: one loads
 * it as container data, the other picks the stream to show; otherwise the base class reads it. A
 * file name becomes an icon in steps, from extension to MIME type, from type to an icon file in
 * the theme, and from that file to PNG bytes. The hooks live in one static object, so a call to
 * SetFileAccess changes them for later loads everywhere.
 */
#include "DesignSurface/NovaContainerRenderer.h"

#include "DesignSurface/DSResources.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "Lattice/IImage.h"
#include "Lattice/Image2D.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

using Vireo::DBBinaryData;
using Vireo::QuadChar;

const std::filesystem::path kMimeFolder = "/usr/share/mime";
const std::filesystem::path kIconTheme = "/usr/share/icons/Adwaita";
// An extension of 16 characters is still looked up; one of 17 gives no type.
constexpr size_t kMaxExtension = 16;

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The value after "key:" on the first line of a "key:value" file that has the key.
std::optional<std::string> LookUp(const std::filesystem::path& file, const std::string& key)
{
    // A file that cannot be opened yields no lines, so it ends as a key that was not found.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ':')
            return line.substr(key.size() + 1);
    return std::nullopt;
}

NovaContainerRenderer::FileAccess& Installed()
{
    static NovaContainerRenderer::FileAccess access;
    return access;
}

}

void NovaContainerRenderer::SetFileAccess(FileAccess access) { Installed() = std::move(access); }

std::optional<std::string> NovaContainerRenderer::MimeTypeOfName(const std::string& name)
{
    // The last dot decides, so "a.tar.gz" is looked up as "*.gz".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string extension = Lower(name.substr(dot + 1));
    // Letters and digits only, so the extension cannot bring a colon or a wildcard into the
    // pattern compared below.
    if (extension.empty() || extension.size() > kMaxExtension
        || !std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c); }))
        return std::nullopt;
    // globs2 lines are "weight:type:pattern", heaviest first.
    std::ifstream in(kMimeFolder / "globs2");
    std::string line;
    const std::string pattern = "*." + extension;
    while (std::getline(in, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos || line[0] == '#')
            continue;
        const size_t end = line.find(':', second + 1);
        // Patterns are compared as plain text up to a possible third colon, which starts further
        // fields. For "50:image/png:*.png" the colons are at 2 and 12, and the 9 characters
        // between them are returned. The first match wins, and so the heaviest.
        if (line.substr(second + 1, end == std::string::npos ? end : end - second - 1) == pattern)
            return line.substr(first + 1, second - first - 1);
    }
    return std::nullopt;
}

// Tries names from the most specific to the most general, and every size of one name before the
// next name. Without a MIME type only the last, general name is tried.
std::optional<std::string> NovaContainerRenderer::IconPathForMimeType(const std::optional<std::string>& mime,
    int pixels)
{
    std::vector<std::string> names;
    if (mime) {
        std::string own = *mime;
        std::replace(own.begin(), own.end(), '/', '-');
        names.push_back(own);
        // For "text/x-csrc" the order is "text-x-csrc", then the name listed in generic-icons if
        // there is one, then "text-x-generic".
        if (std::optional<std::string> generic = LookUp(kMimeFolder / "generic-icons", *mime))
            names.push_back(*generic);
        names.push_back(mime->substr(0, mime->find('/')) + "-x-generic");
    }
    names.emplace_back("application-x-generic");
    // The size asked for, else the nearest larger one the theme has.
    std::vector<int> sizes { pixels };
    // The sizes ascend, so the first file found is the nearest larger one: 50 pixels gives 50, 64,
    // 96, 256, 512.
    for (int size : { 48, 64, 96, 256, 512 })
        if (size > pixels)
            sizes.push_back(size);
    for (const std::string& n : names) {
        // Names come partly from files and become part of a path, so one that is not a valid
        // resource name is passed over.
        if (!DSIsValidResourceName(n.c_str()))
            continue;
        for (int size : sizes) {
            const std::filesystem::path p = kIconTheme / (std::to_string(size) + "x" + std::to_string(size)) / "mimetypes" / (n + ".png");
            // With an error code the test does not throw; a folder that is missing or cannot be
            // read counts as no icon.
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec))
                return p.string();
        }
    }
    return std::nullopt;
}

std::unique_ptr<IImage> NovaContainerRenderer::CreateByteBufferIImage(const std::vector<uint8_t>& bytes, Vireo::QuadChar type) const
{
    // Bytes of unknown type are checked for EPS first, because EPS is decoded here with its type
    // given and does not go to the base class.
    if (type == QuadChar::kType_EPS || (type == kType_Unknown && TypeOfContent(bytes) == QuadChar::kType_EPS))
        return IImage::CreateFromEncodedRawBits(bytes.data(), bytes.size(), QuadChar::kType_EPS);
    return ContainerRenderer::CreateByteBufferIImage(bytes, type);
}

std::unique_ptr<IImage> NovaContainerRenderer::CreateFileAtPathIImage(const std::string& path, QuadChar type)
{
    const FileAccess& access = Installed();
    if (!access.load || !access.previewStream)
        return ContainerRenderer::CreateFileAtPathIImage(path, type);
    DBBinaryData data;
    // Any error from the load gives no image; the base class is not tried as a second way.
    if (access.load(data, path))
        return nullptr;
    const QuadChar master = data.GetMasterType();
    // A DOS EPS file keeps its TIFF preview after the PostScript: the
    // preview becomes the value's TIFF stream.
    if (master == QuadChar::kType_EPS || master == QuadChar::kType_EPSF)
        if (const std::vector<uint8_t>* eps = data.GetStream(DBBinaryData::Type(master));
            eps && !data.HasStream(DBBinaryData::Type(QuadChar::kType_TIFF))) {
            std::vector<uint8_t> tiff;
            if (Vireo::Image2D::GetEPSPreview(eps->data(), eps->size(), tiff))
                data.SetStream(DBBinaryData::Type(QuadChar::kType_TIFF), std::move(tiff));
        }
    // A stream type still at kType_main after the hook means that it made no choice, and the
    // master type is used.
    QuadChar stream = QuadChar::kType_main;
    int index = -1;
    access.previewStream(data, stream, index);
    if (stream == QuadChar::kType_main || (stream == QuadChar::kType_MAIN && !data.HasStream(DBBinaryData::Type(stream))))
        stream = master;
    const std::vector<uint8_t>* bytes = data.GetStream(DBBinaryData::Type(stream));
    if (!bytes || bytes->empty())
        return nullptr;
    return CreateUprightIImage(*bytes, kType_Unknown);
}

std::unique_ptr<IImage> NovaContainerRenderer::CreateResourceIImage(ResourceType type, double)
{
    std::string name = "SampleData";
    if (type != kResourceSampleData)
        name = std::string(type == kResourceSound ? "sound" : type == kResourceDeferred ? "deferred" : "") + "_32x32";
    return DSCreateResourceImageFromName(name.c_str());
}

double NovaContainerRenderer::GetScreenScale() const
{
    const double scale = GetProxy().GetWindow().GetDataEntryScaleFactor();
    // A scale of zero or less is taken as 1, so sizes multiplied by it stay usable.
    return scale > 0 ? scale : 1;
}

std::unique_ptr<IImage> NovaContainerRenderer::CreateIconIImage(const std::string& name, double points)
{
    // Points become pixels here: 32 points at a scale of 1.5 look for a 48 pixel icon. The lookup
    // uses whole pixels, the drawing the exact size.
    const double size = points * GetScreenScale();
    const std::optional<std::string> path = IconPathForMimeType(MimeTypeOfName(name), int(size));
    if (!path)
        return nullptr;
    std::unique_ptr<Vireo::Image2D> icon = Vireo::Image2D::LoadFileIconImage(*path, { size, size });
    if (!icon)
        return nullptr;
    // The icon travels as PNG bytes, as every picture of the renderer does.
    std::vector<uint8_t> png;
    // A nonzero result is an error, and the png buffer is then not used.
    if (icon->CreateThumbnail(QuadChar::kType_PNG, 1.0, { size, size }, png))
        return nullptr;
    return IImage::CreateFromEncodedRawBits(png.data(), png.size(), kType_Unknown);
}
