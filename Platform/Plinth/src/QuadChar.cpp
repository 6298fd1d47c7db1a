/*
 * Maps files to four-character type codes, from the file extension through a table or from the
 * content through libmagic and a table of MIME names, and sorts the codes into images, documents,
 * audio and video. Whatever is not recognised becomes kType_FILE, so callers get no separate
 * error. Content checks share one locked libmagic handle, while the extension and category
 * functions only read constant data.
 */
#include "Plinth/QuadChar.h"

#include "Plinth/HeldFile.h"

#include <magic.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace Vireo {

namespace {

// Pairs an extension, in lower case and without its dot, with a type code.
struct Extension {
    std::string_view name;
    QuadChar type;
};

// Short names for the tables and the category tests below. Codes of three letters are filled up
// with a space, which is part of the code and counts in comparisons.
constexpr QuadChar kMP3 = QuadChar::kType_MP3, kWAVE = QuadChar::kType_WAV, kAIFF = QuadChar::kType_AIFF,
    kM4A = QuadChar::kType_M4A, kMooV = QuadChar::kType_MOV, kMPG4 = QuadChar::kType_MP4, kAVI = QuadChar::kType_AVI,
    kDOC { 'D', 'O', 'C', ' ' }, kXLS { 'X', 'L', 'S', ' ' }, kPPT { 'P', 'P', 'T', ' ' }, kRTF { 'R', 'T', 'F', ' ' },
    kODT { 'O', 'D', 'T', ' ' };

// Searched in both directions, so the order matters: GetFileExtension returns the first name
// listed for a type. JPEG gives "jpg" and not "jpeg", and a type read from "docx" gives back
// "doc".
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

struct MimeType {
    std::string_view mime;
    QuadChar type;
};

// Several MIME names may lead to one type, as with audio/x-wav and audio/wav. Types without an
// entry here, such as PICT or FPX, can be told only by their extension.
constexpr MimeType kMimeTypes[] = {
    { "image/jpeg", QuadChar::kType_JPEG }, { "image/gif", QuadChar::kType_GIFf }, { "image/png", QuadChar::kType_PNG },
    { "image/bmp", QuadChar::kType_BMP }, { "image/x-ms-bmp", QuadChar::kType_BMP }, { "image/tiff", QuadChar::kType_TIFF },
    { "application/postscript", QuadChar::kType_EPS }, { "image/x-eps", QuadChar::kType_EPS },
    { "image/jp2", QuadChar::kType_JP2 }, { "image/vnd.adobe.photoshop", QuadChar::kType_PSD },
    { "image/x-tga", QuadChar::kType_TGA }, { "image/x-sgi", QuadChar::kType_SGI }, { "application/pdf", QuadChar::kType_PDF },
    { "audio/mpeg", kMP3 }, { "audio/x-wav", kWAVE }, { "audio/wav", kWAVE }, { "audio/x-aiff", kAIFF },
    { "audio/mp4", kM4A }, { "audio/x-m4a", kM4A }, { "video/quicktime", kMooV }, { "video/mp4", kMPG4 },
    { "video/x-msvideo", kAVI }, { "application/msword", kDOC }, { "application/vnd.ms-excel", kXLS },
    { "application/vnd.ms-powerpoint", kPPT }, { "text/rtf", kRTF }, { "application/rtf", kRTF },
    { "application/vnd.oasis.opendocument.text", kODT },
};

// Separate from kExtensions, since it also holds archive formats that have no type code. Entries
// must be in lower case, because the text looked up is lowered first.
constexpr std::string_view kCompressedExtensions[] = { "zip", "gz", "tgz", "bz2", "xz", "7z", "rar", "sit", "sitx", "dmg",
    "jpg", "jpeg", "png", "gif", "mp3", "m4a", "mp4", "m4v", "mov", "docx", "xlsx", "pptx", "odt", "zlib" };

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// One libmagic handle for the process; it is not safe to share between
// threads, so every use holds the lock. Compressed content is not unpacked.
class Magic {
public:
    // Looks at the file when path is given, otherwise at the bytes.
    static QuadChar Classify(const std::string* path, const uint8_t* bytes, size_t length)
    {
        static Magic magic;
        // Held until the function returns, not just during the call: the MIME string belongs to
        // the handle, and the next query may overwrite it.
        std::lock_guard<std::mutex> hold(magic.m_lock);
        // Without a loaded database each query answers kType_FILE. Loading is not tried again, as
        // the object is built only once.
        if (!magic.m_cookie)
            return QuadChar::kType_FILE;
        const char* mime = path ? magic_file(magic.m_cookie, path->c_str()) : magic_buffer(magic.m_cookie, bytes, length);
        if (!mime)
            return QuadChar::kType_FILE;
        for (const MimeType& m : kMimeTypes)
            if (m.mime == mime)
                return m.type;
        return QuadChar::kType_FILE;
    }

private:
    Magic()
    {
        // MAGIC_MIME_TYPE yields a bare name such as "image/png" with no character set, which the
        // exact comparison in Classify needs. MAGIC_ERROR makes a file that cannot be opened give
        // null instead of a message in place of a type.
        m_cookie = magic_open(MAGIC_MIME_TYPE | MAGIC_NO_CHECK_COMPRESS | MAGIC_NO_CHECK_ELF | MAGIC_ERROR);
        // A null file name loads libmagic's default database. If that fails the handle is closed
        // and cleared, so that Classify and the destructor see none.
        if (m_cookie && magic_load(m_cookie, nullptr) != 0) {
            magic_close(m_cookie);
            m_cookie = nullptr;
        }
    }
    ~Magic()
    {
        if (m_cookie)
            magic_close(m_cookie);
    }

