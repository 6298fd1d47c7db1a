#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo {

// The engine's character-set codes of text files and the converters that
// read and write them.
class TNTextCharset {
public:
    enum Code : int16_t {
        kMacRoman = 0,
        kDOS = 1,
        kWindows = 2,
        kUTF16BE = 3,
        kUTF16LE = 4,
        kUTF8 = 5,
        kShiftJIS = 6,
        kChineseSimplified = 8,
        kChineseTraditional = 9,
        kKorean = 10,
    };
    struct Entry {
        int16_t code;
        const char* converter; // the ICU converter name
    };
    static const std::vector<Entry>& Table();
    static const char* ConverterName(int16_t code);
    // The name a document declares its encoding with; empty for no set.
    static std::string IanaName(int16_t code);

    // What a file's byte-order mark says: 1 UTF-8, 2 UTF-16 big-endian,
    // 3 UTF-16 little-endian, 0 no mark.
    static int CheckForUnicodeHeader(std::string_view bytes);
    static size_t HeaderLength(int header);
    // The set a text source is read in: the one its mark names; UTF-8 when
    // it has no mark but is valid UTF-8 with a byte above 127 (the 8-bit
    // default would make two wrong letters of each such letter); otherwise
    // the fallback.
    static int16_t Detect(std::string_view bytes, int16_t fallback);
    static bool IsValidUTF8(std::string_view bytes);

    // Decodes bytes (a mark of the set is dropped). False at the first
    // byte that is not valid in the set, whose offset is given.
    static bool Decode(std::string_view bytes, int16_t code, unistring& out, size_t& badOffset);
    // A file's text in the set (-1, or a mark in the bytes: the detected
    // one); when the bytes are the file's beginning cut at a size, a
    // character the cut splits is dropped first. False when invalid.
    static bool DecodeFileText(std::string& bytes, int16_t code, bool cut, unistring& out);
    // Encodes; characters the set lacks become its substitute.
    static bool Encode(const unistring& text, int16_t code, std::string& out);
};

}
