// Writing a container value out to a file.
#include "docwindow/ContainerData.h"

#include "docwindow/TNDocWindow.h"

#include "Plinth/HeldFile.h"
#include "Plinth/ReplacingFile.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBStreamContent.h"
#include "Trellis/TNFileUser.h"

#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Vireo::QuadChar;
using Vireo::unistring;

constexpr int16_t kFileMissing = 100, kCannotWrite = 800, kInUse = 20407;

Vireo::Error FileError(int16_t code, const fs::path& path)
{
    return Vireo::DBFileError::Make(code, Vireo::DBFileError(code, unistring::FromUTF8(path.string())));
}

// The bytes go to a fresh file beside the destination, which replaces it
// only once all of them are written and synced.
Vireo::Error WriteFile(const fs::path& path, const void* bytes, size_t length)
{
    // The test comes before ReplacingFile is created, so a file in use here is refused before
    // anything is written beside it.
    if (Vireo::HeldFile::IsOpenHere(path))
        return FileError(kInUse, path);
    Vireo::ReplacingFile out(path);
    if (!out.Open() || !out.Write(bytes, length) || !out.Commit())
        return FileError(kCannotWrite, path);
    return {};
}

}

// Text goes out as UTF-16 little-endian after its byte-order mark.
Vireo::Error ContainerData::ExportText(const fs::path& path, const unistring& text)
{
    std::string bytes("\xFF\xFE", 2);
    bytes.reserve(2 + 2 * text.size());
    for (char16_t c : text.str()) {
        // The low byte goes first: U+20AC is written as AC 20. A character outside the basic plane
        // is already two units in the string and goes out as both.
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    return WriteFile(path, bytes.data(), bytes.size());
}

// An embedded value writes its master stream, a reference copies the file it names, and text is
// written as UTF-16. An empty value, or one without a master stream, returns success and creates
// no file.
Vireo::Error ContainerData::Export(TNDocWindow& window, const fs::path& destination) const
{
    std::error_code ec;
    switch (m_kind) {
    case kKind_Embedded: {
        const Vireo::DBBinaryData& binary = m_data.GetBinary();
        const QuadChar master = binary.GetMasterType();
        if (master == QuadChar::kType_None)
            return {};
        std::vector<uint8_t> content;
        if (Vireo::Error e = Vireo::ReadStreamContent(binary, Vireo::DBBinaryData::Type(master), content))
            return e;
        return WriteFile(destination, content.data(), content.size());
    }
    case kKind_Reference: {
        const std::string base = window.GetFileUser().GetFile().GetPath().string();
        Vireo::UniversalPath source;
        if (GetAbsolutePath(base, source, kTestIfFileExists)) {
            // This second lookup, without the existence test, only provides a path for the error.
            GetAbsolutePath(base, source, kDontTestIfFileExists);
            return FileError(kFileMissing, source.GetPath());
        }
        // The overload with an error code keeps a failing file system query from throwing.
        if (!fs::exists(source.GetPath(), ec))
            return FileError(kFileMissing, source.GetPath());
        // A file this program holds open (its own database) is not opened
        // again: closing that copy would drop the program's locks on it.
        if (Vireo::HeldFile::IsOpenHere(source.GetPath()))
            return FileError(kInUse, source.GetPath());
        if (Vireo::HeldFile::IsOpenHere(destination))
            return FileError(kInUse, destination);
        std::ifstream in(source.GetPath(), std::ios::binary);
        Vireo::ReplacingFile out(destination);
        if (!in || !out.Open())
            return FileError(kCannotWrite, destination);
        std::vector<char> chunk(size_t(1) << 16);
        // The last read usually comes up short and fails, yet still delivers bytes, so gcount() is
        // tested too. A file of 150000 bytes goes out as 65536, 65536 and 18928.
        while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0)
            if (!out.Write(chunk.data(), size_t(in.gcount())))
                return FileError(kCannotWrite, destination);
        // Only a loop that ended at the end of the file may commit. After a read error the
        // function returns before Commit(), so a partial copy never takes the destination's place.
        if (in.bad() || !in.eof() || !out.Commit())
            return FileError(kCannotWrite, destination);
        return {};
    }
    case kKind_Text:
        return ExportText(destination, m_data.GetAsText());
    default:
        return {};
    }
}
