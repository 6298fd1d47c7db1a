#include "HeadlessApp.h"

#include "cocoa/MFFormatter.h"
#include "cocoa/MFTextFieldAcceptCR.h"
#include "cocoa/MFWindow.h"
#include "framework/CMacEdit.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An edit control whose filter takes Return or not.
class ReturnFilter : public CMacEdit {
public:
    explicit ReturnFilter(bool takesReturn) : m_takesReturn(takesReturn) {}
    bool FilterChar(char16_t c) override { return c != 13 || m_takesReturn; }

private:
    bool m_takesReturn;
};

// Counts the presses of the button it is the target of.
class Presses : public NSObject {
    NS_DECLARE_CLASS(Presses)
public:
    void press(NSObject*) { ++count; }
    int count = 0;
};
void PressesActions(NSClass& cls) { cls.addMethod<Presses>("press:", &Presses::press); }
NS_DEFINE_CLASS(Presses, NSObject, PressesActions)

// Return in a field that accepts it: a line break where the control's filter
// takes Return, nothing where it does not; the default button is not
// pressed in either case, and a plain field leaves Return to the button.
TEST(MFTextFieldAcceptCRTest, ReturnBreaksTheLineOnlyWhenTheFilterTakesIt)
{
    const struct {
        const char* what;
        bool acceptsCR;
        bool filterTakesReturn;
        const char* text;
        bool defaultPressed;
    } cases[] = {
        { "taken", true, true, "Line one\nx", false },
        { "refused", true, false, "Line onex", false },
        { "plain field", false, true, "Line onex", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tn::test::HeadlessApp app(60);
        NSApplication::sharedApplication();
        auto window = NSMake<MFWindow>();
        window->setFrame(CGRectMake(0, 0, 300, 200));
        NSRef<NSTextField> field = c.acceptsCR ? NSRef<NSTextField>(NSMake<MFTextFieldAcceptCR>())
                                               : NSRef<NSTextField>(NSMake<MFTextField>());
        field->setFrame(CGRectMake(10, 100, 200, 40));
        ReturnFilter edit(c.filterTakesReturn);
        field->setFormatter(NSMake<MFFormatter>(field.get(), nullptr, &edit));
        window->contentView()->addSubview(field);
        auto ok = NSMake<NSButton>();
        ok->setFrame(CGRectMake(200, 10, 80, 28));
        ok->setKeyEquivalent("\r");
        auto presses = NSMake<Presses>();
        ok->setTarget(presses.get());
        ok->setAction("press:");
        window->contentView()->addSubview(ok);
        window->makeKeyAndOrderFront();
        field->setStringValue("Line one");
        field->selectText();
        field->setSelectedRange({ 8, 0 });
        for (const char* key : { "\r", "x" })
            NSApp->sendEvent(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, window->windowNumber(), key, key, false, 0));
        EXPECT_EQ(field->stringValue(), c.text);
        EXPECT_EQ(presses->count > 0, c.defaultPressed);
        window->close();
    }
}

}
