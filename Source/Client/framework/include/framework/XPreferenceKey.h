#pragma once

#include <cstdint>
#include <string>

// The 16-byte key of the enciphered preferences: random, one per
// installation, in a file only the user may read. The file is the one the
// environment variable TN_PREFERENCES_KEY_FILE names, else the preference
// file's name with the extension ".key". It is made on first use.
class XPreferenceKey {
public:
    static constexpr size_t kLength = 16;

    // Fills key; false (and a reason in error) when the file can neither be
    // read nor made. The caller wipes the key after use.
    static bool Get(uint8_t (&key)[kLength], std::string* error = nullptr);
    static std::string FilePath();
};
