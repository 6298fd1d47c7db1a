#include "cocoa/MFView.h"

#include "cocoa/MFTextView.h"

#include "framework/CocoaCallbacks.h"

#include "AppKit/NSDrawing.h"

#include <cerrno>
#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(MFView, NSView, nullptr)
NS_DEFINE_CLASS_FACTORY(MFBox, NSView, nullptr)

void MFView::setCmdTargetSetGraphicCntlIsStaticView(CMacCmdTarget* target, CMacStatic* control, bool)
{
    m_cmdTarget = target;
    m_graphicCntl = control;
}

void MFView::drawRect(CGContext& context, CGRect dirtyRect)
{
    if (m_graphicCntl)
        CocoaMacStaticDraw(m_graphicCntl, context, dirtyRect);
}

void MFBox::drawRect(CGContext& context, CGRect)
{
    NSDrawBezel(context, bounds(), 0.95, 0.6);
}

void MFAdoptToolTipTags(NSView* root)
{
    if (!root)
        return;
    if (root->isKindOfClass(MFView::Class()) || root->isKindOfClass(MFBox::Class())
        || root->isKindOfClass(MFTextView::Class())) {
        const std::string& tip = root->toolTip();
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(tip.c_str(), &end, 10);
        if (!tip.empty() && end && *end == '\0' && errno == 0) {
            root->setTag(value);
            root->setToolTip({});
        }
    }
    for (const NSRef<NSView>& v : root->subviews())
        MFAdoptToolTipTags(v.get());
}
