#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace psbridge::test {

// Builds frames byte by byte, so that tests can send damaged ones.
struct WireEntry {
    uint8_t kind; // 1 string, 2 data
    std::string key;
    std::string value;
};

std::string Frame(uint64_t messageID, uint32_t flags, const std::vector<WireEntry>& entries);
// Patches the announced payload length of a frame.
std::string WithLength(std::string frame, uint32_t length);

// A raw socket to the service, with a receive timeout as a safety net.
class RawPeer {
public:
    explicit RawPeer(const std::string& path);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return m_fd >= 0; }
    bool Write(const std::string& bytes);
    // Everything until the peer closes; false if it did not close.
    bool ReadUntilClosed(std::string& bytes);

private:
    int m_fd = -1;
};

}
