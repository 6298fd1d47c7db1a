#pragma once

#include <cstddef>
#include <filesystem>

namespace Vireo {

// Writes a file under a fresh name beside its destination and moves it
// into place only once every byte is written and synced; until Commit
// succeeds the old file, if any, is untouched. Nothing is ever removed to
// make room: a folder, or a file this process holds open, is refused.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path destination);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open();
    bool Write(const void* bytes, size_t length);
    // Sync, close and rename; false leaves the destination as it was.
    bool Commit();

    const std::filesystem::path& Destination() const { return m_destination; }

private:
    void Discard();

    std::filesystem::path m_destination;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    bool m_failed = false;
};

}
