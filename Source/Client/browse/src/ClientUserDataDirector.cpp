/*
 * Folds bytes into a 64-bit id made of two 32-bit rolling hashes, a in the low half and b in the
 * high half. The id is both seed and result, so calls can be chained and their order matters;
 * empty input leaves it unchanged.
 */
#include "browse/ClientUserDataDirector.h"

#include <vector>

void ClientUserDataDirector::GenerateMessageDigest(int64_t& id, const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0)
        return;
    uint32_t a = static_cast<uint32_t>(static_cast<uint64_t>(id));
    uint32_t b = static_cast<uint32_t>(static_cast<uint64_t>(id) >> 32);
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t byte = bytes[i];
        b = (b << 4) + byte;
        // The top four bits are folded into bits 4 to 7, which keeps b below 2^28: 0x10000005
        // becomes 0x15.
        if (uint32_t top = b & 0xF0000000u)
            b = (b & 0x0FFFFFFFu) ^ (top >> 24);
        a ^= (a << 5) + (a >> 2) + byte;
    }
    id = static_cast<int64_t>((static_cast<uint64_t>(b) << 32) | a);
}

void ClientUserDataDirector::GenerateMessageDigest(int64_t& id, const Vireo::unistring& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : std::u16string_view(text.data(), text.size())) {
        // Low byte first, whatever the machine's byte order, so equal texts give equal ids.
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    GenerateMessageDigest(id, bytes.data(), static_cast<uint32_t>(bytes.size()));
}
