#pragma once

#include "calc/SETypeAheadWindowDelegate.h"

#include "AppKit/NSTextView.h"
#include "CoreGraphics/CGGeometry.h"

class NSColor;
class NSScrollView;
class NSTimer;
class SETypeAheadWindowController;

// The formula editor: a text view with a type-ahead list that opens while
// the user types, fed by the delegate (a CalcTextViewDelegate) and closed
// by Escape, any command the list does not take, or losing the focus.
class CalcTextView : public NSTextView, public SETypeAheadWindowDelegate {
    NS_DECLARE_CLASS(CalcTextView)
public:
    static constexpr double kLineHeight = 16;
    static constexpr double kMaximumListWidth = 400;
    // The list fades out over this while the text scrolls, and comes back
    // this long after the last scroll step.
    static constexpr double kFadeDuration = 0.2;

    // Undo is on: every step restores a whole-text snapshot.
    CalcTextView();
    ~CalcTextView() override;

    SETypeAheadWindowController* windowController() const { return m_windowController.get(); }
    bool isListVisible() const;
    bool showEmptyCompletionWindow() const { return m_showEmptyCompletionWindow; }
    void setShowEmptyCompletionWindow(bool on) { m_showEmptyCompletionWindow = on; }
    NSInteger selectedIndex() const { return m_selectedIndex; }
    // The key event being handled, while keyDown runs.
    const NSEvent* currentKeyEvent() const { return m_keyEvent; }

    // Opens or refreshes the list.
    void complete(NSObject* sender = nullptr);
    void showTypeAhead();
    void cleanup();
    void cancelOperation(NSObject* sender);
    // The word before the caret, which the list completes.
    NSRange rangeForUserCompletion() const;
    // The height of a drawn line: the font's size and 4, kLineHeight
    // without a font.
    double lineHeight() const;
    // The caret's rectangle in the view.
    CGRect caretRect() const;
    // Whether the caret's line shows: inside the enclosing scroll view's
    // content when there is one (only its height counts), else inside the
    // view.
    bool isCaretOnScreen() const;
    // The nearest scroll view round the view, null when none.
    NSScrollView* enclosingScrollView() const;
    // The caret's line in the enclosing scroll view's content view: x at the
    // content's left, y the line's lower edge.
    CGPoint caretPositionInParent() const;
    // Scrolls the enclosing scroll view's document so the caret's line shows.
    void scrollCaretIntoParentView();

    // The optional one-point border around the view's enclosing view; a
    // copy of the colour is kept, and none means no border.
    NSColor* borderColor() const { return m_borderColor.get(); }
    void setBorderColor(NSColor* color);
    void drawRect(CGContext& context, CGRect dirtyRect) override;

    bool insertText(const std::u16string& text) override;
    void setString(const std::string& text) override;
    void doCommandBySelector(SEL command) override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(NSEvent& event) override;

    void typeAheadCompletionControllerSelectedIndexIsFinal(SETypeAheadWindowController& controller, int64_t index,
        bool isFinal) override;

private:
    // Records the text, the selection and whether the list is open as one
    // undo step, taken before every change of the text.
    void snapshot();
    void fireEndEditingNotification();
    void cancelPendingComplete();
    // While the list is open: a press outside it, or the application
    // going to the background, closes it.
    void attachMonitors();
    void detachMonitors();

    void drawViewBorderInRect(CGContext& context);
    // While the list is open, the enclosing scroll view's scrolling fades it.
    void observeScrolling();
    void scrolled();
    void fadeStep();
    void stopFading();
    // Shows the list again at the caret, once the view shows at all.
    void analyzeIfVisible();
    // After each change of the text: a view taller than the part shown,
    // inside a larger scrolled view, keeps the caret's line in sight.
    void didChangeText();

    NSRef<SETypeAheadWindowController> m_windowController;
    NSRef<NSColor> m_borderColor;
    bool m_showEmptyCompletionWindow = false;
    NSInteger m_selectedIndex = -1;
    bool m_didSend = false;
    bool m_frameIsDirty = false;
    NSRef<NSTimer> m_pendingComplete;
    NSRef<NSObject> m_localEventMonitor;
    NSRef<NSObject> m_applicationWillResignNotification;
    NSRef<NSObject> m_windowDidBecomeKeyNotification;
    NSRef<NSObject> m_enclosingScrollViewDidScrollNotification;
    NSRef<NSTimer> m_fadeOut;
    double m_fadeStart = 0;
    double m_fadeFrom = 1;
    NSRef<NSTimer> m_pendingAnalyze;
    const NSEvent* m_keyEvent = nullptr;
};
