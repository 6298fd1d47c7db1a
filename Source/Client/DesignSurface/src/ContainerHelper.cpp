/*
 * Picks icon sizes and resource variants by height, switching at 64.
 */
#include "DesignSurface/ContainerHelper.h"

#include <algorithm>

// The margin grows at 64, so the size drops there: 63 gives 31, 64 gives 16, 80 gives 32.
double ContainerHelper::GetIconDimension(double height)
{
    double d = height < 64 ? height - 32 : height - 48;
    return std::clamp(d, 16.0, 48.0);
}

std::string ContainerHelper::GetFullResourceName(const std::string& name, const Vireo::CoordRect& rect)
{
    return name + (rect.height < 64 ? "_14x14" : "_32x32");
}

std::unique_ptr<ByteBuffer> ContainerHelper::LoadResourceByteBufferForRect(const std::string& name,
    const Vireo::CoordRect& rect)
{
    std::string full = GetFullResourceName(name, rect);
    if (full.size() >= 256)
        return nullptr;
    return DSCreateResourceByteBufferFromName(full.c_str());
}
