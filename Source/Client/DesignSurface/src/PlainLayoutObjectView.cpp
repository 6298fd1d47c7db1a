/*
 * Shows one layout object as a styled block, with a text view over it when the object is a field.
 * Install obtains a render proxy from the manager and builds the child views; the proxy then
 * supplies both the styles and the field's text, so without it both come back empty. Uninstall
 * returns the proxy and forgets the manager, after which Install can no longer obtain another.
 * Messages from the proxy manager restyle and redraw the installed block.
 */
#include "DesignSurface/PlainLayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsText.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace {

// Draws a field's text over its block, in the layout view's plain text style.
class PlainTextView : public IView {
public:
    // Holds the owner by reference, so the owner must outlive any drawing of this view.
    explicit PlainTextView(const PlainLayoutObjectView& owner) : m_owner(owner) {}

    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        PartsView* partsView = m_owner.GetPartsView();
        const IGraphicsTextStyle* style = partsView && partsView->GetLayoutView()
            ? partsView->GetLayoutView()->GetPlainTextStyle() : nullptr;
        IGraphicsTextImplementation* text = g.GetTextImplementation();
        if (!style || !text)
            return;
        const Vireo::unistring value = m_owner.GetDisplayText();
        if (value.empty())
            return;
        // The style's content rect is preferred; the full bounds serve when there is no block or
        // it has no style.
        Vireo::CoordRect content = GetBounds();
        if (const CSSBlockView* block = m_owner.GetSelfBlock())
            if (const RenderStyle* rs = block->GetStyle())
                content = rs->GetContentRect();
        float ascent = 0, descent = 0, leading = 0;
        text->GetFontMetrics_ig(*style, ascent, descent, leading);
        // Centres the text between ascent and descent. With top 0, height 20, ascent 11 and
        // descent 3 the baseline is 14, so the text spans 3 to 17 with 3 left on either side.
        const double baseline = content.top + (content.height + ascent - descent) / 2;
        g.SaveState();
        // Clips to the whole view rather than the content rect, so long text may run on past the
        // content but not out of the view. Restoring the state lifts the clip again.
        g.ClipToRect(GetBounds());
        text->RenderText_ig(*style, { content.left, baseline }, value.c_str(), 0, uint32_t(value.size()));
        g.RestoreState();
    }

private:
    const PlainLayoutObjectView& m_owner;
};

}

PlainLayoutObjectView::PlainLayoutObjectView(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager,
    uint32_t objectKey, int16_t repetition, PartsView* partsView)
    : m_window(window), m_manager(&manager), m_objectKey(objectKey), m_repetition(repetition), m_partsView(partsView)
{
    SetDoesDrawContent(false);
}

PlainLayoutObjectView::~PlainLayoutObjectView()
{
    Uninstall();
}

void PlainLayoutObjectView::Install(const Vireo::CoordRect& frame)
{
    SetFrame(frame);
    // The proxy comes before the block, because GetWritableStyle has no style to give without one.
    if (!m_proxy && m_manager)
        m_proxy = m_manager->CreateProxy(*this, uint32_t(m_repetition));
    // A repeated Install stops here, having updated the frame, so the children are not added
    // twice.
    if (m_self)
        return;
    m_self = Vireo::MakeRefCounted<CSSBlockView>();
    m_self->Init(this, Vireo::TNStyle::kSelf, GetHostBounds(), nullptr, false);
    AddChild(m_self.get());
    m_self->LayoutIfNeeded(false);
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (object && object->GetKind() == Vireo::LayoutObject::kField) {
        Vireo::RefCountedObjPtr<PlainTextView> text(new PlainTextView(*this));
        text->SetFrame(GetHostBounds());
        AddChild(text.get());
    }
}

// Also run by the destructor. A second call is harmless, since the proxy and manager are null by
// then. The manager is cleared last because it is needed to destroy the proxy.
void PlainLayoutObjectView::Uninstall()
{
    if (m_self)
        m_self->SetHostView(nullptr);
    if (m_manager && m_proxy)
        m_manager->DestroyProxy(m_proxy);
    m_proxy = nullptr;
    m_manager = nullptr;
}

uint64_t PlainLayoutObjectView::GetMainRow() const
{
    // Inside a parts view the record is that view's row, which may differ from the window's
    // current record.
    return m_partsView ? m_partsView->GetRow().recordID : m_window.GetCurrentRecordID();
}

const Vireo::LayoutObject* PlainLayoutObjectView::GetLayoutObject() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? layout->GetObjectStore().GetObject(m_objectKey) : nullptr;
}

Vireo::unistring PlainLayoutObjectView::GetDisplayText() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!m_proxy || !object || object->GetKind() != Vireo::LayoutObject::kField)
        return {};
    return m_proxy->GetText(true);
}

Vireo::CoordRect PlainLayoutObjectView::GetHostBounds() const
{
    // Same size as the frame but with its origin at 0, 0, as the children are placed inside this
    // view.
    return { 0, 0, GetFrame().width, GetFrame().height };
}

void PlainLayoutObjectView::ScheduleComponentLayout(bool layoutNeeded, bool styleChanged)
{
    if (!m_self)
        return;
    if (styleChanged)
        m_self->ObjectStyleChanged();
    m_self->SetNeedsLayout(layoutNeeded, true);
}

RenderStyle* PlainLayoutObjectView::GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state)
{
    if (!m_proxy)
        return nullptr;
    return m_proxy->GetRenderStyle(&rect, component, state).get();
}

const RenderStyle* PlainLayoutObjectView::GetStyle(const Vireo::CoordRect& rect, Component component,
    State state) const
{
    // Reading and writing share one path through the proxy; the cast is needed because that path
    // is not const.
    return const_cast<PlainLayoutObjectView*>(this)->GetWritableStyle(rect, component, state);
}

void PlainLayoutObjectView::OnMessage(int32_t message, const std::vector<uint8_t>& data)
{
    // Any of the proxy manager's messages restyles and redraws the block.
    if (message >= 10000 && message <= 10021 && m_self) {
        ScheduleComponentLayout(true, true);
        m_self->LayoutIfNeeded(false);
        NeedsDisplay();
        return;
    }
    BaseBackedView::OnMessage(message, data);
}
