#include "importexport/SCRAP.h"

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

}

void Examine(NSWindow*)
{
    gTypesAvail = 0;
    for (const std::string& type : NSPasteboard::pasteboardWithName(NSGeneralPboard).types())
        for (const Flavour& f : kFlavours)
            if (type == f.type)
                gTypesAvail |= f.bit;
}

}
