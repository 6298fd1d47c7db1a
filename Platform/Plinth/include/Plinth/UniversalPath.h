#pragma once

#include <cstdint>

#include "Plinth/unistring.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vireo {

// A path in its text form: a prefix word, a colon and the path ("image:
// pictures/a.png", "imagelinux:/home/u/a.png"). Relative paths are read
// from the folder of a base file.
class UniversalPath {
public:
    static const unistring kType_Image, kType_ImagePlatform, kType_File, kType_FilePlatform, kType_Movie,
        kType_MoviePlatform, kType_Size, kType_RemoteContainer, kType_TNNet;
    static constexpr char16_t kCharPathSeparator = u'/';

    UniversalPath() = default;
    UniversalPath(unistring prefix, std::string path) : m_prefix(std::move(prefix)), m_path(std::move(path)) {}
    // A line of text; a line without a colon has no prefix.
    static UniversalPath FromText(const unistring& line);

    const unistring& GetPrefix() const { return m_prefix; }
    void SetPrefix(unistring prefix) { m_prefix = std::move(prefix); }
    const std::string& GetPath() const { return m_path; }
    // The line as it was written (prefix, colon and path).
    unistring GetUserEntryText() const;
    std::string GetFileName() const;
    bool HasFileName() const { return !GetFileName().empty(); }
    bool IsAbsolute() const { return !m_path.empty() && m_path.front() == '/'; }
    bool IsEmpty() const { return m_prefix.empty() && m_path.empty(); }
    void Clear() { *this = UniversalPath(); }

    // Sets the path from its typed form; false (the path left empty) for a
    // malformed one. A network path ("tnnet:/host[:port]/file") needs a host
    // element of address characters; no element may be "." or "..", hold a
    // control character, or be empty but the last.
    bool SetUserEntryFormat(const unistring& text);
    bool IsValid() const;
    // The path's elements between separators; element 0 is what comes
    // before the first separator (empty for an absolute path).
    size_t CountPathElements() const;
    std::string GetPathElement(size_t index) const;
    // A network path's location ("/host/", with a "$$standby/" element
    // after it) and what follows it.
    std::string GetLocationPart() const;
    std::string GetRemainingPart() const;
    bool IsOfKind(const unistring& kind) const;

    // A relative path becomes absolute from the folder of the base file.
    void SetAbsoluteFrom(const std::string& baseFile);
    // Relative to the folder of the base file; only the file name when it
    // cannot be (no base, or the file is on another volume).
    void SetRelativeTo(const std::string& baseFile);
    // The local path a "file:" URL names (percent escapes decoded); empty
    // for any other URL or a malformed one.
    static std::string PathOfFileURL(const std::string& url);
    // Drops the folders, keeping prefix and file name.
    void ClearDirectory() { m_path = GetFileName(); }

    // Bytes an unprivileged user may still write on the volume of a folder;
    // -1 when it cannot be told. Tests put a volume of their own in place
    // (null goes back to the real one).
    static int64_t FreeSpaceOnVol(const std::string& folder);
    static void SetFreeSpaceSource(int64_t (*source)(const std::string& folder));

    friend bool operator==(const UniversalPath&, const UniversalPath&) = default;

private:
    unistring m_prefix;
    std::string m_path;
};

// The lines of a reference text, split at carriage returns; empty lines are skipped.
std::vector<UniversalPath> TextToUniversalPathList(const unistring& text);
// The paths' user-entry texts, one a line (or between the given separators).
unistring UniversalPathListToUnistring(const std::vector<UniversalPath>& list, std::u16string_view separator = u"\r");
// Whether the prefix names the same kind as the given one (its relative or
// platform form), compared without regard to case.
bool IsPrefixOfKind(const unistring& prefix, const unistring& kind);
// The first path of the kind whose file exists (relative paths from the
// base file's folder); with acceptMissing, else the first path of the kind.
bool FindFile(const std::vector<UniversalPath>& list, const std::string& baseFile, UniversalPath& out,
    bool acceptMissing, const unistring& kind);

}
