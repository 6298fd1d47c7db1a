// Binary values stored on their own, and BMP pictures from memory: stored
// bytes decode to a value that encodes back to the same bytes, or are
// refused; a bitmap loads with its dimensions, or adds nothing.
#include "FuzzSupport.h"
#include "Stratum/DBBinaryData.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    if (data[0] & 1) {
        Vireo::DBBinaryData picture;
        if (picture.LoadImageFromMemory(bytes, length, Vireo::QuadChar::kType_BMP)) {
            TN_FUZZ_CHECK(picture.IsEmpty());
            return 0;
        }
        double w = 0, h = 0;
        picture.GetImageDimensions(w, h);
        TN_FUZZ_CHECK(w >= 1 && h >= 1 && w <= 16384 && h <= 16384);
        return 0;
    }
    Vireo::DBBinaryData value;
    value.SetStream(Vireo::DBBinaryData::Type("FILE"), { 1, 2, 3 });
    const Vireo::DBBinaryData before = value;
    if (!Vireo::DBBinaryData::DecodeStored(bytes, length, value)) {
        TN_FUZZ_CHECK(value == before);
        return 0;
    }
    const std::vector<uint8_t> again = value.EncodeStored();
    TN_FUZZ_CHECK(again == std::vector<uint8_t>(bytes, bytes + length));
    return 0;
}
