#include "browse/ActiveTextView.h"

#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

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

void ActiveTextView::BeginInteractiveText(XText* text, bool hold, const Vireo::CoordRect& rect)
{
    m_text = text;
    if (!(rect == GetFrame()) && rect.width > 0 && rect.height > 0)
        m_textView->SetFrame({ 0, 0, rect.width, rect.height });
    m_textView->SetTextObject(text);
    m_textView->SetHoldSelectionAndScrollingUntilMouseUpOrDrag(hold);
    if (auto* interactive = dynamic_cast<XInteractiveText*>(text); interactive && !interactive->IsActive())
        interactive->Activate();
    m_textView->ForceUpdate();
}

void ActiveTextView::EndInteractiveText()
{
    m_text = nullptr;
    m_textView->SetTextObject(nullptr);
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

void ActiveTextView::TextMayHaveChanged() { m_textView->ForceUpdate(); }

void ActiveTextView::SetFrame(const Vireo::CoordRect& frame)
{
    BaseBackedView::SetFrame(frame);
    m_textView->SetFrame({ 0, 0, frame.width, frame.height });
}