    std::mutex m_lock;
    magic_t m_cookie = nullptr;
};

}

QuadChar QuadChar::GetTypeFromFileContent(const std::string& path)
{
    // A file the process holds open is not opened again to be looked at.
    if (HeldFile::IsOpenHere(path))
        return kType_FILE;
    return Magic::Classify(&path, nullptr, 0);
}

QuadChar QuadChar::GetTypeFromContent(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return kType_FILE;
    return Magic::Classify(nullptr, bytes, length);
}

// PDF and EPS count as images here.
bool QuadChar::IsImageType(QuadChar type)
{
    for (QuadChar t : { kType_JPEG, kType_GIFf, kType_PNG, kType_BMP, kType_TIFF, kType_EPS, kType_EPSF, kType_PICT,
             kType_JP2, kType_PSD, kType_FPX, kType_QIF, kType_SGI, kType_TGA, kType_MACP, kType_PDF })
        if (type == t)
            return true;
    return false;
}

bool QuadChar::IsNativelySupportedImageOrPDF(QuadChar type)
{
    return type == kType_PNG || type == kType_JPEG || type == kType_GIFf || type == kType_PDF;
}

// Expects the extension without its dot: "ZIP" matches, ".zip" does not.
bool QuadChar::IsKnownCommonCompressionExtension(std::string_view extension)
{
    const std::string key = Lower(extension);
    return std::find(std::begin(kCompressedExtensions), std::end(kCompressedExtensions), key) != std::end(kCompressedExtensions);
}

QuadChar QuadChar::GetTypeFromFileExtension(std::string_view extension, bool ignoreCase)
{
    // The table is in lower case, so with ignoreCase false "JPG" finds nothing and gives
    // kType_FILE.
    const std::string key = ignoreCase ? Lower(extension) : std::string(extension);
    for (const Extension& e : kExtensions)
        if (e.name == key)
            return e.type;
    return kType_FILE;
}

std::string QuadChar::GetFileExtension() const
{
    for (const Extension& e : kExtensions)
        if (e.type == *this)
            return std::string(e.name);
    // An empty string means that the type has no extension in the table, which includes kType_FILE
    // unless it equals a listed code.
    return {};
}

// PDF is not among these; IsImageType claims it.
bool QuadChar::IsDocumentType(QuadChar type)
{
    return type == kDOC || type == kXLS || type == kPPT || type == kRTF || type == kODT;
}

bool QuadChar::IsAudioType(QuadChar type) { return type == kMP3 || type == kWAVE || type == kAIFF || type == kM4A; }

bool QuadChar::IsVideoType(QuadChar type) { return type == kMooV || type == kMPG4 || type == kAVI; }

}
