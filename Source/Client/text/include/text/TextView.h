#pragma once

#include "Lattice/IView.h"
#include "Plinth/unistring.h"

#include <memory>

class DSText;
class ITextViewDelegate;
class ITextViewTextObjectProvider;
class TextContentView;
class XInteractiveText;
class XText;
namespace Vireo {
class DBFontMapper;
class Text;
}

// The view that shows a styled text or edits an interactive one for a
// field, text object, title or label: its content view draws the text;
// the text view keeps the content's document size to its own bounds.
class TextView : public IView {
public:
    // With defaultText, a text of its own is made for SetTextContent.
    TextView(const Vireo::DBFontMapper& mapper, bool defaultText);

    void SetTextObject(XText* text);
    // Copies the text into the view's own text.
    void SetTextContent(const Vireo::Text& text);
    void GetDisplayingText(Vireo::unistring& out) const;
    bool IsInteractive() const;
    void SetTextViewDelegate(ITextViewDelegate* delegate);
    ITextViewDelegate* GetTextViewDelegate() const { return m_delegate; }
    void SetHoldSelectionAndScrollingUntilMouseUpOrDrag(bool hold);
    void ForceUpdate() { NeedsDisplay(); }
    TextContentView* GetDocumentContentView() const { return m_content.get(); }
    // The part of the document shown: the content view's bounds.
    Vireo::CoordRect GetViewportInTermsOfDocument() const;

    // Where the view takes its text: the provider's text object, else a
    // copy of its text data. Null detaches; the change applies at once.
    void SetTextObjectProvider(ITextViewTextObjectProvider* provider);
    ITextViewTextObjectProvider* GetTextObjectProvider() const { return m_provider; }
    // Borrows the text object shown (the provider's, when it lends one).
    XText* AcquireCurrentTextObject();
    void ReleaseCurrentTextObject(XText* text, bool redisplay);

    // While text from outside is dragged over a field that is not being
    // edited, the view shows an interactive copy of the field's text and
    // the drop caret in it; releasing brings back what it showed before.
    void ResetTextObjectProviderForInactiveCaret(XInteractiveText& text);
    void ReleaseTextObjectProviderForInactiveCaret();
    // The drop caret goes to the character under a point of the given view.
    void OnTextDragTargetEntered(const Vireo::CoordPoint& point, const IView* view);
    void OnTextDragTargetUpdated(const Vireo::CoordPoint& point, const IView* view);
    void OnTextDragTargetExited();

    // Between these, frame changes lay the document out once, at the end.
    void BeginActiveResizing() { ++m_activeResizing; }
    void EndActiveResizing();

    void SetFrame(const Vireo::CoordRect& frame) override;
    std::string DebugStr() const override { return "TextView"; }

    // Text views whose text-object provider changed wait, filed under their
    // top-level view, until that view's next rendering pass applies the
    // change. Updating also applies the changes of views outside any top
    // level; clearing forgets a closing window's entry.
    static void UpdatePendingTextObjectProvidersForTopLevelView(IView* topLevel);
    static void ClearPendingTextObjectsForTopLevelView(IView::ViewID topLevel);

protected:
    ~TextView() override;

private:
    class InactiveCaretProvider;

    void ReEvaluateDocument();
    // Applies a pending provider change (message 0 reaches it too).
    void UpdateTextObject();

    Vireo::RefCountedObjPtr<TextContentView> m_content;
    ITextViewDelegate* m_delegate = nullptr;
    ITextViewTextObjectProvider* m_provider = nullptr;
    // Set while the inactive caret shows: the provider it stands in for and
    // the text shown before.
    std::unique_ptr<InactiveCaretProvider> m_inactiveCaret;
    bool m_frameValid = false;
    int m_activeResizing = 0;
    bool m_resizedWhileActive = false;
};
