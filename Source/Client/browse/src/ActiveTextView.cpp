/*
 * Holds the text view in which the active object's text is edited, and keeps its type, place and
 * scroll in line with what the layout draws. BeginInteractiveText installs a text and
 * EndInteractiveText takes it out; after an edit, TextMayHaveChanged refits the frame and brings
 * the placeholder and scroll bar up to date. The scrolled field sends its scroll actions to
 * ScrollByPart and is told the new position by SyncScrollBar. Most of these steps depend on
 * m_text, which is null outside an editing session. Key and input method calls are passed on to
 * m_textInput when it is set.
 */
#include "browse/ActiveTextView.h"

#include "browse/ActiveObject.h"
#include "browse/ActiveObjectView.h"
#include "Lattice/AccessibilityObject.h"

#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/TNScrollBar.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/TextDataFetchRequest.h"
#include "DesignSurface/TextLayoutObjectView.h"
#include "docwindow/IActiveTextViewDelegate.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/CVScrollBar.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Plinth/Text.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/FieldValueAccess.h"
#include "Trellis/PlaceholderText.h"
#include "text/TextContentView.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"
#include "text/XTextModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The field's placeholder, in its placeholder colour, on the first line of
// the edited text.
class PlaceholderTextView : public IView {
public:
    // The alignment as the field's: 2 centred, 3 at the right.
    void SetText(const Vireo::Text& text, const IGraphicsTextStyle* style, int32_t alignment = 0)
    {
        m_alignment = alignment;
        m_text = text.GetString();
        // The view keeps its own copy, so the caller's style may go away after the call. With no
        // style, DrawView draws nothing.
        m_style = style ? style->Clone() : nullptr;
        const Vireo::CharacterStyle& formatted = text.GetDefaultStyle();
        // A colour set on the placeholder replaces the style's. The packed value is split from the
        // top byte down: 0xFF000080 gives 1, 0, 0 and about 0.5.
        if (m_style && (formatted.mask & Vireo::BaseCharacterStyle::kMaskColor)) {
            const uint32_t c = formatted.color;
            m_style->SetColor({ float(c >> 24) / 255.f, float((c >> 16) & 0xFF) / 255.f, float((c >> 8) & 0xFF) / 255.f,
                float(c & 0xFF) / 255.f });
        }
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
        double left = bounds.left;
        // In a box of 200, a text 121 wide leaves 79 to spare: centred it starts 39 in, at the
        // right 79 in. A text wider than the box leaves 0 and starts at the left edge.
        if (m_alignment == 2 || m_alignment == 3) {
            const double spare = std::max(
                0.0, bounds.width - double(text->GraphemeWidth_ig(*m_style, m_text.c_str(), 0, uint32_t(m_text.size()))));
            left += m_alignment == 2 ? std::floor(spare / 2) : spare;
        }
        // The text is placed by its baseline, so the ascent is added to reach the top of the box.
        text->RenderText_ig(*m_style, { left, bounds.top + ascent }, m_text.c_str(), 0, uint32_t(m_text.size()));
        g.RestoreState();
    }
    // The placeholder takes no hits, so a click on it is left for the text view.
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PlaceholderTextView"; }

private:
    Vireo::unistring m_text;
    std::unique_ptr<IGraphicsTextStyle> m_style;
    int32_t m_alignment = 0;
};

}

ActiveTextView::ActiveTextView(const Vireo::DBFontMapper& mapper)
    : m_textView(new TextView(mapper, false))
{
    // A line taller than a one-line field's box stands out of it, as the
    // field draws it.
    m_textView->SetClippedByParent(false);
    AddChild(m_textView.get());
}

ActiveTextView::~ActiveTextView()
{
    if (m_textView)
        m_textView->SetTextObject(nullptr);
}

void ActiveTextView::SetTextViewDelegate(ITextViewDelegate* delegate) { m_textView->SetTextViewDelegate(delegate); }

IView* ActiveTextView::GetMouseResponder() const { return m_textView->GetDocumentContentView(); }

void ActiveTextView::SetLayoutObjectView(LayoutObjectView* view) { m_objectView = view; }

LayoutObjectView* ActiveTextView::GetLayoutObjectView() const { return m_objectView.get(); }

void ActiveTextView::SetVerticalScrollbar(TNScrollBar* bar) { m_scrollBar = bar; }

