#pragma once

#include "Stratum/DBLogger.h"

#include <cstdint>
#include <filesystem>

namespace Vireo {

// The settings and findings of one recovery and its log. C1 to C3 count
// the problems the consistency check of the damaged file reported about
// its pages, its records and its indexes; C4 the indexes whose entries
// did not match their records.
class RecoverInfo {
public:
    // The check options (two groups) and what they take.
    static constexpr uint32_t kCheckPages = 0x1;
    static constexpr uint32_t kCheckIndexes = 0x8;
    static constexpr uint32_t kCopyModes = 0xC0000;
    static constexpr uint32_t kBypassOnOpen = 0x10000;

    RecoverInfo(std::filesystem::path logPath, bool truncateLog) : m_logger(std::move(logPath), truncateLog) {}

    DBLogger& GetLogger() { return m_logger; }
    uint32_t options = kCheckPages | kCheckIndexes;
    uint64_t recoveredSize = 0;
    uint64_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;

private:
    DBLogger m_logger;
};

}
