/*
 * Draws a CSS-style box through a graphics context and a render style that it holds by reference,
 * so both must outlive the renderer. Callers first choose the parts with flags, colour overrides
 * and an inner shadow, then call a render method; these settings stay in the object until they are
 * changed. The box's rectangle comes from an override when one is present, otherwise from the
 * style. Many of the drawing and geometry steps are virtual, so a subclass can replace one and
 * keep the rest.
 */
#pragma once

#include "DesignSurface/RenderStyle.h"

#include <optional>

class IGraphics;
class IView;

// Paints one CSS-style box of a render style: background colour and fill
// layers, borders with their styles and rounded corners, the active
// outline; and answers the box's geometry. A short-lived value: one per
// drawing call.
class CSSBoxRenderer {
public:
    // Bits of one mask, so values can be joined with | and passed together. The three override
    // bits record that a colour was set: the colours start as black and cannot show it themselves.
    enum Flag : uint32_t {
        kDrawActiveOutline = 1u << 0, kDrawBorder = 1u << 1, kAllowRounded = 1u << 2, kSuppressTop = 1u << 3,
        kSuppressRight = 1u << 4, kSuppressBottom = 1u << 5, kSuppressLeft = 1u << 6, kDrawBackground = 1u << 7,
        kRightUsesRepeatBorder = 1u << 8, kBottomUsesRepeatBorder = 1u << 9, kUseBackgroundOverride = 1u << 10,
        kUseBorderOverride = 1u << 11, kDrawingActiveOutline = 1u << 12, kEmittingShadowClip = 1u << 13,
        kCoreTableView = 1u << 14, kCornersToTopAndBottom = 1u << 15, kNoSmallRenderPadding = 1u << 16,
        kKeepColours = 1u << 17, kHeaderFooterOrNav = 1u << 18, kBordersAsPaths = 1u << 19,
        kUseIconOverride = 1u << 20
    };

    CSSBoxRenderer(IGraphics& g, const RenderStyle& style, bool coreTableView, bool noSmallRenderPadding,
        bool headerFooterOrNav, bool keepColours);
    virtual ~CSSBoxRenderer() = default;

    // Other bits keep their state. With kDrawBorder (2) and kAllowRounded (4) set the mask is 6;
    // turning kAllowRounded off leaves 2.
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    // For a joined mask this is true as soon as one of its bits is set.
    bool HasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
    uint32_t GetFlags() const { return m_flags; }
    // Stores the colour and raises its flag together; clearing the flag later through SetFlag
    // leaves the colour stored.
    void SetBackgroundColorOverride(const igColor& c) { m_backgroundOverride = c; SetFlag(kUseBackgroundOverride, true); }
    void SetBorderColorOverride(const igColor& c) { m_borderOverride = c; SetFlag(kUseBorderOverride, true); }
    void SetIconColorOverride(const igColor& c) { m_iconOverride = c; SetFlag(kUseIconOverride, true); }
    // The block's inset shadow view and the style whose padding edge clips it.
    void SetInnerShadow(IView* shadowView, const RenderStyle* clipStyle)
    {
        // Both pointers are borrowed, so their objects must outlive any drawing that uses them.
        m_shadowView = shadowView;
        m_clipStyle = clipStyle;
    }

    virtual void RenderBox();
    // A subclass that overrides one RenderBox overload hides the other by name unless it adds a
    // using declaration.
    virtual void RenderBox(const Vireo::CoordRect& rect);
    // Fills black inside the padding edge, or with ring set between the
    // largest shadow rect of the style's shadow and the padding edge.
    virtual void RenderMaskForInnerBorder(bool ring, const RenderStyle* shadowStyle = nullptr);
    virtual void RenderMaskForInnerBorder(const Vireo::CoordRect& rect, bool ring, const RenderStyle* shadowStyle = nullptr);

    virtual Vireo::CoordSize TopLeftRadii() const;
    virtual Vireo::CoordSize TopRightRadii() const;
    virtual Vireo::CoordSize BottomRightRadii() const;
    virtual Vireo::CoordSize BottomLeftRadii() const;
    virtual void EmitBorderEdgePath();
    virtual void EmitPaddingEdgePath(bool bleed);
    void EmitPaddingEdgePath(const Vireo::CoordRect& rect, bool bleed);
    virtual Vireo::CoordRect HomogeneousRect(bool includeBorders) const;
    virtual Vireo::CoordRect GetMaxShadowRect(const ShadowData& shadow, const Vireo::CoordRect* rect, bool inset) const;

    float BorderTopWidth() const;
    float BorderRightWidth() const;
    float BorderBottomWidth() const;
    float BorderLeftWidth() const;
    BorderValue BorderForEdge(int edge) const;

    void RenderBorderStroke(const BorderValue& value, float width, bool ring);
    // Static: the line helpers work on the graphics passed in and need no box or flags.
    static void SetLineDash(IGraphics& g, int32_t style, double width, double length);
    static void SetLineDashForLines(IGraphics& g, int32_t style, double width, double length, double phase, bool fit);
    static void DrawLine(IGraphics& g, int32_t style, const igColor& color, double width, Vireo::CoordPoint from,
        Vireo::CoordPoint to, bool doubled);

    virtual void ClipToEdgeRect(int edge);
    virtual void ClipToEdgeQuadrant(int edge);
    virtual void ClipToEdgeQuadrants(int a, int b);
    void ClipToEdgeQuadrants(int a, int b, const Vireo::CoordRect& rect);

    // The override counts by its presence, so even an empty rectangle wins over the style's. The
    // fallback reads m_style directly: a subclass returning another style from Style() does not
    // change it.
    Vireo::CoordRect GetRect() const { return m_rectOverride ? *m_rectOverride : m_style.GetRect(); }
    virtual Vireo::CoordRect GetFillBleedRect() const { return GetRect(); }
    virtual const RenderStyle& Style() const { return m_style; }
    virtual igColor GetBorderColor(const BorderValue& v) const;
    virtual bool IsRounded() const;
    // Padding that keeps thin borders visible when zoomed out.
    void SmallRenderPadding(double& px, double& py) const;

protected:
    virtual void RenderBoxBase();
    virtual void RenderBackground();
    virtual void RenderBorder();
    virtual void RenderInnerShadow();
    void RenderBackgroundLayer(const FillLayer& layer);
    igColor DeviceColor(const igColor& c) const;
    void FillRing(const igColor& c);

    IGraphics& m_g;

private:
    bool IsSuppressed(int edge) const;
    bool IsTableCellBelow() const { return HasFlag(kCoreTableView) && !HasFlag(kHeaderFooterOrNav); }

    const RenderStyle& m_style;
    std::optional<Vireo::CoordRect> m_rectOverride;
    igColor m_backgroundOverride = igColor::kBlack, m_borderOverride = igColor::kBlack, m_iconOverride = igColor::kBlack;
    IView* m_shadowView = nullptr;
    const RenderStyle* m_clipStyle = nullptr;
    // Has no initializer here, so a constructor must set it before SetFlag or HasFlag reads it.
    uint32_t m_flags;
};
