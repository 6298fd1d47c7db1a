#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IImage;
namespace Vireo {
class DBBinaryData;
class DBFileUser;
}

// Files of the application bundle's resources, found by bare name. The
// folder is $TN_RESOURCE_DIR/images, else the build's Resources/images.
using ByteBuffer = std::vector<uint8_t>;

// A name with a separator, "..", a control character or nothing is no
// resource name and is refused.
bool DSIsValidResourceName(const char* name);
std::filesystem::path DSResourceImageFolder();
// The first of name.png, .tif, .tiff, .jpg, .jpeg, .bmp, .gif that exists.
std::optional<std::filesystem::path> PathForImageResourceIfExists(const char* name);
// The whole file, or none when it cannot be opened or read whole.
std::unique_ptr<ByteBuffer> CreateMemoryImageFromExistingFile(const std::filesystem::path& path);
std::unique_ptr<IImage> DSCreateResourceImageFromName(const char* name);
std::unique_ptr<ByteBuffer> DSCreateResourceByteBufferFromName(const char* name);
// A theme's image by its resource name as image data (its PNG stream), for
// the render styles' stored images; null when there is no such PNG. Made
// once a name and kept for the life of the program.
const Vireo::DBBinaryData* DSThemeImageData(const std::string& name);
// The image data of a render style's stored images: a theme's image by
// name, else the file's stored picture by key (kept while the answer lives).
std::function<const Vireo::DBBinaryData*(const std::string& key)> DSImageDataOf(Vireo::DBFileUser* user);
