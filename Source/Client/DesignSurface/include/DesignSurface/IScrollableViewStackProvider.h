/*
 * Lets a stack be entered at a y and walked from a known place to its neighbours, with views made
 * by type key and tied to a place in a separate call.
 */
#pragma once

#include "Lattice/IView.h"

class IStackedScrollableViewInstanceInfo;
class IStackedScrollableViewTypeKey;
class StackedScrollableViewInfo;

// Tells a stack manager what its document holds and makes its views.
class IScrollableViewStackProvider {
public:
    virtual ~IScrollableViewStackProvider() = default;
    virtual bool GetViewAfter(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& current) = 0;
    virtual bool GetViewBefore(StackedScrollableViewInfo& out, const IStackedScrollableViewInstanceInfo& current) = 0;
    virtual bool GetViewAt(StackedScrollableViewInfo& out, const double& y) = 0;
    // Gets no instance, so the new view can't be told its place here; SetupView and RefreshView
    // are the calls that name one.
    virtual IViewReference CreateView(const IStackedScrollableViewTypeKey& key) = 0;
    virtual void SetupView(IView* view, const IStackedScrollableViewTypeKey& key,
        const IStackedScrollableViewInstanceInfo& instance, bool sizeChanged) = 0;
    virtual void RefreshView(IView* view, const IStackedScrollableViewTypeKey& key,
        const IStackedScrollableViewInstanceInfo& instance) = 0;
    virtual bool ShouldRetireView(const IStackedScrollableViewInstanceInfo& instance) = 0;
};
