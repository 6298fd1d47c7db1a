// Drawing of CSSBlockView.
#include "DesignSurface/CSSBlockView.h"

#include "DesignSurface/CSSBoxRenderer.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/InnerShadowMaskView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ShadowView.h"
#include "Lattice/ViewSystem.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

using T = Vireo::TNStyle;

void CSSBlockView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    cairo_set_antialias(graphics.GetCairoContext(), CAIRO_ANTIALIAS_DEFAULT);
    if (GetStyle())
        DoRender(graphics);
}

void CSSBlockView::DoRender(IGraphics& graphics)
{
    Vireo::CoordRect b = GetBounds();
    const RenderStyle* style = GetStyle();
    if (b.width <= 0 || b.height <= 0 || !style)
        return;
    // The button-group flag needs the owning layout object view,
    // which does not exist yet: off.
    // An inset shadow the style asks for but that is not installed yet.
    if (ShouldDrawInnerShadow() && !m_shadowView) {
        // UpdateObjectStyleInfoIfNeeded returns at once while m_styleChanged is clear, so the mark
        // is set by hand; true limits the work to the shadow views.
        m_styleChanged = true;
        UpdateObjectStyleInfoIfNeeded(true);
    }
    // The mask follows the block's size.
    if (m_maskView && m_shadowView) {
        m_maskView->UpdateBounds();
        if (m_shadowView->GetFrame() != b)
            m_shadowView->SetFrame(b);
    }
    CSSBoxRenderer r(graphics, *style, m_host->IsCoreTableView(), false, m_host->IsInHeaderOrFooterOrNav(), false);
    InitBoxRenderer(r);
    // Comes after InitBoxRenderer so that black replaces a background colour set there by the
    // host.
    if (m_component == T::kSelf && (m_drawingSilhouette || graphics.DrawsBlack()) && m_host->DrawBordersAndBackground(m_component))
        r.SetBackgroundColorOverride(igColor::kBlack);
    r.RenderBox();
}

// Shared by DoRender, GetHomogeneousRect and the clip view, so the painted box, the measured area
// and the clip path use the same borders, corners and overrides. The host must be set.
void CSSBlockView::InitBoxRenderer(CSSBoxRenderer& r) const
{
    State state = m_host->GetState();
    r.SetFlag(CSSBoxRenderer::kDrawActiveOutline, m_component == T::kSelf && m_host->DrawActiveBorders());
    igColor c { 0, 0, 0, 1 };
    if (m_host->HasBackgroundColorOverride(m_component, state, &c))
        r.SetBackgroundColorOverride(c);
    if (m_host->HasBorderColorOverride(m_component, state))
        r.SetBorderColorOverride(m_host->GetBorderColor(m_component, state));
    igColor icon { 0, 0, 0, 1 };
    if (m_host->HasIconColorOverride(m_component, state, &icon))
        r.SetIconColorOverride(icon);
    bool bordersAndBackground = m_host->DrawBordersAndBackground(m_component);
    r.SetFlag(CSSBoxRenderer::kDrawBorder, bordersAndBackground);
    r.SetFlag(CSSBoxRenderer::kDrawBackground, bordersAndBackground);
    r.SetFlag(CSSBoxRenderer::kAllowRounded, m_host->DrawRoundedCorners());
    r.SetFlag(CSSBoxRenderer::kSuppressTop, m_suppressed[0]);
    r.SetFlag(CSSBoxRenderer::kSuppressRight, m_suppressed[1]);
    r.SetFlag(CSSBoxRenderer::kSuppressBottom, m_suppressed[2]);
    r.SetFlag(CSSBoxRenderer::kSuppressLeft, m_suppressed[3]);
    r.SetFlag(CSSBoxRenderer::kRightUsesRepeatBorder, m_rightRepeated);
    r.SetFlag(CSSBoxRenderer::kBottomUsesRepeatBorder, m_bottomRepeated);
    r.SetFlag(CSSBoxRenderer::kCornersToTopAndBottom, !m_bottomRepeated);
    r.SetFlag(CSSBoxRenderer::kBordersAsPaths, m_host->ForceBorderToRenderWithPath());
    // The inner shadow needs the shadow view and the mask together; DoRender brings both to the
    // block's size first.
    if (m_shadowView && m_maskView && ShouldDrawInnerShadow())
        r.SetInnerShadow(m_shadowView.get(), m_maskView->GetStyleForClip());
}

