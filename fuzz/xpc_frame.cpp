// The converter service's frame decoder. A frame that decodes encodes to a
// frame of the same size that decodes and encodes to itself; when its keys
// come in the encoder's (ascending) order, to the very same bytes.
#include "FuzzSupport.h"
#include "XPCFrame.h"

namespace {

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Whether the entries of a decoded frame's payload have ascending keys.
bool KeysAscending(const uint8_t* payload, size_t length)
{
    size_t at = 24;
    std::string previous;
    for (uint32_t i = 0, n = Get32(payload + 20); i < n; ++i) {
        uint32_t keyLength = Get32(payload + at + 1);
        std::string key(reinterpret_cast<const char*>(payload + at + 5), keyLength);
        at += 5 + keyLength;
        at += 4 + Get32(payload + at);
        if (i > 0 && key <= previous)
            return false;
        previous = key;
    }
    return at == length;
}

std::optional<std::vector<uint8_t>> RoundTrip(const uint8_t* frame, size_t size)
{
    if (size < XPC::kFrameHeaderBytes)
        return std::nullopt;
    std::optional<uint32_t> length = XPC::FramePayloadLength(frame);
    if (!length || *length != size - XPC::kFrameHeaderBytes)
        return std::nullopt;
    XPC::FrameHeader header;
    Vireo::RefCountedObjPtr<XPC::Dictionary> message
        = XPC::DecodeFramePayload(frame + XPC::kFrameHeaderBytes, *length, header);
    if (!message)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> encoded = XPC::EncodeFrame(*message, header);
    TN_FUZZ_CHECK(encoded.has_value());
    return encoded;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<std::vector<uint8_t>> encoded = RoundTrip(data, size);
    if (!encoded)
        return 0;
    TN_FUZZ_CHECK(encoded->size() == size);
    if (KeysAscending(data + XPC::kFrameHeaderBytes, size - XPC::kFrameHeaderBytes))
        TN_FUZZ_CHECK(*encoded == std::vector<uint8_t>(data, data + size));
    std::optional<std::vector<uint8_t>> again = RoundTrip(encoded->data(), encoded->size());
    TN_FUZZ_CHECK(again && *again == *encoded);
    return 0;
}
