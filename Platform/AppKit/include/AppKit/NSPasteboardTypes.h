#pragma once

#include <cstdint>
#include <string>

// Standard pasteboard type names.
inline constexpr char NSStringPboardType[] = "NSStringPboardType";
inline constexpr char NSPDFPboardType[] = "NSPDFPboardType";
inline constexpr char NSPNGPboardType[] = "NSPNGPboardType";
inline constexpr char NSTIFFPboardType[] = "NSTIFFPboardType";
inline constexpr char NSRTFPboardType[] = "NSRTFPboardType";
inline constexpr char NSPostScriptPboardType[] = "NSPostScriptPboardType";
inline constexpr char NSFilesPromisePboardType[] = "NSFilesPromisePboardType";
inline constexpr char NSDragPboard[] = "drag";
inline constexpr char NSGeneralPboard[] = "general";

// The uniform type identifier preferred for a four-character data type
// (first character in the high byte): the public identifier of the known
// text and image types, a dynamic one ("dyn.ostype.XXXXXXXX") otherwise.
std::string UTTypeCreatePreferredIdentifierForOSType(uint32_t osType);
// The four-character type preferred for an identifier: the known types'
// codes and those of dynamic identifiers; 0 for any other.
uint32_t UTTypeCopyPreferredOSTypeForIdentifier(const std::string& identifier);
