/*
 * Turns a rectangle into four fixed lengths and resets right and bottom to their defaults.
 */
#include "DesignSurface/BasicBlockPositionSource.h"

void BasicBlockPositionSource::SetRect(const Vireo::CoordRect& rect)
{
    m_left = Fixed(rect.left);
    m_top = Fixed(rect.top);
    m_width = Fixed(rect.width);
    m_height = Fixed(rect.height);
    m_right = m_bottom = {};
}
