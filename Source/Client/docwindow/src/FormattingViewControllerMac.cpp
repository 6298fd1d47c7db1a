/*
 * Controls the native formatting bar: reports its own creation and destruction to
 * DocWinControllerMac and tells the bar when the user mode changes.
 */
#include "docwindow/FormattingViewControllerMac.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNFormattingView.h"

#include "AppKit/NSView.h"

FormattingViewControllerMac::FormattingViewControllerMac(TNDocWindowProxy& window, NSView* view)
    : PlatformBasedViewControllerMac(view), m_window(window)
{
    DocWinControllerMac::NoteLife("new FormattingViewControllerMac");
}

FormattingViewControllerMac::~FormattingViewControllerMac()
{
    DocWinControllerMac::NoteLife("delete FormattingViewControllerMac");
}

void FormattingViewControllerMac::UserModeHasChangedNotification(int16_t mode)
{
    // The mode is stored first, and kept even if the platform view is not a TNFormattingView and
    // so cannot be told.
    m_mode = mode;
    if (auto* bar = NSDynamicCast<TNFormattingView>(static_cast<NSView*>(GetPlatformView())))
        bar->userModeChanged();
}