TNScrollBar* ActiveTextView::GetVerticalScrollbar() const { return m_scrollBar.get(); }

// Ties the field's scroll bar to the edited text. Set it before BeginInteractiveText, which turns
// the text's vertical scrolling on only when a scrolled field is present.
void ActiveTextView::SetScrolledField(FieldTextView* field)
{
    // The field given up must lose its callback, or it would go on scrolling this view's text.
    if (FieldTextView* old = m_scrolledField.get(); old && old != field)
        old->SetEditedTextScroller(nullptr);
    m_scrolledField = field;
    if (!field)
        return;
    // The callback holds the view's ID and not a pointer. If the field outlives this view, the
    // lookup finds nothing and the call does nothing.
    const IView::ViewID self = GetViewID();
    field->SetEditedTextScroller([self](int32_t part, double lines) {
        if (auto* view = dynamic_cast<ActiveTextView*>(IView::ViewByIDIfExists(self)))
            view->ScrollByPart(part, lines);
    });
    SyncScrollBar();
}

namespace {

// One line of the edited text: it is laid out in the type the field is
// drawn in, else the layout view's plain style.
Vireo::Coord EditedLineHeight(const ActiveObjectView* owner, const LayoutObjectView* edited)
{
    Vireo::Coord line = 0;
    if (const auto* field = dynamic_cast<const FieldTextView*>(edited))
        line = field->GetTextLineHeight();
    if (line <= 0 && owner)
        line = FieldTextView::TextLineHeight(owner->GetLayoutView());
    // The result is above 0 in every case, because ScrollByPart and GetFirstVisibleLine divide by
    // it.
    return line > 0 ? line : 1;
}

}

void ActiveTextView::SyncScrollBar()
{
    FieldTextView* field = m_scrolledField.get();
    if (!field || !m_text)
        return;
    int32_t max = 0, current = 0;
    // Both values are filled in, but only the maximum is used; the position is read from the text
    // itself.
    m_text->GetModel().GetScrollCoordinates(max, current);
    field->ShowEditedTextScroll(m_text->GetScrollOffset(), max, m_textView->GetFrame().height);
}

// Turns an action on the scroll bar or the wheel into a new offset for the text. Parts it does not
// know return before anything is moved or redrawn.
void ActiveTextView::ScrollByPart(int32_t part, double lines)
{
    if (!m_text)
        return;
    int32_t max = 0, current = 0;
    m_text->GetModel().GetScrollCoordinates(max, current);
    const double line = EditedLineHeight(m_activeObjectView, GetLayoutObjectView());
    // A page keeps one line of the old view in sight: a height of 100 with lines of 20 moves by
    // 80. In a box lower than two lines it still moves by one line.
    const double page = std::max(line, m_textView->GetFrame().height - line);
    const double now = m_text->GetScrollOffset();
    double target = now;
    switch (part) {
    case CVScrollBar::kEndArrow: target = now + line; break;
    case CVScrollBar::kStartArrow: target = now - line; break;
    case CVScrollBar::kPageAfter: target = now + page; break;
    case CVScrollBar::kPageBefore: target = now - page; break;
    case CVScrollBar::kThumb:
        // The bar's value is taken as a fraction of the maximum: 0.5 of 300 scrolls to 150.
        if (TNScrollBar* bar = GetVerticalScrollbar())
            target = bar->GetValue() * max;
        break;
    case FieldTextView::kWheelPart: target = now + lines * line; break;
    default: return;
    }
    // Whole lines, within the text.
    target = std::clamp(std::round(target / line) * line, 0.0, double(max));
    // The limit is applied after the rounding, so the end of the text can be reached even when the
    // maximum is not a whole number of lines. With lines of 14 and a maximum of 50, a target of 56
    // becomes 50.
    if (target != now)
        m_text->Internal_ScrollDelta(int32_t(target) - int32_t(now));
    SyncScrollBar();
    m_textView->ForceUpdate();
}

int32_t ActiveTextView::GetFirstVisibleLine() const
{
    if (!m_text)
        return 0;
    // Rounded to the nearest line, so a line scrolled more than half out of sight is no longer the
    // first: an offset of 50 with lines of 14 gives 4.
    return int32_t(std::lround(m_text->GetScrollOffset() / EditedLineHeight(m_activeObjectView, GetLayoutObjectView())));
}

