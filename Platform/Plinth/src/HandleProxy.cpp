/*
 * Lends pointers into a handle's block and keeps it locked, by a count, until the last one is
 * released.
 */
#include "Plinth/HandleProxy.h"

namespace Vireo {

bool HandleProxy::SetSize(size_t size)
{
    // A block with pointers lent out is not resized.
    if (!m_handle || m_lockDepth > 0 || !H_SetHandleSize(m_handle, size))
        return false;
    m_size = size;
    return true;
}

uint8_t* HandleProxy::GetPositionPtr(size_t pos)
{
    if (!m_handle || !*m_handle || pos > m_size)
        return nullptr;
    if (m_lockDepth++ == 0)
        H_Lock(m_handle);
    return reinterpret_cast<uint8_t*>(*m_handle) + pos;
}

void HandleProxy::ReleasePositionPtr()
{
    if (m_lockDepth > 0 && --m_lockDepth == 0)
        H_Unlock(m_handle);
}

}
