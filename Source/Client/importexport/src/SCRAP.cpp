#include "importexport/SCRAP.h"

#include "cocoa/MacDD.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"

#include <string_view>

namespace SCRAP {

uint32_t gTypesAvail = 0;

namespace {

struct Flavour {
    std::string_view type;
    uint32_t bit;
};

const Flavour kFlavours[] = {
    { NSStringPboardType, kText | kUnicodeText },
    { NSRTFPboardType, kText },
    { NSPNGPboardType, kPicture },
    { NSTIFFPboardType, kPicture },
    { NSPostScriptPboardType, kPicture },
    { NSPDFPboardType, kPDF },
    { NSFilesPromisePboardType, kFile },
    { "NSFilenamesPboardType", kFile },
    { "public.file-url", kFileURL },
    { "public.audio", kSound },
    { "public.movie", kMovie },
};

// Container content the program itself copied goes under the raw types of
// its streams.
struct RawFlavour {
    Vireo::QuadChar type;
    uint32_t bit;
};

const RawFlavour kRawFlavours[] = {
    { Vireo::QuadChar('P', 'N', 'G', 'f'), kPicture }, { Vireo::QuadChar('J', 'P', 'E', 'G'), kPicture },
    { Vireo::QuadChar('G', 'I', 'F', 'f'), kPicture }, { Vireo::QuadChar('T', 'I', 'F', 'F'), kPicture },
    { Vireo::QuadChar('P', 'I', 'C', 'T'), kPicture }, { Vireo::QuadChar('E', 'P', 'S', ' '), kPicture },
    { Vireo::QuadChar('P', 'D', 'F', ' '), kPDF }, { Vireo::QuadChar('s', 'n', 'd', ' '), kSound },
    { Vireo::QuadChar('M', 'O', 'O', 'V'), kMovie }, { Vireo::QuadChar('F', 'I', 'L', 'E'), kFile },
};

uint32_t BitsOf(const std::string& type)
{
    for (const Flavour& f : kFlavours)
        if (type == f.type)
            return f.bit;
    for (const RawFlavour& f : kRawFlavours)
        if (type == MacDD_GetRawPasteboardType(f.type))
            return f.bit;
    return 0;
}

}

void Examine(NSWindow*)
{
    gTypesAvail = 0;
    for (const std::string& type : NSPasteboard::pasteboardWithName(NSGeneralPboard).types())
        gTypesAvail |= BitsOf(type);
}

}