const ActiveObject* ActiveTextView::GetActiveObject() const
{
    return m_activeObjectView ? m_activeObjectView->GetActiveObject() : nullptr;
}

void ActiveTextView::BeginInteractiveText(XText* text, bool hold, const Vireo::CoordRect& rect)
{
    // Set before all else, since the frame, the placeholder and the scroll bar below are worked
    // out from m_text. The style follows at once because the frame depends on how the text is laid
    // out.
    m_text = text;
    if (text)
        TakeFieldStyle(*text);
    const ActiveObject* active = GetActiveObject();
    // A concealed field takes Roman input only.
    if (active && active->IsConcealed() && !m_romanOnly) {
        // The flag keeps this call paired with the one in EndInteractiveText, even when a text is
        // begun again without an end between.
        BeginForceRomanInputSourcesOnly();
        m_romanOnly = true;
    }
    // A rect that is empty or equal to the present frame falls back to the view's own bounds.
    // Either way m_textBounds is in local coordinates.
    if (!(rect == GetFrame()) && rect.width > 0 && rect.height > 0)
        m_textBounds = { 0, 0, rect.width, rect.height };
    else
        m_textBounds = GetBounds();
    m_textView->SetFrame(TextFrame(m_textBounds));
    // Notes whether the text starts out in a frame other than the whole box. PlaceText compares
    // this with the next placement to decide whether the scroll needs checking.
    m_placed = !(m_textView->GetFrame() == m_textBounds);
    // A move noted for the previous text must not take back the scroll of this one.
    m_replaced = false;
    // A field with a scroll bar scrolls its text within its box.
    if (text)
        text->EnableVerticalScrollBar(m_scrolledField.get() != nullptr);
    m_textView->SetTextObject(text);
    m_textView->SetHoldSelectionAndScrollingUntilMouseUpOrDrag(hold);
    // A text that is active already is not activated a second time.
    if (auto* interactive = dynamic_cast<XInteractiveText*>(text); interactive && !interactive->IsActive())
        interactive->Activate();
    UpdatePlaceholder(TextFrame(GetBounds()));
    m_textView->ForceUpdate();
    SyncScrollBar();
    if (IView* edited = m_activeObjectView ? m_activeObjectView->GetInteractiveView() : nullptr)
        AccessibilityObject::notifyEvent(*edited, AccessibilityObject::kValueChangedEvent);
}

// Gives the edited text the type, alignment and spacing the field is drawn in, so that it does not
// appear to jump when editing begins. Objects other than field text views keep the text's own
// style.
void ActiveTextView::TakeFieldStyle(XText& text) const
{
    const LayoutObjectView* edited = GetLayoutObjectView();
    const LayoutObjectRenderProxy* proxy = edited ? edited->GetProxy() : nullptr;
    if (!proxy || !dynamic_cast<const FieldTextView*>(edited))
        return;
    using B = Vireo::BaseCharacterStyle;
    // The mask tells which attributes the field really sets. Those not in it are left as the text
    // has them.
    const B own = proxy->GetTextDefaultStyle();
    Vireo::CharacterStyle style = text.GetDefaultStyle();
    // The field's family draws the text's own font number 0.
    if (own.mask & B::kMaskFont)
        text.SetMappedFont(style.font, own.font);
    if (own.mask & B::kMaskSize)
        style.size = own.size;
    // Only bold and italic are taken from the field; the other face bits remain the text's.
    if (own.mask & B::kMaskFace)
        style.face = uint16_t((style.face & ~(B::kBold | B::kItalic)) | (own.face & (B::kBold | B::kItalic)));
    if (own.mask & B::kMaskColor)
        style.color = own.color;
    Vireo::ParagraphStyle paragraph = text.GetParagraphStyle(0);
    // An alignment of 0 leaves the paragraph's own justification in place.
    if (const int32_t alignment = proxy->GetTextAlignment(); alignment > 0)
        paragraph.justification = Vireo::ParagraphStyle::Justification(alignment);
    // The lines are as far apart, and lowered as far, as the field draws them.
    paragraph.Merge(proxy->GetTextSpacing());
    const int16_t shift = static_cast<const FieldTextView*>(edited)->EditedBaselineShift(&text);
    // Begun again over a rebuilt view, the text keeps its layout and scroll.
    if (style == text.GetDefaultStyle() && paragraph == text.GetParagraphStyle(0) && shift == text.GetBaselineOffset())
        return;
    text.SetBaselineOffset(shift);
    text.SetDefaultStyle(style);
    // Units measured in the style the text was loaded in are measured anew.
    text.GetTextStyleInfoCache().Reset();
    // Both caches are emptied before the recalculation, which would otherwise lay out lines with
    // widths measured in the old style.
    text.GetTextWidthCache().Clear();
    text.SetStyle(0, text.GetLength(), paragraph);
    text.ForceRecalculate(false);
}

