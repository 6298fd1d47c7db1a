/*
 * Takes in raw bytes only when they are exactly kSize long; otherwise the old content stays.
 */
#include "DesignSurface/DragSourceInfo.h"

#include <cstring>

bool DragSourceInfo::SetBytes(const void* data, size_t size)
{
    if (!data || size != kSize)
        return false;
    std::memcpy(m_bytes.data(), data, kSize);
    return true;
}
