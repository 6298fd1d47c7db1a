// A graphic's stored picture: the streams of its layout attribute, then the
// picture's size and resolution. A picture that reads writes back to the
// same streams.
#include "FuzzSupport.h"
#include "Trellis/GraphicLayoutObject.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = tn::fuzz::Text(data, size);
    DBBinaryData picture;
    if (!GraphicLayoutObject::ReadPicture(text, picture)) {
        // The raw bytes as a PNG or JPEG stream, as a paste hands them over.
        picture.SetStream(DBBinaryData::Type(size % 2 ? QuadChar::kType_PNG : QuadChar::kType_JPEG),
            std::vector<uint8_t>(data, data + size));
    }
    double width = 0, height = 0, h = 0, v = 0;
    picture.GetImageDimensions(width, height);
    if (picture.GetDPI(h, v))
        TN_FUZZ_CHECK(h > 0 && v > 0);
    DBBinaryData again;
    TN_FUZZ_CHECK(GraphicLayoutObject::ReadPicture(GraphicLayoutObject::WritePicture(picture), again));
    TN_FUZZ_CHECK(again == picture);
    return 0;
}
