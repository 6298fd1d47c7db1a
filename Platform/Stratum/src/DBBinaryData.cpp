#include "Stratum/DBBinaryData.h"

#include <algorithm>

namespace Vireo {

namespace {

uint32_t Big(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | b[at + size_t(i)];
    return v;
}

bool PngSize(const std::vector<uint8_t>& b, double& w, double& h)
{
    static const uint8_t kSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (b.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin()))
        return false;
    w = Big(b, 16, 4);
    h = Big(b, 20, 4);
    return true;
}

bool GifSize(const std::vector<uint8_t>& b, double& w, double& h)
{
    if (b.size() < 10 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F')
        return false;
    w = b[6] | b[7] << 8;
    h = b[8] | b[9] << 8;
    return true;
}

bool JpegSize(const std::vector<uint8_t>& b, double& w, double& h)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    size_t at = 2;
    while (at + 9 < b.size()) {
        if (b[at] != 0xFF)
            return false;
        const uint8_t marker = b[at + 1];
        const size_t length = Big(b, at + 2, 2);
        // Start of a frame, except the table and coding markers in that range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            h = Big(b, at + 5, 2);
            w = Big(b, at + 7, 2);
            return true;
        }
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

}

void DBBinaryData::GetImageDimensions(double& width, double& height, int) const
{
    width = height = 0;
    if (const auto* size = GetStream(Type("SIZE")); size && size->size() >= 8) {
        width = Big(*size, 0, 4);
        height = Big(*size, 4, 4);
        return;
    }
    for (const StreamType& t : m_order) {
        const std::vector<uint8_t>& b = m_streams.at(t);
        if (PngSize(b, width, height) || GifSize(b, width, height) || JpegSize(b, width, height))
            return;
    }
    width = height = 0;
}

void DBBinaryData::SetStream(StreamType t, std::vector<uint8_t> data)
{
    if (m_streams.insert_or_assign(t, std::move(data)).second)
        m_order.push_back(t);
}

void DBBinaryData::RemoveStream(StreamType t)
{
    if (m_streams.erase(t))
        std::erase(m_order, t);
}

const std::vector<uint8_t>* DBBinaryData::GetStream(StreamType t) const
{
    auto it = m_streams.find(t);
    return it == m_streams.end() ? nullptr : &it->second;
}

}
