#include "Stratum/StratumServices.h"

#include "Stratum/HBEncryptionHandler.h"
#include "Stratum/HBEngine.h"
#include "Stratum/StratumController.h"

#include <openssl/crypto.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Vireo {

StratumController* StratumController::sController = nullptr;

StratumController::StratumController()
{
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
HBEncryptionHandler::PathProvider gPathProvider = nullptr;
std::vector<unistring> gCachedKeys;
std::atomic<bool> gNetwork { false };
std::atomic<int> gFlushes { 0 };
}

void HBEncryptionHandler::SetFileEncryptionKeyCallback(KeyProvider provider, void*)
{
    std::lock_guard lock(gKeyMutex);
    gKeyProvider = provider;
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

HBEncryptionHandler::PathProvider HBEncryptionHandler::GetPathProvider()
{
    std::lock_guard lock(gKeyMutex);
    return gPathProvider;
}

std::vector<unistring> HBEncryptionUserKeyCache::GetCachedUserKeyList()
{
    std::lock_guard lock(gKeyMutex);
    return gCachedKeys;
}

void HBEncryptionUserKeyCache::AddRefForCachedUserKey(const unistring& fileId)
{
    std::lock_guard lock(gKeyMutex);
    gCachedKeys.push_back(fileId);
}

void HBEncryptionUserKeyCache::ClearAll()
{
    std::lock_guard lock(gKeyMutex);
    for (auto& k : gCachedKeys)
        OPENSSL_cleanse(k.str().data(), k.size() * sizeof(char16_t));
    gCachedKeys.clear();
}

HBEngine HBEngine::sEngine;

std::filesystem::path HBEngine::GetTemporaryFolder()
{
    if (m_temp.empty()) {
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
    std::error_code ec;
    std::filesystem::remove_all(m_temp, ec);
    m_temp.clear();
}

void RCNetworkStack::Initialize(void*, bool) { gNetwork = true; }
bool RCNetworkStack::IsInitialized() { return gNetwork; }

std::filesystem::path GetUserConfigFolder()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config";
    return std::filesystem::temp_directory_path();
}

unistring OpenSSL::GetDefaultPemDirectory(int32_t type, int32_t version)
{
    auto p = GetUserConfigFolder() / "TablinumNova" / (std::to_string(type) + "-" + std::to_string(version)) / "pem";
    return unistring::FromUTF8(p.string());
}

HCacheMgr HCacheMgr::gHCacheMgr;

void HCacheMgr::FlushEntireCache() { ++gFlushes; }
int HCacheMgr::GetFlushCount() { return gFlushes; }

}
