/*
 * Connects a text provider to the content view that lays out and draws the text. A provider either
 * lends a live text object, which is shown directly, or hands over plain data, which is copied
 * into the content view's own text. Changes of text or frame end in ReEvaluateDocument, which
 * sizes the content to the view and synchronises the text. While an inactive caret is active, a
 * temporary provider stands in for the real one and must be ended to bring the earlier text back.
 * Provider changes can also wait in a shared table, filed by top-level view, until they are
 * flushed.
 */
#include "text/TextView.h"

#include "text/ITextViewTextObjectProvider.h"
#include "text/TextContentView.h"
#include "text/XInteractiveText.h"
#include "text/XText.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr int32_t kUpdateTextObjectMessage = 0;

// Top-level view id (0: outside any top level) to the ids of its text views
// with a provider change pending.
std::map<IView::ViewID, std::set<IView::ViewID>>& PendingProviders()
{
    static std::map<IView::ViewID, std::set<IView::ViewID>> pending;
    return pending;
}

}

// Lends the interactive copy that the inactive caret moves in.
class TextView::InactiveCaretProvider : public ITextViewTextObjectProvider {
public:
    InactiveCaretProvider(XInteractiveText& text, ITextViewTextObjectProvider* replaced, XText* shown)
        : m_text(text), m_replaced(replaced), m_shown(shown)
    {
    }
    bool CanAcquireTextObject() const override { return true; }
    Vireo::unistring GetTextData(bool) override { return m_text.GetString(); }
    XText* AcquireTextObject() override { return &m_text; }

    XInteractiveText& m_text;
    // Put back as the view's provider when the inactive caret ends; null if the view had none.
    ITextViewTextObjectProvider* const m_replaced;
    // The text on display before the caret's copy took over. It has to be remembered here because
    // a view without a provider has no other way to find it again.
    XText* const m_shown;
};

TextView::TextView(const Vireo::DBFontMapper& mapper, bool defaultText)
    : m_content(new TextContentView(mapper))
{
    AddChild(m_content.get());
    if (defaultText)
        m_content->CreateDefaultText();
}

TextView::~TextView()
{
    // Runs before the members are destroyed, so the content view no longer points at a text object
    // when its own teardown begins.
    if (m_content)
        m_content->SetText(nullptr);
}

void TextView::SetTextObjectProvider(ITextViewTextObjectProvider* provider)
{
    m_provider = provider;
    UpdateTextObject();
}

void TextView::UpdateTextObject()
{
    // Without a provider the text already on display stays as it is.
    if (!m_provider)
        return;
    // A lent object takes precedence over data. Data is fetched only when no object came back
    // although the provider says it can supply one; if it says it cannot, the display is left
    // unchanged.
    if (XText* text = m_provider->AcquireTextObject()) {
        SetTextObject(text);
        m_provider->ReleaseTextObject(text);
    } else if (m_provider->CanAcquireTextObject()) {
        Vireo::Text data;
        data.Set(m_provider->GetTextData(true));
        SetTextContent(data);
    }
}

XText* TextView::AcquireCurrentTextObject()
{
    if (m_provider)
        if (XText* text = m_provider->AcquireTextObject())
            return text;
    return m_content->GetText();
}

void TextView::ReleaseCurrentTextObject(XText* text, bool redisplay)
{
    if (m_provider && text)
        m_provider->ReleaseTextObject(text);
    if (redisplay)
        ForceUpdate();
}

void TextView::ResetTextObjectProviderForInactiveCaret(XInteractiveText& text)
{
    // Ends an earlier inactive caret first. Otherwise the new provider would record the old
    // temporary one as the provider to restore, and the assignment below would destroy it.
    ReleaseTextObjectProviderForInactiveCaret();
    m_inactiveCaret = std::make_unique<InactiveCaretProvider>(text, m_provider, m_content->GetText());
    m_provider = m_inactiveCaret.get();
    UpdateTextObject();
}

void TextView::ReleaseTextObjectProviderForInactiveCaret()
{
    if (!m_inactiveCaret)
        return;
    m_inactiveCaret->m_text.DragLeave();
    // The local owner keeps the temporary provider alive to the end of the method, since its saved
    // pointers are still read below, while the member is already null.
    const std::unique_ptr<InactiveCaretProvider> ended = std::move(m_inactiveCaret);
    m_provider = ended->m_replaced;
    // The earlier text is put back explicitly because UpdateTextObject does nothing when the
    // restored provider is null. With a provider, the next call then picks up whatever it supplies
    // now.
    SetTextObject(ended->m_shown);
    UpdateTextObject();
    m_content->ForceUpdateCaretRect(true, 0);
    ForceUpdate();
}

void TextView::OnTextDragTargetEntered(const Vireo::CoordPoint& point, const IView* view)
{
    m_content->SynchronizeText();
    OnTextDragTargetUpdated(point, view);
}

