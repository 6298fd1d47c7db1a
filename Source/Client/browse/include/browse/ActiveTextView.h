#pragma once

#include "Lattice/BaseBackedView.h"
#include "Plinth/CoordGeometry.h"

class ActiveObject;
class ITextViewDelegate;
class TextView;
class XText;
namespace Vireo {
class DBFontMapper;
}

// The window's one view of interactive text. The active object view moves
// it into the copy of the object being edited, so every edited field and
// text object is typed into through the same text view.
class ActiveTextView : public BaseBackedView {
public:
    explicit ActiveTextView(const Vireo::DBFontMapper& mapper);

    // The view that hosts it while an object is edited.
    void Init(IView* activeObjectView) { m_activeObjectView = activeObjectView; }
    IView* GetActiveObjectView() const { return m_activeObjectView; }
    void SetTextViewDelegate(ITextViewDelegate* delegate);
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
    // A concealed field answers as a password.
    bool Automation_IsPassword() const;

    void SetFrame(const Vireo::CoordRect& frame) override;
    void DrawView(IGraphics&, const Vireo::CoordRect&) override {}
    std::string DebugStr() const override { return "ActiveTextView"; }

protected:
    ~ActiveTextView() override;

private:
    // The field being edited, when the edited object is a field.
    const ActiveObject* GetActiveObject() const;
    void UpdatePlaceholder(const Vireo::CoordRect& frame);

    Vireo::RefCountedObjPtr<TextView> m_textView;
    IViewReference m_placeholder;
    IView* m_activeObjectView = nullptr;
    XText* m_text = nullptr;
    bool m_romanOnly = false;
};
