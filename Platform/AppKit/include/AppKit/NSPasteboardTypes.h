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
inline constexpr char NSFilenamesPboardType[] = "NSFilenamesPboardType";
inline constexpr char NSTabularTextPboardType[] = "NSTabularTextPboardType";
inline constexpr char NSFontPboardType[] = "NSFontPboardType";
inline constexpr char NSRulerPboardType[] = "NSRulerPboardType";
inline constexpr char NSFileContentsPboardType[] = "NSFileContentsPboardType";
inline constexpr char NSColorPboardType[] = "NSColorPboardType";
inline constexpr char NSRTFDPboardType[] = "NSRTFDPboardType";
inline constexpr char NSHTMLPboardType[] = "NSHTMLPboardType";
inline constexpr char NSURLPboardType[] = "NSURLPboardType";
inline constexpr char NSVCardPboardType[] = "NSVCardPboardType";
inline constexpr char NSInkTextPboardType[] = "NSInkTextPboardType";
inline constexpr char NSDragPboard[] = "drag";
inline constexpr char NSGeneralPboard[] = "general";

// The uniform type identifier preferred for a four-character data type
// (first character in the high byte): the public identifier of the known
// text and image types, a dynamic one ("dyn.ostype.XXXXXXXX") otherwise.
std::string UTTypeCreatePreferredIdentifierForOSType(uint32_t osType);
// The four-character type preferred for an identifier: the known types'
// codes and those of dynamic identifiers; 0 for any other.
uint32_t UTTypeCopyPreferredOSTypeForIdentifier(const std::string& identifier);

// Whether data offered as one type is data of another: the same name, or a
// named type and a type identifier of the same data (text, TIFF, PDF, RTF,
// PostScript, HTML, file and other URLs, vCards).
bool NSPasteboardTypeIsType(const std::string& offered, const std::string& wanted);
