// The converter service's frame decoder. A frame that decodes encodes back
// to the same bytes.
#include "FuzzSupport.h"
#include "XPCFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < XPC::kFrameHeaderBytes)
        return 0;
    std::optional<uint32_t> length = XPC::FramePayloadLength(data);
    if (!length || *length != size - XPC::kFrameHeaderBytes)
        return 0;
    XPC::FrameHeader header;
    Vireo::RefCountedObjPtr<XPC::Dictionary> message
        = XPC::DecodeFramePayload(data + XPC::kFrameHeaderBytes, *length, header);
    if (!message)
        return 0;
    std::optional<std::vector<uint8_t>> encoded = XPC::EncodeFrame(*message, header);
    TN_FUZZ_CHECK(encoded.has_value());
    TN_FUZZ_CHECK(*encoded == std::vector<uint8_t>(data, data + size));
    return 0;
}
