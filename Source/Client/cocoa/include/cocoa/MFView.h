#pragma once

#include "AppKit/NSView.h"

class CMacCmdTarget;
class CMacStatic;

// The view of a drawn control of the dialog layer. Only the static form
// is used by this program: it draws through its control object and never
// takes the focus, the mouse or keys.
class MFView : public NSView {
    NS_DECLARE_CLASS(MFView)
public:
    void setCmdTargetSetGraphicCntlIsStaticView(CMacCmdTarget* target, CMacStatic* control, bool isStatic);
    CMacCmdTarget* cmdTarget() const { return m_cmdTarget; }
    CMacStatic* graphicControl() const { return m_graphicCntl; }
    void forgetGraphicControl() { m_graphicCntl = nullptr; }

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    bool acceptsFirstResponder() const override { return false; }

private:
    CMacCmdTarget* m_cmdTarget = nullptr;
    CMacStatic* m_graphicCntl = nullptr;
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
