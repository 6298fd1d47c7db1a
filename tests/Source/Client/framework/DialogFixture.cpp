/*
 * Sets up and clears the headless application behind the dialog tests, and schedules actions and
 * mouse clicks to happen while a modal run is blocking the test.
 */
#include "DialogFixture.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSScreen.h"

DialogFixture::DialogFixture()
    : m_app(std::make_unique<tn::test::HeadlessApp>(600))
{
}

DialogFixture::~DialogFixture()
{
    // The application goes first, while the pasteboards and screens it may use still exist.
    m_app.reset();
    NSPasteboard::releaseAll();
    NSScreen::resetScreens();
}

void DialogFixture::during(double after, std::function<void()> action)
{
    m_app->at(after, std::move(action));
}

void DialogFixture::clickLater(double after, NSInteger tag)
{
    // A real mouse click: the modal run ends after the event that set an end code.
    during(after, [this, tag] {
        // The window is looked up when the action runs, since it need not exist yet when the click
        // is scheduled. Without a window or control the click is silently dropped.
        NSWindow* window = NSApp ? NSApp->modalWindow() : nullptr;
        NSView* view = window ? window->contentView()->viewWithTag(tag) : nullptr;
        if (!view)
            return;
        CGPoint p { view->frame().size.width / 2, view->frame().size.height / 2 };
        // Adding the origins of all parents turns the centre into window coordinates: a 60 by 28
        // control at (20, 10) in a content view at (0, 0) is clicked at (50, 24).
        for (NSView* v = view; v; v = v->superview()) {
            p.x += v->frame().origin.x;
            p.y += v->frame().origin.y;
        }
        m_app->mouseDown(*window, p);
        m_app->mouseUp(*window, p);
    });
}

NSView* ControlOf(CMacDialog& dialog, NSInteger tag)
{
    NSView* content = dialog.GetContentView();
    return content ? content->viewWithTag(tag) : nullptr;
}
