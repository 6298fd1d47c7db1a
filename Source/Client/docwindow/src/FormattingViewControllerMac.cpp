#include "docwindow/FormattingViewControllerMac.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNFormattingView.h"

#include "AppKit/NSView.h"

FormattingViewControllerMac::FormattingViewControllerMac(TNDocWindowProxy& window, NSView* view)
    : m_window(window), m_view(view)
{
    DocWinControllerMac::NoteLife("new FormattingViewControllerMac");
}

FormattingViewControllerMac::~FormattingViewControllerMac()
{
    DocWinControllerMac::NoteLife("delete FormattingViewControllerMac");
}

void FormattingViewControllerMac::UserModeHasChangedNotification(int16_t mode)
{
    m_mode = mode;
    if (auto* bar = NSDynamicCast<TNFormattingView>(m_view))
        bar->userModeChanged();
}

Vireo::CoordRect FormattingViewControllerMac::GetFrame() const
{
    if (!m_view)
        return {};
    const CGRect f = m_view->frame();
    return { f.origin.x, f.origin.y, f.size.width, f.size.height };
}

void FormattingViewControllerMac::SetFrame(const Vireo::CoordRect& frame)
{
    if (m_view)
        m_view->setFrame({ { frame.left, frame.top }, { frame.width, frame.height } });
}

void FormattingViewControllerMac::SetIsHidden(bool hidden)
{
    if (m_view)
        m_view->setHidden(hidden);
}

bool FormattingViewControllerMac::IsHidden() const
{
    return !m_view || m_view->isHidden();
}
