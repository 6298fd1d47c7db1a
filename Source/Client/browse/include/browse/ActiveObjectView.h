#pragma once

#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IView.h"
#include "text/TextView.h"

class ActiveObject;
class TNDocWindow;

// The view that hosts the object being edited: object views enter their
// objects through it, and while an object is active it holds the keyboard,
// so keys and input-method text of the root view reach the active object.
// A field's text is edited in a text view over the field's own text, so
// every change, the caret and the selection show as they happen.
class ActiveObjectView : public IView, public IActiveObjectView {
public:
    explicit ActiveObjectView(TNDocWindow& window) : m_window(window) {}

    // IActiveObjectView: a click or keyboard entry into an object view.
    int32_t EnterObject(LayoutObjectView& view, const IEvent* event, int64_t portalRowOffset,
        Vireo::TNStyle::State state) override;
    LayoutObjectView* GetOriginalView() const override;
    bool HostsView(const IView& view) const override;
    // Leaves the edited view (after the active object was left).
    void EndActiveView();

    bool OnKeyDown(const IKeyDownEvent* event) override;
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) override;
    bool OnUnmarkText(const ITextInputUnmarkTextEvent* event) override;
    bool HasMarkedText() const override;
    std::string DebugStr() const override { return "ActiveObjectView"; }
    // The text view showing the active field's text, or null.
    TextView* GetActiveTextView() const { return m_textView.get(); }

private:
    ActiveObject* Active() const;
    void ShowActiveText(LayoutObjectView& view);
    void HideActiveText();

    TNDocWindow& m_window;
    Vireo::RefCountedObjPtr<LayoutObjectView> m_original;
    Vireo::RefCountedObjPtr<TextView> m_textView;
    // The field's own text, hidden while the text view shows it.
    IViewReference m_hiddenText;
};
