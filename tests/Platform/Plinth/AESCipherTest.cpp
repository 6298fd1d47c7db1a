/*
 * Checks that the cipher's output opens only with the right key and undamaged data. Without a
 * given nonce, the sealed bytes are a 12-byte nonce, the text at its own length and a 16-byte tag.
 * With a given one the nonce is left out, and the caller must supply it again to decrypt.
 */
#include "Plinth/AESCipher.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vireo;

namespace {

const uint8_t kKey[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

}

TEST(AESCipher, RoundTripsAnyLengthWithAFreshNonceEachTime)
{
    // Empty input and the lengths on either side of a 16-byte block.
    for (size_t length : { 0u, 1u, 15u, 16u, 17u, 1000u }) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> plain(length);
        for (size_t i = 0; i < length; ++i)
            plain[i] = static_cast<uint8_t>(i * 7);
        std::vector<uint8_t> a, b, back;
        ASSERT_TRUE(Encrypt_EncryptBytes_AES(kKey, 16, nullptr, 0, plain.data(), plain.size(), a));
        ASSERT_TRUE(Encrypt_EncryptBytes_AES(kKey, 16, nullptr, 0, plain.data(), plain.size(), b));
        // Nothing is padded: 17 bytes become 45, and an empty text still takes 28.
        EXPECT_EQ(a.size(), 12 + length + 16);
        EXPECT_NE(a, b) << "the same text enciphers differently each time";
        ASSERT_TRUE(Encrypt_DecryptBytes_AES(kKey, 16, nullptr, 0, a.data(), a.size(), back));
        EXPECT_EQ(back, plain);
    }
}

TEST(AESCipher, WrongKeyDamagedOrShortInputIsRefused)
{
    std::vector<uint8_t> plain = Bytes("secret password");
    std::vector<uint8_t> sealed, out;
    ASSERT_TRUE(Encrypt_EncryptBytes_AES(kKey, 16, nullptr, 0, plain.data(), plain.size(), sealed));

    uint8_t otherKey[16] = {};
    EXPECT_FALSE(Encrypt_DecryptBytes_AES(otherKey, 16, nullptr, 0, sealed.data(), sealed.size(), out));
    EXPECT_TRUE(out.empty());

    // One byte in each part: the nonce, the first of the text, the last of the tag.
    for (size_t at : { size_t(0), size_t(12), sealed.size() - 1 }) {
        std::vector<uint8_t> damaged = sealed;
        damaged[at] ^= 0x01;
        EXPECT_FALSE(Encrypt_DecryptBytes_AES(kKey, 16, nullptr, 0, damaged.data(), damaged.size(), out)) << at;
    }
    // One byte less than the 28 that an empty text needs.
    EXPECT_FALSE(Encrypt_DecryptBytes_AES(kKey, 16, nullptr, 0, sealed.data(), 27, out)) << "shorter than nonce and tag";
    EXPECT_FALSE(Encrypt_EncryptBytes_AES(kKey, 15, nullptr, 0, plain.data(), plain.size(), out)) << "key must be 16 bytes";
    EXPECT_FALSE(Encrypt_EncryptBytes_AES(kKey, 16, kKey, 16, plain.data(), plain.size(), out)) << "nonce must be 12 bytes";
}

TEST(AESCipher, GivenNonceIsNotStored)
{
    const uint8_t nonce[12] = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
    std::vector<uint8_t> plain = Bytes("abc"), a, b, back;
    ASSERT_TRUE(Encrypt_EncryptBytes_AES(kKey, 16, nonce, 12, plain.data(), plain.size(), a));
    ASSERT_TRUE(Encrypt_EncryptBytes_AES(kKey, 16, nonce, 12, plain.data(), plain.size(), b));
    // Only text and tag, 19 bytes; the same nonce and key also give the same output twice.
    EXPECT_EQ(a.size(), 3u + 16u);
    EXPECT_EQ(a, b);
    ASSERT_TRUE(Encrypt_DecryptBytes_AES(kKey, 16, nonce, 12, a.data(), a.size(), back));
    EXPECT_EQ(back, plain);
}
