#pragma once

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"
#include "Stratum/DBError.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Vireo {

class HBFile;

// The callbacks the engine asks for the key of a file encrypted at rest.
// The key provider is asked with the attempt number, 0 first and one more
// after each key that did not open the file, up to kKeyAttempts; an error it
// gives ends the open with that error, an empty key ends it as cancelled.
class HBEncryptionHandler {
public:
    static constexpr int kKeyAttempts = 5;
    using KeyProvider = DBError (*)(HBFile& file, int attempt, unistringSecure& key, bool& flagA, bool& flagB,
        void* context);
    using PathProvider = bool (*)(void* context, unistring& path);

    static void SetFileEncryptionKeyCallback(KeyProvider provider, void* context);
    static void SetFileEncryptionKeyStoragePathCallback(PathProvider provider, void* context);
    static KeyProvider GetKeyProvider();
    static void* GetKeyContext();
    static PathProvider GetPathProvider();
};

// Keys given by users during this run, with the path and the identifier of
// the file each opened; wiped by ClearAll.
class HBEncryptionUserKeyCache {
public:
    using FileId = std::array<uint8_t, 16>;
    // With an identifier of zeros every cached key, those of this path
    // first; else the keys of files with that identifier. The newest first.
    static std::vector<std::unique_ptr<unistringSecure>> GetCachedUserKeyList(const std::filesystem::path& path,
        const FileId& id);
    static void AddRefForCachedUserKey(const std::filesystem::path& path, const FileId& id, const unistringSecure& key);
    static void ClearAll();
};

}
