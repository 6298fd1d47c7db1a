/*
 * Keeps the process-wide state behind the engine's services: the current controller, the key
 * callbacks, the cached file keys, the temporary folder, and a network flag and flush count. The
 * callbacks and the key list share one mutex, while the flag and the count are atomics. Cached
 * keys are added per file, handed out as copies in the order worth trying, and dropped together
 * with the keys derived from them. The rest builds folder paths from the environment.
 */
#include "Stratum/StratumServices.h"

#include "Stratum/HBEncryptionHandler.h"
#include "Stratum/HBEngine.h"
#include "Stratum/StratumController.h"

#include "PageCipher.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

namespace Vireo {

StratumController* StratumController::sController = nullptr;

StratumController::StratumController()
{
    // The first controller made becomes the shared one. Later ones leave it in place, and the
    // destructor clears the pointer only for the controller that holds it.
    if (!sController)
        sController = this;
}

StratumController::~StratumController()
{
    if (sController == this)
        sController = nullptr;
}

void StratumController::Initialize(int32_t, int64_t cacheSize, int32_t, int32_t) { m_cacheSize = cacheSize; }

void StratumController::SetSSLContext(const unistring& folder, const unistring&, const void*)
{
    // The password is not kept: nothing here uses it.
    m_certFolder = folder;
    m_sslSet = true;
}

namespace {
std::mutex gKeyMutex;
HBEncryptionHandler::KeyProvider gKeyProvider = nullptr;
void* gKeyContext = nullptr;
HBEncryptionHandler::PathProvider gPathProvider = nullptr;
struct CachedKey {
    std::filesystem::path path;
    HBEncryptionUserKeyCache::FileId id;
    std::unique_ptr<unistringSecure> key;
};
// Kept in the order added, so walking it backwards gives the newest first.
std::vector<CachedKey> gCachedKeys;
std::atomic<bool> gNetwork { false };
std::atomic<int> gFlushes { 0 };
}

void HBEncryptionHandler::SetFileEncryptionKeyCallback(KeyProvider provider, void* context)
{
    std::lock_guard lock(gKeyMutex);
    gKeyProvider = provider;
    gKeyContext = context;
}

void HBEncryptionHandler::SetFileEncryptionKeyStoragePathCallback(PathProvider provider, void*)
{
    std::lock_guard lock(gKeyMutex);
    gPathProvider = provider;
}

HBEncryptionHandler::KeyProvider HBEncryptionHandler::GetKeyProvider()
{
    std::lock_guard lock(gKeyMutex);
    return gKeyProvider;
}

void* HBEncryptionHandler::GetKeyContext()
{
    std::lock_guard lock(gKeyMutex);
    return gKeyContext;
}

HBEncryptionHandler::PathProvider HBEncryptionHandler::GetPathProvider()
{
    std::lock_guard lock(gKeyMutex);
    return gPathProvider;
}

std::vector<std::unique_ptr<unistringSecure>> HBEncryptionUserKeyCache::GetCachedUserKeyList(
    const std::filesystem::path& path, const FileId& id)
{
    std::lock_guard lock(gKeyMutex);
    // A default id stands for a file not identified yet. Then pass 0 takes the keys stored under
    // this path and pass 1 those of other paths, each newest first: with keys 1, 2, 3 under paths
    // p, q, p, asking for p gives 3, 1, 2. A real id runs pass 1 alone and matches by id, whatever
    // the path.
    const bool any = id == FileId {};
    std::vector<std::unique_ptr<unistringSecure>> keys;
    for (int pass = any ? 0 : 1; pass < 2; ++pass)
        for (auto it = gCachedKeys.rbegin(); it != gCachedKeys.rend(); ++it) {
            bool take = any ? (pass == 0) == (it->path == path) : it->id == id;
            if (take)
                keys.push_back(std::make_unique<unistringSecure>(std::u16string_view(it->key->str())));
        }
    return keys;
}

void HBEncryptionUserKeyCache::AddRefForCachedUserKey(const std::filesystem::path& path, const FileId& id,
    const unistringSecure& key)
{
    std::lock_guard lock(gKeyMutex);
    // A repeat of path, id and key adds nothing and does not move the entry to the newest place.
    for (auto& k : gCachedKeys)
        if (k.path == path && k.id == id && k.key->str() == key.str())
            return;
    gCachedKeys.push_back({ path, id, std::make_unique<unistringSecure>(std::u16string_view(key.str())) });
}

void HBEncryptionUserKeyCache::ClearAll()
{
    {
        // The inner block releases the mutex before the derived keys are forgotten, so that call
        // does not run under it.
        std::lock_guard lock(gKeyMutex);
        gCachedKeys.clear();
    }
    PageCipher::ForgetDerivedKeys();
}

HBEngine HBEngine::sEngine;

std::filesystem::path HBEngine::GetTemporaryFolder()
{
    if (m_temp.empty()) {
        // mkdtemp writes the final name over the X's, so it needs a writable string. On failure
        // m_temp stays empty, which is what the caller gets, and the next call tries again.
        std::string tmpl = (std::filesystem::temp_directory_path() / "tn-engine-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            m_temp = tmpl;
    }
    return m_temp;
}

void HBEngine::FinishTemporaryFile()
{
    if (m_temp.empty())
        return;
    // With an error code the removal reports failure without throwing. The name is cleared either
    // way, so the next request makes a new folder.
    std::error_code ec;
    std::filesystem::remove_all(m_temp, ec);
    m_temp.clear();
}

void RCNetworkStack::Initialize(void*, bool) { gNetwork = true; }
bool RCNetworkStack::IsInitialized() { return gNetwork; }

std::filesystem::path GetUserConfigFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config";
    return std::filesystem::temp_directory_path();
}

unistring OpenSSL::GetDefaultPemDirectory(int32_t type, int32_t version)
{
    // Type 1 and version 3 give a folder named 1-3. The path is only put together here, not
    // created.
    auto p = GetUserConfigFolder() / "TablinumNova" / (std::to_string(type) + "-" + std::to_string(version)) / "pem";
    return unistring::FromUTF8(p.string());
}

HCacheMgr HCacheMgr::gHCacheMgr;

void HCacheMgr::FlushEntireCache() { ++gFlushes; }
int HCacheMgr::GetFlushCount() { return gFlushes; }

}
