#pragma once

#include <cstdint>

using OSErr = int16_t;
using OSStatus = int32_t;
// A four-character code, first character in the high byte.
using OSType = uint32_t;

constexpr OSStatus noErr = 0;
constexpr OSErr paramErr = -50;
constexpr OSErr fnfErr = -43;
constexpr OSErr procNotFound = -600;

// The four-character code of a literal ("TEXT").
constexpr OSType FourCharCode(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8
        | uint32_t(uint8_t(code[3]));
}
