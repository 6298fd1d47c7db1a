#include "CSndStandardBufferCommandData.h"

#include <cstring>

namespace {

uint32_t Read32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

uint32_t CSndStandardBufferCommandData::GetNumOfChannels() const
{
    return 1;
}

uint32_t CSndStandardBufferCommandData::GetSampleRate() const
{
    return Read32(m_header + 8) >> 16;
}

uint32_t CSndStandardBufferCommandData::GetBitsPerSample() const
{
    return 8;
}

uint32_t CSndStandardBufferCommandData::GetNumOfFrames() const
{
    return Read32(m_header + 4);
}

uint32_t CSndStandardBufferCommandData::GetFormatType() const
{
    return SndFourCC("NONE");
}

const uint8_t* CSndStandardBufferCommandData::GetSoundData() const
{
    return m_header + kHeaderSize;
}

size_t CSndStandardBufferCommandData::GetSoundDataAvailable() const
{
    return m_available - kHeaderSize;
}