bool CSSBlockView::ShouldDrawInnerShadow() const
{
    if (!m_host || !m_host->IsShadowEnabled(const_cast<CSSBlockView*>(this)))
        return false;
    const RenderStyle* inner = GetStyleForInnerShadow();
    if (!inner || !inner->HasShadow() || !inner->Shadow().inset || !m_host->DrawBordersAndBackground(m_component))
        return false;
    return m_host->DrawInnerShadow(m_component);
}

// The block's own style has first claim; the inner shadow style is tried only if that one installs
// nothing and the two differ. With shadows disabled both are null, which removes an installed
// outer shadow.
void CSSBlockView::UpdateShadowViews()
{
    const bool enabled = m_host && m_host->IsShadowEnabled(this);
    const RenderStyle* s = enabled ? GetStyle() : nullptr;
    const RenderStyle* i = enabled ? GetStyleForInnerShadow() : nullptr;
    if (!InstallShadowView(s) && i != s)
        InstallShadowView(i);
}

// Returns true when the style's shadow is in place. The current view is reused if it fits,
// otherwise a new one is built; scale, place, blur and colour are then applied in both cases.
bool CSSBlockView::InstallShadowView(const RenderStyle* style)
{
    if (!style || !style->HasShadow() || !m_host
        || !(m_host->AlwaysInstallShadow(this) || m_host->DrawBordersAndBackground(m_component))
        || (!style->Shadow().inset && !m_host->DrawOuterShadow(m_component))) {
        // An outer shadow goes; an inset one stays for the style that has it.
        if (m_shadowView && m_shadowView->GetParent() != this)
            SetShadowView(nullptr, nullptr, false);
        return false;
    }
    const ShadowData& shadow = style->Shadow();
    const bool clipOuter = ShadowNeedsOuterClip(*style);
    bool needsNew = !m_shadowView;
    // A missing mask marks the installed view as an outer shadow, a present one as inset. A change
    // of kind, or of the need for a clip, calls for a new view: an outer view without a clip is
    // kept only for an outer shadow that needs none.
    if (m_shadowView && !m_maskView)
        needsNew = m_clipOuter != clipOuter || shadow.inset;
    else if (m_shadowView)
        needsNew = m_clipOuter != clipOuter || !shadow.inset;
    // In layout mode the view is rebuilt on each call, even when the current one would fit.
    if (!needsNew && m_host->IsLayoutMode())
        needsNew = true;
    if (!needsNew) {
        m_shadowView->InvalidateShadowImage();
    } else if (!shadow.inset) {
        auto view = Vireo::MakeRefCounted<ShadowView>();
        view->Init(GetViewID());
        SetShadowView(view.get(), nullptr, clipOuter);
    } else {
        auto mask = Vireo::MakeRefCounted<InnerShadowMaskView>();
        // The outset is the blur padding plus 1 plus the larger offset without its sign, so
        // offsets of 3 and -5 add 5.
        const int outset = GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(float(shadow.blur)) + 1
            + Vireo::CoordAsInt(std::max(std::fabs(shadow.offsetX), std::fabs(shadow.offsetY)));
        mask->Init(this, outset);
        auto view = Vireo::MakeRefCounted<ShadowView>();
        // The inset shadow is tied to the mask view's id, where the outer one uses the block's
        // own.
        view->Init(mask->GetViewID());
        SetShadowView(view.get(), mask.get(), clipOuter);
    }
    UpdateShadowTransformForNewRect(shadow);
    m_shadowView->SetBlurRadius(Vireo::CoordAsInt(shadow.blur));
    m_shadowView->SetShadowColor(shadow.color);
    return true;
}

// Replaces both views; nulls remove them. With a mask the shadow is inset and becomes a hidden
// child of the block; without one the host installs it, wrapped in a clip view if clipOuter is
// set. Passing the current shadow again leaves its clip as it is.
void CSSBlockView::SetShadowView(ShadowView* shadow, InnerShadowMaskView* mask, bool clipOuter)
{
    if (shadow != m_shadowView.get()) {
        if (m_outerClip) {
            // The host is told to let go before the view is taken out of its parent and released.
            if (m_host)
                m_host->InstallShadowView(nullptr, this);
            m_outerClip->RemoveFromParent();
            m_outerClip = nullptr;
        }
        if (m_shadowView) {
            if (m_host && m_shadowView->GetParent() != this)
                m_host->InstallShadowView(nullptr, this);
            m_shadowView->RemoveFromParent();
        }
        m_shadowView = Vireo::RefCountedObjPtr<ShadowView>(shadow);
        m_clipOuter = clipOuter;
        if (shadow && !mask) {
            shadow->SetVisible(true);
            IView* installed = shadow;
            if (clipOuter) {
                m_outerClip = Vireo::MakeRefCounted<OuterShadowClipView>();
                m_outerClip->Init(this);
                m_outerClip->AddChild(shadow);
                installed = m_outerClip.get();
            }
            if (m_host)
                m_host->InstallShadowView(installed, this);
        } else if (shadow) {
            AddChild(shadow);
            shadow->SetFrame(GetBounds());
            shadow->SetAutoresizingMask(0x12);
            // Hidden in the view tree because the box renderer receives it through SetInnerShadow
            // instead.
            shadow->SetVisible(false);
        }
    }
    if (mask != m_maskView.get()) {
        if (m_maskView)
            m_maskView->RemoveFromParent();
        m_maskView = Vireo::RefCountedObjPtr<InnerShadowMaskView>(mask);
        if (mask) {
            AddChild(mask);
            mask->SetVisible(false);
        }
    }
}

