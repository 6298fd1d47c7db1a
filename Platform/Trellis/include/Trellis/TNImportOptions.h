#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo {

// One source column's place in an import.
struct TNImportFieldMapEntry {
    enum Kind : int16_t { kImport = 0, kDoNotImport = 1, kMatch = 2 };
    uint64_t field = 0; // target field key, 0 for none
    int16_t kind = kImport;
    bool cannotReceiveData = false;
};

// The options of one import, edited in place by the mapping dialog and
// carried out by the import manager.
class TNImportOptions {
public:
    static constexpr uint64_t KNewTable = ~uint64_t(0);
    enum ImportFlagBits : uint32_t {
        kRepetitions = 1,
        kAutoEnter = 2,
        kArrangeByNames = 4,
        kAddRemaining = 8,
        kContainers = 16,
    };
    enum Mode : int32_t { kAddRecords = 0, kUpdateExisting = 1, kUpdateMatching = 2 };

    // The target table occurrence.
    uint64_t table = 0;
    std::vector<TNImportFieldMapEntry> map;
    uint32_t flags = kAutoEnter;
    int32_t mode = kAddRecords;
    int32_t characterSet = -1; // -1: found from the source
    bool madeNewTable = false;

    bool HasMatchField() const;

    // The options as one line of text, as a script step keeps them; Read
    // takes only a whole, well-formed line (false leaves the options as
    // they were).
    std::string Write() const;
    bool Read(std::string_view text);
};

}
