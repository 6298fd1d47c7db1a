#pragma once

#include <cstddef>
#include <cstdint>

// One buffer of samples described by a sound header in machine order.
class ISndData {
public:
    virtual ~ISndData() = default;

    virtual uint32_t GetNumOfChannels() const = 0;
    virtual uint32_t GetSampleRate() const = 0;
    virtual uint32_t GetBitsPerSample() const = 0;
    virtual uint32_t GetNumOfFrames() const = 0;
    virtual uint32_t GetFormatType() const = 0;
    virtual const uint8_t* GetSoundData() const = 0;
    // The bytes from GetSoundData to the end of the resource.
    virtual size_t GetSoundDataAvailable() const = 0;
};

constexpr uint32_t SndFourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8
        | uint32_t(uint8_t(code[3]));
}
