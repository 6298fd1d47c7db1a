#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace Vireo {

// The key of a file encrypted at rest and what it does to the file's pages.
// The file starts with a header of kHeaderSize bytes (a mark, the page size,
// the PBKDF2-HMAC-SHA256 iteration count, a random salt, a random file
// identifier and a check that the key is right and the header unchanged);
// SQLite's pages follow. Each page is sealed with AES-256-GCM under a fresh
// random nonce, its page number and the file identifier as associated data;
// nonce and tag fill the reserved bytes at its end (kReserve).
class PageCipher {
public:
    static constexpr size_t kHeaderSize = 4096;
    static constexpr int kReserve = 28;
    static constexpr uint32_t kIterations = 600000;
    static constexpr uint32_t kPageSize = 4096;
    static constexpr size_t kSaltSize = 16;
    static constexpr size_t kIdSize = 16;

    ~PageCipher();
    PageCipher(const PageCipher&) = delete;
    PageCipher& operator=(const PageCipher&) = delete;

    // Whether the bytes start with the mark of an encrypted file.
    static bool IsEncryptedHeader(const uint8_t* bytes, size_t size);
    static bool IsEncryptedFile(const std::filesystem::path& path);

    // The header's fields; false when the header is short or out of range.
    struct Header {
        uint32_t pageSize = 0;
        uint32_t iterations = 0;
        uint8_t salt[kSaltSize] = {};
        uint8_t fileId[kIdSize] = {};
        uint8_t check[kReserve] = {};
    };
    static bool ParseHeader(const uint8_t* bytes, size_t size, Header& out);
    // The header of a later format than this engine reads.
    static bool IsNewerHeader(const uint8_t* bytes, size_t size);

    // The key of a new file: fresh salt and identifier.
    static std::shared_ptr<PageCipher> Create(std::string_view passwordUtf8);
    // The key of the file whose header this is; null when the password is
    // not the file's or the header was changed. A key derived in this run
    // for the same salt and password is taken again without deriving it.
    static std::shared_ptr<PageCipher> Open(std::string_view passwordUtf8, const Header& header);
    // Forgets the keys kept for Open.
    static void ForgetDerivedKeys();

    const Header& GetHeader() const { return m_header; }
    // The header as written at the start of the file (kHeaderSize bytes).
    void WriteHeader(uint8_t* out) const;

    // Seals the first size - kReserve bytes of a page in place; nonce and tag
    // go to its last kReserve bytes.
    bool EncryptPage(uint8_t* page, size_t size, uint32_t pageNumber) const;
    // Opens a sealed page in place; false (and the page zeroed) when it is
    // not the page sealed under this number by this key.
    bool DecryptPage(uint8_t* page, size_t size, uint32_t pageNumber) const;

private:
    PageCipher() = default;
    bool Seal(const uint8_t* aad, size_t aadSize, uint8_t* data, size_t size, uint8_t* nonceAndTag) const;
    bool Unseal(const uint8_t* aad, size_t aadSize, uint8_t* data, size_t size, const uint8_t* nonceAndTag) const;
    size_t HeaderPrefix(uint8_t* out) const;

    Header m_header;
    uint8_t m_key[32] = {};
};

}