void ActiveTextView::EndInteractiveText()
{
    if (m_romanOnly) {
        EndForceRomanInputSourcesOnly();
        m_romanOnly = false;
    }
    m_text = nullptr;
    m_textView->SetTextObject(nullptr);
    // The placeholder view is only hidden, so that the next session can use it again.
    if (m_placeholder)
        m_placeholder->SetVisible(false);
}

// Detaches the text view only when no session is open; a text begun in the meantime stays
// installed.
void ActiveTextView::ClearCurrentInteractiveText()
{
    if (!m_text)
        m_textView->SetTextObject(nullptr);
}

void ActiveTextView::RecalcLayout(const Vireo::CoordRect& rect, bool)
{
    SetFrame(rect);
}

// Fetches the placeholder for the active field and shows it while the text is empty. Without a
// field, a text or permission for a placeholder, the string stays empty and the view is hidden.
void ActiveTextView::UpdatePlaceholder(const Vireo::CoordRect& frame)
{
    const ActiveObject* active = GetActiveObject();
    const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
    Vireo::Text placeholder;
    if (field && m_text && Vireo::AllowPlaceholderText(active->GetWindow(), *field)) {
        const LayoutObjectView* edited = GetLayoutObjectView();
        LayoutObjectRenderProxy* proxy = edited ? edited->GetProxy() : nullptr;
        TextDataFetchRequest::GetFormattedPlaceholderText(active->GetWindow(), proxy ? proxy->GetMainCursor() : nullptr,
            *field, placeholder);
    }
    if (placeholder.GetString().empty()) {
        if (m_placeholder) {
            // The old string is cleared as well as hidden, because TextMayHaveChanged shows the
            // view again whenever its string is not empty and the text is.
            static_cast<PlaceholderTextView&>(*m_placeholder).SetText(placeholder, nullptr);
            m_placeholder->SetVisible(false);
        }
        return;
    }
    // Created on first need and then kept. The casts to PlaceholderTextView rely on m_placeholder
    // being given no other kind of view.
    if (!m_placeholder) {
        auto view = Vireo::MakeRefCounted<PlaceholderTextView>();
        // It stands out of a box shorter than its line, as the text does.
        view->SetClippedByParent(false);
        m_placeholder = view;
        AddChild(view.get());
    }
    // In the type the field draws its placeholder in.
    std::unique_ptr<IGraphicsTextStyle> style;
    int32_t alignment = 0;
    // A field text view supplies its own drawn style and alignment. Other objects get the layout's
    // plain style at the left.
    if (const auto* drawn = dynamic_cast<const FieldTextView*>(GetLayoutObjectView())) {
        style = drawn->GetDrawnTextStyle();
        alignment = drawn->GetProxy() ? drawn->GetProxy()->GetTextAlignment() : 0;
    } else if (const LayoutView* layout = m_activeObjectView ? m_activeObjectView->GetLayoutView() : nullptr;
               layout && layout->GetPlainTextStyle()) {
        style = layout->GetPlainTextStyle()->Clone();
    }
    static_cast<PlaceholderTextView&>(*m_placeholder).SetText(placeholder, style.get(), alignment);
    m_placeholder->SetFrame(frame);
    // m_text is not null here, since the placeholder string is filled in only when there is a
    // text.
    m_placeholder->SetVisible(m_text->GetString().empty());
}

Vireo::unistring ActiveTextView::GetPlaceholderText() const
{
    return m_placeholder ? static_cast<const PlaceholderTextView&>(*m_placeholder).GetText() : Vireo::unistring();
}

