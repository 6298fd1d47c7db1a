/*
 * Turns text of the form kind:path into UniversalPath values and back, checks and splits them,
 * makes them absolute or relative to a base file, and reports free disk space. FromText divides a
 * line without judging it, while SetUserEntryFormat also applies IsWellFormed and clears the
 * object on failure. FindFile joins these parts: it filters a list by kind, resolves each entry
 * against the base file and asks the file system whether it exists.
 */
#include "Plinth/UniversalPath.h"

#include "Plinth/PercentText.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Vireo {

namespace fs = std::filesystem;

const unistring UniversalPath::kType_Image = unistring::FromASCII("image");
// The platform kinds are the plain ones with "linux" added. IsPrefixOfKind builds the same form by
// itself, so the suffix must change in both places.
const unistring UniversalPath::kType_ImagePlatform = unistring::FromASCII("imagelinux");
const unistring UniversalPath::kType_File = unistring::FromASCII("file");
const unistring UniversalPath::kType_FilePlatform = unistring::FromASCII("filelinux");
const unistring UniversalPath::kType_Movie = unistring::FromASCII("movie");
const unistring UniversalPath::kType_MoviePlatform = unistring::FromASCII("movielinux");
const unistring UniversalPath::kType_Size = unistring::FromASCII("size");
const unistring UniversalPath::kType_RemoteContainer = unistring::FromASCII("remote");
const unistring UniversalPath::kType_TNNet = unistring::FromASCII("tnnet");

namespace {

const char16_t kReturn = u'\r';

// Folds just A to Z, so the result does not depend on a locale; other letters must be identical.
bool EqualNoCase(const unistring& a, const unistring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string Directory(const std::string& file)
{
    return fs::path(file).parent_path().string();
}

// Whether both folders exist on different volumes.
bool OnOtherVolume(const std::string& a, const std::string& b)
{
    // A folder that stat cannot read gives false, so SetRelativeTo still builds a relative path
    // for it.
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev != sb.st_dev;
}

}

UniversalPath UniversalPath::FromText(const unistring& line)
{
    // The first colon divides and later ones stay in the path: "file:a:b" gives the kind "file"
    // and the path "a:b". Without a colon the whole line is the path and the prefix is empty.
    const size_t colon = line.find(u':');
    if (colon == unistring::npos)
        return { {}, line.ToUTF8() };
    return { line.substr(0, colon), line.substr(colon + 1).ToUTF8() };
}

unistring UniversalPath::GetUserEntryText() const
{
    if (m_prefix.empty())
        return unistring::FromUTF8(m_path);
    unistring out = m_prefix;
    out.append(u":");
    out.append(unistring::FromUTF8(m_path).str());
    return out;
}

namespace {

std::vector<std::string> SplitElements(const std::string& path)
{
    // Starting with one empty element means that "/a/b" gives "", "a", "b", that a trailing slash
    // adds an empty last element, and that an empty path counts as one element.
    std::vector<std::string> out(1);
    for (char ch : path) {
        if (ch == '/')
            out.emplace_back();
        else
            out.back().push_back(ch);
    }
    return out;
}

bool IsAddressElement(const std::string& host)
{
    if (host.empty() || host.size() > 255)
        return false;
    // The unsigned type keeps bytes above 0x7F within the range that std::isalnum accepts. Colons
    // and brackets leave room for a port or an IPv6 address.
    for (unsigned char ch : host)
        if (!std::isalnum(ch) && ch != '.' && ch != '-' && ch != '_' && ch != ':' && ch != '[' && ch != ']')
            return false;
    return true;
}

bool IsPlainElement(const std::string& element)
{
    // Refusing the dot elements keeps a checked path from climbing out of its folder by name.
    // Empty elements pass here and are judged by IsWellFormed.
    if (element == "." || element == "..")
        return false;
    for (unsigned char ch : element)
        if (ch < 0x20 || ch == 0x7F)
            return false;
    return true;
}

bool IsWellFormed(const UniversalPath& path)
{
    if (path.GetPrefix().empty() || path.GetPath().empty())
        return false;
    const std::vector<std::string> elements = SplitElements(path.GetPath());
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!IsPlainElement(elements[i]))
            return false;
        // An empty element is allowed first, from a leading slash, and last, from a trailing one,
        // so "a//b" fails.
        if (i > 0 && i + 1 < elements.size() && elements[i].empty())
            return false;
    }
    if (!path.IsOfKind(UniversalPath::kType_TNNet))
        return true;
    // The form is "/host/rest". "/host" has two elements and fails; "/host/" has three, the last
    // one empty, and passes.
    return elements.size() >= 3 && elements[0].empty() && IsAddressElement(elements[1]);
}

}

// The old value is lost in either case: the object ends up with the new path or cleared.
bool UniversalPath::SetUserEntryFormat(const unistring& text)
{
    *this = FromText(text);
    if (IsWellFormed(*this))
        return true;
    Clear();
    return false;
}

bool UniversalPath::IsValid() const { return IsWellFormed(*this); }

bool UniversalPath::IsOfKind(const unistring& kind) const { return EqualNoCase(m_prefix, kind); }

size_t UniversalPath::CountPathElements() const { return SplitElements(m_path).size(); }

std::string UniversalPath::GetPathElement(size_t index) const
{
    std::vector<std::string> elements = SplitElements(m_path);
    return index < elements.size() ? elements[index] : std::string();
}