void CSSBlockView::SetShadowViewVisible(bool visible)
{
    // An inset shadow stays hidden; only an outer one follows the flag.
    if (m_shadowView && !m_maskView)
        m_shadowView->SetVisible(visible);
}

void CSSBlockView::UpdateShadowTransformForNewRect(const ShadowData& shadow)
{
    m_shadowScale = ShadowScaleForRect(shadow);
    if (!m_shadowView)
        return;
    m_shadowView->SetAutoUpdateShadowSpreadAndOffset(true, m_shadowScale, { shadow.offsetX, shadow.offsetY });
    PlaceShadowViews(shadow);
}

void CSSBlockView::PlaceShadowViews(const ShadowData& shadow)
{
    if (!m_shadowView)
        return;
    if (m_maskView) {
        m_maskView->UpdateBounds();
        if (m_shadowView->GetFrame() != GetBounds())
            m_shadowView->SetFrame(GetBounds());
        return;
    }
    IView* top = m_outerClip ? static_cast<IView*>(m_outerClip.get()) : m_shadowView.get();
    // Without a parent there are no coordinates to convert the area to, so the frame stays unset
    // here.
    if (!top->GetParent())
        return;
    Vireo::CoordRect area = GetBounds();
    // Room on each side for blur, offset and growth; a negative spread counts as 0. Offsets of 2
    // and 4 with a spread of 3 add 1 + 4 + 3 = 8 to the blur padding.
    const double s = GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(float(shadow.blur)) + 1
        + std::max(std::fabs(shadow.offsetX), std::fabs(shadow.offsetY)) + std::max(0.0, shadow.spread);
    area.Inset(-s, -s);
    const Vireo::CoordRect frame = top->GetParent()->ConvertRectFromView(area, this);
    if (top->GetFrame() != frame)
        top->SetFrame(frame);
    if (m_outerClip && m_shadowView->GetFrame() != m_outerClip->GetBounds())
        m_shadowView->SetFrame(m_outerClip->GetBounds());
}

Vireo::CoordRect CSSBlockView::GetHomogeneousRect() const
{
    const RenderStyle* style = GetStyle();
    if (!style || !m_host)
        return {};
    // A renderer that never draws: the geometry query needs no surface.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    Vireo::CoordRect result;
    {
        // The inner scope ends graphics and renderer before the cairo context they were given is
        // destroyed.
        IGraphics g(cr, 1, 1);
        CSSBoxRenderer r(g, *style, false, false, false, false);
        InitBoxRenderer(r);
        result = r.HomogeneousRect(false);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return result;
}

// The scale widens an outer shadow by the spread on both sides and narrows an inset one. For a 100
// by 50 block with spread 5, s is 10: outer gives 1.1 and 1.2, inset 0.9 and 0.8. An empty block
// gives 1, which avoids dividing by zero.
Vireo::CoordSize CSSBlockView::ShadowScaleForRect(const ShadowData& shadow) const
{
    double w = m_viewRect.width, h = m_viewRect.height;
    if (w <= 0 || h <= 0)
        return { 1, 1 };
    double s = 2 * shadow.spread;
    return shadow.inset ? Vireo::CoordSize { 1 - s / w, 1 - s / h } : Vireo::CoordSize { 1 + s / w, 1 + s / h };
}

bool CSSBlockView::ShadowNeedsOuterClip(const RenderStyle& style)
{
    if (style.Shadow().inset)
        return false;
    // An opaque fill hides the shadow beneath the box; any other could let it show through, so it
    // needs the clip. Alpha must be exactly 1: 0.99 already counts as not opaque.
    bool opaque = style.GraphicFillType() == 1 && style.Background().color.alpha == 1.0f;
    return !opaque;
}
