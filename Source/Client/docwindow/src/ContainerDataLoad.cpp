// Putting a file from disk into a container value: embedded streams or a
// reference text.
#include "docwindow/ContainerData.h"

#include "Plinth/HeldFile.h"
#include "Plinth/Task.h"
#include "docwindow/TNDocWindow.h"

#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/PluginHelper.h"

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Vireo::DBBinaryData;
using Vireo::QuadChar;
using Vireo::UniversalPath;

constexpr int16_t kNotAsChosenKind = 734;
constexpr int16_t kFolderNotAllowed = 732;
constexpr int16_t kNoPlatformForm = 802;
constexpr int16_t kInUse = 20407;

// Gives the extension without its dot. A name such as ".profile" counts as having none.
std::string ExtensionOf(const std::string& path)
{
    const std::string e = fs::path(path).extension().string();
    return e.empty() ? e : e.substr(1);
}

// These types need no JPEG preview; LoadFileIntoBinaryData() takes their dimensions directly
// instead.
bool IsShownAsIs(QuadChar t) { return t == QuadChar::kType_JPEG || t == QuadChar::kType_GIFf || t == QuadChar::kType_PNG; }

// Removes a plug-in archive once its bytes are stored, on every path.
struct ArchiveRemover {
    // Empty until CreateXarFile() fills it in; the destructor passes it on in either case.
    std::string path;
    ~ArchiveRemover() { Vireo::PluginHelper::RemoveXarFile(path); }
};

DBBinaryData::Progress ProgressOf(Vireo::Task* task)
{
    if (!task)
        return {};
    // The callback keeps the bare task pointer, so the task has to outlive the load. Without a
    // task the callback is empty.
    return [task](int64_t done, int64_t total) {
        task->SetRange(0, total);
        return task->Step(done);
    };
}

}

Vireo::Error ContainerData::LoadFile(TNDocWindow&, const std::string& path, InsertAsType insertAs, bool compress, Vireo::Task* task)
{
    m_kind = kKind_Embedded;
    if (insertAs == kInsertAsFile)
        m_type = kContent_File;
    else if (insertAs == kInsertAsPicture || insertAs == kInsertAsPDF)
        m_type = kContent_Picture;
    else if (insertAs == kInsertAsMovie)
        m_type = kContent_Movie;
    DBBinaryData& binary = m_data.GetBinaryData();
    // The old streams go first, so that none of them mixes with those of the new file.
    binary.Clear();
    return LoadFileIntoBinaryData(binary, path, insertAs, compress, false, task);
}

