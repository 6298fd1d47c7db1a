/*
 * Provides a window with two buttons at its foot that runs modally and returns either OK or
 * Cancel. The button actions stop the application's modal loop with a code, which runModal then
 * returns. A size change of the content view arrives as a notification and leads to
 * layOutSubviews, which shares the difference from m_laidOutSize among the subviews by their
 * autoresizing masks.
 */
#include "AppKit/NSModalPanel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSScreen.h"

#include <algorithm>

#include <array>

namespace {

// The change of one axis shared among the parts the mask makes flexible
// (the near margin, the size, the far margin), in proportion to them, or
// evenly when all are empty; with none flexible the view keeps its place
// from the origin.
void Spread(double delta, double whole, double& origin, double& size, bool nearFlexible, bool sizeFlexible,
    bool farFlexible)
{
    // Example: in a width of 100, a view at 10 with size 30 has a far margin of 60. If the width
    // grows by 20 and both margins are flexible, the sum is 70 and the origin moves by 20 * 10 /
    // 70, about 2.9, while the size stays at 30.
    const double farMargin = whole - origin - size;
    std::array<double, 3> parts { nearFlexible ? origin : 0, sizeFlexible ? size : 0, farFlexible ? farMargin : 0 };
    const int flexible = int(nearFlexible) + int(sizeFlexible) + int(farFlexible);
    if (!flexible)
        return;
    const double sum = parts[0] + parts[1] + parts[2];
    auto share = [&](int i, bool on) { return !on ? 0.0 : sum > 0 ? delta * parts[size_t(i)] / sum : delta / flexible; };
    origin += share(0, nearFlexible);
    // The far margin is whatever remains, so its share is not stored. Shrinking stops at a size of
    // zero.
    size = std::max(0.0, size + share(1, sizeFlexible));
}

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
    // Leaves 12 units under buttons that are 24 high.
    const CGFloat foot = frame.size.height - 36;
    // Escape presses Cancel and Return presses the confirming button.
    for (const ButtonSpec& b : { ButtonSpec { "Cancel", "cancel:", "\x1b", frame.size.width - 200 },
             ButtonSpec { std::move(ok), "ok:", "\r", frame.size.width - 100 } }) {
        NSButton* button = addControl<NSButton>(CGRectMake(b.x, foot, 90, 24), 0);
        button->setTitle(b.title);
        button->setKeyEquivalent(b.key);
        button->setTarget(this);
        button->setAction(NSSelectorFromString(b.action));
        // With only the near margins flexible, a button takes the whole change and keeps its
        // distance from the far edges: a panel 50 wider moves both buttons by 50.
        button->setAutoresizingMask(NSViewMinXMargin | NSViewMinYMargin);
    }
    // The buttons were placed for this size, so it is the base from which the first resize is
    // measured.
    m_laidOutSize = frame.size;
    contentView()->setPostsFrameChangedNotifications(true);
    m_frameToken = NSNotificationCenter::defaultCenter().addObserverForName(NSViewFrameDidChangeNotification,
        contentView(), [this](NSNotification&) { layOutSubviews(); });
}

NSModalPanel::~NSModalPanel()
{
    // The callback captures this, so it must not stay registered after the panel is gone.
    if (m_frameToken)
        NSNotificationCenter::defaultCenter().removeObserver(m_frameToken.get());
}

void NSModalPanel::layOutSubviews()
{
    NSView* content = contentView();
    if (!content)
        return;
    const CGSize now = content->frame().size;
    const double dw = now.width - m_laidOutSize.width, dh = now.height - m_laidOutSize.height;
    if (dw == 0 && dh == 0)
        return;
    // Iterates over a copy, because setFrame can run code that changes the list of subviews.
    for (const NSRef<NSView>& view : std::vector<NSRef<NSView>>(content->subviews())) {
        const NSUInteger mask = view->autoresizingMask();
        CGRect f = view->frame();
        double x = f.origin.x, w = f.size.width, y = f.origin.y, h = f.size.height;
        Spread(dw, m_laidOutSize.width, x, w, mask & NSViewMinXMargin, mask & NSViewWidthSizable, mask & NSViewMaxXMargin);
        Spread(dh, m_laidOutSize.height, y, h, mask & NSViewMinYMargin, mask & NSViewHeightSizable, mask & NSViewMaxYMargin);
        view->setFrame(CGRectMake(x, y, w, h));
    }
    // The next change is measured from here; otherwise this one would be applied twice.
    m_laidOutSize = now;
}

NSModalResponse NSModalPanel::runModal()
{
    // Code run by the modal loop may drop the last outside reference to the panel.
    NSRef<NSModalPanel> keepAlive(this);
    // Headless without a scripted answer nobody could ever answer.
    if (!NSPresenter::current() && NSModalAnswers::count() == 0)
        return NSModalResponseCancel;
    centerOnScreen();
    NSModalResponse response = NSApplication::sharedApplication().runModalForWindow(this);
    orderOut(nullptr);
    // Whatever other code ends the loop counts as Cancel.
    return response == NSModalResponseOK ? NSModalResponseOK : NSModalResponseCancel;
}

void NSModalPanel::centerOnScreen()
{
    NSScreen* screen = NSScreen::mainScreen();
    if (!screen)
        return;
    const CGRect visible = screen->visibleFrame();
    CGRect placed = frame();
    // A panel larger than the visible area starts at its origin: 1000 wide in 800 gives -100,
    // which is raised to 0.
    placed.origin = CGPointMake(visible.origin.x + std::max(0.0, (visible.size.width - placed.size.width) / 2),
        visible.origin.y + std::max(0.0, (visible.size.height - placed.size.height) / 2));
    setFrame(placed);
}
