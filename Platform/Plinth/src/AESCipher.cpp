/*
 * Encrypts and decrypts byte arrays with AES-128 in GCM mode through OpenSSL, so altered data is
 * rejected instead of coming out garbled. Both directions share one layout: the ciphertext, then a
 * 16-byte tag, with a 12-byte nonce in front when the caller passes no iv. Five bytes of text thus
 * become 33 bytes without an iv (12 + 5 + 16) and 21 with one. A failed call returns false and
 * leaves the output empty.
 */
#include "Plinth/AESCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Vireo {

namespace {

constexpr size_t kKeyLength = 16;
constexpr size_t kNonceLength = 12;
constexpr size_t kTagLength = 16;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

}

bool Encrypt_RandomBytes(uint8_t* out, size_t length)
{
    // RAND_bytes takes an int, so a longer request is refused rather than cut short by the cast.
    return length <= INT_MAX && RAND_bytes(out, static_cast<int>(length)) == 1;
}

void Encrypt_Wipe(void* data, size_t length)
{
    if (data && length)
        OPENSSL_cleanse(data, length);
}

bool Encrypt_EncryptBytes_AES(const uint8_t* key, size_t keyLength, const uint8_t* iv, size_t ivLength,
    const uint8_t* data, size_t length, std::vector<uint8_t>& out)
{
    out.clear();
    // The bound on length keeps nonce, text and tag together within INT_MAX, which the int cast
    // below relies on. Empty text is allowed, even with a null data pointer.
    if (!key || keyLength != kKeyLength || (ivLength != 0 && ivLength != kNonceLength) || (length && !data)
        || length > INT_MAX - kNonceLength - kTagLength)
        return false;
    uint8_t nonce[kNonceLength];
    size_t prefix = 0;
    if (ivLength == 0) {
        if (!Encrypt_RandomBytes(nonce, sizeof nonce))
            return false;
        // Only a nonce made here is stored; the caller of the other form must keep its iv to
        // decrypt.
        prefix = kNonceLength;
    } else {
        if (!iv)
            return false;
        std::copy(iv, iv + kNonceLength, nonce);
    }

    CipherContext ctx(EVP_CIPHER_CTX_new());
    out.resize(prefix + length + kTagLength);
    std::copy(nonce, nonce + prefix, out.begin());
    int n = 0;
    int tail = 0;
    // The order matters: the nonce length has to be set before key and nonce go in, and the tag
    // can be read only after the final call.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key, nonce) == 1
        && (length == 0 || EVP_EncryptUpdate(ctx.get(), out.data() + prefix, &n, data, static_cast<int>(length)) == 1)
        && EVP_EncryptFinal_ex(ctx.get(), out.data() + prefix + n, &tail) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, out.data() + prefix + length) == 1;
    if (!ok) {
        out.clear();
        return false;
    }
    return true;
}

bool Encrypt_DecryptBytes_AES(const uint8_t* key, size_t keyLength, const uint8_t* iv, size_t ivLength,
    const uint8_t* data, size_t length, std::vector<uint8_t>& out)
{
    out.clear();
    if (!key || keyLength != kKeyLength || (ivLength != 0 && ivLength != kNonceLength) || !data)
        return false;
    const uint8_t* nonce = iv;
    if (ivLength == 0) {
        if (length < kNonceLength + kTagLength)
            return false;
        nonce = data;
        data += kNonceLength;
        length -= kNonceLength;
    } else if (!iv || length < kTagLength) {
        return false;
    }
    if (length > INT_MAX)
        return false;
    // Both branches above made sure that at least a tag is left, so this cannot wrap: 33 bytes
    // lose 12 for the nonce, and 21 - 16 gives 5.
    size_t textLength = length - kTagLength;
    uint8_t tag[kTagLength];
    std::copy(data + textLength, data + length, tag);

    CipherContext ctx(EVP_CIPHER_CTX_new());
    // One spare byte, so the final call never gets a null buffer.
    out.resize(textLength + 1);
    int n = 0;
    int tail = 0;
    // The final call compares the tag, so the expected one must be set before it.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key, nonce) == 1
        && (textLength == 0 || EVP_DecryptUpdate(ctx.get(), out.data(), &n, data, static_cast<int>(textLength)) == 1)
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, tag) == 1
        && EVP_DecryptFinal_ex(ctx.get(), out.data() + n, &tail) == 1;
    if (!ok) {
        // The update call writes plaintext before the tag has been checked, so a failure must
        // erase it.
        Encrypt_Wipe(out.data(), out.size());
        out.clear();
        return false;
    }
    out.resize(textLength);
    return true;
}

}