// Picks a stream type, stores the file's bytes under it, then adds a preview, dimensions and the
// file name as the type requires. Pictures and PDFs first try the native loader, which can finish
// the job alone. With useFileType the content may decide the type; otherwise only the extension
// does.
Vireo::Error ContainerData::LoadFileIntoBinaryData(DBBinaryData& out, const std::string& given, InsertAsType insertAs,
    bool compress, bool useFileType, Vireo::Task* task)
{
    // A file this program holds open (its database, the log) is in use:
    // reading it here and closing it would drop the engine's locks on it.
    if (Vireo::HeldFile::IsOpenHere(given))
        return Vireo::DBFileError::Make(kInUse, Vireo::DBFileError(kInUse, Vireo::unistring::FromUTF8(given)));
    std::string path = given;
    bool makePreview = insertAs != kInsertAsPictureNoPreview;
    // From here on a picture without preview is handled as a picture; makePreview alone carries
    // the difference.
    const InsertAsType k = insertAs == kInsertAsPictureNoPreview ? kInsertAsPicture : insertAs;
    QuadChar fileType = QuadChar::kType_FILE;
    if (k != kInsertAsFile) {
        fileType = useFileType ? GetFileFormat(path) : QuadChar::GetTypeFromFileExtension(ExtensionOf(path), true);
        if (k == kInsertAsPicture && !IsFormatSupported(fileType, true))
            return Vireo::Error(kNotAsChosenKind);
        if ((k == kInsertAsPicture || k == kInsertAsPDF) && QuadChar::IsNativelySupportedImageOrPDF(fileType)
            && !out.LoadFromFile(path, false)) {
            // The loader reports success even when it stored the file as a plain FILE stream,
            // which means it wasn't taken as a picture. That result is thrown away and refused. If
            // the loader itself fails, the general route below takes over.
            if (!out.HasStream(DBBinaryData::Type(QuadChar::kType_FILE)))
                return {};
            out.Clear();
            return Vireo::Error(kNotAsChosenKind);
        }
        if (IsShownAsIs(fileType))
            makePreview = false;
    }

    // Declared outside the folder branch because AddStreamFromFile() still reads the archive
    // further down; it is removed when the function returns.
    ArchiveRemover archive;
    QuadChar streamType = fileType;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        // A folder is accepted only as a plug-in package, which is first packed into one archive
        // file in the temporary folder.
        if (!Vireo::PluginHelper::IsTNPluginPackage(path))
            return Vireo::Error(kFolderNotAllowed);
        if (Vireo::PluginHelper::CreateXarFile(path, fs::temp_directory_path(ec).string(), archive.path))
            return Vireo::Error(800);
        path = archive.path;
        if (compress)
            streamType = QuadChar::kType_ZLIB;
    } else if (fileType == QuadChar::kType_FILE) {
        const std::string extension = ExtensionOf(path);
        const bool packed = !fs::path(path).filename().empty() && QuadChar::IsKnownCommonCompressionExtension(extension);
        const uintmax_t size = fs::file_size(path, ec);
        // Compression needs a known size above 0 and an extension that isn't already a packed
        // format. An empty file, or one whose size can't be read, is stored as FILE.
        streamType = compress && !packed && !ec && size > 0 ? QuadChar::kType_ZLIB : QuadChar::kType_FILE;
    }

    if (Vireo::Error e = out.AddStreamFromFile(streamType, path, ProgressOf(task)))
        return e;

    Vireo::Error result;
    if (k == kInsertAsPicture || fileType == QuadChar::kType_PDF) {
        const QuadChar master = out.GetMasterType();
        // Without a preview the insert fails, except for a PDF master, which is kept without one.
        if (makePreview && AddJPEGFromStream(out, fileType, kGenerateSizeStream))
            result = master == QuadChar::kType_PDF ? Vireo::Error() : Vireo::Error(kNotAsChosenKind);
        // Types shown as they are skipped the preview step, which would have measured them, so
        // they are measured here.
        if (!out.HasDimensions() && IsShownAsIs(master))
            result = out.GenerateDimensions();
    }
    if (result) {
        // Nothing is left half loaded: if the preview or the measuring fails, the stored stream
        // goes too.
        out.Clear();
        return result;
    }
    const Vireo::unistring& prefix = k == kInsertAsPicture || k == kInsertAsPDF ? UniversalPath::kType_Image
        : k == kInsertAsMovie                                               ? UniversalPath::kType_Movie
                                                                            : UniversalPath::kType_File;
    // For a plug-in package, path is the archive's by now, so the stored name comes from the
    // archive.
    return out.GenerateFNAM(path, prefix);
}

// Stores text that names the file instead of its bytes: an optional size line, a relative path and
// an absolute one. The value isn't touched until all checks have passed, so a refused file leaves
// the old contents in place.
Vireo::Error ContainerData::LoadFileByReference(const Vireo::DBFileUser* file, const std::string& path, InsertAsType insertAs)
{
    const fs::path platform(path);
    // An embedded null would cut the path short in system calls, so such a path is refused along
    // with empty and relative ones.
    if (path.empty() || !platform.is_absolute() || path.find('\0') != std::string::npos)
        return Vireo::DBFileError::Make(kNoPlatformForm, Vireo::DBFileError(kFolderNotAllowed, Vireo::unistring::FromUTF8(path)));
    // A path that ends in a slash has no file name and is treated as a folder.
    if (platform.filename().empty())
        return Vireo::Error(kFolderNotAllowed);

    UniversalPath relative({}, path), absolute({}, path);
    if (file)
        relative.SetRelativeTo(file->GetFile().GetPath().string());
    // Compared before the prefixes are set, since these differ between the two lines. Without a
    // file to be relative to, both paths are equal.
    const bool sameAsAbsolute = relative.GetPath() == absolute.GetPath();

    const QuadChar fileType = GetFileFormat(path);
    // A still image chosen as a movie is stored as a picture, so it gets the size check below; a
    // PDF keeps the movie type.
    if (insertAs == kInsertAsMovie && QuadChar::IsImageType(fileType) && fileType != QuadChar::kType_PDF)
        insertAs = kInsertAsPicture;

    UniversalPath size;
    int32_t type = m_type;
    switch (insertAs) {
    case kInsertAsFile:
        relative.SetPrefix(UniversalPath::kType_File);
        absolute.SetPrefix(UniversalPath::kType_FilePlatform);
        type = kContent_File;
        break;
    case kInsertAsPicture:
    case kInsertAsPictureNoPreview:
    case kInsertAsPDF: {
        relative.SetPrefix(UniversalPath::kType_Image);
        absolute.SetPrefix(UniversalPath::kType_ImagePlatform);
        // The picture is loaded into a scratch value only to prove that it can be read and to
        // measure it; the bytes are dropped afterwards.
        DBBinaryData scratch;
        Vireo::Error e = LoadFileIntoBinaryData(scratch, path, insertAs, false, false, nullptr);
        // The first try trusts the extension. The second may look at the content, which helps a
        // picture whose extension says nothing about its format.
        if (e)
            e = LoadFileIntoBinaryData(scratch, path, insertAs, false, true, nullptr);
        if (e)
            return e;
        double width = 0, height = 0;
        scratch.GetImageDimensions(width, height, 1);
        // Rounded to whole numbers, so 640.4 by 480.6 is written as "640,481". GetImageBounds()
        // reads this line back when the file is gone.
        if (width != 0 && height != 0)
            size = UniversalPath(UniversalPath::kType_Size,
                std::to_string(int64_t(std::lround(width))) + "," + std::to_string(int64_t(std::lround(height))));
        type = kContent_Picture;
        break;
    }
    case kInsertAsMovie:
        relative.SetPrefix(UniversalPath::kType_Movie);
        absolute.SetPrefix(UniversalPath::kType_MoviePlatform);
        type = kContent_Movie;
        break;
    }
    // With no separate relative path to offer, this line drops its directory, and the absolute
    // line below keeps the full path.
    if (sameAsAbsolute)
        relative.ClearDirectory();

    std::vector<UniversalPath> lines;
    if (!size.IsEmpty())
        lines.push_back(size);
    lines.push_back(relative);
    lines.push_back(absolute);
    m_data.SetAsText(Vireo::UniversalPathListToUnistring(lines), Vireo::DBDataType::kText);
    m_type = type;
    m_kind = kKind_Reference;
    return {};
}

