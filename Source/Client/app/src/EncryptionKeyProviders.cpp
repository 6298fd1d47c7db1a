/*
 * Answers a file's request for its encryption password by trying sources in turn. The static
 * callback recovers the object from its context and hands over to Provide, which looks in the
 * in-memory key cache, then in the keychain for cache files, and last asks the installed UI
 * provider. A list of files already given a cached key lets the UI's attempt count start where the
 * user's own answers start. Ending the cache also empties that list.
 */
#include "app/EncryptionKeyProviders.h"

#include "Plinth/PasswordKeychain.h"
#include "Stratum/HBFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <string>

namespace {

// The keyring's item of a cache file's password, under its identifier.
constexpr const char* kEARService = "tablinum-nova-encryption";

// Writes the high half of each byte first, so 0x3A becomes "3a". The keychain lookup uses this
// text as the item's name.
std::string Hex(const Vireo::HBEncryptionUserKeyCache::FileId& id)
{
    static const char* kHex = "0123456789abcdef";
    std::string s;
    for (uint8_t b : id) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

// The stored text is Base64 of the password's UTF-16 code units, low byte
// first; false when it is not.
bool DecodeStored(const Vireo::unistringSecure& stored, Vireo::unistringSecure& key)
{
    std::string text;
    stored.ToUTF8(text);
    // Base64 decodes to three bytes for every four characters, so a buffer as long as the text is
    // large enough.
    std::string bytes(text.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    Vireo::SecureWipe(text);
    if (n < 0) {
        Vireo::SecureWipe(bytes);
        return false;
    }
    // The padding of the Base64 text is no part of the password.
    size_t length = size_t(n);
    // EVP_DecodeBlock counts padding as decoded zero bytes. For "QQA=" it returns 3, one sign is
    // taken off, and the 2 bytes left form the single unit 0x0041, the letter A.
    for (size_t i = stored.size(); i > 0 && stored.str()[i - 1] == u'='; --i)
        --length;
    std::u16string units(length / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    Vireo::SecureWipe(bytes);
    key.Assign(units);
    OPENSSL_cleanse(units.data(), units.size() * sizeof(char16_t));
    // An empty password counts as a failed decode, so Provide goes on to ask the user.
    return !key.empty();
}

}

EncryptionKeyProviders::EncryptionKeyProviders() : m_ui(&DefaultUIEncryptionKeyProvider) {}

EncryptionKeyProviders::~EncryptionKeyProviders() { DisableAndClearLocalKeyCache(); }

Vireo::DBError EncryptionKeyProviders::FileEncryptionKeyProvider(Vireo::HBFile& file, int attempt,
    Vireo::unistringSecure& key, bool& flagA, bool& flagB, void* context)
{
    flagA = false;
    flagB = false;
    // The context must be the EncryptionKeyProviders object itself. Without one the key is left as
    // it was and no error is reported.
    if (!context)
        return {};
    return static_cast<EncryptionKeyProviders*>(context)->Provide(file, attempt, key, flagA, flagB);
}

Vireo::DBError EncryptionKeyProviders::DefaultUIEncryptionKeyProvider(Vireo::HBFile&, int attempt,
    Vireo::unistringSecure&, bool& flagA, bool&, void*)
{
    // Supplies no key; flagA is true for attempts 0 to 3 and false from 4 on.
    flagA = attempt < 4;
    return {};
}

void EncryptionKeyProviders::SetUIProvider(Vireo::HBEncryptionHandler::KeyProvider provider, void* context)
{
    // Falling back to the default keeps m_ui from ever being null, which Provide relies on when it
    // calls it unchecked.
    m_ui = provider ? provider : &DefaultUIEncryptionKeyProvider;
    m_uiContext = provider ? context : nullptr;
}

void EncryptionKeyProviders::EnableLocalKeyCache(bool matchByFileId)
{
    m_cacheOn = true;
    m_matchByFileId = matchByFileId;
}

void EncryptionKeyProviders::DisableAndClearLocalKeyCache()
{
    m_cacheOn = false;
    // ClearAll is a static call on the shared cache, so this affects keys beyond the ones this
    // object added.
    Vireo::HBEncryptionUserKeyCache::ClearAll();
    m_given.clear();
}

bool EncryptionKeyProviders::GivenCachedKey(const Vireo::HBFile& file) const
{
    for (const Given& g : m_given)
        if (g.path == file.GetPath() && g.id == file.GetUniqueId())
            return true;
    return false;
}

Vireo::DBError EncryptionKeyProviders::Provide(Vireo::HBFile& file, int attempt, Vireo::unistringSecure& key,
    bool& flagA, bool& flagB)
{
    bool found = false;
    // The cache is consulted on the first attempt only, so a cached key that did not work is not
    // offered again.
    if (attempt == 0 && m_cacheOn) {
        Vireo::HBEncryptionUserKeyCache::FileId id {};
        if (m_matchByFileId)
            id = file.GetUniqueId();
        auto keys = Vireo::HBEncryptionUserKeyCache::GetCachedUserKeyList(file.GetPath(), id);
        if (!keys.empty()) {
            key.Assign(keys.front()->str());
            found = true;
            if (!GivenCachedKey(file))
                m_given.push_back({ file.GetPath(), file.GetUniqueId() });
        }
    }
    if (!found && file.isCacheFile()) {
        Vireo::unistring account;
        Vireo::unistringSecure stored;
        if (Vireo::PasswordKeychain::LookupPassword(Hex(file.GetUniqueId()), account, stored, false, kEARService)
                == Vireo::PasswordKeychain::kOK
            && DecodeStored(stored, key))
            found = true;
    }
    if (found)
        return {};
    // The user is asked as if the cached key had been the first answer.
    const int asked = GivenCachedKey(file) ? attempt - 1 : attempt;
    // After a cached key at attempt 0, attempt 1 reaches the provider as 0. The default provider
    // therefore still sets flagA at attempt 4, which it sees as 3.
    Vireo::DBError e = m_ui(file, asked, key, flagA, flagB, m_uiContext);
    if (!e && m_cacheOn && !key.empty())
        Vireo::HBEncryptionUserKeyCache::AddRefForCachedUserKey(file.GetPath(), file.GetUniqueId(), key);
    return e;
}
