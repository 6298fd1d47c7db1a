#pragma once

#include "AppKit/NSButton.h"
#include "AppKit/NSView.h"

class TNFormattingView;

// What the bar tells its controller.
class TNFormattingViewDelegate {
public:
    virtual ~TNFormattingViewDelegate() = default;
    virtual void formattingViewUserModeChanged(TNFormattingView* view) = 0;
};

// The formatting bar: a strip of controls that hides, from the right, what
// does not fit; the alignment and style groups hide as a whole.
class TNFormattingView : public NSView {
    NS_DECLARE_CLASS(TNFormattingView)
public:
    TNFormattingView() = default;
    explicit TNFormattingView(CGRect frame) : NSView(frame) {}

    NSView* firstRightAlignedControl = nullptr;
    NSButton* alignLeft = nullptr;
    NSButton* alignCenter = nullptr;
    NSButton* alignRight = nullptr;
    NSButton* alignJustify = nullptr;
    NSButton* styleHighlight = nullptr;
    NSButton* styleBold = nullptr;
    NSButton* styleItalic = nullptr;
    NSButton* styleUnderline = nullptr;

    TNFormattingViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TNFormattingViewDelegate* delegate) { m_delegate = delegate; }

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void sizeChanged(NSObject* sender = nullptr);
    void userModeChanged();

private:
    TNFormattingViewDelegate* m_delegate = nullptr;
};
