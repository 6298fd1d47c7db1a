#include "browse/ActiveTextView.h"

#include "browse/ActiveObject.h"
#include "browse/ActiveObjectView.h"

#include "DesignSurface/LayoutView.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PlaceholderText.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include <memory>

namespace {

// The field's placeholder, dimmed, on the first line of the edited text.
class PlaceholderTextView : public IView {
public:
    void SetText(Vireo::unistring text, const IGraphicsTextStyle* style)
    {
        m_text = std::move(text);
        m_style = style ? style->Clone() : nullptr;
        if (m_style)
            m_style->SetColor({ 0.55f, 0.55f, 0.55f, 1 });
        NeedsDisplay();
    }
    const Vireo::unistring& GetText() const { return m_text; }

    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        IGraphicsTextImplementation* text = g.GetTextImplementation();
        if (!text || !m_style || m_text.empty())
            return;
        float ascent = 0, descent = 0, leading = 0;
        text->GetFontMetrics_ig(*m_style, ascent, descent, leading);
        const Vireo::CoordRect bounds = GetBounds();
        g.SaveState();
        g.ClipToRect(bounds);
        text->RenderText_ig(*m_style, { bounds.left, bounds.top + ascent }, m_text.c_str(), 0, uint32_t(m_text.size()));
        g.RestoreState();
    }
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PlaceholderTextView"; }

private:
    Vireo::unistring m_text;
    std::unique_ptr<IGraphicsTextStyle> m_style;
};

}

ActiveTextView::ActiveTextView(const Vireo::DBFontMapper& mapper)
    : m_textView(new TextView(mapper, false))
{
    AddChild(m_textView.get());
}

ActiveTextView::~ActiveTextView()
{
    if (m_textView)
        m_textView->SetTextObject(nullptr);
}

void ActiveTextView::SetTextViewDelegate(ITextViewDelegate* delegate) { m_textView->SetTextViewDelegate(delegate); }

IView* ActiveTextView::GetMouseResponder() const { return m_textView->GetDocumentContentView(); }

const ActiveObject* ActiveTextView::GetActiveObject() const
{
    const auto* owner = dynamic_cast<const ActiveObjectView*>(m_activeObjectView);
    return owner ? owner->GetActiveObject() : nullptr;
}

void ActiveTextView::BeginInteractiveText(XText* text, bool hold, const Vireo::CoordRect& rect)
{
    m_text = text;
    const ActiveObject* active = GetActiveObject();
    // A concealed field takes Roman input only.
    if (active && active->IsConcealed() && !m_romanOnly) {
        BeginForceRomanInputSourcesOnly();
        m_romanOnly = true;
    }
    if (!(rect == GetFrame()) && rect.width > 0 && rect.height > 0)
        m_textView->SetFrame({ 0, 0, rect.width, rect.height });
    m_textView->SetTextObject(text);
    m_textView->SetHoldSelectionAndScrollingUntilMouseUpOrDrag(hold);
    if (auto* interactive = dynamic_cast<XInteractiveText*>(text); interactive && !interactive->IsActive())
        interactive->Activate();
    UpdatePlaceholder({ 0, 0, GetFrame().width, GetFrame().height });
    m_textView->ForceUpdate();
}

void ActiveTextView::EndInteractiveText()
{
    if (m_romanOnly) {
        EndForceRomanInputSourcesOnly();
        m_romanOnly = false;
    }
    m_text = nullptr;
    m_textView->SetTextObject(nullptr);
    if (m_placeholder)
        m_placeholder->SetVisible(false);
}

void ActiveTextView::ClearCurrentInteractiveText()
{
    if (!m_text)
        m_textView->SetTextObject(nullptr);
}

void ActiveTextView::RecalcLayout(const Vireo::CoordRect& rect, bool)
{
    SetFrame(rect);
}

void ActiveTextView::UpdatePlaceholder(const Vireo::CoordRect& frame)
{
    const ActiveObject* active = GetActiveObject();
    const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
    if (!field || !Vireo::AllowPlaceholderText(active->GetWindow(), *field) || !m_text) {
        if (m_placeholder) {
            static_cast<PlaceholderTextView&>(*m_placeholder).SetText({}, nullptr);
            m_placeholder->SetVisible(false);
        }
        return;
    }
    if (!m_placeholder) {
        auto view = Vireo::MakeRefCounted<PlaceholderTextView>();
        m_placeholder = view;
        AddChild(view.get());
    }
    const auto* owner = dynamic_cast<const ActiveObjectView*>(m_activeObjectView);
    const LayoutView* layout = owner ? owner->GetLayoutView() : nullptr;
    static_cast<PlaceholderTextView&>(*m_placeholder)
        .SetText(field->GetPlaceholder(), layout ? layout->GetPlainTextStyle() : nullptr);
    m_placeholder->SetFrame(frame);
    m_placeholder->SetVisible(m_text->GetString().empty());
}

void ActiveTextView::TextMayHaveChanged()
{
    if (m_placeholder)
        m_placeholder->SetVisible(m_text && m_text->GetString().empty()
            && !static_cast<PlaceholderTextView&>(*m_placeholder).GetText().empty());
    const ActiveObject* active = GetActiveObject();
    if (m_text && active && active->IsConcealed())
        m_text->EnableMaskText(true);
    m_textView->ForceUpdate();
}

bool ActiveTextView::Automation_IsPassword() const
{
    const ActiveObject* active = GetActiveObject();
    return active && active->IsConcealed();
}

void ActiveTextView::SetFrame(const Vireo::CoordRect& frame)
{
    BaseBackedView::SetFrame(frame);
    m_textView->SetFrame({ 0, 0, frame.width, frame.height });
    if (m_placeholder)
        m_placeholder->SetFrame({ 0, 0, frame.width, frame.height });
}
