#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vireo {

// The byte cipher: AES-128 in GCM, so a wrong key or damaged bytes are
// detected. With an empty initialisation vector a random 12-byte nonce is
// made and put before the cipher bytes; a given vector must be 12 bytes
// and is not stored. The 16-byte tag follows the cipher bytes. The key must
// be 16 bytes. False (and out empty) on any failure.
bool Encrypt_EncryptBytes_AES(const uint8_t* key, size_t keyLength, const uint8_t* iv, size_t ivLength,
    const uint8_t* data, size_t length, std::vector<uint8_t>& out);
bool Encrypt_DecryptBytes_AES(const uint8_t* key, size_t keyLength, const uint8_t* iv, size_t ivLength,
    const uint8_t* data, size_t length, std::vector<uint8_t>& out);

// Random bytes from the system's generator; false when it fails.
bool Encrypt_RandomBytes(uint8_t* out, size_t length);

// Overwrites a buffer that held a secret, in a way the compiler keeps.
void Encrypt_Wipe(void* data, size_t length);

}
