#include "Plinth/QuadChar.h"

#include <algorithm>
#include <string>

namespace Vireo {

namespace {

struct Extension {
    std::string_view name;
    QuadChar type;
};

constexpr QuadChar kMP3 { 'M', 'P', '3', ' ' }, kWAVE { 'W', 'A', 'V', 'E' }, kAIFF { 'A', 'I', 'F', 'F' },
    kM4A { 'M', '4', 'A', ' ' }, kMooV { 'M', 'o', 'o', 'V' }, kMPG4 { 'M', 'P', 'G', '4' }, kAVI { 'A', 'V', 'I', ' ' },
    kDOC { 'D', 'O', 'C', ' ' }, kXLS { 'X', 'L', 'S', ' ' }, kPPT { 'P', 'P', 'T', ' ' }, kRTF { 'R', 'T', 'F', ' ' },
    kODT { 'O', 'D', 'T', ' ' };

constexpr Extension kExtensions[] = {
    { "jpg", QuadChar::kType_JPEG }, { "jpeg", QuadChar::kType_JPEG }, { "gif", QuadChar::kType_GIFf },
    { "png", QuadChar::kType_PNG }, { "bmp", QuadChar::kType_BMP }, { "tif", QuadChar::kType_TIFF },
    { "tiff", QuadChar::kType_TIFF }, { "eps", QuadChar::kType_EPS }, { "epsf", QuadChar::kType_EPSF },
    { "pct", QuadChar::kType_PICT }, { "pict", QuadChar::kType_PICT }, { "jp2", QuadChar::kType_JP2 },
    { "psd", QuadChar::kType_PSD }, { "fpx", QuadChar::kType_FPX }, { "qif", QuadChar::kType_QIF },
    { "qtif", QuadChar::kType_QIF }, { "sgi", QuadChar::kType_SGI }, { "tga", QuadChar::kType_TGA },
    { "mac", QuadChar::kType_MACP }, { "pntg", QuadChar::kType_MACP }, { "pdf", QuadChar::kType_PDF },
    { "mp3", kMP3 }, { "wav", kWAVE }, { "aif", kAIFF }, { "aiff", kAIFF }, { "m4a", kM4A }, { "mov", kMooV },
    { "mp4", kMPG4 }, { "m4v", kMPG4 }, { "avi", kAVI }, { "doc", kDOC }, { "docx", kDOC }, { "xls", kXLS },
    { "xlsx", kXLS }, { "ppt", kPPT }, { "pptx", kPPT }, { "rtf", kRTF }, { "odt", kODT },
};

}

QuadChar QuadChar::GetTypeFromFileExtension(std::string_view extension, bool ignoreCase)
{
    std::string key(extension);
    if (ignoreCase)
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const Extension& e : kExtensions)
        if (e.name == key)
            return e.type;
    return kType_FILE;
}

bool QuadChar::IsDocumentType(QuadChar type)
{
    return type == kDOC || type == kXLS || type == kPPT || type == kRTF || type == kODT;
}

bool QuadChar::IsAudioType(QuadChar type) { return type == kMP3 || type == kWAVE || type == kAIFF || type == kM4A; }

bool QuadChar::IsVideoType(QuadChar type) { return type == kMooV || type == kMPG4 || type == kAVI; }

}
