#pragma once

#include "Plinth/unistring.h"

#include <string>
#include <vector>

namespace Vireo {

// A path in its text form: a prefix word, a colon and the path ("image:
// pictures/a.png", "imagelinux:/home/u/a.png"). Relative paths are read
// from the folder of a base file.
class UniversalPath {
public:
    static const unistring kType_Image, kType_ImagePlatform, kType_File, kType_FilePlatform, kType_Movie,
        kType_MoviePlatform, kType_Size, kType_RemoteContainer;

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

    friend bool operator==(const UniversalPath&, const UniversalPath&) = default;

private:
    unistring m_prefix;
    std::string m_path;
};

// The lines of a reference text, split at carriage returns; empty lines are skipped.
std::vector<UniversalPath> TextToUniversalPathList(const unistring& text);
unistring UniversalPathListToUnistring(const std::vector<UniversalPath>& list);
// Whether the prefix names the same kind as the given one (its relative or
// platform form), compared without regard to case.
bool IsPrefixOfKind(const unistring& prefix, const unistring& kind);
// The first path of the kind whose file exists (relative paths from the
// base file's folder); with acceptMissing, else the first path of the kind.
bool FindFile(const std::vector<UniversalPath>& list, const std::string& baseFile, UniversalPath& out,
    bool acceptMissing, const unistring& kind);

}