// To be called after an edit. The order matters at the end: the frame is refitted first, as that
// can change both the height and the offset that the scroll bar is then given.
void ActiveTextView::TextMayHaveChanged()
{
    if (m_placeholder)
        m_placeholder->SetVisible(m_text && m_text->GetString().empty()
            && !static_cast<PlaceholderTextView&>(*m_placeholder).GetText().empty());
    const ActiveObject* active = GetActiveObject();
    // Masking is turned on again after each change, so that newly typed characters of a concealed
    // field are masked too.
    if (m_text && active && active->IsConcealed())
        m_text->EnableMaskText(true);
    FitTextFrame();
    m_textView->ForceUpdate();
    SyncScrollBar();
}

std::string ActiveTextView::Automation_GetValueAsUTF8String() const
{
    const ActiveObject* active = GetActiveObject();
    // In Browse mode a hidden field value is not given out: the answer is an empty string, the
    // same as without a text.
    if (!m_text
        || (active && active->GetWindow().GetUserMode() == Vireo::DataEntryView::kBrowseMode
            && Vireo::IsFieldValueHidden(active->GetWindow(), active->GetField(), active->GetPortalAlias())))
        return {};
    return m_text->GetString().ToUTF8();
}

bool ActiveTextView::Automation_IsPassword() const
{
    const ActiveObject* active = GetActiveObject();
    return active && active->IsConcealed();
}

void ActiveTextView::FitTextFrame()
{
    // A single line typed into more lines goes back to the whole box, and
    // back to its line when deleted down to one. Lines lowered by the
    // alignment start higher as they grow, and from the top once they fill
    // the box.
    if (!m_text || m_fitting)
        return;
    const Vireo::CoordRect frame = TextFrame(m_textBounds);
    if (!(frame == m_textView->GetFrame())) {
        // Taking the style can lay the text out again and so lead back to this method. The flag
        // ends such an inner call at its first test.
        m_fitting = true;
        TakeFieldStyle(*m_text);
        m_fitting = false;
        PlaceText(frame);
    }
    // A scroll worked out in the frame the text had before is taken back
    // as far as the text fits its new one (the new frame gave the text its
    // viewport).
    if (!std::exchange(m_replaced, false))
        return;
    const int32_t offset = m_text->GetScrollOffset(), max = m_text->GetMaxScrollOffset();
    // The difference is negative and scrolls back: an offset of 60 with a maximum of 40 moves by
    // -20.
    if (offset > max)
        m_text->Internal_ScrollDelta(max - offset);
}

// Moves the text view and the placeholder together, so that both start on the same line.
void ActiveTextView::PlaceText(const Vireo::CoordRect& frame)
{
    const Vireo::CoordRect was = m_textView->GetFrame();
    m_textView->SetFrame(frame);
    if (m_placeholder)
        m_placeholder->SetFrame(frame);
    // Moved to or from a frame other than the whole box (its line, or lines
    // placed lower in it), the text may have scrolled for the frame it had.
    const bool placed = !(frame == m_textBounds);
    // m_placed still describes the previous placement here and is updated only afterwards. A plain
    // resize from whole box to whole box is not marked, nor is a change in left or width alone.
    if (m_text && (placed || m_placed) && (frame.top != was.top || frame.height != was.height))
        m_replaced = true;
    m_placed = placed;
}

// Where the text lies within the given box. A field text view works it out from the text; without
// a text, the box itself is used.
Vireo::CoordRect ActiveTextView::TextFrame(const Vireo::CoordRect& bounds) const
{
    auto* field = dynamic_cast<FieldTextView*>(m_objectView.get());
    if (field && m_text)
        return field->GetEditedTextFrame(bounds, m_text);
    // A text object's raised lines are placed raised: the edited text is not
    // raised again.
    const auto* object = dynamic_cast<const TextLayoutObjectView*>(m_objectView.get());
    // A raise of 3 on a box of 20 gives a top of -3 and a height of 23, so the bottom stays in
    // place.
    if (const double raise = object && m_text ? object->Raise() : 0; raise > 0)
        return { bounds.left, bounds.top - raise, bounds.width, bounds.height + raise };
    return bounds;
}

