#pragma once

#include "AppKit/NSView.h"

class CMacCmdTarget;
class CMacControlBase;
class MFScrollViewWithFocus;
class NSEvent;

// The view of a drawn control of the dialog layer. The static form draws
// through its control object (a CMacStatic) and never takes the focus,
// the mouse or keys; the interactive form (a CMacGraphicControl) draws on
// white, takes the focus, keys and clicks, and turns some Command keys
// into commands of its dialog. An interactive view is put into a focus-ring
// scroll view in its place.
class MFView : public NSView {
    NS_DECLARE_CLASS(MFView)
public:
    void setCmdTargetSetGraphicCntlIsStaticView(CMacCmdTarget* target, CMacControlBase* control, bool isStatic);
    CMacCmdTarget* cmdTarget() const { return m_cmdTarget; }
    CMacControlBase* graphicControl() const { return m_graphicCntl; }
    bool isStaticView() const { return m_static; }
    void forgetGraphicControl() { m_graphicCntl = nullptr; }
    // The scroll view round an interactive view; null for a static one.
    MFScrollViewWithFocus* scrollView() const { return m_scrollView; }
    // An interactive view fills its scroll view's visible area, or is as
    // large as its control's drawing where that is larger (and scrolls).
    // Done when the scroll view is set up and whenever its size changes.
    void fitToScrollView();
    void resizeWithOldSuperviewSize(CGSize oldSize) override;
    // Shows the point (from the drawing's top left) first; as an offset it
    // is added to the point shown first now.
    void scrollAsOffset(bool offset, CGPoint point);
    // Scrolls the drawing so that the event's point shows.
    bool autoscroll(NSEvent& event);
    // Follows the pressed mouse for the control until it is released or
    // the control stops it: each move, and while the mouse rests a repeat
    // after 0.25 s and then every 0.5 s, goes to the control, which may
    // scroll the drawing. The last point, in the view's coordinates.
    CGPoint mouseTracker(CMacControlBase* control);

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    bool acceptsFirstResponder() const override { return m_graphicCntl && !m_static; }
    void keyDown(NSEvent& event) override;
    void mouseDown(NSEvent& event) override;
    // The Command keys of an interactive view; true when one was sent.
    bool performKeyEquivalent(NSEvent& event);

private:
    bool interactive() const { return m_graphicCntl && !m_static; }
    void putIntoScrollView();

    CMacCmdTarget* m_cmdTarget = nullptr;
    CMacControlBase* m_graphicCntl = nullptr;
    bool m_static = true;
    // Owned by its superview, which this view's superview owns.
    MFScrollViewWithFocus* m_scrollView = nullptr;
};

// A box whose tag, like an MFView's, comes from its tool tip.
class MFBox : public NSView {
    NS_DECLARE_CLASS(MFBox)
public:
    void drawRect(CGContext& context, CGRect dirtyRect) override;
};

// The views of a window description whose tag is their tool tip as an
// integer take it as their tag and show no tool tip.
void MFAdoptToolTipTags(NSView* root);
