/*
 * Lays a translucent wash over the portal's rows below the first, with a line of text naming its
 * table and row range. RecalcLayout sets visibility, frame and text from the portal object,
 * creating the text view once and reusing it, while DrawView only paints the wash. The portal view
 * makes this view in layout mode and calls RecalcLayout after adjusting its own geometry.
 */
#include "DesignSurface/PortalLayoutModeSummaryView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/TNControlViewFactory.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"
#include "Plinth/Text.h"
#include "Stratum/DBResource.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "text/TextView.h"

#include <algorithm>
#include <string>
#include <variant>

namespace {

constexpr int16_t kStrings = 129, kSortedMark = 1266, kFilteredMark = 1267;
const igColor kRowHighlightOverlayColor { 0.5f, 0.5f, 0.5f, 0.25f };

Vireo::unistring Resource(int16_t index)
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, index);
}

Vireo::unistring Number(int64_t n) { return Vireo::unistring::FromASCII(std::to_string(n)); }

Vireo::BaseCharacterStyle::Color ToRGBA(const Vireo::TNStyle::Color& c)
{
    // Clamping first keeps a value outside 0 to 1 from spilling into a neighbouring byte; 0.5
    // becomes 127.5 + 0.5 = 128, or 0x80.
    auto channel = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
    return channel(c.red) << 24 | channel(c.green) << 16 | channel(c.blue) << 8 | channel(c.alpha);
}

}

Vireo::unistring PortalLayoutModeSummaryView::GetSummaryText() const
{
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    if (!portal)
        return {};
    using P = Vireo::PortalLayoutObject;
    const int64_t first = m_portal.GetInitialRow();
    // Table name, then the rows in brackets: first row 3 with 5 rows reads [3..7], with + for a
    // scroll bar and the marks for sorting and filtering before the closing bracket.
    Vireo::unistring text = portal->GetRelatedTable();
    text += u" [";
    text += Number(first);
    text += u"..";
    text += Number(first + portal->GetRowCount() - 1);
    if (portal->GetPortalFlags() & P::kShowScrollBar)
        text += u"+";
    if (portal->GetPortalFlags() & P::kSortRecords)
        text += Resource(kSortedMark);
    if (portal->GetPortalFlags() & P::kFilterRecords)
        text += Resource(kFilteredMark);
    text += u"]";
    return text;
}

void PortalLayoutModeSummaryView::RecalcLayout()
{
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    const LayoutObjectBehavior* behavior = m_portal.GetBehavior();
    IView* parent = GetParent();
    // A portal of one row has nothing below the first to cover, so the view hides.
    if (!portal || !behavior || !parent || portal->GetRowCount() < 2) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    Vireo::TNWindowModel& window = behavior->GetWindow();
    if (!m_text) {
        m_text = GetPlatformControlViewFactory()->CreateTextView(&window, &m_portal);
        if (!m_text)
            return;
        AddChild(m_text.get());
    }
    const Vireo::CoordRect& row = m_portal.GetRowFrame();
    Vireo::CoordRect frame = parent->GetBounds();
    const double top = row.top + m_portal.GetRowPitch();
    // Taken while frame still holds the parent's top, since Bottom() depends on it; the next line
    // overwrites that top.
    frame.height = std::max(0.0, frame.Bottom() - top);
    frame.top = top;
    frame.width = row.width;
    SetFrame(frame);

    Vireo::CharacterStyle style;
    style.size = 12;
    // Packed as ToRGBA packs, red highest and alpha lowest: opaque black.
    style.color = 0x000000FF;
    // The theme's text colour, where it has one.
    const auto& layout = window.GetLayout();
    if (layout)
        if (const auto* color = std::get_if<Vireo::TNStyle::Color>(
                layout->GetTheme().GetKindStyle(Vireo::LayoutObject::kText).Get(
                    Vireo::TNStyle::kText, Vireo::TNStyle::kNormal, Vireo::TNStyle::kTextColor)))
            if (!color->none)
                style.color = ToRGBA(*color);
    const double line = window.GetFileUser().FontHeight(int16_t(style.size));
    const double height = line * 1.25;
    // Sits 2 units above the bottom: a line of 16 gives a height of 20, and a frame 100 high puts
    // the text at 78.
    m_text->SetFrame({ 4, std::max(0.0, frame.height - 2 - height), std::max(0.0, frame.width - 4), height });
    if (auto* text = dynamic_cast<TextView*>(m_text.get())) {
        Vireo::Text content;
        content.Set(GetSummaryText());
        content.SetStyle(0, uint32_t(content.GetString().size()), style, Vireo::Text::kReplaceStyle);
        text->SetTextContent(content);
    }
    NeedsDisplay();
}

void PortalLayoutModeSummaryView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    BaseBackedView::DrawView(graphics, dirty);
    const Vireo::PortalLayoutObject* portal = m_portal.GetPortalObject();
    if (!portal || portal->GetRowCount() < 2)
        return;
    // The saved state keeps the fill colour from reaching later drawing.
    graphics.SaveState();
    graphics.SetFillColor(kRowHighlightOverlayColor);
    graphics.FillRect(GetBounds());
    graphics.RestoreState();
}
