/*
 * Translates four-character type codes to pasteboard type strings and back. Three codes have fixed
 * private names; any other code gets its name from UTTypeCreatePreferredIdentifierForOSType.
 */
#include "cocoa/MacDD.h"

#include "AppKit/NSPasteboardTypes.h"

#include <cstdio>

namespace {

constexpr Vireo::QuadChar kFilePath { 'F', 'P', 't', 'h' };
constexpr Vireo::QuadChar kList { 'L', 'I', 'S', 'T' };
constexpr Vireo::QuadChar kSize { 'S', 'I', 'Z', 'E' };

} // namespace

const char* GetUTIStringForTNOSType(Vireo::QuadChar type)
{
    if (type == kFilePath)
        return kTNFilePathPboardType;
    if (type == kList)
        return kTNListPboardType;
    if (type == kSize)
        return kTNSizePboardType;
    // Null tells MacDD_GetUTIPasteboardType to ask the system for a name.
    return nullptr;
}

Vireo::QuadChar GetTNOSTypeFromUTIString(const std::string& uti)
{
    if (uti == kTNFilePathPboardType)
        return kFilePath;
    if (uti == kTNSizePboardType)
        return kSize;
    if (uti == kTNListPboardType)
        return kList;
    // Only the three private names map back; any other string gives a default QuadChar.
    return Vireo::QuadChar();
}

std::string MacDD_GetUTIPasteboardType(Vireo::QuadChar type)
{
    if (const char* priv = GetUTIStringForTNOSType(type))
        return priv;
    return UTTypeCreatePreferredIdentifierForOSType(type.Value());
}

std::string MacDD_GetUTIPasteboardType(uint32_t type)
{
    return MacDD_GetUTIPasteboardType(Vireo::QuadChar(type));
}

std::string MacDD_GetRawPasteboardType(Vireo::QuadChar type)
{
    char buf[48];
    // The prefix takes 27 characters and a 64-bit value at most 16 hex digits, so 44 bytes with
    // the terminator fit in buf.
    std::snprintf(buf, sizeof buf, "CorePasteboardFlavorType 0x%lX", static_cast<unsigned long>(type.Value()));
    return buf;
}
