#pragma once

#include "Trellis/TNStyle.h"

#include <cstdint>

namespace Vireo {
class LayoutObject;
}
class LayoutObjectRenderProxy;
class RenderStyle;

// What a render proxy and its manager ask of the layout object view that
// the proxy serves. The view is found by id; rows are record ids (0 none).
class IRenderProxyView {
public:
    virtual ~IRenderProxyView() = default;

    // The proxy the view made through its manager, or null.
    virtual LayoutObjectRenderProxy* GetProxy() const = 0;
    virtual uint64_t GetMainRow() const = 0;
    virtual uint64_t GetPortalRow() const { return 0; }
    virtual const Vireo::LayoutObject* GetLayoutObject() const = 0;
    // Views without a behaviour show no repetition.
    virtual bool HasBehavior() const { return true; }
    virtual int16_t GetRepetition() const = 0;
    virtual void CreateChildLayoutObjectViewsIfNeeded(bool force) { (void)force; }
    virtual void OnNewRenderStyleCreated(const RenderStyle&, Vireo::TNStyle::Component, Vireo::TNStyle::State) {}
};
