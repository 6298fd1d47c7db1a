/*
 * Paints the window's flat backdrop and holds four CSS blocks over it, two for the layout's
 * background style and two for its box style. The styles are copied from the layout into members
 * that the two block hosts read. DrawView fills the bounds in the modes it does not skip, and
 * ObjectStyleChanged copies the styles again and passes the change to the outermost block.
 */
#include "DesignSurface/LayoutBackgroundView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/StyleConverter.h"
#include "Lattice/IGraphics.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

using T = Vireo::TNStyle;
using DEV = Vireo::DataEntryView;

namespace {

constexpr float kGrey = 0.9f;

}

LayoutBackgroundView::LayoutBackgroundView(Vireo::TNWindowModel& window, LayoutView& layoutView)
    : m_window(window), m_backgroundHost(std::make_unique<LayoutBackgroundBlockHostView>(layoutView, m_backgroundStyle)),
      m_boxHost(std::make_unique<LayoutBackgroundBlockHostView>(layoutView, m_boxStyle))
{
    TakeLayoutStyles();
    const Vireo::CoordRect bounds = layoutView.GetBounds();
    IView* parent = this;
    int index = 0;
    // Each block becomes the parent of the next, so the box's blocks lie inside the background's
    // inner border. The first one is kept in m_background as the handle to the whole chain.
    for (auto [host, component] : { std::pair { m_backgroundHost.get(), T::kSelf }, { m_backgroundHost.get(), T::kInnerBorder },
             { m_boxHost.get(), T::kSelf }, { m_boxHost.get(), T::kInnerBorder } }) {
        auto block = Vireo::MakeRefCounted<CSSBlockView>();
        block->Init(host, component, bounds, nullptr, false);
        parent->AddChild(block.get());
        if (index++ == 0)
            m_background = block;
        parent = block.get();
    }
}

LayoutBackgroundView::~LayoutBackgroundView() = default;

bool LayoutBackgroundView::ShowsTable() const
{
    return m_window.GetViewStyle() == DEV::kTableView && m_window.GetUserMode() != DEV::kLayoutMode;
}

igColor LayoutBackgroundView::GetBackgroundColor() const
{
    if (!ShowsTable() || !m_tableColor)
        return { kGrey, kGrey, kGrey, 1 };
    igColor c = m_tableColor();
    // A translucent table colour is blended over the grey and made opaque: red 0.5 at alpha 0.4
    // gives 0.5 * 0.4 + 0.6 * 0.9 = 0.74.
    if (c.alpha < 1) {
        const float a = c.alpha;
        c.red = c.red * a + (1 - a) * kGrey;
        c.green = c.green * a + (1 - a) * kGrey;
        c.blue = c.blue * a + (1 - a) * kGrey;
        c.alpha = 1;
    }
    return c;
}

void LayoutBackgroundView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const int16_t mode = m_window.GetUserMode();
    if (mode == DEV::kLayoutMode || mode == DEV::kPreviewMode || mode == DEV::kPrintingMode)
        return;
    g.SetFillColor(GetBackgroundColor());
    g.FillRect(GetBounds());
}

bool LayoutBackgroundView::IsNonUniformBackground() const
{
    const int32_t fill = StyleConverter(m_backgroundHost->GetValues(T::kSelf, T::kNormal)).GetGraphicFillType();
    return fill == 2 || fill == 3;
}

void LayoutBackgroundView::TakeLayoutStyles()
{
    if (const auto& layout = m_window.GetLayout()) {
        m_backgroundStyle = layout->GetBackgroundStyle();
        m_boxStyle = layout->GetBoxStyle();
    }
}

void LayoutBackgroundView::ObjectStyleChanged()
{
    TakeLayoutStyles();
    m_background->SetVisible(!ShowsTable());
    // Both caches are emptied before the blocks are told; a block asking with an unchanged
    // rectangle would otherwise get the style built from the old values.
    m_backgroundHost->ClearStyleCache();
    m_boxHost->ClearStyleCache();
    m_background->ObjectStyleChanged();
}
