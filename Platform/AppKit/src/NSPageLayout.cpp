#include "AppKit/NSPageLayout.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSTextField.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addAction("ok:", [](NSObject&, NSObject*) { NSApplication::sharedApplication().stopModalWithCode(NSModalResponseOK); });
    cls.addAction("cancel:",
        [](NSObject&, NSObject*) { NSApplication::sharedApplication().stopModalWithCode(NSModalResponseCancel); });
}

template <typename T>
T* AddControl(NSView& content, CGRect frame, NSInteger tag)
{
    NSRef<T> control = NSMake<T>();
    control->setFrame(frame);
    control->setTag(tag);
    T* raw = control.get();
    content.addSubview(control);
    return raw;
}

}

NS_DEFINE_CLASS_FACTORY(NSPageLayout, NSWindow, AddActions)

NSPageLayout::NSPageLayout() : NSWindow(CGRectMake(0, 0, 360, 156))
{
    setTitle("Page Setup");
    NSRef<NSView> content = NSMake<NSView>(CGRectMake(0, 0, 360, 156));
    m_paper = AddControl<NSPopUpButton>(*content, CGRectMake(120, 20, 220, 24), kPaperTag);
    m_orientation = AddControl<NSPopUpButton>(*content, CGRectMake(120, 56, 220, 24), kOrientationTag);
    m_orientation->addItemWithTitle("Portrait");
    m_orientation->addItemWithTitle("Landscape");
    m_orientation->selectItemAtIndex(0);
    m_scale = AddControl<NSTextField>(*content, CGRectMake(120, 92, 80, 22), kScaleTag);
    m_scale->setStringValue("100");
    struct ButtonSpec {
        const char* title;
        const char* action;
        const char* key;
        CGFloat x;
    };
    for (ButtonSpec b : { ButtonSpec { "Cancel", "cancel:", "\x1b", 180 }, ButtonSpec { "OK", "ok:", "\r", 270 } }) {
        NSButton* button = AddControl<NSButton>(*content, CGRectMake(b.x, 120, 80, 24), 0);
        button->setTitle(b.title);
        button->setKeyEquivalent(b.key);
        button->setTarget(this);
        button->setAction(NSSelectorFromString(b.action));
    }
    setContentView(content);
}

NSModalResponse NSPageLayout::runModal()
{
    NSRef<NSPageLayout> keepAlive(this);
    // Headless without a scripted answer nobody could ever answer.
    if (!NSPresenter::current() && NSModalAnswers::count() == 0)
        return NSModalResponseCancel;
    NSModalResponse response = NSApplication::sharedApplication().runModalForWindow(this);
    orderOut(nullptr);
    return response == NSModalResponseOK ? NSModalResponseOK : NSModalResponseCancel;
}
