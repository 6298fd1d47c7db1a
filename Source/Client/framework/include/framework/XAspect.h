#pragma once

#include <cstdint>

// The base of notification records; observers recognise a record by its
// four-character signature ("XWND", "XLST").
class XAspect {
public:
    explicit constexpr XAspect(uint32_t signature = 0) : m_signature(signature) {}

    uint32_t GetSignature() const { return m_signature; }

    // The signature whose four bytes in memory spell the text, so that it
    // reads the same however it was built.
    static constexpr uint32_t MakeSignature(const char (&text)[5])
    {
        return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) | static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8
            | static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
    }

protected:
    ~XAspect() = default;

private:
    uint32_t m_signature;
};
