/*
 * Keeps an item's state as a bit mask and hit-tests points against its frame.
 */
#include "DesignSurface/OptionItemController.h"

// Returns true only when the mask changes: setting 0x2 on 0x3 returns false.
bool OptionItemController::SetState(uint8_t bit, bool on)
{
    const uint8_t next = on ? uint8_t(m_state | bit) : uint8_t(m_state & ~bit);
    if (next == m_state)
        return false;
    m_state = next;
    return true;
}

bool OptionItemController::Contains(const Vireo::CoordPoint& point) const
{
    return point.x >= m_frame.left && point.x < m_frame.left + m_frame.width && point.y >= m_frame.top
        && point.y < m_frame.top + m_frame.height;
}
