#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// The keeper of a user's saved and recent finds.
class ClientUserDataDirector {
public:
    // Folds bytes into id: the low half one shift-and-xor hash, the high
    // half another, both going on from id's current value.
    static void GenerateMessageDigest(int64_t& id, const uint8_t* bytes, uint32_t length);
    // The same over the text's UTF-16 code units, low byte first.
    static void GenerateMessageDigest(int64_t& id, const Vireo::unistring& text);
};
