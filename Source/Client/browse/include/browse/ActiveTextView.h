#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/IAccessibleView.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

class ActiveObject;
class ActiveObjectView;
class FieldTextView;
class IActiveTextViewDelegate;
class ITextViewDelegate;
class LayoutObjectView;
class TNScrollBar;
class TextView;
class XText;
namespace Vireo {
class DBFontMapper;
}

// The window's one view of interactive text. The active object view moves
// it into the copy of the object being edited, so every edited field and
// text object is typed into through the same text view.
class ActiveTextView : public BaseBackedView, public IAccessibleView {
public:
    explicit ActiveTextView(const Vireo::DBFontMapper& mapper);

    // The view that hosts it while an object is edited.
    void Init(ActiveObjectView* activeObjectView) { m_activeObjectView = activeObjectView; }
    ActiveObjectView* GetActiveObjectView() const { return m_activeObjectView; }
    // Keys, typed and composed text and the input method's questions go
    // there; without one nothing takes them.
    void SetTextInputDelegate(IActiveTextViewDelegate* delegate) { m_textInput = delegate; }
    IActiveTextViewDelegate* GetTextInputDelegate() const { return m_textInput; }
    void SetTextViewDelegate(ITextViewDelegate* delegate);
    // The object view being edited, whose record the placeholder is worked out for.
    void SetLayoutObjectView(LayoutObjectView* view);
    LayoutObjectView* GetLayoutObjectView() const;
    // The edited field's scroll bar; null for a field without one.
    void SetVerticalScrollbar(TNScrollBar* bar);
    TNScrollBar* GetVerticalScrollbar() const;
    // The field view that shows the bar: its bar follows the edited text's
    // scroll, and its parts and the wheel over it scroll the edited text.
    void SetScrolledField(FieldTextView* field);
    void SyncScrollBar();
    // A bar part (CVScrollBar's), or FieldTextView::kWheelPart by lines.
    void ScrollByPart(int32_t part, double lines);
    // The index of the edited text's first line in sight; 0 without a text.
    int32_t GetFirstVisibleLine() const;
    TextView* GetTextView() const { return m_textView.get(); }
    // The view that takes the clicks into the text.
    IView* GetMouseResponder() const;

    // Shows the text over the rectangle (in this view's coordinates) and
    // lets clicks and keys edit it; with hold, the selection and scrolling
    // stay as they are until the mouse goes up or drags.
    void BeginInteractiveText(XText* text, bool hold, const Vireo::CoordRect& rect);
    void EndInteractiveText();
    void ClearCurrentInteractiveText();
    bool HasInteractiveText() const { return m_text != nullptr; }
    void RecalcLayout(const Vireo::CoordRect& rect, bool flag);
    // After each edit: the placeholder shows exactly while the text is
    // empty, and a concealed field's text stays masked.
    void TextMayHaveChanged();
    // The view over the text that shows the field's placeholder; null until
    // a field with a placeholder is edited.
    IView* GetPlaceholderView() const { return m_placeholder.get(); }
    // The placeholder worked out for the edited record; empty when none shows.
    Vireo::unistring GetPlaceholderText() const;
    // A concealed field answers as a password.
    bool Automation_IsPassword() const override;
    // The edited text, as the field it edits reads while edited.
    std::string Automation_GetValueAsUTF8String() const override;
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override { return {}; }
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override { return {}; }

    // Text input, to the delegate.
    bool WillDisplayTextInputCandidates() const;
    bool TextEditingIsAvailable() const;
    void OnIMECompositionStart();
    void OnIMECompositionEnd();
    bool ShouldRepositionIMECompositionWindows();
    void OnPositionableIMECandidateWindowOpen(int window);
    void OnPositionableIMECandidateWindowClose(int window);
    bool OnKeyDown(const IKeyDownEvent* event) override;
    // Text that arrives while a mouse button is down is not typed.
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) override;
    bool OnUnmarkText(const ITextInputUnmarkTextEvent* event) override;
    bool HasMarkedText() const override;
    void GetMarkedTextRange(int32_t& first, int32_t& last) const override;
    void GetSelectedTextRange(int32_t& first, int32_t& end) const override;
    int32_t GetTextContentInRange(std::string& text, int32_t first, int32_t last) const override;
    // In the coordinates of the window's root view.
    Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const override;
    int32_t CharacterIndexAtPoint(const Vireo::CoordPoint& localPoint) const override;

    void SetFrame(const Vireo::CoordRect& frame) override;
    // Draws nothing; a scroll the text made since the last pass reaches the bar.
    void DrawView(IGraphics&, const Vireo::CoordRect&) override { SyncScrollBar(); }
    std::string DebugStr() const override { return "ActiveTextView"; }

protected:
    ~ActiveTextView() override;

private:
    // The field being edited, when the edited object is a field.
    const ActiveObject* GetActiveObject() const;
    void UpdatePlaceholder(const Vireo::CoordRect& frame);
    // Where the text view goes in the bounds: over the field's line.
    Vireo::CoordRect TextFrame(const Vireo::CoordRect& bounds) const;
    // Gives the edited text the frame its lines now need.
    void FitTextFrame();
    // Sets the edited text's frame (and the placeholder's).
    void PlaceText(const Vireo::CoordRect& frame);
    // The edited text takes the type and alignment the field is drawn in.
    void TakeFieldStyle(XText& text) const;

    Vireo::RefCountedObjPtr<TextView> m_textView;
    IViewReference m_placeholder;
    ActiveObjectView* m_activeObjectView = nullptr;
    IActiveTextViewDelegate* m_textInput = nullptr;
    IView::weak_ptr<LayoutObjectView> m_objectView;
    IView::weak_ptr<TNScrollBar> m_scrollBar;
    IView::weak_ptr<FieldTextView> m_scrolledField;
    XText* m_text = nullptr;
    bool m_romanOnly = false;
    bool m_fitting = false;
    // What the edited text's frame was worked out in.
    Vireo::CoordRect m_textBounds;
    // Whether the edited text is placed in a frame other than the whole box
    // (the field's single line, or lines lowered by its alignment), and
    // whether that frame moved since the text last changed.
    bool m_placed = false, m_replaced = false;
};
