#pragma once

#include "Stratum/HBEncryptionHandler.h"

#include <filesystem>
#include <vector>

namespace Vireo {
class HBFile;
}

// What the engine asks for the password of a file encrypted at rest: the
// keys users gave during a batch of opens (or a recovery), the keyring's
// password of a cache file, then the user-interface provider. Passwords live
// in wiped buffers only; nothing of them goes to preferences or logs.
class EncryptionKeyProviders {
public:
    EncryptionKeyProviders();
    ~EncryptionKeyProviders();
    EncryptionKeyProviders(const EncryptionKeyProviders&) = delete;
    EncryptionKeyProviders& operator=(const EncryptionKeyProviders&) = delete;

    // The engine's key callback; the context is the providers' record.
    static Vireo::DBError FileEncryptionKeyProvider(Vireo::HBFile& file, int attempt, Vireo::unistringSecure& key,
        bool& flagA, bool& flagB, void* context);
    // Supplies no key and no error; flag A while the attempt is below 4.
    static Vireo::DBError DefaultUIEncryptionKeyProvider(Vireo::HBFile& file, int attempt, Vireo::unistringSecure& key,
        bool& flagA, bool& flagB, void* context);

    void SetUIProvider(Vireo::HBEncryptionHandler::KeyProvider provider, void* context);
    // A key given for one file is offered to the next ones: to any file, or
    // with matchByFileId only to files with the same identifier (copies).
    void EnableLocalKeyCache(bool matchByFileId);
    // Switches the cache off and wipes every key in it.
    void DisableAndClearLocalKeyCache();
    bool LocalKeyCacheEnabled() const { return m_cacheOn; }

private:
    Vireo::DBError Provide(Vireo::HBFile& file, int attempt, Vireo::unistringSecure& key, bool& flagA, bool& flagB);
    bool GivenCachedKey(const Vireo::HBFile& file) const;

    Vireo::HBEncryptionHandler::KeyProvider m_ui;
    void* m_uiContext = nullptr;
    bool m_cacheOn = false;
    bool m_matchByFileId = false;
    // The files (path and identifier) given a key from the cache.
    struct Given {
        std::filesystem::path path;
        Vireo::HBEncryptionUserKeyCache::FileId id;
    };
    std::vector<Given> m_given;
};