std::string UniversalPath::GetLocationPart() const
{
    if (!IsOfKind(kType_TNNet))
        return {};
    const std::vector<std::string> elements = SplitElements(m_path);
    if (elements.size() < 3)
        return {};
    std::string out = "/" + elements[1] + "/";
    // An element starting with $$ belongs to the location if more follows it: "/host/$$x/file"
    // gives "/host/$$x/", while "/host/dir/file" gives "/host/".
    if (elements.size() > 3 && elements[2].rfind("$$", 0) == 0)
        out += elements[2] + "/";
    return out;
}

std::string UniversalPath::GetRemainingPart() const
{
    const std::string location = GetLocationPart();
    // Cutting by length relies on the leading slash that IsWellFormed demands for this kind:
    // "/host/dir/file" leaves "dir/file".
    return location.empty() ? m_path : m_path.substr(location.size());
}

std::string UniversalPath::GetFileName() const
{
    const size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string UniversalPath::PathOfFileURL(const std::string& url)
{
    std::string rest;
    // Just these two local forms are taken; a URL that names another host leaves rest empty.
    for (const char* prefix : { "file://localhost/", "file:///" })
        if (url.rfind(prefix, 0) == 0) {
            rest = url.substr(std::char_traits<char>::length(prefix) - 1); // from the slash
            break;
        }
    const std::optional<std::string> path = PercentText::Decode(rest);
    // A path that holds a zero byte names no file.
    return path && path->find('\0') == std::string::npos ? *path : std::string();
}

void UniversalPath::SetAbsoluteFrom(const std::string& baseFile)
{
    if (IsAbsolute() || m_path.empty() || baseFile.empty())
        return;
    // Resolves against the folder of the base file: "../b/x.png" with "/a/doc/f.txt" gives
    // "/a/b/x.png". This works on the text alone, so the file need not exist and symbolic links
    // are not followed.
    m_path = (fs::path(Directory(baseFile)) / m_path).lexically_normal().string();
}

void UniversalPath::SetRelativeTo(const std::string& baseFile)
{
    if (baseFile.empty() || !IsAbsolute() || OnOtherVolume(Directory(m_path), Directory(baseFile))) {
        ClearDirectory();
        return;
    }
    // "/a/b/x.png" against "/a/doc/f.txt" becomes "../b/x.png". An empty result means no relative
    // route exists, and then the file name alone is kept.
    const fs::path relative = fs::path(m_path).lexically_relative(Directory(baseFile));
    m_path = relative.empty() ? GetFileName() : relative.string();
}

std::vector<UniversalPath> TextToUniversalPathList(const unistring& text)
{
    std::vector<UniversalPath> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(kReturn, start);
        if (end == unistring::npos)
            end = text.size();
        if (end > start)
            out.push_back(UniversalPath::FromText(text.substr(start, end - start)));
        // After the last piece start is text.size() + 1, which ends the loop. Empty lines add
        // nothing, so "a\r\rb" gives two paths.
        start = end + 1;
    }
    return out;
}

unistring UniversalPathListToUnistring(const std::vector<UniversalPath>& list, std::u16string_view separator)
{
    unistring out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            out.append(separator);
        out.append(list[i].GetUserEntryText().str());
    }
    return out;
}

bool IsPrefixOfKind(const unistring& prefix, const unistring& kind)
{
    unistring platform = kind;
    platform.append(u"linux");
    return EqualNoCase(prefix, kind) || EqualNoCase(prefix, platform);
}

// When a file is found, out receives its absolute path; when acceptMissing lets a missing one
// through, out receives the first fitting entry as listed. On false, out is left as it was.
bool FindFile(const std::vector<UniversalPath>& list, const std::string& baseFile, UniversalPath& out,
    bool acceptMissing, const unistring& kind)
{
    const UniversalPath* first = nullptr;
    for (const UniversalPath& path : list) {
        if (!IsPrefixOfKind(path.GetPrefix(), kind) || path.GetPath().empty())
            continue;
        UniversalPath absolute = path;
        absolute.SetAbsoluteFrom(baseFile);
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (absolute.IsAbsolute() && fs::is_regular_file(absolute.GetPath(), ec)) {
            out = absolute;
            return true;
        }
        if (!first)
            first = &path;
    }
    if (!acceptMissing || !first)
        return false;
    out = *first;
    return true;
}

namespace {

int64_t VolumeFreeSpace(const std::string& folder)
{
    struct statvfs volume {};
    if (statvfs(folder.c_str(), &volume) != 0)
        return -1;
    // f_bavail counts the blocks open to ordinary users in units of f_frsize, so 1000 blocks of
    // 4096 bytes give 4096000. A failed query gives -1 instead.
    return int64_t(volume.f_bavail) * int64_t(volume.f_frsize);
}

int64_t (*sFreeSpace)(const std::string&) = &VolumeFreeSpace;

}

int64_t UniversalPath::FreeSpaceOnVol(const std::string& folder) { return sFreeSpace(folder); }

// Replaces the source for the whole process, and null restores the real one. The pointer has no
// lock, so set it before other threads ask for free space.
void UniversalPath::SetFreeSpaceSource(int64_t (*source)(const std::string& folder))
{
    sFreeSpace = source ? source : &VolumeFreeSpace;
}

}
