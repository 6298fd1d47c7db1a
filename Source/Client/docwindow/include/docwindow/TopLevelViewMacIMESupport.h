#pragma once

#include "AppKit/NSEvent.h"
#include "AppKit/NSFormatter.h"
#include "Lattice/IView.h"

#include <climits>
#include <string>
#include <vector>

class EventSystem;
class TNInputAttributedString;
class TNTopLevelView;

// The text-input client of a root view: decides per key whether it reaches
// the tree as a raw key-down or through the input method as inserted or
// marked text, and answers the input method from the view with the keyboard.
class TopLevelViewMacIMESupport : public NSObject {
    NS_DECLARE_CLASS(TopLevelViewMacIMESupport)
public:
    static constexpr NSUInteger kNotFound = LONG_MAX;
    static constexpr NSRange kNoRange { kNotFound, 0 };

    TopLevelViewMacIMESupport(TNTopLevelView* view, IView* root, EventSystem* eventSystem);

    void keyDown(NSEvent& event);
    void keyDownProxy(NSEvent& event);
    void keyUp(NSEvent& event);
    void flagsChanged(NSEvent& event);
    void doCommandBySelector(SEL selector);

    // The strings are NSString or TNInputAttributedString; anything else is
    // taken as the text "<error>".
    void insertText(NSObject* string) { insertTextReplacementRange(string, kNoRange); }
    void insertTextReplacementRange(NSObject* string, NSRange replacement);
    void setMarkedTextSelectedRange(NSObject* string, NSRange selected)
    {
        setMarkedTextSelectedRangeReplacementRange(string, selected, kNoRange);
    }
    void setMarkedTextSelectedRangeReplacementRange(NSObject* string, NSRange selected, NSRange replacement);
    void unmarkText();

    bool hasMarkedText() const;
    NSRange markedRange() const;
    NSRange selectedRange() const;
    NSRef<TNInputAttributedString> attributedSubstringForProposedRangeActualRange(NSRange range, NSRange* actual) const;
    std::vector<std::string> validAttributesForMarkedText() const { return { "NSUnderline" }; }
    // Screen rectangle, origin at the bottom left of the main screen.
    CGRect firstRectForCharacterRange(NSRange range) const;
    NSUInteger characterIndexForPoint(CGPoint screenPoint) const;
    NSInteger conversationIdentifier() const;

    void abandonIMETextInput();
    void beginForceRomanInputSourcesOnly();
    void endForceRomanInputSourcesOnly();

    // The view that has captured the keyboard, else the root.
    virtual IView* getKeyboardView() const;
    NSEvent* currentKeyDownEvent() const { return pTempKeyDownEvent.get(); }
    void disconnect() { ourNSView = nullptr; }

protected:
    IView* rootView() const { return pIView.get(); }

private:

    TNTopLevelView* ourNSView;
    IView::weak_ptr<> pIView;
    EventSystem* pEventSystem;
    NSRef<NSEvent> pTempKeyDownEvent;
    bool isDeferInsertText = false;
    std::vector<std::string> cachedInputSourceLocales;
    std::string cachedKeyboardInputSource;
    bool didCacheInputSources = false;
};