void TextView::OnTextDragTargetUpdated(const Vireo::CoordPoint& point, const IView* view)
{
    auto* text = dynamic_cast<XInteractiveText*>(AcquireCurrentTextObject());
    if (text) {
        // The point arrives in the coordinates of the given view, so it is converted to those of
        // the content view before the text sees it.
        text->DragWithin(m_content->ConvertPointFromView(point, view));
        m_content->ForceUpdateCaretRect(true, 1);
    }
    ReleaseCurrentTextObject(text, true);
}

void TextView::OnTextDragTargetExited()
{
    auto* text = dynamic_cast<XInteractiveText*>(AcquireCurrentTextObject());
    if (text) {
        text->DragLeave();
        m_content->ForceUpdateCaretRect(true, 0);
    }
    ReleaseCurrentTextObject(text, true);
}

void TextView::SetTextObject(XText* text)
{
    // Setting the object already shown costs no new layout, so a change inside that same object is
    // not picked up here.
    if (text == m_content->GetText())
        return;
    m_content->SetText(text);
    ReEvaluateDocument();
}

void TextView::SetTextContent(const Vireo::Text& text)
{
    XText* current = m_content->GetText();
    // Data needs a text object to live in, so a default one is created the first time.
    if (!current)
        current = m_content->CreateDefaultText();
    current->Set(text.GetString());
    ReEvaluateDocument();
    // ReEvaluateDocument has just set this flag, so a view smaller than a pixel is not asked to
    // redraw.
    if (m_frameValid)
        ForceUpdate();
}

void TextView::GetDisplayingText(Vireo::unistring& out) const
{
    XText* text = m_content->GetText();
    // Reads what the content view shows, not the provider, so during an inactive caret this is the
    // lent copy's string.
    out = text ? text->GetString() : Vireo::unistring();
}

bool TextView::IsInteractive() const { return m_content->IsInteractiveText(); }

void TextView::SetTextViewDelegate(ITextViewDelegate* delegate)
{
    m_delegate = delegate;
    m_content->SetDelegate(delegate);
}

void TextView::SetHoldSelectionAndScrollingUntilMouseUpOrDrag(bool hold) { m_content->SetHoldSelectionAndScrolling(hold); }

Vireo::CoordRect TextView::GetViewportInTermsOfDocument() const { return m_content->GetBounds(); }

void TextView::SetFrame(const Vireo::CoordRect& frame)
{
    IView::SetFrame(frame);
    // During active resizing only the fact of a change is noted; the layout waits for
    // EndActiveResizing.
    if (m_activeResizing > 0) {
        m_resizedWhileActive = true;
        return;
    }
    ReEvaluateDocument();
}

void TextView::EndActiveResizing()
{
    // Resizes nest, and only the last end counts. With a count of 2 and three SetFrame calls in
    // between, the first end lowers it to 1 and the second does a single layout. The exchange also
    // clears the flag for the next round.
    if (m_activeResizing > 0 && --m_activeResizing == 0 && std::exchange(m_resizedWhileActive, false))
        ReEvaluateDocument();
}

void TextView::ReEvaluateDocument()
{
    const Vireo::CoordRect bounds = GetBounds();
    // A view smaller than a pixel keeps its frame invalid.
    if (bounds.width < 1 || bounds.height < 1) {
        m_frameValid = false;
        return;
    }
    m_frameValid = true;
    m_content->SetFrame({ 0, 0, bounds.width, bounds.height });
    // The document is rounded up to whole units and never gets lower than the explicit height.
    // Bounds of 200.4 by 99.2 give 201 by 100, or 201 by 250 if the explicit height is 250.
    double height = std::ceil(bounds.height);
    if (m_content->GetExplicitHeight() > height)
        height = m_content->GetExplicitHeight();
    m_content->SetDocumentSize({ std::ceil(bounds.width), height });
    // The text takes the new size at once, so that a scroll worked out
    // before the next drawing counts in it.
    m_content->SynchronizeText();
}

void TextView::UpdatePendingTextObjectProvidersForTopLevelView(IView* topLevel)
{
    auto& pending = PendingProviders();
    // Extracting takes the whole set out of the table before the loop, so views that file
    // themselves during an update land in a fresh entry and do not disturb the iteration.
    if (auto loose = pending.extract(IView::kNullViewID)) {
        for (IView::ViewID id : loose.mapped()) {
            if (!topLevel) {
                // Looked up by id because the view may be gone by now; such ids are skipped.
                if (auto* view = dynamic_cast<TextView*>(IView::ViewByIDIfExists(id)))
                    view->UpdateTextObject();
            } else {
                IView::SendMessage(id, kUpdateTextObjectMessage);
            }
        }
    }
    if (!topLevel)
        return;
    if (auto filed = pending.extract(topLevel->GetViewID()))
        for (IView::ViewID id : filed.mapped())
            IView::SendMessage(id, kUpdateTextObjectMessage);
}

void TextView::ClearPendingTextObjectsForTopLevelView(IView::ViewID topLevel)
{
    // The top level's own entries are dropped without an update, while views filed outside any top
    // level are still brought up to date directly.
    PendingProviders().erase(topLevel);
    UpdatePendingTextObjectProvidersForTopLevelView(nullptr);
}
