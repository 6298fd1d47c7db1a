/*
 * Encrypts and decrypts database pages in place with AES-256-GCM, under a key derived from a
 * password by PBKDF2. A file starts with a plain header holding the salt, the iteration count, a
 * file id and a check value. Create makes a new header and seals its check; for an existing file,
 * ParseHeader reads the header and Open proves the password against that check. EncryptPage and
 * DecryptPage then use the key, keeping each page's nonce and tag in its last bytes. Derived keys
 * are shared by the process in a small list under gDerivedLock.
 */
#include "PageCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <deque>
#include <fcntl.h>
#include <unistd.h>
#include <mutex>
#include <string>

namespace Vireo {

namespace {

constexpr char kMark[16] = { 'T', 'N', ' ', 'e', 'n', 'c', 'r', 'y', 'p', 't', 'e', 'd', ' ', '1', 0, 0 };
constexpr uint32_t kFormat = 1;
// More would let a made header stall an open for minutes.
constexpr uint32_t kMaxIterations = 50'000'000;
// Each seal is the 12-byte nonce followed by the 16-byte tag, 28 bytes in all, which must fill the
// page's reserved space exactly.
constexpr size_t kNonce = 12;
constexpr size_t kTag = 16;
static_assert(kNonce + kTag == PageCipher::kReserve);

void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Keys derived in this run, with the password each came from: opening a
// file again, or a copy of it, does not pay for the derivation twice.
struct Derived {
    uint8_t salt[PageCipher::kSaltSize];
    uint32_t iterations;
    std::string password;
    uint8_t key[32];
    // Wipes the password and key before their memory is released. The list holds entries by
    // pointer, so they are never copied or moved, which would leave other copies behind.
    ~Derived()
    {
        OPENSSL_cleanse(password.data(), password.size());
        OPENSSL_cleanse(key, sizeof key);
    }
};
constexpr size_t kKeptKeys = 8;
std::mutex gDerivedLock;
std::deque<std::unique_ptr<Derived>> gDerived;

// Looks for a kept key first and derives one only on a miss. The lock is not held during the slow
// derivation, so other threads are not held up, though two of them may derive and keep the same
// key.
bool Derive(std::string_view password, const uint8_t* salt, uint32_t iterations, uint8_t* key)
{
    {
        std::lock_guard lock(gDerivedLock);
        // The lengths are compared first because CRYPTO_memcmp reads the same count from both
        // sides; its time does not depend on where the passwords differ.
        for (const auto& d : gDerived)
            if (d->iterations == iterations && std::memcmp(d->salt, salt, sizeof d->salt) == 0
                && d->password.size() == password.size()
                && CRYPTO_memcmp(d->password.data(), password.data(), password.size()) == 0) {
                std::memcpy(key, d->key, sizeof d->key);
                return true;
            }
    }
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt, int(PageCipher::kSaltSize), int(iterations),
            EVP_sha256(), 32, key)
        != 1)
        return false;
    auto d = std::make_unique<Derived>();
    std::memcpy(d->salt, salt, sizeof d->salt);
    d->iterations = iterations;
    // Reserved first, so that the copy never moves.
    d->password.reserve(password.size());
    d->password.assign(password.data(), password.size());
    std::memcpy(d->key, key, sizeof d->key);
    std::lock_guard lock(gDerivedLock);
    gDerived.push_front(std::move(d));
    // New keys go in front and the one added longest ago is dropped. A hit does not move its entry
    // forward.
    if (gDerived.size() > kKeptKeys)
        gDerived.pop_back();
    return true;
}

}

PageCipher::~PageCipher() { OPENSSL_cleanse(m_key, sizeof m_key); }

bool PageCipher::IsEncryptedHeader(const uint8_t* bytes, size_t size)
{
    return size >= sizeof kMark && std::memcmp(bytes, kMark, sizeof kMark) == 0;
}

bool PageCipher::IsEncryptedFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint8_t mark[sizeof kMark] = {};
    // A file shorter than the mark gives a short read and counts as not encrypted.
    const bool read = ::pread(fd, mark, sizeof mark, 0) == ssize_t(sizeof mark);
    ::close(fd);
    return read && IsEncryptedHeader(mark, sizeof mark);
}

bool PageCipher::IsNewerHeader(const uint8_t* bytes, size_t size)
{
    // Needs 20 bytes: the 16 of the mark and the 4 of the format number. Format 2 is newer, format
    // 1 is not.
    return size >= 20 && IsEncryptedHeader(bytes, size) && Get32(bytes + 16) > kFormat;
}

// Checks form only; nothing here is proved genuine until Open verifies the check. out may be
// filled even when the answer is false, so it is to be used only on true.
bool PageCipher::ParseHeader(const uint8_t* bytes, size_t size, Header& out)
{
    if (size < kHeaderSize || !IsEncryptedHeader(bytes, size) || Get32(bytes + 16) != kFormat)
        return false;
    out.pageSize = Get32(bytes + 20);
    out.iterations = Get32(bytes + 24);
    std::memcpy(out.salt, bytes + 28, kSaltSize);
    std::memcpy(out.fileId, bytes + 44, kIdSize);
    std::memcpy(out.check, bytes + 60, kReserve);
    // Too few iterations are refused as well as too many, before any key is derived from them.
    return out.pageSize == kPageSize && out.iterations >= kIterations && out.iterations <= kMaxIterations;
}

