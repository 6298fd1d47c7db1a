/*
 * Saves import options as one line of text and reads them back. Write puts five named parts in a
 * fixed order, and Read accepts just that order, parsing into a copy that replaces the object once
 * every part has passed.
 */
#include "Trellis/TNImportOptions.h"

#include "SplitText.h"

#include <charconv>
#include <vector>

namespace Vireo {

// A match entry whose field is 0 does not count.
bool TNImportOptions::HasMatchField() const
{
    for (const auto& e : map)
        if (e.kind == TNImportFieldMapEntry::kMatch && e.field)
            return true;
    return false;
}

namespace {

// The whole text must be one number that fits T: "12" passes, while "", "12x", " 12" and "+12"
// fail.
template <class T>
bool ParseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [next, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && next == end;
}

}

// Two map entries could give "table=3;flags=0;mode=1;charset=2;map=5:1,6:0", each pair being
// field, then kind.
std::string TNImportOptions::Write() const
{
    std::string text = "table=" + std::to_string(table) + ";flags=" + std::to_string(flags)
        + ";mode=" + std::to_string(mode) + ";charset=" + std::to_string(characterSet) + ";map=";
    for (size_t i = 0; i < map.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(map[i].field) + ':' + std::to_string(map[i].kind);
    }
    return text;
}

bool TNImportOptions::Read(std::string_view text)
{
    // Starting from a copy leaves the object unchanged on failure and keeps the members that the
    // text does not carry, apart from madeNewTable, which is reset.
    TNImportOptions read = *this;
    const std::vector<std::string_view> parts = SplitText(text, ';');
    const char* const names[] = { "table=", "flags=", "mode=", "charset=", "map=" };
    if (parts.size() != std::size(names))
        return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].starts_with(names[i]))
            return false;
    auto value = [&](size_t i) { return parts[i].substr(std::string_view(names[i]).size()); };
    if (!ParseNumber(value(0), read.table) || !ParseNumber(value(1), read.flags) || !ParseNumber(value(2), read.mode)
        || !ParseNumber(value(3), read.characterSet))
        return false;
    read.map.clear();
    // Write leaves nothing after "map=" when there are no entries, so an empty value reads back as
    // an empty map.
    if (!value(4).empty()) {
        for (std::string_view entry : SplitText(value(4), ',')) {
            const std::vector<std::string_view> pair = SplitText(entry, ':');
            TNImportFieldMapEntry e;
            if (pair.size() != 2 || !ParseNumber(pair[0], e.field) || !ParseNumber(pair[1], e.kind)
                || e.kind < TNImportFieldMapEntry::kImport || e.kind > TNImportFieldMapEntry::kMatch)
                return false;
            read.map.push_back(e);
        }
    }
    read.madeNewTable = false;
    *this = std::move(read);
    return true;
}

}
