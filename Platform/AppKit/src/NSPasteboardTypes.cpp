/*
 * Translates between four-character type codes and type identifiers, and decides whether two
 * pasteboard type names stand for the same data. A code with no table entry is written into its
 * identifier as hex digits, so it can be converted back without stored state. Matching uses a
 * second table that links each named type to its identifiers.
 */
#include "AppKit/NSPasteboardTypes.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace {

struct KnownType {
    // Four characters and the terminating null; shorter codes are padded with a space, as in "PDF
    // ".
    char code[5];
    const char* identifier;
};

constexpr KnownType kKnownTypes[] = {
    { "TEXT", "public.plain-text" },
    { "utxt", "public.utf16-plain-text" },
    { "JPEG", "public.jpeg" },
    { "GIFf", "com.compuserve.gif" },
    { "PNGf", "public.png" },
    { "BMP ", "com.microsoft.bmp" },
    { "TIFF", "public.tiff" },
    { "PDF ", "com.adobe.pdf" },
    { "EPS ", "com.adobe.encapsulated-postscript" },
    { "furl", "public.file-url" },
};

// The named types and the identifiers of the same data.
struct NamedType {
    const char* name;
    std::initializer_list<std::string_view> identifiers;
};

const NamedType kNamedTypes[] = {
    { NSStringPboardType, { "public.utf8-plain-text", "public.plain-text", "public.utf16-plain-text" } },
    { NSTIFFPboardType, { "public.tiff" } },
    { NSPDFPboardType, { "com.adobe.pdf" } },
    { NSRTFPboardType, { "public.rtf" } },
    { NSPostScriptPboardType, { "com.adobe.postscript", "com.adobe.encapsulated-postscript" } },
    { NSHTMLPboardType, { "public.html" } },
    { NSFilenamesPboardType, { "public.file-url" } },
    { NSURLPboardType, { "public.url", "public.file-url" } },
    { NSVCardPboardType, { "public.vcard" } },
    { NSPNGPboardType, { "public.png" } },
};

uint32_t Code(const char* c)
{
    // The first character lands in the highest byte, so "TEXT" gives 0x54455854. The uint8_t casts
    // keep a negative char from spreading its sign bits over the other bytes.
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8
        | uint32_t(uint8_t(c[3]));
}

} // namespace

std::string UTTypeCreatePreferredIdentifierForOSType(uint32_t osType)
{
    for (const KnownType& t : kKnownTypes) {
        if (Code(t.code) == osType)
            return t.identifier;
    }
    char buf[32];
    // Padding to eight digits gives these identifiers a fixed length, which the reverse lookup
    // checks.
    std::snprintf(buf, sizeof buf, "dyn.ostype.%08X", unsigned(osType));
    return buf;
}

// Undoes the function above: "dyn.ostype.41424344" gives 0x41424344. Zero is returned for an
// identifier that has no code.
uint32_t UTTypeCopyPreferredOSTypeForIdentifier(const std::string& identifier)
{
    for (const KnownType& t : kKnownTypes) {
        if (identifier == t.identifier)
            return Code(t.code);
    }
    constexpr std::string_view kDynamic = "dyn.ostype.";
    if (!identifier.starts_with(kDynamic) || identifier.size() != kDynamic.size() + 8)
        return 0;
    const std::string digits = identifier.substr(kDynamic.size());
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
    // strtoul alone also accepts leading spaces, a sign or "0x", so "0x12AB34" would pass as eight
    // characters without the digit check.
    if (*end != '\0' || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return 0;
    return uint32_t(code);
}

// Works the same in both directions, but only between a name and its own identifiers; two
// identifiers listed under one name do not match through it. An identifier may serve several
// names, as "public.file-url" does for both filenames and URLs.
bool NSPasteboardTypeIsType(const std::string& offered, const std::string& wanted)
{
    if (offered == wanted)
        return true;
    for (const NamedType& t : kNamedTypes) {
        const bool offeredNamed = offered == t.name, wantedNamed = wanted == t.name;
        for (std::string_view id : t.identifiers)
            if ((offeredNamed && wanted == id) || (wantedNamed && offered == id))
                return true;
    }
    return false;
}
