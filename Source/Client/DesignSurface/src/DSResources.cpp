/*
 * Finds image files by bare name in the resource folder and hands them out as bytes, decoded
 * images or binary data for themes. Each lookup goes through PathForImageResourceIfExists, which
 * checks the name before it touches the disk. Theme images are kept for the life of the process,
 * while the other functions read the file on every call. A missing or unreadable file gives an
 * empty result and not an exception.
 */
#include "DesignSurface/DSResources.h"

#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/ImageMemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>

#ifndef TN_RESOURCE_DIR
#define TN_RESOURCE_DIR "Resources"
#endif

bool DSIsValidResourceName(const char* name)
{
    if (!name || !*name)
        return false;
    // Two dots are refused anywhere in the name, so \"a..b\" fails as well as \"..\".
    std::string_view n(name);
    if (n == "." || n.find("..") != std::string_view::npos)
        return false;
    // Bytes are compared as unsigned, or those of UTF-8 letters could be negative and be taken for
    // control characters.
    for (unsigned char c : n)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::filesystem::path DSResourceImageFolder()
{
    // A variable that is set but empty counts as unset, and the compiled-in folder is used.
    const char* env = std::getenv("TN_RESOURCE_DIR");
    return std::filesystem::path(env && *env ? env : TN_RESOURCE_DIR) / "images";
}

std::optional<std::filesystem::path> PathForImageResourceIfExists(const char* name)
{
    if (!DSIsValidResourceName(name))
        return std::nullopt;
    // The order is the preference: when a name exists both as png and as jpg, the png is returned.
    static const char* const kExtensions[] = { "png", "tif", "tiff", "jpg", "jpeg", "bmp", "gif" };
    auto folder = DSResourceImageFolder();
    for (const char* ext : kExtensions) {
        auto path = folder / (std::string(name) + "." + ext);
        // With the error code overload a failed check does not throw; the file just counts as
        // absent.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path;
    }
    return std::nullopt;
}

std::unique_ptr<ByteBuffer> CreateMemoryImageFromExistingFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0 || uint64_t(size) > UINT32_MAX)
        return nullptr;
    in.seekg(0);
    auto bytes = std::make_unique<ByteBuffer>(size_t(size));
    // An empty file gives an empty buffer, not null, so callers that need content have to test for
    // both.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size))
        return nullptr;
    return bytes;
}

std::unique_ptr<IImage> DSCreateResourceImageFromName(const char* name)
{
    auto path = PathForImageResourceIfExists(name);
    if (!path)
        return nullptr;
    auto bytes = CreateMemoryImageFromExistingFile(*path);
    if (!bytes || bytes->empty())
        return nullptr;
    return IImage::CreateFromEncodedRawBits(bytes->data(), bytes->size());
}

std::unique_ptr<ByteBuffer> DSCreateResourceByteBufferFromName(const char* name)
{
    auto path = PathForImageResourceIfExists(name);
    if (!path)
        return nullptr;
    return CreateMemoryImageFromExistingFile(*path);
}

const Vireo::DBBinaryData* DSThemeImageData(const std::string& name)
{
    // Failed lookups are stored too, as null, so a file added later under that name is not
    // noticed. Entries are never removed, which keeps the returned pointers valid. The lock is
    // held while reading, so two threads cannot load the same name twice.
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<Vireo::DBBinaryData>> made;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = made.find(name); it != made.end())
        return it->second.get();
    std::unique_ptr<Vireo::DBBinaryData> data;
    const auto path = PathForImageResourceIfExists(name.c_str());
    // Only png files serve as theme images; a name found as tif gives null.
    if (path && path->extension() == ".png")
        if (std::unique_ptr<ByteBuffer> bytes = CreateMemoryImageFromExistingFile(*path); bytes && !bytes->empty()) {
            data = std::make_unique<Vireo::DBBinaryData>();
            data->SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar::kType_PNG), std::move(*bytes));
        }
    return made.emplace(name, std::move(data)).first->second.get();
}

std::function<const Vireo::DBBinaryData*(const std::string& key)> DSImageDataOf(Vireo::DBFileUser* user)
{
    if (!user)
        return DSThemeImageData;
    // Shared, because a std::function can be copied and all its copies then use the one image
    // manager. A theme image wins over a stored one with the same key.
    auto stored = std::make_shared<Vireo::ImageMemoryManager>(*user);
    return [stored](const std::string& key) -> const Vireo::DBBinaryData* {
        if (const Vireo::DBBinaryData* themed = DSThemeImageData(key))
            return themed;
        return stored->GetImage(key);
    };
}
