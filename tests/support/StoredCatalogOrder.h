/*
 * Fetches one stored value as hex text through Cli, turns it back into bytes and walks them with a
 * single read position. Two 32-bit numbers lead, the second being the number of entries. Each
 * entry is a kind byte, a member number, a name length, the name and a flags byte.
 */
#pragma once

#include "SqliteCli.h"

#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNCatalogOrder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tn::test {

// A catalogue order as the file stores it, read with sqlite3: members by
// the name given for their key (left out when empty), folders in
// brackets (a "+" when shown closed), ends as "]".
inline std::vector<std::string> StoredOrder(const std::filesystem::path& file, const Vireo::HBAbstractKey& key,
    const std::function<std::string(uint32_t)>& nameOf)
{
    std::string hexKey;
    static const char kHex[] = "0123456789ABCDEF";
    for (uint8_t b : key.Bytes())
        hexKey += std::string { kHex[b >> 4], kHex[b & 0xF] };
    const std::string hex = Cli(file, "SELECT hex(v) FROM store WHERE k = x'" + hexKey + "'", true);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    size_t at = 0;
    // Reads the low byte first and moves the shared position: 02 01 00 00 gives 258. At the end of
    // the data it stops early, leaving the missing bytes zero.
    const auto u32 = [&bytes, &at]() {
        uint32_t v = 0;
        for (int i = 0; i < 4 && at < bytes.size(); ++i)
            v |= uint32_t(bytes[at++]) << (8 * i);
        return v;
    };
    std::vector<std::string> out;
    // A key without a row also ends here, with nothing after the colon.
    if (bytes.size() < 8)
        return { "unreadable: " + hex };
    (void)u32();
    // Stops at the count or at the end of the bytes, whichever comes first.
    for (uint32_t n = u32(); n > 0 && at < bytes.size(); --n) {
        const uint8_t kind = bytes[at++];
        const uint32_t member = u32();
        const uint32_t length = u32();
        // The end is clamped to the data, so a length that is too large only shortens the name.
        const std::string name(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(std::min(bytes.size(), at + length)));
        at += length;
        const uint8_t flags = at < bytes.size() ? bytes[at++] : 0xFF;
        switch (kind) {
        case Vireo::TNCatalogOrder::kMember:
            if (const std::string n = nameOf(member); !n.empty())
                out.push_back(n);
            break;
        case Vireo::TNCatalogOrder::kFolder: out.push_back("[" + name + ((flags & 4) ? "+" : "")); break;
        case Vireo::TNCatalogOrder::kEndFolder: out.push_back("]"); break;
        default: out.push_back("-");
        }
    }
    return out;
}

}
