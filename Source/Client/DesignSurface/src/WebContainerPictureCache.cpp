/*
 * Turns encoded image bytes into a PNG or JPEG scaled to fit a given box, stores it through the
 * disk cache and remembers the outcome by key. A caller gets a key from KeyOf, asks Find, and
 * calls Make when Find returns null. Failures are remembered as well, so Find can answer with an
 * entry that holds an error in place of a file.
 */
#include "DesignSurface/WebContainerPictureCache.h"

#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DiskCache.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kNoPicture = 734, kStoreFailed = 10;

bool PNGEncoding(const IImage& image, std::vector<uint8_t>& out)
{
    // Cairo may call the writer many times, so each chunk is appended. A failed write can leave
    // part of a PNG in out, which the caller has to discard.
    return cairo_surface_write_to_png_stream(
               image.GetSurface(),
               [](void* closure, const unsigned char* data, unsigned int length) {
                   auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
                   bytes->insert(bytes->end(), data, data + length);
                   return CAIRO_STATUS_SUCCESS;
               },
               &out)
        == CAIRO_STATUS_SUCCESS;
}

}

WebContainerPictureCache& WebContainerPictureCache::Shared()
{
    static WebContainerPictureCache cache;
    return cache;
}

std::string WebContainerPictureCache::KeyOf(const std::vector<uint8_t>& bytes, int width, int height)
{
    // The box is part of the key material: 300 by 200 adds "300x200" to the bytes.
    return Vireo::DiskCache::FileNameFor(bytes, std::to_string(width) + "x" + std::to_string(height));
}

const WebContainerPictureCache::Picture* WebContainerPictureCache::Find(const std::string& key)
{
    const auto it = m_pictures.find(key);
    if (it == m_pictures.end())
        return nullptr;
    // An entry with an error has no file to check and is returned as it stands. An entry without
    // one counts only while its file is still on disk; otherwise it is dropped and the key looks
    // unknown again.
    if (!it->second.error) {
        std::filesystem::path folder;
        std::error_code ec;
        // A true result from SharedFolder is treated as failure. The error_code overload keeps a
        // file system error from throwing.
        if (Vireo::DiskCache::SharedFolder(folder)
            || !std::filesystem::is_regular_file(folder / it->second.fileName, ec)) {
            m_pictures.erase(it);
            return nullptr;
        }
    }
    // Points into the map, so it is valid only until the entry is erased, which a later Find can
    // do.
    return &it->second;
}

const WebContainerPictureCache::Picture& WebContainerPictureCache::Make(const std::string& key,
    const Vireo::DBBinaryData& binary, int width, int height)
{
    using Q = Vireo::QuadChar;
    ++m_made;
    Picture& picture = m_pictures[key];
    // Making a key again starts from an empty entry, so no earlier error or file name survives.
    picture = {};
    // EMBO bytes are handled as JPEG, but the stream is still looked up under the master type.
    const Q type = binary.GetMasterType() == Q::kType_EMBO ? Q::kType_JPEG : binary.GetMasterType();
    const std::vector<uint8_t>* bytes = binary.GetStream(Vireo::DBBinaryData::Type(binary.GetMasterType()));
    std::vector<uint8_t> encoded;
    const bool transparent = type == Q::kType_PNG || type == Q::kType_GIFf;
    if (bytes && (transparent || type == Q::kType_JPEG)) {
        std::unique_ptr<IImage> image = IImage::CreateFromEncodedRawBits(bytes->data(), bytes->size(), type);
        // EXIF orientation 1 is already upright. Turning comes before scaling because a quarter
        // turn swaps width and height, and the fit has to use the turned size.
        if (image && type == Q::kType_JPEG)
            if (const int orientation = IImage::GetJPEGOrientation(bytes->data(), bytes->size()); orientation > 1)
                image = image->CreateOriented(orientation);
        if (image)
            image = image->CreateScaledToFit(std::max(1, width), std::max(1, height));
        // Clearing drops partly written bytes, so the empty test below catches a failure of any
        // step.
        if (!image || !(transparent ? PNGEncoding(*image, encoded) : image->GetJPEGEncoding(encoded)))
            encoded.clear();
    } else {
        // Other kinds are decoded by the engine's own means.
        Vireo::DBBinaryData small;
        // False means success here, and a box side of zero or less is raised to 1.
        if (!binary.GetExactThumbnailData(small, std::max(1, width), std::max(1, height)))
            if (const std::vector<uint8_t>* jpeg = small.GetStream(Vireo::DBBinaryData::Type(Q::kType_JPEG)))
                encoded = *jpeg;
    }
    if (encoded.empty()) {
        picture.error = kNoPicture;
        return picture;
    }
    std::filesystem::path stored;
    // True means the store failed. The entry stays in the map with its error.
    if (Vireo::DiskCache::StoreByteBuffer(encoded, transparent ? "picture.png" : "picture.jpg", stored)) {
        picture.error = kStoreFailed;
        return picture;
    }
    picture.fileName = stored.filename().string();
    picture.type = transparent ? Q::kType_PNG : Q::kType_JPEG;
    return picture;
}
