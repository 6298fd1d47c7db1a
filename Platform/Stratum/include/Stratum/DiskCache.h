#pragma once

#include "Plinth/Error.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vireo {

// Files the pages of interactive containers show (pictures, icons, stored
// files), in a folder of the user's own: $XDG_CACHE_HOME/TablinumNova
// (else ~/.cache/TablinumNova), mode 0700. A file is named by the SHA-256
// of its bytes and the base name given, so the same bytes find the same
// file; one whose content is not what its name says is written again.
class DiskCache {
public:
    // The folder, made when missing and kept private; error 3 when it is
    // not the user's own or cannot be made.
    static Error SharedFolder(std::filesystem::path& out);
    // The cached file of the bytes; nothing is written when it is there
    // already. Error 5 for a name that is no file name.
    static Error StoreByteBuffer(const std::vector<uint8_t>& bytes, const std::string& name, std::filesystem::path& out);
    // The file name the bytes get: "tn_", the digest in base 16, "_", the name.
    static std::string FileNameFor(const std::vector<uint8_t>& bytes, const std::string& name);
};

}
