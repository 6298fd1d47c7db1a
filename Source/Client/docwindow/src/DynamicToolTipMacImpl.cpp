/*
 * Shows the tooltip in one shared borderless window. The first setStringAtPosition makes the
 * window and later calls resize and move it; discardToolTip drops the shared reference, and the
 * destructor closes the window.
 */
#include "docwindow/DynamicToolTipMacImpl.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "docwindow/DynamicToolTipTextField.h"

NS_DEFINE_CLASS(DynamicToolTipMacImpl, NSObject, nullptr)

namespace {

NSRef<DynamicToolTipMacImpl>& Shared()
{
    // The holder itself is never deleted, so no static destructor touches it at exit.
    static auto* shared = new NSRef<DynamicToolTipMacImpl>;
    return *shared;
}

}

DynamicToolTipMacImpl::DynamicToolTipMacImpl()
{
    // The window starts empty and far off to the side, since it is ordered front before it has a
    // text or a place.
    m_window = NSMake<NSWindow>(CGRectMake(-1000, -1000, 0, 0));
    m_window->setStyleMask(NSWindowStyleMaskBorderless);
    m_window->setOpaque(false);
    m_window->setAlphaValue(0.8);
    m_window->setBackgroundColor(1, 0.96, 0.76);
    m_window->setHasShadow(true);
    m_window->setLevel(CGWindowLevelForKey(9));
    m_window->orderFront();

    m_textField = NSMake<DynamicToolTipTextField>(CGRectMake(0, 0, 0, 0));
    m_textField->setEditable(false);
    m_textField->setFontSize(NSSmallSystemFontSize);
    m_window->contentView()->addSubview(m_textField);

    m_textField->setStringValue(" ");
    m_textAttributes = m_textField->fontSize();
}

DynamicToolTipMacImpl::~DynamicToolTipMacImpl()
{
    if (m_window)
        m_window->close();
}

void DynamicToolTipMacImpl::setStringAtPosition(const std::string& text, const CGPoint* point)
{
    if (!Shared())
        Shared() = NSMake<DynamicToolTipMacImpl>();
    Shared()->setString(text, point);
}

void DynamicToolTipMacImpl::discardToolTip() { Shared() = nullptr; }

DynamicToolTipMacImpl* DynamicToolTipMacImpl::sharedInstance() { return Shared().get(); }

void DynamicToolTipMacImpl::setString(const std::string& text, const CGPoint* point)
{
    const CGSize size = NSSizeOfText(text, m_textAttributes);
    m_textField->setStringValue(text);
    // The margin is 20 across and 1 down: text of 80 by 13 gives a window of 100 by 14. The size
    // must be set before the field takes the content bounds and before the top left corner is
    // placed. A null point leaves the window where it is.
    m_window->setContentSize(CGSizeMake(size.width + 20, size.height + 1));
    m_textField->setFrame(m_window->contentView()->bounds());
    if (point)
        m_window->setFrameTopLeftPoint(*point);
}
