#pragma once

#include "Plinth/CoordGeometry.h"

class MajorColumnHandle;

// What the grip of the first print column asks of the part manager while
// it is dragged; points are in the handle's coordinates.
class IMajorColumnHandleDelegate {
public:
    virtual ~IMajorColumnHandleDelegate() = default;
    virtual bool ShouldIgnoreMouseEvents() = 0;
    virtual bool CanModifyLayout() = 0;
    virtual void AutoScroll(MajorColumnHandle& handle, const Vireo::CoordPoint& screen) = 0;
    virtual void WillDragMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point) = 0;
    virtual void DraggingMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point) = 0;
    virtual void DidDragMajorColumnHandle(MajorColumnHandle& handle, const Vireo::CoordPoint& point) = 0;
};
