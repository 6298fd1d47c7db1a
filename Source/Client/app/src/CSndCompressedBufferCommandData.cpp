#include "CSndCompressedBufferCommandData.h"

#include <cstring>

namespace {

uint32_t Read32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t Read16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

} // namespace

uint32_t CSndCompressedBufferCommandData::GetNumOfChannels() const
{
    return Read32(m_header + 4);
}

uint32_t CSndCompressedBufferCommandData::GetSampleRate() const
{
    return Read32(m_header + 8) >> 16;
}

uint32_t CSndCompressedBufferCommandData::GetBitsPerSample() const
{
    return Read16(m_header + 62);
}

uint32_t CSndCompressedBufferCommandData::GetNumOfFrames() const
{
    return Read32(m_header + 22);
}

uint32_t CSndCompressedBufferCommandData::GetFormatType() const
{
    return Read32(m_header + 40);
}

const uint8_t* CSndCompressedBufferCommandData::GetSoundData() const
{
    return m_header + kHeaderSize;
}

size_t CSndCompressedBufferCommandData::GetSoundDataAvailable() const
{
    return m_available - kHeaderSize;
}
