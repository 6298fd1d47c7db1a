/*
 * Derives a new file name in the folder of the given path, keeping its extension. The pattern, or
 * the old stem if it is empty, gives the base name, and numbers are added while the candidate is
 * taken: "a.txt", "a 2.txt", "a 3.txt".
 */
#include "Plinth/DupFileName.h"

#include "Plinth/ParamText.h"

#include <string>

namespace Vireo {

namespace {

constexpr int kMaxNumber = 10000;

// Only a base name: a pattern or stem cannot lead out of the folder.
std::string BaseNameOnly(std::string name)
{
    // Without the cast, the bytes of non-ASCII UTF-8 characters would be negative where char is
    // signed, and would be replaced too.
    for (char& c : name)
        if (c == '/' || (unsigned char)c < 0x20)
            c = '_';
    if (name == "." || name == "..")
        name = "_";
    return name;
}

}

void MakeDupFileName(std::filesystem::path& path, const unistring& pattern,
    const std::function<bool(const std::filesystem::path&)>& taken)
{
    const auto used = [&](const std::filesystem::path& p) {
        if (taken)
            return taken(p);
        std::error_code ec;
        return std::filesystem::exists(p, ec);
    };
    unistring text = pattern;
    const unistring stem = unistring::FromUTF8(path.stem().string());
    if (text.empty())
        text = stem;
    Unicode::ParamText(text, stem, {}, {}, {});
    const std::string base = BaseNameOnly(text.ToUTF8());
    const std::string extension = path.extension().string();
    const std::filesystem::path folder = path.parent_path();
    std::filesystem::path candidate = folder / (base + extension);
    for (int n = 2; used(candidate) && n < kMaxNumber; ++n)
        candidate = folder / (base + " " + std::to_string(n) + extension);
    path = candidate;
}

}
