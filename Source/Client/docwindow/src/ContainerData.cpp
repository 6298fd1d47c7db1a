/*
 * Classifies a container value as embedded streams, a file reference, plain text or empty, then
 * resolves it to a path, a picture size or a file to open. DetermineState() runs in the
 * constructor and sets m_kind and m_type, on which the path, size and launch methods branch. A
 * reference is text made of prefixed lines, so those methods parse the text again on each call.
 * The static helpers at the end work on stream types and files alone and need no container state.
 */
#include "docwindow/ContainerData.h"

#include "app/SoundPlayback.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XRunProgram.h"
#include "framework/XURL.h"

#include "Plinth/HeldFile.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Trellis/TNFileUser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

using Vireo::QuadChar;
using Vireo::UniversalPath;

constexpr int16_t kFileMissing = 100;
constexpr int16_t kNoPictureSize = 734;
constexpr int16_t kReferenceNotFound = 20405;
constexpr int16_t kConfirmOpenOutside = 1111;
constexpr int16_t kOpenFailed = 1;

// Packs the four characters of a stream name into one code, so that it compares with the QuadChar
// constants.
QuadChar TypeOf(const Vireo::DBBinaryData::StreamType& t) { return QuadChar(t[0], t[1], t[2], t[3]); }

// Equal sizes turn the prefix test into a test of the whole string.
bool EqualNoCase(const Vireo::unistring& a, const Vireo::unistring& b)
{
    return IsPrefixOfKind(a, b) && a.size() == b.size();
}

std::string Extension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/c" has no extension, while
    // "/a/x.tar.gz" gives "gz".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

