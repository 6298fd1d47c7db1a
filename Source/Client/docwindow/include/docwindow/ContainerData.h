#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Plinth/QuadChar.h"
#include "Plinth/UniversalPath.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vireo {
class DBBinaryData;
class DBCursor;
class DBData;
class DBFileUser;
class Task;
}
class TNDocWindow;

// The application's view of one container field value: embedded streams or
// a reference text, classified into a kind and a content type, with what
// every container feature needs of it. Made on the stack over a value; it
// copies nothing. Taking it from the clipboard or a drag is browse's
// ContainerTransfer.
class ContainerData {
public:
    enum Kind : int32_t { kKind_Empty = 1, kKind_Embedded = 2, kKind_Reference = 3, kKind_Text = 4 };
    enum Type : int32_t {
        kContent_None = 0, kContent_Picture = 1, kContent_File = 2, kContent_Movie = 4, kContent_Sound = 5,
        kContent_EmbeddedObject = 6, kContent_LayoutObjects = 7, kContent_Document = 8
    };
    enum TestIfFileExists : int32_t { kDontTestIfFileExists = 0, kTestIfFileExists = 1 };
    enum InsertAsType : int32_t {
        kInsertAsFile = 1, kInsertAsPicture = 2, kInsertAsMovie = 4, kInsertAsPDF = 5, kInsertAsPictureNoPreview = 6
    };
    enum GenerateSizeStream : int32_t { kNoSizeStream = 0, kGenerateSizeStream = 1 };

    ContainerData(Vireo::DBData& data, const Vireo::DBCursor* cursor);

    void DetermineState();
    int32_t GetType() const { return m_type; }
    int32_t GetKind() const { return m_kind; }
    const Vireo::unistring& GetTypePrefix() const;
    // The content type a reference text names (0 when it names none).
    static int32_t GetReferenceType(const Vireo::unistring& text);

    // The file a reference names, made absolute against the path of the
    // window's database file (base); for an embedded file its stored name.
    Vireo::Error GetAbsolutePath(const std::string& base, Vireo::UniversalPath& out, TestIfFileExists test) const;
    Vireo::UniversalPath GetDisplayFilePath(const std::string& base) const;
    bool IsLaunchable() const { return m_type == kContent_File && m_kind == kKind_Reference; }
    // Opens the referenced file with its application; reports its own errors.
    void Launch(TNDocWindow& window) const;
    // Asks before a file that runs rather than opens (a program, a script,
    // a launcher) is handed to the opener; true when it may be.
    static bool ConfirmOpen(const std::string& path);

    // The picture's size in width and height of rect (left and top untouched).
    Vireo::Error GetImageBounds(const std::string& base, Vireo::CoordRect& rect) const;
    static Vireo::Error GetImageBoundsFromBinaryData(const Vireo::DBBinaryData& binary, Vireo::CoordRect& rect);

    // Byte order of sound data: direction true reads big-endian data (from
    // the clipboard or a drag), false writes it.
    static void FlipContainerData(const Vireo::QuadChar& type, std::vector<uint8_t>* data, bool direction);
    static bool IsFormatSupported(const Vireo::QuadChar& type, bool withAudioVideo);
    static Vireo::QuadChar GetFileFormat(const std::string& path);
    // The type the file's content shows (libmagic), for a file whose
    // extension tells none.
    static Vireo::QuadChar GetFileFormat_Mac(const std::string& path);
    static void ObtainEPSPreviewStream(const Vireo::DBBinaryData& binary, Vireo::QuadChar& type, int& index);

    // Loading a file from disk: embedded as streams, or as a reference text.
    Vireo::Error LoadFile(TNDocWindow& window, const std::string& path, InsertAsType insertAs, bool compress, Vireo::Task* task);
    static Vireo::Error LoadFileIntoBinaryData(Vireo::DBBinaryData& out, const std::string& path, InsertAsType insertAs,
        bool compress, bool useFileType, Vireo::Task* task);
    // Writes the content to a file: an embedded value's master stream, a
    // copy of the referenced file, or a text as UTF-16 little-endian.
    Vireo::Error Export(TNDocWindow& window, const std::filesystem::path& destination) const;
    Vireo::Error LoadFileByReference(const Vireo::DBFileUser* file, const std::string& path, InsertAsType insertAs);
    // A text written as Export writes a text value.
    static Vireo::Error ExportText(const std::filesystem::path& destination, const Vireo::unistring& text);
    static InsertAsType GetFileInsertType(const std::string& path);
    static Vireo::Error AddJPEGFromStream(Vireo::DBBinaryData& binary, Vireo::QuadChar type, GenerateSizeStream size);
    static Vireo::Error AddJPEGFromEPSStream(Vireo::DBBinaryData& binary, Vireo::QuadChar type, GenerateSizeStream size);

    // A path inside the shared folder of remotely stored containers.
    static bool IsPathFromContainerCache(const std::string& path);

private:
    Vireo::DBData& m_data;
    const Vireo::DBCursor* m_cursor;
    int32_t m_type = kContent_None;
    int32_t m_kind = kKind_Empty;
};
