#pragma once

#include "Plinth/CoordGeometry.h"

#include <vector>

class IGraphics;
class IView;
class TNDocWindow;

// What the rendering policy of a document window's root needs of its back end.
class ITopLevelViewRenderingHost {
public:
    virtual ~ITopLevelViewRenderingHost() = default;
    virtual bool NativeHostExists() const = 0;
    virtual std::vector<Vireo::CoordRect> GetDisplayRects() const = 0;
    virtual void ClearDisplayRects() = 0;
    virtual void InvalidateRectViaOS(const Vireo::CoordRect& rect) = 0;
    virtual void DisplayRectViaOS(const Vireo::CoordRect& rect) = 0;
    // No software back buffer: null.
    virtual IGraphics* AcquireBackBufferGraphics() { return nullptr; }
    virtual void ReleaseBackBufferGraphics() {}
    virtual void AssureProperSizedSoftwareBackingStoreExists() {}
    virtual Vireo::CoordRect GetSoftwareBackingStoreRect() const { return {}; }
    virtual IView* GetIView() = 0;
    virtual TNDocWindow* GetTNDocWindow() const = 0;
    virtual void ScrollBackingStore() {}
};
