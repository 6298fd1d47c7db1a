/*
 * Covers a layout view with translucent grey and shows a one-line message between two rules.
 * CreateLayoutNoAccessView makes the view, ties its size to the layout view and loads the text.
 * DrawView measures the message on each pass, with the plain text style of the parent layout view.
 */
#include "DesignSurface/LayoutMsgView.h"

#include "DesignSurface/LayoutView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/igColor.h"
#include "Stratum/DBResource.h"

LayoutMsgView* LayoutMsgView::CreateLayoutNoAccessView(LayoutView* layoutView, Vireo::TNWindowModel& window)
{
    if (!layoutView)
        return nullptr;
    auto view = Vireo::MakeRefCounted<LayoutMsgView>(window);
    view->SetFrame(layoutView->GetBounds());
    view->SetAutoresizingMask(kWidthSizable | kHeightSizable);
    layoutView->AddChild(view.get());
    view->SetMessage(Vireo::DBResourceCacher::sDefaultResourceCacher->GetResourceString(kStrings, kNoAccessString));
    return view.get();
}

void LayoutMsgView::SetMessage(const Vireo::unistring& message)
{
    m_message = message;
    // The width stays 0 until DrawView has a text implementation to measure with.
    m_messageRect = { kMessageLeft, kMessageTop, 0, kMessageHeight };
    NeedsDisplay();
}

void LayoutMsgView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    graphics.SaveState();
    graphics.SetFillColor({ 0.5f, 0.5f, 0.5f, 0.5f });
    graphics.FillRect(GetBounds());
    const LayoutView* layoutView = dynamic_cast<const LayoutView*>(GetParent());
    const IGraphicsTextStyle* style = layoutView ? layoutView->GetPlainTextStyle() : nullptr;
    IGraphicsTextImplementation* text = graphics.GetTextImplementation();
    if (style && text && !m_message.empty()) {
        m_messageRect.width = text->GraphemeWidth_ig(*style, m_message.data(), 0, uint32_t(m_message.size()));
        float ascent = 0, descent = 0, leading = 0;
        text->GetFontMetrics_ig(*style, ascent, descent, leading);
        // Text is placed by its baseline, so the top is moved down by the ascent to keep the
        // glyphs inside the message rectangle.
        text->RenderText_ig(*style, { m_messageRect.left, m_messageRect.top + ascent }, m_message.data(), 0,
            uint32_t(m_message.size()));
    }
    Vireo::CoordRect rules = m_messageRect;
    // The rules reach 20 beyond the text on both sides: a message 200 wide gets rules 240 long,
    // and an unmeasured one of width 0 gets rules 40 long.
    rules.Inset(-20, -6);
    graphics.SetLineWidth(2);
    graphics.SetStrokeColor({ 0, 0, 0, 0.5f });
    graphics.StrokeLine({ rules.left, rules.top }, { rules.Right(), rules.top });
    graphics.StrokeLine({ rules.left, rules.Bottom() + 2 }, { rules.Right(), rules.Bottom() + 2 });
    graphics.RestoreState();
}