// The box is kept in local coordinates, starting at 0, 0. Only the placing is done here; a scroll
// marked for checking waits for the next FitTextFrame.
void ActiveTextView::SetFrame(const Vireo::CoordRect& frame)
{
    BaseBackedView::SetFrame(frame);
    m_textBounds = { 0, 0, frame.width, frame.height };
    PlaceText(TextFrame(m_textBounds));
}

// Without a delegate, candidates and editing count as available, whereas the question about
// repositioning composition windows is answered with false.
bool ActiveTextView::WillDisplayTextInputCandidates() const
{
    return !m_textInput || m_textInput->WillDisplayTextInputCandidates();
}

bool ActiveTextView::TextEditingIsAvailable() const { return !m_textInput || m_textInput->TextEditingIsAvailable(); }

void ActiveTextView::OnIMECompositionStart()
{
    if (m_textInput)
        m_textInput->OnIMECompositionStart();
}

void ActiveTextView::OnIMECompositionEnd()
{
    if (m_textInput)
        m_textInput->OnIMECompositionEnd();
}

bool ActiveTextView::ShouldRepositionIMECompositionWindows()
{
    return m_textInput && m_textInput->ShouldRepositionIMECompositionWindows();
}

void ActiveTextView::OnPositionableIMECandidateWindowOpen(int window)
{
    if (m_textInput)
        m_textInput->OnPositionableIMECandidateWindowOpen(window);
}

void ActiveTextView::OnPositionableIMECandidateWindowClose(int window)
{
    if (m_textInput)
        m_textInput->OnPositionableIMECandidateWindowClose(window);
}

bool ActiveTextView::OnKeyDown(const IKeyDownEvent* event)
{
    // Unlike inserted text, a key without a delegate goes to the base class and its result is
    // returned.
    return m_textInput ? m_textInput->OnIViewKeyDown(event) : BaseBackedView::OnKeyDown(event);
}

// Text stops here without a delegate: the active object view that holds
// this view hands it down to it.

bool ActiveTextView::OnTextInsertion(const ITextInputInsertEvent* event)
{
    // Typing is turned away while a mouse button is down, even when there is a delegate.
    return m_textInput && !IView::AnyMouseButtonDown() && m_textInput->OnTextInsertion(event);
}

bool ActiveTextView::OnSetMarkedText(const ITextInputSetMarkedTextEvent* event)
{
    return m_textInput && m_textInput->OnSetMarkedText(event);
}

bool ActiveTextView::OnUnmarkText(const ITextInputUnmarkTextEvent* event)
{
    return m_textInput && m_textInput->OnUnmarkText(event);
}

bool ActiveTextView::HasMarkedText() const { return m_textInput && m_textInput->HasMarkedText(); }

// The range and position queries from here on fall back to the base class, so the caller gets the
// default answer of a view without text.
void ActiveTextView::GetMarkedTextRange(int32_t& first, int32_t& last) const
{
    if (m_textInput)
        m_textInput->GetMarkedTextRange(first, last);
    else
        BaseBackedView::GetMarkedTextRange(first, last);
}

void ActiveTextView::GetSelectedTextRange(int32_t& first, int32_t& end) const
{
    if (m_textInput)
        m_textInput->GetSelectedTextRange(first, end);
    else
        BaseBackedView::GetSelectedTextRange(first, end);
}

int32_t ActiveTextView::GetTextContentInRange(std::string& text, int32_t first, int32_t last) const
{
    if (!m_textInput)
        return BaseBackedView::GetTextContentInRange(text, first, last);
    Vireo::unistring content;
    // The delegate answers in a unistring, which is then converted. The number returned is the
    // delegate's own and is not adjusted to the length in UTF-8 bytes.
    const int32_t n = m_textInput->GetTextContentInRange(content, first, last);
    text = content.ToUTF8();
    return n;
}

Vireo::CoordRect ActiveTextView::GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const
{
    return m_textInput ? m_textInput->GetRectForFirstLineInCharacterRange(first, last)
                       : BaseBackedView::GetRectForFirstLineInCharacterRange(first, last);
}

int32_t ActiveTextView::CharacterIndexAtPoint(const Vireo::CoordPoint& localPoint) const
{
    // The point is passed on as it came, in this view's local coordinates; no offset for a raised
    // or lowered text frame is applied here.
    return m_textInput ? m_textInput->CharacterIndexAtPoint(localPoint) : BaseBackedView::CharacterIndexAtPoint(localPoint);
}