// Compares without regard to case and wants more than the cache path itself: with "/tmp/C" as
// cache, "/tmp/c/a.png" matches and "/tmp/C" doesn't. An empty cache path matches nothing.
bool ContainerData::IsPathFromContainerCache(const std::string& path)
{
    const std::string& cache = Vireo::gSharedCachePath;
    return !cache.empty() && path.size() > cache.size()
        && std::equal(cache.begin(), cache.end(), path.begin(),
            [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

// Document types are tested before images, so a type that is both is inserted as a PDF. An image
// in a format that isn't supported goes on to the later tests and normally ends as a file.
ContainerData::InsertAsType ContainerData::GetFileInsertType(const std::string& path)
{
    const QuadChar t = QuadChar::GetTypeFromFileExtension(ExtensionOf(path), true);
    if (QuadChar::IsDocumentType(t))
        return kInsertAsPDF;
    if (QuadChar::IsImageType(t) && IsFormatSupported(t, true))
        return kInsertAsPicture;
    if (QuadChar::IsVideoType(t) || QuadChar::IsAudioType(t))
        return kInsertAsMovie;
    return kInsertAsFile;
}

// EPS has its own route because its preview is made from the decoded image. For other types the
// size is generated only once the JPEG exists.
Vireo::Error ContainerData::AddJPEGFromStream(DBBinaryData& binary, QuadChar type, GenerateSizeStream size)
{
    if (type == QuadChar::kType_EPS)
        return AddJPEGFromEPSStream(binary, type, size);
    Vireo::Error e = binary.GenerateFallbackImage(QuadChar::kType_JPEG);
    if (!e && size == kGenerateSizeStream)
        binary.GenerateDimensions();
    return e;
}

Vireo::Error ContainerData::AddJPEGFromEPSStream(DBBinaryData& binary, QuadChar type, GenerateSizeStream size)
{
    // The generic main types stand for whatever the master stream is, so they are resolved before
    // the stream is looked up.
    if (type == QuadChar::kType_main || (type == QuadChar::kType_MAIN && !binary.HasStream(DBBinaryData::Type(type))))
        type = binary.GetMasterType();
    if (!binary.GetStream(DBBinaryData::Type(type)))
        return Vireo::Error(kNotAsChosenKind);
    const std::vector<uint8_t>* eps = binary.GetStream(DBBinaryData::Type(QuadChar::kType_EPS));
    if (!eps)
        return Vireo::Error(kNotAsChosenKind);
    std::unique_ptr<IImage> image = IImage::CreateFromEncodedRawBits(eps->data(), eps->size(), QuadChar::kType_EPS);
    std::vector<uint8_t> jpeg;
    if (!image || !image->GetJPEGEncoding(jpeg))
        return Vireo::Error(kNotAsChosenKind);
    binary.SetStream(DBBinaryData::Type(QuadChar::kType_JPEG), std::move(jpeg));
    // The size is taken from the decoded EPS image, which is still at hand, not from the JPEG.
    if (size == kGenerateSizeStream)
        binary.GenerateDimensions(image.get());
    return {};
}
