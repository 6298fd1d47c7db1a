#include "AppKit/NSModalPanel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSScreen.h"

#include <algorithm>

namespace {

void AddActions(NSClass& cls)
{
    cls.addAction("ok:", [](NSObject&, NSObject*) { NSApplication::sharedApplication().stopModalWithCode(NSModalResponseOK); });
    cls.addAction("cancel:",
        [](NSObject&, NSObject*) { NSApplication::sharedApplication().stopModalWithCode(NSModalResponseCancel); });
}

}

NS_DEFINE_CLASS_FACTORY(NSModalPanel, NSWindow, AddActions)

NSModalPanel::NSModalPanel(CGRect frame, std::string title, std::string ok) : NSWindow(frame)
{
    setTitle(std::move(title));
    setContentView(NSMake<NSView>(CGRectMake(0, 0, frame.size.width, frame.size.height)));
    struct ButtonSpec {
        std::string title;
        const char* action;
        const char* key;
        CGFloat x;
    };
    const CGFloat foot = frame.size.height - 36;
    for (const ButtonSpec& b : { ButtonSpec { "Cancel", "cancel:", "\x1b", frame.size.width - 200 },
             ButtonSpec { std::move(ok), "ok:", "\r", frame.size.width - 100 } }) {
        NSButton* button = addControl<NSButton>(CGRectMake(b.x, foot, 90, 24), 0);
        button->setTitle(b.title);
        button->setKeyEquivalent(b.key);
        button->setTarget(this);
        button->setAction(NSSelectorFromString(b.action));
    }
}

NSModalResponse NSModalPanel::runModal()
{
    NSRef<NSModalPanel> keepAlive(this);
    // Headless without a scripted answer nobody could ever answer.
    if (!NSPresenter::current() && NSModalAnswers::count() == 0)
        return NSModalResponseCancel;
    centerOnScreen();
    NSModalResponse response = NSApplication::sharedApplication().runModalForWindow(this);
    orderOut(nullptr);
    return response == NSModalResponseOK ? NSModalResponseOK : NSModalResponseCancel;
}

void NSModalPanel::centerOnScreen()
{
    NSScreen* screen = NSScreen::mainScreen();
    if (!screen)
        return;
    const CGRect visible = screen->visibleFrame();
    CGRect placed = frame();
    placed.origin = CGPointMake(visible.origin.x + std::max(0.0, (visible.size.width - placed.size.width) / 2),
        visible.origin.y + std::max(0.0, (visible.size.height - placed.size.height) / 2));
    setFrame(placed);
}
