#pragma once

#include "Plinth/unistring.h"

#include <bit>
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
        // UTF-16 in this machine's byte order and in the other one.
        kUTF16 = 3,
        kUTF16Swapped = 4,
        kUTF8 = 5,
        kShiftJIS = 6,
        kChineseSimplified = 8,
        kChineseTraditional = 9,
        kKorean = 10,
        // UTF-32 in either order: only ever taken from a file's mark.
        kUTF32 = 11,
        kUTF32Swapped = 12,
        kUTF16LE = std::endian::native == std::endian::little ? kUTF16 : kUTF16Swapped,
        kUTF16BE = std::endian::native == std::endian::little ? kUTF16Swapped : kUTF16,
    };
    // What a file's byte-order mark says.
    enum Mark : int {
        kNoMark = 0,
        kMarkUTF8 = 1,
        kMarkUTF16 = 2, // this machine's order
        kMarkUTF16Swapped = 3,
        kMarkUTF32 = 4,
        kMarkUTF32Swapped = 5,
    };
    struct Entry {
        int16_t code;
        const char* converter; // the ICU converter name
    };
    static const std::vector<Entry>& Table();
    static const char* ConverterName(int16_t code);
    // The name a document declares its encoding with; empty for no set.
    static std::string IanaName(int16_t code);

    // The mark a text starts with (a Mark).
    static int CheckForUnicodeHeader(std::string_view bytes);
    static size_t HeaderLength(int header);
    // The set a mark names; -1 for none.
    static int16_t CodeOfMark(int header);
    // The set of unmarked text that holds NUL bytes: UTF-16 in the order
    // its NULs show with certainty, else kUndecided. -1 without NUL bytes.
    static constexpr int16_t kUndecided = -2;
    static int16_t DetectUTF16(std::string_view bytes);
    // The set a text source is read in: the one its mark names; UTF-16 that
    // DetectUTF16 finds (kUndecided for other text with NUL bytes); UTF-8
    // when it is valid UTF-8 with a byte above 127 (the 8-bit default would
    // make two wrong letters of each such letter); otherwise the fallback.
    static int16_t Detect(std::string_view bytes, int16_t fallback);
    // Whether the bytes alone fix their set (a mark, or UTF-16 by its NULs).
    static bool IsFixedByBytes(std::string_view bytes);

    // Decodes bytes (a mark of the set is dropped). False at the first
    // byte that is not valid in the set, whose offset is given.
    static bool Decode(std::string_view bytes, int16_t code, unistring& out, size_t& badOffset);
    // A file's text in the set (-1, or a mark in the bytes: the detected
    // one); when the bytes are the file's beginning cut at a size, a
    // character the cut splits is dropped first. False when invalid.
    static bool DecodeFileText(std::string& bytes, int16_t code, bool cut, unistring& out);
    // The length of bytes without a last UTF-8 sequence that the end cuts short.
    static size_t WholeUTF8Length(std::string_view bytes);
    // Encodes; characters the set lacks become its substitute.
    static bool Encode(const unistring& text, int16_t code, std::string& out);
};

}
