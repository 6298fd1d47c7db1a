#include "Carbon/LaunchServices.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace {

constexpr size_t kSniffBytes = 4096;

std::string LowerExtension(const std::filesystem::path& item)
{
    std::string extension = item.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

Vireo::QuadChar TypeOfContent(const std::filesystem::path& item)
{
    std::ifstream in(item, std::ios::binary);
    std::array<char, kSniffBytes> bytes {};
    in.read(bytes.data(), std::streamsize(bytes.size()));
    size_t length = size_t(in.gcount());
    std::string extension = LowerExtension(item);
    if (length >= 4 && std::memcmp(bytes.data(), "PK\3\4", 4) == 0 && extension == ".xlsx")
        return Vireo::QuadChar('X', 'L', 'S', 'X');
    if (length >= 4 && std::memcmp(bytes.data(), "\xD0\xCF\x11\xE0", 4) == 0 && extension == ".xls")
        return Vireo::QuadChar('X', 'L', 'S', '8');
    if (length == 0 || std::find(bytes.begin(), bytes.begin() + std::ptrdiff_t(length), '\0') != bytes.begin() + std::ptrdiff_t(length))
        return {};
    return Vireo::QuadChar('T', 'E', 'X', 'T');
}

}

int LSCopyItemInfoForURL(const std::filesystem::path& item, uint32_t whichInfo, LSItemInfoRecord& info)
{
    info = {};
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::symlink_status(item, error);
    if (error || !std::filesystem::exists(status))
        return kLSApplicationNotFoundErr;
    std::string name = item.filename().string();
    if (!name.empty() && name.front() == '.')
        info.flags |= kLSItemInfoIsInvisible;
    if (std::filesystem::is_symlink(status)) {
        info.flags |= kLSItemInfoIsSymlink | kLSItemInfoIsAliasFile;
        status = std::filesystem::status(item, error);
    }
    if (std::filesystem::is_directory(status)) {
        info.flags |= kLSItemInfoIsContainer;
        return 0;
    }
    info.flags |= kLSItemInfoIsPlainFile;
    if ((whichInfo & kLSRequestTypeCreator) && std::filesystem::is_regular_file(status))
        info.filetype = TypeOfContent(item);
    return 0;
}
