/*
 * Looks up the spoken description of an image by its name in a tab-separated resource file. The
 * first lookup reads the file into a map, undoing the escapes in each text, and later lookups use
 * that map.
 */
#include "cocoa/AccessibilityStrings.h"

#include "AppKit/NSNib.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

namespace {

// Undoes the escapes of the resource text files: \n \r \t \\ \uXXXX.
std::u16string Unescape(const std::string& utf8)
{
    std::u16string in = Vireo::unistring::FromUTF8(utf8).str();
    std::u16string out;
    for (size_t i = 0; i < in.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (in[i] != u'\\' || i + 1 == in.size()) {
            out += in[i];
            continue;
        }
        char16_t e = in[++i];
        if (e == u'n')
            out += u'\n';
        else if (e == u'r')
            out += u'\r';
        else if (e == u't')
            out += u'\t';
        else if (e == u'u' && i + 4 < in.size()) {
            // The size test above ensures that four characters follow the u.
            std::string hex(in.begin() + long(i) + 1, in.begin() + long(i) + 5);
            char* end = nullptr;
            unsigned long code = std::strtoul(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 4) {
                out += char16_t(code);
                i += 4;
            } else {
                out += u"\\u";
            }
        } else {
            // Any other escaped character stands for itself, which is how a doubled backslash
            // becomes one.
            out += e;
        }
    }
    return out;
}

std::unique_ptr<std::map<std::string, Vireo::unistring>> Load()
{
    std::ifstream in(NSNib::resourceDirectory() + "/strings/AccessibilityImageDescriptions.strings");
    if (!in)
        return nullptr;
    auto entries = std::make_unique<std::map<std::string, Vireo::unistring>>();
    std::string line;
    while (std::getline(in, line)) {
        // Files with CRLF line ends leave the return behind, as getline strips just the line feed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        // The text runs from the first tab to the end of the line, and emplace keeps the first
        // entry of a repeated name.
        entries->emplace(line.substr(0, tab), Vireo::unistring(Unescape(line.substr(tab + 1))));
    }
    return entries;
}

}

std::optional<Vireo::unistring> GetAccessibilityStringForImage(const std::string& imageName)
{
    static std::unique_ptr<std::map<std::string, Vireo::unistring>> entries;
    // Load gives null when the file cannot be opened, so each later call tries again until it
    // succeeds.
    if (!entries)
        entries = Load();
    // No file yields an empty string, while a name missing from a loaded file yields no value.
    if (!entries)
        return Vireo::unistring();
    auto it = entries->find(imageName);
    if (it == entries->end())
        return std::nullopt;
    return it->second;
}
