// The SVG reader and renderer: what parses is drawn onto a small bitmap.
#include "DesignSurface/SVGImage.h"
#include "DesignSurface/SVGParser.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SVGParser parser(tn::fuzz::Text(data, size));
    std::unique_ptr<SVGImage> image = parser.Parse();
    if (!image)
        return 0;
    image->RenderAsBitmapImage({ 24, 24 }, nullptr);
    return 0;
}
