#pragma once

#include "docwindow/ITNDocTextInputSource.h"
#include "docwindow/TNTopLevelView.h"

#include <memory>

class IGraphicsTextImplementation;
class TNDocWindow;

// The root view of a document window's content. Its tree's root hands key
// presses that no view took to the document window and rebuilds the layout
// view before events and drawing.
class TNDocWindowTopLevelView : public TNTopLevelView, public ITNDocTextInputSource {
    NS_DECLARE_CLASS(TNDocWindowTopLevelView)
public:
    static NSRef<TNDocWindowTopLevelView> create(CGRect frame);
    ~TNDocWindowTopLevelView() override;

    void setDocumentWindow(TNDocWindow* window) { m_window = window; }
    TNDocWindow* documentWindow() const { return m_window; }

    bool HasActiveText() const override;
    IView* GetActiveTextView() const override { return nullptr; }
    void drawRect(CGContext& context, CGRect dirtyRect) override;
    // Under a modal window only a window that works when modal takes the
    // mouse; then a closing window or one that a script holds takes no press.
    bool allowMouseEvent(bool isPress) override;
    // Drawing is bracketed by the window's update; without a window nothing
    // is drawn.
    bool beginDrawing();
    void endDrawing();
    bool shouldSuppressUpdating() const { return false; }
    // The element of the view that has the focus in the window's active
    // object; this view when none has, or without a document window.
    NSObject* accessibilityFocusedUIElement();

protected:
    explicit TNDocWindowTopLevelView(CGRect frame);
    NSRef<TopLevelViewMac> createTopLevelView() override;

private:
    TNDocWindow* m_window = nullptr;
    std::unique_ptr<IGraphicsTextImplementation> m_text;
    // The focused view's element, kept while it is the one answered.
    Vireo::RefCountedObjPtr<AccessibilityObject> m_focusAccessibility;
};
