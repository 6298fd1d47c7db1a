#pragma once

#include "Lattice/IView.h"

#include <cstdint>

class LayoutObjectRenderProxy;

// Fetches the display text of a proxy's object for its row: a field's
// value as text of the window's locale, or its placeholder when empty.
class TextDataFetchRequest {
public:
    TextDataFetchRequest(LayoutObjectRenderProxy& proxy, uint32_t objectKey, IView::ViewID viewID)
        : m_proxy(proxy), m_objectKey(objectKey), m_viewID(viewID) {}

    void ProcessImmediately();

private:
    LayoutObjectRenderProxy& m_proxy;
    uint32_t m_objectKey;
    IView::ViewID m_viewID;
};
