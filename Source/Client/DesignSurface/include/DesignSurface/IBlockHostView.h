/*
 * Sets out the callbacks that let a block view work with its surroundings without knowing their
 * concrete types. A host must supply its bounds, its state, layout scheduling and the style for a
 * rectangle, component and state; every other host question has a default answer. Position values,
 * mouse events and event priority go through separate small interfaces, so a class implements just
 * the roles it plays. Views, events and render types are only forward-declared, so code that uses
 * their members needs their full definitions.
 */
#pragma once

#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <string>

class CSSBlockView;
class IEvent;
class IView;
class IMouseButtonDownEvent;
class IMouseButtonUpEvent;
class IMouseDragEvent;
class IMouseEnterEvent;
class IMouseLeaveEvent;
class RenderStyle;
struct RenderLength;

class IBlockViewImageCacheable;

// What a block view asks of the view that hosts it. The
// defaults are the behaviour of a host that does not override.
class IBlockHostView {
public:
    using Component = Vireo::TNStyle::Component;
    using State = Vireo::TNStyle::State;

    virtual ~IBlockHostView() = default;
    virtual Vireo::CoordRect GetHostBounds() const = 0;
    // Goes through the virtual GetHostBounds, so a host whose container has the same bounds
    // overrides that one alone.
    virtual Vireo::CoordRect GetContainingViewBounds() const { return GetHostBounds(); }
    virtual State GetState() const = 0;
    virtual void ScheduleComponentLayout(bool now, bool force) = 0;
    virtual RenderStyle* GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state) = 0;
    virtual const RenderStyle* GetStyle(const Vireo::CoordRect& rect, Component component, State state) const = 0;
    // Null means that no frame is stored. The default setter discards its frame, so a host that
    // wants caching has to override both methods and key them by the same component and state.
    virtual const Vireo::CoordRect* GetCachedFrame(Component, State) const { return nullptr; }
    virtual void SetCachedFrame(const Vireo::CoordRect&, Component, State) {}
    virtual bool DrawActiveBorders() const { return false; }
    virtual bool DrawBordersAndBackground(Component) const { return true; }
    // Follows the borders by default: a host that answers false to DrawBordersAndBackground for a
    // component loses its inner shadow too, while its outer shadow stays until DrawOuterShadow is
    // overridden.
    virtual bool DrawInnerShadow(Component c) const { return DrawBordersAndBackground(c); }
    virtual bool DrawOuterShadow(Component) const { return true; }
    virtual bool DrawRoundedCorners() const { return true; }
    virtual bool DrawIconOrScrollbar() const { return true; }
    virtual bool ReserveSpaceForOnePtBorder(bool /*isBottom*/) const { return false; }
    virtual bool ReserveSpaceForOnePtInnerBorder() const { return false; }
    virtual bool DrawContent() const { return true; }
    virtual bool AlwaysInstallShadow(CSSBlockView*) const { return false; }
    // Inserts the view into the host's tree, or removes the one installed
    // for the block when given null.
    virtual void InstallShadowView(IView*, CSSBlockView*) {}
    virtual bool IsShadowEnabled(CSSBlockView*) const { return true; }
    virtual bool IsFocusShadowEnabled(CSSBlockView*) const { return true; }
    // The default returns false without writing the colour, so a caller may read it only after
    // true.
    virtual bool HasBackgroundColorOverride(Component, State, igColor*) const { return false; }
    // Here the colour comes from a second call: a host that answers true must also override
    // GetBorderColor, or it reports white.
    virtual bool HasBorderColorOverride(Component, State) const { return false; }
    virtual igColor GetBorderColor(Component, State) const { return igColor::kWhite; }
    virtual bool HasIconColorOverride(Component, State, igColor*) const { return false; }
    virtual bool ShouldUseClassicFocusLayout(Component) const { return false; }
    virtual bool IsCoreTableView() const { return false; }
    virtual bool IsInHeaderOrFooterOrNav() const { return false; }
    virtual bool IsLayoutMode() const { return false; }
    // True alone yields no frame, since GetCachedFrame still answers null by default.
    virtual bool ShouldUseCachedLayout(Component) const { return true; }
    virtual bool ForceBorderToRenderWithPath() const { return false; }
    virtual IBlockViewImageCacheable* GetBlockViewImageCacheable() const { return nullptr; }
};

// Position properties in place of the style's (option items, slide dots).
class IBlockPositionSource {
public:
    virtual ~IBlockPositionSource() = default;
    virtual int32_t Position() const = 0;
    virtual int32_t FloatValue() const = 0;
    virtual int32_t ClearValue() const = 0;
    // Lengths are returned by reference, so the source must keep them as lasting objects; a
    // temporary would dangle.
    virtual const RenderLength& Width() const = 0;
    virtual const RenderLength& Height() const = 0;
    virtual int32_t BoxSizing() const = 0;
    virtual const RenderLength& Left() const = 0;
    virtual const RenderLength& Top() const = 0;
    virtual const RenderLength& Right() const = 0;
    virtual const RenderLength& Bottom() const = 0;
};

// Takes a block's mouse events.
class IBlockViewDelegate {
public:
    virtual ~IBlockViewDelegate() = default;
    virtual void OnMouseDrag(CSSBlockView*, const IMouseDragEvent*) {}
    virtual void OnMouseDown(CSSBlockView*, const IMouseButtonDownEvent*) {}
    virtual void OnMouseUp(CSSBlockView*, const IMouseButtonUpEvent*) {}
    virtual void OnMouseEnter(CSSBlockView*, const IMouseEnterEvent*) {}
    virtual void OnMouseLeave(CSSBlockView*, const IMouseLeaveEvent*) {}
    virtual void OnEndMouseTracking() {}
    virtual int32_t GetViewType() const { return 0; }
    virtual bool IsChecked() const { return false; }
    virtual int16_t GetOptionIndex() const { return -1; }
    // The default leaves the string untouched, so whatever the caller put there remains.
    virtual void GetDisplayText(std::string&) const {}
};

class IEventPriorityView {
public:
    virtual ~IEventPriorityView() = default;
    virtual bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const = 0;
};
