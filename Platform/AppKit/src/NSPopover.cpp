#include "AppKit/NSPopover.h"

#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS(NSPopover, NSObject, nullptr)

NSPopover::~NSPopover() { close(); }

void NSPopover::showRelativeToRect(CGRect rect, NSView& view)
{
    NSWindow* parent = view.window();
    if (!parent || !m_content)
        return;
    close();
    const CGRect inWindow = view.convertRectToView(rect, nullptr);
    const CGPoint under = parent->convertBaseToScreen({ inWindow.origin.x, inWindow.origin.y });
    const CGSize size = m_content->frame().size;
    m_window = NSMake<NSWindow>(CGRectMake(under.x, under.y - size.height, size.width, size.height));
    m_window->setStyleMask(NSWindowStyleMaskBorderless);
    m_window->setLevel(NSStatusWindowLevel);
    m_window->setContentView(m_content);
    m_window->makeKeyAndOrderFront(this);
}

void NSPopover::performClose(NSObject*)
{
    if (m_window && (!m_delegate || m_delegate->popoverShouldClose(*this)))
        close();
}

void NSPopover::close()
{
    if (!m_window)
        return;
    NSRef<NSWindow> window = std::move(m_window);
    window->orderOut(this);
    window->setContentView(nullptr);
    window->close();
}
