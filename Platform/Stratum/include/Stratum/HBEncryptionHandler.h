#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// Callbacks the engine would call to get the key of an encrypted file.
// Files of this build are never encrypted, so they are only kept.
class HBEncryptionHandler {
public:
    using KeyProvider = bool (*)(void* context, const unistring& path, unistring& key);
    using PathProvider = bool (*)(void* context, unistring& path);

    static void SetFileEncryptionKeyCallback(KeyProvider provider, void* context);
    static void SetFileEncryptionKeyStoragePathCallback(PathProvider provider, void* context);
    static KeyProvider GetKeyProvider();
    static PathProvider GetPathProvider();
};

// Keys given by users during this run, wiped by ClearAll.
class HBEncryptionUserKeyCache {
public:
    static std::vector<unistring> GetCachedUserKeyList();
    static void AddRefForCachedUserKey(const unistring& fileId);
    static void ClearAll();
};

}
