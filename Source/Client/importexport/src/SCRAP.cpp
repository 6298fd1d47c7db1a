#include "importexport/SCRAP.h"

#include "cocoa/MacDD.h"
#include "text/XScrap.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Plinth/QuadChar.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNWindowModel.h"

#include <initializer_list>
#include <string_view>

namespace SCRAP {

uint32_t gTypesAvail = 0;

namespace {

using Vireo::QuadChar;

constexpr uint32_t Code(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8
        | uint32_t(uint8_t(c[3]));
}

struct Flavour {
    uint32_t type;
    int32_t kind;
};

// In the order they are tested; PDF is tested twice on purpose.
const Flavour kFlavours[] = {
    { Code("LIST"), stStreamList }, { Code("TEXT"), stText }, { Code("utxt"), stUnicode },
    { QuadChar::kType_PDF.Value(), stPDF }, { Code("XML2"), stXMLO2 }, { QuadChar::kType_EPS.Value(), stEPS },
    { QuadChar::kType_snd.Value(), stSnd }, { QuadChar::kType_META.Value(), stMeta }, { Code("DIB "), stBitMap },
    { Code("WTXT"), stWText }, { Code("WAVE"), stWave }, { Code("HDRO"), stHDrop },
    { QuadChar::kType_GIFf.Value(), stGIF }, { QuadChar::kType_PNG.Value(), stPNG },
    { QuadChar::kType_JPEG.Value(), stJPEG }, { QuadChar::kType_FILE.Value(), stFileEnclosure },
    { QuadChar::kType_ZLIB.Value(), stZLIB },
    { QuadChar::kType_MOV.Value(), stVideo }, { QuadChar::kType_WMV.Value(), stVideo },
    { QuadChar::kType_MPEG.Value(), stVideo }, { QuadChar::kType_MP4.Value(), stVideo },
    { QuadChar::kType_AVI.Value(), stVideo }, { QuadChar::kType_M4V.Value(), stVideo },
    { QuadChar::kType_MP3.Value(), stAudio }, { QuadChar::kType_WAV.Value(), stAudio },
    { QuadChar::kType_AU.Value(), stAudio }, { QuadChar::kType_AIFF.Value(), stAudio },
    { QuadChar::kType_M4A.Value(), stAudio }, { QuadChar::kType_WMA.Value(), stAudio },
    { QuadChar::kType_PDF.Value(), stPDF }, { Code("FPth"), stFileReference },
};

// Other programs put their data under this platform's names, and the
// program's own container streams go under their raw types: both count as
// the kind they carry.
struct Alias {
    std::string_view type;
    int32_t kind;
};

const Alias kAliases[] = {
    { NSRTFPboardType, stText }, { NSPNGPboardType, stPNG }, { NSTIFFPboardType, stPict },
    { NSPostScriptPboardType, stEPS }, { NSPDFPboardType, stPDF }, { NSFilesPromisePboardType, stFileEnclosure },
    { "NSFilenamesPboardType", stHDrop }, { "public.file-url", stFileReference }, { "public.audio", stAudio },
    { "public.movie", stVideo },
};

const Flavour kRawStreams[] = {
    { QuadChar::kType_PNG.Value(), stPNG }, { QuadChar::kType_JPEG.Value(), stJPEG },
    { QuadChar::kType_GIFf.Value(), stGIF }, { QuadChar::kType_TIFF.Value(), stPict },
    { QuadChar::kType_PICT.Value(), stPict }, { QuadChar::kType_EPS.Value(), stEPS },
    { QuadChar::kType_PDF.Value(), stPDF }, { QuadChar::kType_snd.Value(), stSnd },
    { Code("MOOV"), stMoov }, { QuadChar::kType_FILE.Value(), stFileEnclosure },
};

}

void Examine(const Vireo::TNWindowModel* window)
{
    const bool layoutMode = window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    gTypesAvail = 0;
    for (const Flavour& f : kFlavours) {
        if (f.kind == stHDrop && layoutMode)
            continue;
        if (XScrap::TestScrap(f.type))
            gTypesAvail |= Bit(f.kind);
    }
    for (const std::string& type : NSPasteboard::pasteboardWithName(NSGeneralPboard).types()) {
        for (const Alias& a : kAliases)
            if (type == a.type && !(a.kind == stHDrop && layoutMode))
                gTypesAvail |= Bit(a.kind);
        for (const Flavour& f : kRawStreams)
            if (type == MacDD_GetRawPasteboardType(QuadChar(f.type)))
                gTypesAvail |= Bit(f.kind);
    }
}

}
