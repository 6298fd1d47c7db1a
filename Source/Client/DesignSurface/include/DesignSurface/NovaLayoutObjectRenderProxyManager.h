#pragma once

#include "DesignSurface/LayoutObjectRenderProxyManager.h"

#include <cstdint>

// The render-proxy manager that the desktop program's windows create, two
// per window: one for the screen, one for printing and preview.
class NovaLayoutObjectRenderProxyManager : public LayoutObjectRenderProxyManager {
public:
    using LayoutObjectRenderProxyManager::LayoutObjectRenderProxyManager;

    // The proxy whose text the shared text object holds last.
    uint64_t GetLastProxyIDForSharedTextObject() const { return m_lastSharedTextProxyID; }
    void SetLastProxyIDForSharedTextObject(uint64_t id) { m_lastSharedTextProxyID = id; }

private:
    uint64_t m_lastSharedTextProxyID = 0;
};
