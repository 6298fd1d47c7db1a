#pragma once

#include "Plinth/QuadChar.h"

#include <cstdint>
#include <string>

// The program's private pasteboard types.
inline constexpr char kTNFilePathPboardType[] = "net.tablinumnova.pasteboard.filepath";
inline constexpr char kTNListPboardType[] = "net.tablinumnova.pasteboard.list";
inline constexpr char kTNSizePboardType[] = "net.tablinumnova.pasteboard.size";

// The pasteboard type of a four-character type: a private type, or the
// system identifier of the OSType.
std::string MacDD_GetUTIPasteboardType(uint32_t type);
std::string MacDD_GetUTIPasteboardType(Vireo::QuadChar type);
// "CorePasteboardFlavorType 0x…" with the type's numeric form.
std::string MacDD_GetRawPasteboardType(Vireo::QuadChar type);
// The private type of "FPth", "LIST" or "SIZE", else null.
const char* GetUTIStringForTNOSType(Vireo::QuadChar type);
// The four-character type of a private type string (exact match), else 0.
Vireo::QuadChar GetTNOSTypeFromUTIString(const std::string& uti);