// The header's bytes before its check, which the check covers.
size_t PageCipher::HeaderPrefix(uint8_t* out) const
{
    std::memcpy(out, kMark, sizeof kMark);
    Put32(out + 16, kFormat);
    Put32(out + 20, m_header.pageSize);
    Put32(out + 24, m_header.iterations);
    std::memcpy(out + 28, m_header.salt, kSaltSize);
    std::memcpy(out + 44, m_header.fileId, kIdSize);
    // The end of the file id, 44 + 16, and the offset where the check begins. The 64-byte buffers
    // of Create and Open rely on it.
    return 60;
}

void PageCipher::WriteHeader(uint8_t* out) const
{
    std::memset(out, 0, kHeaderSize);
    size_t n = HeaderPrefix(out);
    std::memcpy(out + n, m_header.check, kReserve);
}

std::shared_ptr<PageCipher> PageCipher::Create(std::string_view password)
{
    std::shared_ptr<PageCipher> c(new PageCipher);
    c->m_header.pageSize = kPageSize;
    c->m_header.iterations = kIterations;
    if (RAND_bytes(c->m_header.salt, kSaltSize) != 1 || RAND_bytes(c->m_header.fileId, kIdSize) != 1)
        return nullptr;
    if (!Derive(password, c->m_header.salt, c->m_header.iterations, c->m_key))
        return nullptr;
    uint8_t prefix[64];
    size_t n = c->HeaderPrefix(prefix);
    // Sealed last, since it covers the other header fields. There is no data to encrypt, only the
    // prefix to authenticate, so the result is just a nonce and a tag.
    if (!c->Seal(prefix, n, nullptr, 0, c->m_header.check))
        return nullptr;
    return c;
}

std::shared_ptr<PageCipher> PageCipher::Open(std::string_view password, const Header& header)
{
    std::shared_ptr<PageCipher> c(new PageCipher);
    c->m_header = header;
    if (!Derive(password, header.salt, header.iterations, c->m_key))
        return nullptr;
    uint8_t prefix[64];
    size_t n = c->HeaderPrefix(prefix);
    // A wrong password gives another key and fails the tag, as does any change to the salt,
    // iterations or file id. The caller gets null in each case and cannot tell them apart.
    if (!c->Unseal(prefix, n, nullptr, 0, header.check))
        return nullptr;
    return c;
}

void PageCipher::ForgetDerivedKeys()
{
    std::lock_guard lock(gDerivedLock);
    // The entries' destructors wipe them. Ciphers already made keep working, as each has its own
    // copy of the key.
    gDerived.clear();
}

// Encrypts data in place and authenticates aad without storing it, so Unseal must be given the
// same aad. With size 0, data may be null. After a failure data may already be partly encrypted.
bool PageCipher::Seal(const uint8_t* aad, size_t aadSize, uint8_t* data, size_t size, uint8_t* nonceAndTag) const
{
    // A fresh nonce for every seal, also when the same page is written again: GCM loses its
    // protection if a nonce repeats under one key.
    if (RAND_bytes(nonceAndTag, kNonce) != 1)
        return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, m_key, nonceAndTag) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &len, aad, int(aadSize)) == 1
        && (size == 0 || EVP_EncryptUpdate(ctx, data, &len, data, int(size)) == 1)
        && EVP_EncryptFinal_ex(ctx, data + (size ? len : 0), &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(kTag), nonceAndTag + kNonce) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

bool PageCipher::Unseal(const uint8_t* aad, size_t aadSize, uint8_t* data, size_t size,
    const uint8_t* nonceAndTag) const
{
    uint8_t tag[kTag];
    std::memcpy(tag, nonceAndTag + kNonce, kTag);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    // The order matters: the nonce length is set before key and nonce, and the tag before the
    // final call, which is the one that compares it. Decrypted bytes are already in data by then.
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonce), nullptr) == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, m_key, nonceAndTag) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &len, aad, int(aadSize)) == 1
        && (size == 0 || EVP_DecryptUpdate(ctx, data, &len, data, int(size)) == 1)
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(kTag), tag) == 1
        && EVP_DecryptFinal_ex(ctx, data + (size ? len : 0), &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // What failed its tag is never read as data.
    if (!ok && size)
        OPENSSL_cleanse(data, size);
    return ok;
}

bool PageCipher::EncryptPage(uint8_t* page, size_t size, uint32_t pageNumber) const
{
    if (size != m_header.pageSize)
        return false;
    // The page number and file id are authenticated with the page, so a page 3 copied over page 7,
    // or into a file with another id, fails its tag.
    uint8_t aad[4 + kIdSize];
    Put32(aad, pageNumber);
    std::memcpy(aad + 4, m_header.fileId, kIdSize);
    return Seal(aad, sizeof aad, page, size - kReserve, page + size - kReserve);
}

bool PageCipher::DecryptPage(uint8_t* page, size_t size, uint32_t pageNumber) const
{
    if (size != m_header.pageSize) {
        // A page of the wrong size is wiped too, so a caller that overlooks the result reads zeros
        // rather than ciphertext.
        OPENSSL_cleanse(page, size);
        return false;
    }
    uint8_t aad[4 + kIdSize];
    Put32(aad, pageNumber);
    std::memcpy(aad + 4, m_header.fileId, kIdSize);
    uint8_t seal[kReserve];
    std::memcpy(seal, page + size - kReserve, kReserve);
    bool ok = Unseal(aad, sizeof aad, page, size - kReserve, seal);
    // SQLite keeps nothing in the reserved bytes.
    std::memset(page + size - kReserve, 0, kReserve);
    if (!ok)
        std::memset(page, 0, size);
    return ok;
}

}
