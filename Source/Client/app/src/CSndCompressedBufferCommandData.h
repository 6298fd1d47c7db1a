#pragma once

#include "ISndData.h"

// A compressed sound header (encode 0xFE) with its samples inline at offset 64. The
// header must have at least kHeaderSize bytes available.
class CSndCompressedBufferCommandData : public ISndData {
public:
    static constexpr size_t kHeaderSize = 64;

    CSndCompressedBufferCommandData(const uint8_t* header, size_t available) : m_header(header), m_available(available)
    {
    }

    uint32_t GetNumOfChannels() const override;
    uint32_t GetSampleRate() const override;
    uint32_t GetBitsPerSample() const override;
    uint32_t GetNumOfFrames() const override;
    uint32_t GetFormatType() const override;
    const uint8_t* GetSoundData() const override;
    size_t GetSoundDataAvailable() const override;

private:
    const uint8_t* m_header;
    size_t m_available;
};
