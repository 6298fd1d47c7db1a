#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vireo {

// The content of a container value: typed streams ("FILE", "JPEG", "SIZE"
// ...), each a byte string, kept in the order they were added (a stream
// set again keeps its place).
class DBBinaryData {
public:
    using StreamType = std::array<char, 4>;
    static StreamType Type(const char (&t)[5]) { return { t[0], t[1], t[2], t[3] }; }

    bool IsEmpty() const { return m_streams.empty(); }
    size_t GetStreamCount() const { return m_streams.size(); }
    bool HasStream(StreamType t) const { return m_streams.count(t) != 0; }
    const std::vector<uint8_t>* GetStream(StreamType t) const;
    void SetStream(StreamType t, std::vector<uint8_t> data);
    void RemoveStream(StreamType t);
    void Clear()
    {
        m_streams.clear();
        m_order.clear();
    }
    // The picture's size in points: a dimensions stream when there is one,
    // else read from the header of a PNG, GIF or JPEG stream; 0 by 0 when
    // none tells. The adjustment type is accepted for callers that pass it.
    void GetImageDimensions(double& width, double& height, int dpiAdjustment = 1) const;
    // The stream types in stored order.
    const std::vector<StreamType>& GetStreamOrder() const { return m_order; }
    const std::map<StreamType, std::vector<uint8_t>>& Streams() const { return m_streams; }
    friend bool operator==(const DBBinaryData&, const DBBinaryData&) = default;

private:
    std::map<StreamType, std::vector<uint8_t>> m_streams;
    std::vector<StreamType> m_order;
};

}