// A file that runs rather than opens: a program, a script, a desktop entry.
bool RunsWhenOpened(const std::string& path)
{
    // A desktop entry counts by its extension alone, whatever its mode bits say.
    if (Extension(path) == "desktop")
        return true;
    struct stat st {};
    // Only regular files count here, because folders carry the same execute bits as search
    // permission.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        return true;
    // A file this program holds open is a database, and is not opened again.
    if (Vireo::HeldFile::IsOpenHere(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    char head[2] = {};
    // A file that can't be read or is shorter than two bytes fails the read and counts as not
    // running.
    return in.read(head, 2) && head[0] == '#' && head[1] == '!';
}

int16_t OpenWithApplication(const std::string& path)
{
    // The opener gets the path as its one argument, never through a shell.
    return XRunProgram(XURLGetOpener(), { path }) ? 0 : kOpenFailed;
}

}

ContainerData::ContainerData(Vireo::DBData& data, const Vireo::DBCursor* cursor) : m_data(data), m_cursor(cursor)
{
    DetermineState();
}

// Streams win over everything else, then emptiness, then text. Text becomes a reference only if
// GetReferenceType() knows one of its lines.
void ContainerData::DetermineState()
{
    m_type = kContent_None;
    const Vireo::DBBinaryData& binary = m_data.GetBinary();
    // For a value that isn't a container the count is taken as 0, so the code goes on to the empty
    // and text cases.
    const size_t n = m_data.GetKind() == Vireo::DBData::Kind::kContainer ? binary.GetStreamCount() : 0;
    if (n > 0) {
        m_kind = kKind_Embedded;
        // Among pictures and documents the last one decides; the first
        // stream of a stopping type ends the scan.
        for (const auto& stream : binary.GetStreamOrder()) {
            const QuadChar t = TypeOf(stream);
            // This test comes before the picture test, so a type that passes both counts as a
            // document.
            if (QuadChar::IsDocumentType(t)) {
                m_type = kContent_Document;
                continue;
            }
            if (IsFormatSupported(t, true)) {
                m_type = kContent_Picture;
                continue;
            }
            if (t == QuadChar::kType_FILE || t == QuadChar::kType_ZLIB) {
                m_type = kContent_File;
                // JPEG followed by FILE therefore ends as a file, and streams after FILE are not
                // looked at.
                break;
            }
            if (t == QuadChar::kType_snd) {
                m_type = kContent_Sound;
                break;
            }
            if (t == QuadChar::kType_EMBO) {
                m_type = kContent_EmbeddedObject;
                break;
            }
            if (t == QuadChar::kType_XMLO2) {
                m_type = kContent_LayoutObjects;
                break;
            }
            if (t == QuadChar::kType_METO) {
                m_type = kContent_Picture;
                break;
            }
            // An unknown type makes the value a file only when it is the sole stream. Among
            // several streams it leaves the type found so far.
            if (n == 1)
                m_type = kContent_File;
        }
        return;
    }
    if (m_data.IsEmpty()) {
        m_kind = kKind_Empty;
        return;
    }
    m_kind = kKind_Text;
    m_type = GetReferenceType(m_data.GetAsText());
    if (m_type != kContent_None)
        m_kind = kKind_Reference;
}

// The prefix tells FindFile() which kind of reference line to look for. Every type other than
// picture and movie searches as a file.
const Vireo::unistring& ContainerData::GetTypePrefix() const
{
    switch (m_type) {
    case kContent_Picture:
        return UniversalPath::kType_Image;
    case kContent_Movie:
        return UniversalPath::kType_Movie;
    default:
        return UniversalPath::kType_File;
    }
}

// The first line with a known prefix decides. Lines without a colon are skipped, and a remote
// container line ends the search at once, so such a value stays plain text.
int32_t ContainerData::GetReferenceType(const Vireo::unistring& text)
{
    for (const UniversalPath& line : Vireo::TextToUniversalPathList(text)) {
        if (line.GetUserEntryText().find(u':') == Vireo::unistring::npos)
            continue;
        const Vireo::unistring& prefix = line.GetPrefix();
        if (EqualNoCase(prefix, UniversalPath::kType_RemoteContainer))
            return kContent_None;
        if (IsPrefixOfKind(prefix, UniversalPath::kType_File))
            return kContent_File;
        if (IsPrefixOfKind(prefix, UniversalPath::kType_Image))
            return kContent_Picture;
        if (IsPrefixOfKind(prefix, UniversalPath::kType_Movie))
            return kContent_Movie;
    }
    return kContent_None;
}

// An embedded value gives its stored file name without any search. Text and empty values succeed
// and leave out untouched. A reference that can't be found clears out and returns
// kReferenceNotFound.
Vireo::Error ContainerData::GetAbsolutePath(const std::string& base, UniversalPath& out, TestIfFileExists test) const
{
    if (m_kind == kKind_Embedded) {
        out = m_data.GetBinary().GetFileName();
        return {};
    }
    if (m_kind != kKind_Reference)
        return {};
    const auto list = Vireo::TextToUniversalPathList(m_data.GetAsText());
    // FindFile() takes the opposite flag: true means that a path is accepted without testing that
    // the file exists.
    if (!Vireo::FindFile(list, base, out, test == kDontTestIfFileExists, GetTypePrefix())) {
        out.Clear();
        return Vireo::Error(kReferenceNotFound);
    }
    out.SetAbsoluteFrom(base);
    return {};
}

UniversalPath ContainerData::GetDisplayFilePath(const std::string& base) const
{
    UniversalPath out;
    if (GetAbsolutePath(base, out, kDontTestIfFileExists) && m_kind != kKind_Embedded) {
        // The second try runs on a temporary object over the same data, forced to embedded, so
        // that it reads the stored file name while this object keeps its own kind.
        ContainerData embedded(m_data, m_cursor);
        embedded.m_kind = kKind_Embedded;
        embedded.GetAbsolutePath(base, out, kDontTestIfFileExists);
    }
    return out;
}

void ContainerData::Launch(TNDocWindow& window) const
{
    const std::string base = window.GetFileUser().GetFile().GetPath().string();
    UniversalPath out;
    Vireo::Error e = GetAbsolutePath(base, out, kTestIfFileExists);
    // The lookup code is swapped for the file-missing code, which is the one shown to the user.
    if (e.Code() == kReferenceNotFound)
        e = Vireo::Error(kFileMissing);
    if (!e) {
        const Vireo::unistring shown = Vireo::unistring::FromUTF8(out.GetPath());
        if (!ConfirmOpen(out.GetPath()))
            return;
        // A code of 0 means the opener was started; any other value goes into the error shown.
        if (int16_t code = OpenWithApplication(out.GetPath()))
            TNError::HandleError(TNError(Vireo::DBFileError::Make(code, Vireo::DBFileError(0, shown))));
        return;
    }
    UniversalPath shown;
    // The failed lookup cleared its result, so a second one without the existence test supplies a
    // path for the message.
    GetAbsolutePath(base, shown, kDontTestIfFileExists);
    TNError::HandleError(TNError(Vireo::DBFileError::Make(e.Code(),
        Vireo::DBFileError(0, Vireo::unistring::FromUTF8(shown.GetPath())))));
}

bool ContainerData::ConfirmOpen(const std::string& path)
{
    if (!RunsWhenOpened(path))
        return true;
    // Something that runs opens only when the user says so.
    TNError::ErrorParamText(Vireo::unistring::FromUTF8(path));
    return TNError::ConfirmAlert(TNError(kConfirmOpenOutside)) == 1;
}

// A zero width or height counts as no size. On success only width and height are written, and the
// origin stays as the caller set it.
Vireo::Error ContainerData::GetImageBoundsFromBinaryData(const Vireo::DBBinaryData& binary, Vireo::CoordRect& rect)
{
    double width = 0, height = 0;
    binary.GetImageDimensions(width, height, 1);
    if (width == 0 || height == 0)
        return Vireo::Error(kNoPictureSize);
    rect.width = width;
    rect.height = height;
    return {};
}

// The file itself is measured when it can be read; otherwise the size line in the reference text
// is used. Text and empty values succeed without touching rect.
Vireo::Error ContainerData::GetImageBounds(const std::string& base, Vireo::CoordRect& rect) const
{
    if (m_kind == kKind_Embedded)
        return GetImageBoundsFromBinaryData(m_data.GetBinary(), rect);
    if (m_kind != kKind_Reference)
        return {};
    UniversalPath path;
    // The lookup returns an error value, so the negation means found. A file held open here is not
    // read and falls through to the size line.
    if (!GetAbsolutePath(base, path, kTestIfFileExists) && !Vireo::HeldFile::IsOpenHere(path.GetPath())) {
        std::ifstream in(path.GetPath(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Vireo::DBBinaryData picture;
        // The whole file is put into a temporary value as one stream, so that it is measured by
        // the same code as embedded pictures.
        picture.SetStream(Vireo::DBBinaryData::Type("FILE"), std::move(bytes));
        return GetImageBoundsFromBinaryData(picture, rect);
    }
    // The file is gone: the size line the reference keeps, if any.
    for (const UniversalPath& line : Vireo::TextToUniversalPathList(m_data.GetAsText())) {
        const Vireo::unistring text = line.GetUserEntryText();
        const size_t colon = text.find(u':');
        if (colon == Vireo::unistring::npos || !EqualNoCase(text.substr(0, colon), UniversalPath::kType_Size))
            continue;
        const size_t comma = text.find(u',', colon);
        if (comma == Vireo::unistring::npos)
            continue;
        // If "640,480" follows the colon, the first part gives 640 and the second 480. A part that
        // doesn't start with a number gives 0.
        const int16_t width = int16_t(std::atoi(text.substr(colon + 1, comma - colon - 1).ToUTF8().c_str()));
        const int16_t height = int16_t(std::atoi(text.substr(comma + 1).ToUTF8().c_str()));
        rect = { 0, 0, double(width), double(height) };
        return {};
    }
    return Vireo::Error(kReferenceNotFound);
}

// Converts sound data in place and leaves every other type as it is. Flip_Snd() takes the
// direction the other way round, hence the negation.
void ContainerData::FlipContainerData(const QuadChar& type, std::vector<uint8_t>* data, bool direction)
{
    if (!data || type != QuadChar::kType_snd)
        return;
    Flip_Snd(QuadChar('s', 'n', 'd', ' ').Value(), reinterpret_cast<char*>(data->data()), long(data->size()), !direction,
        nullptr);
}

bool ContainerData::IsFormatSupported(const QuadChar& t, bool withAudioVideo)
{
    // With withAudioVideo set, video and audio types pass as well as the picture formats listed
    // below.
    if (withAudioVideo && (QuadChar::IsVideoType(t) || QuadChar::IsAudioType(t)))
        return true;
    for (const QuadChar& q : { QuadChar::kType_JP2, QuadChar::kType_PDF, QuadChar::kType_PSD, QuadChar::kType_FPX,
             QuadChar::kType_QIF, QuadChar::kType_SGI, QuadChar::kType_TGA, QuadChar::kType_MACP, QuadChar::kType_JPEG,
             QuadChar::kType_GIFf, QuadChar::kType_EPS, QuadChar::kType_EPSF, QuadChar::kType_PNG, QuadChar::kType_BMP,
             QuadChar::kType_TIFF })
        if (t == q)
            return true;
    return false;
}

// The extension decides first. The content is looked at only when the extension gives no more than
// the generic FILE type.
QuadChar ContainerData::GetFileFormat(const std::string& path)
{
    const QuadChar t = QuadChar::GetTypeFromFileExtension(Extension(path), true);
    return t == QuadChar::kType_FILE ? GetFileFormat_Mac(path) : t;
}

QuadChar ContainerData::GetFileFormat_Mac(const std::string& path) { return QuadChar::GetTypeFromFileContent(path); }

// The outer loop runs over the wanted types, so preference beats stream order: with JPEG at 0 and
// TIFF at 1 the result is TIFF and index 1. If none is present, index is -1 and type is unchanged.
void ContainerData::ObtainEPSPreviewStream(const Vireo::DBBinaryData& binary, QuadChar& type, int& index)
{
    index = -1;
    const auto& order = binary.GetStreamOrder();
    for (const QuadChar& wanted : { QuadChar::kType_META, QuadChar::kType_TIFF, QuadChar::kType_JPEG, QuadChar::kType_PICT })
        for (size_t i = 0; i < order.size(); ++i)
            if (TypeOf(order[i]) == wanted) {
                type = wanted;
                index = int(i);
                return;
            }
}
