#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vireo {

// A four-character code ('TEXT'), first character in the high byte.
class QuadChar {
public:
    constexpr QuadChar() = default;
    constexpr explicit QuadChar(uint32_t value) : m_value(value) {}
    constexpr QuadChar(char a, char b, char c, char d)
        : m_value(static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16
            | static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d)))
    {
    }

    constexpr uint32_t Value() const { return m_value; }
    // Character i (0 to 3) as a byte.
    constexpr uint8_t At(int i) const { return static_cast<uint8_t>(m_value >> (8 * (3 - i))); }

    friend constexpr auto operator<=>(QuadChar, QuadChar) = default;

    // The types of container streams and of files.
    static const QuadChar kType_None, kType_JPEG, kType_GIFf, kType_PNG, kType_BMP, kType_TIFF, kType_EPS, kType_EPSF,
        kType_PICT, kType_JP2, kType_PSD, kType_FPX, kType_QIF, kType_SGI, kType_TGA, kType_MACP, kType_PDF, kType_FILE,
        kType_ZLIB, kType_FORK, kType_snd, kType_EMBO, kType_XMLO2, kType_METO, kType_META, kType_SIGN, kType_REMO,
        kType_ENCR, kType_MAIN, kType_main, kType_moov, kType_FNAM, kType_SIZE;
    // Movie and sound files.
    static const QuadChar kType_MOV, kType_WMV, kType_MPEG, kType_MP4, kType_AVI, kType_M4V, kType_MP3, kType_WAV,
        kType_AU, kType_AIFF, kType_M4A, kType_WMA;

    // The type of a file name extension (without the dot, any case);
    // kType_FILE when the extension is not known.
    static QuadChar GetTypeFromFileExtension(std::string_view extension, bool ignoreCase = true);
    // The usual extension of the type, without the dot; empty when it has none.
    std::string GetFileExtension() const;
    // The type of a file's content as libmagic recognises it; kType_FILE
    // when it is none of the known kinds or cannot be read.
    static QuadChar GetTypeFromFileContent(const std::string& path);
    static QuadChar GetTypeFromContent(const uint8_t* bytes, size_t length);
    static bool IsDocumentType(QuadChar type);
    static bool IsAudioType(QuadChar type);
    static bool IsVideoType(QuadChar type);
    static bool IsImageType(QuadChar type);
    // The picture kinds the engine loads itself: PNG, JPEG, GIF and PDF.
    static bool IsNativelySupportedImageOrPDF(QuadChar type);
    // Extensions of formats that are compressed already (zip, gz, jpg ...).
    static bool IsKnownCommonCompressionExtension(std::string_view extension);
    // Streams that refer to a value kept on another host; they stay with
    // the stored value and never travel on the clipboard or in a drag.
    static constexpr bool IsRemoteType(QuadChar type);

private:
    uint32_t m_value = 0;
};

inline constexpr QuadChar QuadChar::kType_None {};
inline constexpr QuadChar QuadChar::kType_JPEG { 'J', 'P', 'E', 'G' };
inline constexpr QuadChar QuadChar::kType_GIFf { 'G', 'I', 'F', 'f' };
inline constexpr QuadChar QuadChar::kType_PNG { 'P', 'N', 'G', 'f' };
inline constexpr QuadChar QuadChar::kType_BMP { 'B', 'M', 'P', 'f' };
inline constexpr QuadChar QuadChar::kType_TIFF { 'T', 'I', 'F', 'F' };
inline constexpr QuadChar QuadChar::kType_EPS { 'E', 'P', 'S', ' ' };
inline constexpr QuadChar QuadChar::kType_EPSF { 'E', 'P', 'S', 'F' };
inline constexpr QuadChar QuadChar::kType_PICT { 'P', 'I', 'C', 'T' };
inline constexpr QuadChar QuadChar::kType_JP2 { 'J', 'P', '2', ' ' };
inline constexpr QuadChar QuadChar::kType_PSD { '8', 'B', 'P', 'S' };
inline constexpr QuadChar QuadChar::kType_FPX { 'F', 'P', 'i', 'x' };
inline constexpr QuadChar QuadChar::kType_QIF { 'q', 't', 'i', 'f' };
inline constexpr QuadChar QuadChar::kType_SGI { '.', 'S', 'G', 'I' };
inline constexpr QuadChar QuadChar::kType_TGA { 'T', 'P', 'I', 'C' };
inline constexpr QuadChar QuadChar::kType_MACP { 'P', 'N', 'T', 'G' };
inline constexpr QuadChar QuadChar::kType_PDF { 'P', 'D', 'F', ' ' };
inline constexpr QuadChar QuadChar::kType_FILE { 'F', 'I', 'L', 'E' };
inline constexpr QuadChar QuadChar::kType_ZLIB { 'Z', 'L', 'I', 'B' };
inline constexpr QuadChar QuadChar::kType_FORK { 'F', 'O', 'R', 'K' };
inline constexpr QuadChar QuadChar::kType_snd { 's', 'n', 'd', ' ' };
inline constexpr QuadChar QuadChar::kType_EMBO { 'E', 'M', 'B', 'O' };
inline constexpr QuadChar QuadChar::kType_XMLO2 { 'X', 'M', 'L', '2' };
inline constexpr QuadChar QuadChar::kType_METO { 'M', 'E', 'T', 'O' };
inline constexpr QuadChar QuadChar::kType_META { 'M', 'E', 'T', 'A' };
inline constexpr QuadChar QuadChar::kType_SIGN { 'S', 'I', 'G', 'N' };
inline constexpr QuadChar QuadChar::kType_REMO { 'R', 'E', 'M', 'O' };
inline constexpr QuadChar QuadChar::kType_ENCR { 'E', 'N', 'C', 'R' };
inline constexpr QuadChar QuadChar::kType_MAIN { 'M', 'A', 'I', 'N' };
inline constexpr QuadChar QuadChar::kType_main { 'm', 'a', 'i', 'n' };
inline constexpr QuadChar QuadChar::kType_moov { 'm', 'o', 'o', 'v' };
inline constexpr QuadChar QuadChar::kType_FNAM { 'F', 'N', 'A', 'M' };
inline constexpr QuadChar QuadChar::kType_MOV { 'M', 'o', 'o', 'V' };
inline constexpr QuadChar QuadChar::kType_WMV { 'W', 'M', 'V', ' ' };
inline constexpr QuadChar QuadChar::kType_MPEG { 'M', 'P', 'E', 'G' };
inline constexpr QuadChar QuadChar::kType_MP4 { 'M', 'P', 'G', '4' };
inline constexpr QuadChar QuadChar::kType_AVI { 'A', 'V', 'I', ' ' };
inline constexpr QuadChar QuadChar::kType_M4V { 'M', '4', 'V', ' ' };
inline constexpr QuadChar QuadChar::kType_MP3 { 'M', 'P', '3', ' ' };
inline constexpr QuadChar QuadChar::kType_WAV { 'W', 'A', 'V', 'E' };
inline constexpr QuadChar QuadChar::kType_AU { 'U', 'L', 'A', 'W' };
inline constexpr QuadChar QuadChar::kType_AIFF { 'A', 'I', 'F', 'F' };
inline constexpr QuadChar QuadChar::kType_M4A { 'M', '4', 'A', ' ' };
inline constexpr QuadChar QuadChar::kType_WMA { 'W', 'M', 'A', ' ' };
inline constexpr QuadChar QuadChar::kType_SIZE { 'S', 'I', 'Z', 'E' };

constexpr bool QuadChar::IsRemoteType(QuadChar type) { return type == kType_REMO; }

}
