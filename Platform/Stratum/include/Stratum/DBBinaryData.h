#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vireo {

// The content of a container value: typed streams ("FILE", "JPEG", "SIZE"
// ...), each a byte string.
class DBBinaryData {
public:
    using StreamType = std::array<char, 4>;
    static StreamType Type(const char (&t)[5]) { return { t[0], t[1], t[2], t[3] }; }

    bool IsEmpty() const { return m_streams.empty(); }
    size_t GetStreamCount() const { return m_streams.size(); }
    bool HasStream(StreamType t) const { return m_streams.count(t) != 0; }
    const std::vector<uint8_t>* GetStream(StreamType t) const;
    void SetStream(StreamType t, std::vector<uint8_t> data) { m_streams[t] = std::move(data); }
    void RemoveStream(StreamType t) { m_streams.erase(t); }
    void Clear() { m_streams.clear(); }
    const std::map<StreamType, std::vector<uint8_t>>& Streams() const { return m_streams; }
    friend bool operator==(const DBBinaryData&, const DBBinaryData&) = default;

private:
    std::map<StreamType, std::vector<uint8_t>> m_streams;
};

}
