#pragma once

#include "Plinth/CoordGeometry.h"

class GuideView;
class IView;

// What a guide view asks of whoever keeps the guide: whether it may be
// touched, its limits, and what its selection, drag and menu do. Screen
// points are the view system's screen coordinates.
class IGuideViewDelegate {
public:
    virtual bool ShouldIgnoreMouseEvents() = 0;
    virtual bool AllowGuideModification() = 0;
    virtual void OnContextMenu(const Vireo::CoordPoint& screen) = 0;
    virtual Vireo::Coord MinimalPosition(const GuideView& view) = 0;
    virtual Vireo::Coord MaximalPosition(const GuideView& view) = 0;
    virtual void SelectedGuide(GuideView& view) = 0;
    virtual void SelectedGuidePositionChanging(const Vireo::CoordPoint& screen) = 0;
    virtual void SelectedGuidePositionChanged(const Vireo::CoordPoint& screen) = 0;
    virtual void AutoScrollGuide(GuideView& view, const Vireo::CoordPoint& screen) = 0;
    virtual void ToggleSelectedGuideGlobal() = 0;
    virtual void ToggleSelectedGuideLocked() = 0;
    virtual void RemoveSelectedGuide() = 0;
    virtual bool IsSelectedGuideGlobal() const = 0;
    virtual bool IsSelectedGuideLocked() const = 0;
    virtual void TakeSnapshotForUndo() = 0;
    virtual void RemoveLastSnapshot() = 0;
    virtual IView* DelegateEventView() = 0;
    virtual ~IGuideViewDelegate() = default;
};
