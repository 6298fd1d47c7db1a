/*
 * Runs modal dialogs and palettes in a headless application, using a one-field controller bound to
 * a plain int. A modal run starts when a wrapper creates the controller by class name and hands it
 * a model; a click scheduled beforehand then ends DoModal, which does not return until the dialog
 * is over. Later tests follow which window holds the key focus, how often the dialog update
 * handler runs and how the help key reaches gCMacApp. The handler and gCMacApp are shared by the
 * whole process, so the tests that set them clear them at the end.
 */
#include "HeadlessApp.h"

#include "cocoa/Bindables.h"
#include "cocoa/ModalDialogUIWrapperMac.h"
#include "cocoa/PaletteUIWrapperMac.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SizeModel {
    int size = 12;
};

// A controller that binds its one field to the model's size.
class TestSizeControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(TestSizeControllerMac)
public:
    void setModel(void* model) override
    {
        // The bindable writes to the model's own int, so the model must stay alive while the
        // controller uses it. The cast is unchecked: the pointer has to be a SizeModel.
        m_size = NSMake<BindableInt>(&static_cast<SizeModel*>(model)->size);
    }
    void windowDidLoad() override
    {
        TNDialogControllerMac::windowDidLoad();
        // The text comes from m_size, so a model must be set before the window loads.
        field()->setStringValue(std::to_string(m_size->value()));
    }
    // Looked up by tag on each call. Callers use the result without a null check, so the window
    // needs a text field with tag 10.
    NSTextField* field() { return NSDynamicCast<NSTextField>(window()->contentView()->viewWithTag(10)); }
    // Typing alone leaves the model untouched; only this call copies the field's number into it.
    void commit() { m_size->setValue(field()->intValue()); }

private:
    NSRef<BindableInt> m_size;
};
// Makes the class available by name, which is how the wrapper finds it from a string.
NS_DEFINE_CLASS_FACTORY(TestSizeControllerMac, TNDialogControllerMac, nullptr)

// What a derived wrapper does: create the controller, hand it the model.
class SizeUIWrapperMac : public ModalDialogUIWrapperMac {
public:
    SizeUIWrapperMac(SizeModel& model, const char* className)
        : ModalDialogUIWrapperMac(className, "CustomFontSize", false)
    {
        // There is no controller when the name is unknown or belongs to a class that is not a
        // dialog controller.
        if (GetController())
            GetController()->setModel(&model);
    }
};

// Call this before DoModal, since nothing after that call runs until the dialog ends. The callback
// holds app by reference and a copy of before, so app and whatever before refers to must still be
// alive when it fires.
void ClickLater(tn::test::HeadlessApp& app, double after, NSInteger tag, std::function<void()> before = {})
{
    app.at(after, [&app, tag, before] {
        // Runs while the dialog is still open, so it can edit controls or check state before the
        // button ends the run.
        if (before)
            before();
        // Looked up when the callback fires, because the dialog is not yet modal when the click is
        // scheduled.
        NSWindow* window = NSApp->modalWindow();
        NSView* view = window->contentView()->viewWithTag(tag);
        // Five units in from the corner falls inside the button: a frame at (20, 10) is clicked at
        // (25, 15). The frame is in the superview's coordinates, so the button has to sit directly
        // in the content view.
        CGPoint p { view->frame().origin.x + 5, view->frame().origin.y + 5 };
        app.mouseDown(*window, p);
        app.mouseUp(*window, p);
    });
}

TEST(ModelUIWrapperTest, WithoutAControllerDoModalAnswersMinusOneAndCountsNothing)
{
    tn::test::HeadlessApp app(60);
    SizeModel model;
    SizeUIWrapperMac wrapper(model, "NoSuchControllerMac");
    EXPECT_EQ(wrapper.GetController(), nullptr);
    EXPECT_EQ(wrapper.DoModal(), -1);
    // The counters are static and shared by all wrappers, so a refused run that raised one without
    // lowering it would affect later dialogs.
    EXPECT_EQ(ModalDialogUIWrapperMac::OpenDialogCount(), 0);
    EXPECT_EQ(ModalDialogUIWrapperMac::SuppressUpdatesCount(), 0);
    // A class that is not a dialog controller is refused too.
    SizeUIWrapperMac notAController(model, "NSObject");
    EXPECT_EQ(notAController.DoModal(), -1);
}

TEST(ModelUIWrapperTest, OkAndCancelEndTheRunAndTheModelKeepsWhatTheControlsWrote)
{
    struct Case {
        NSInteger button;
        long code;
        int size;
    };
    // With button 1 the callback commits, so DoModal gives 1 and the model holds 18. With button 2
    // the same 18 is typed but not committed, so DoModal gives 2 and the model keeps 12.
    for (Case c : { Case { 1, 1, 18 }, Case { 2, 2, 12 } }) {
        tn::test::HeadlessApp app(60);
        SizeModel model;
        auto wrapper = std::make_unique<SizeUIWrapperMac>(model, "TestSizeControllerMac");
        auto* controller = static_cast<TestSizeControllerMac*>(wrapper->GetController());
        ASSERT_NE(controller, nullptr);
        int openWhileRunning = 0;
        ClickLater(app, 0.5, c.button, [&] {
            // Recorded inside the run, because the count is back at 0 once DoModal returns.
            openWhileRunning = ModalDialogUIWrapperMac::OpenDialogCount();
            EXPECT_EQ(controller->field()->stringValue(), "12");
            controller->field()->setStringValue("18");
            if (c.button == 1)
                controller->commit();
        });
        EXPECT_EQ(wrapper->DoModal(), c.code);
        EXPECT_EQ(openWhileRunning, 1);
        EXPECT_EQ(ModalDialogUIWrapperMac::OpenDialogCount(), 0);
        EXPECT_EQ(model.size, c.size);
        // The click has to end the run, not the headless application reaching its horizon.
        EXPECT_FALSE(app.horizonReached());
        EXPECT_FALSE(controller->window()->isVisible());
    }
}

TEST(ModelUIWrapperTest, APaletteShowsAndHidesThroughItsWrapper)
{
    tn::test::HeadlessApp app(60);
    NSApplication::sharedApplication();
    auto controller = NSMake<TestSizeControllerMac>();
    controller->initWithNibNamedIsModal("CustomFontSize", false);
    SizeModel model;
    controller->setModel(&model);
    // This wrapper takes a controller that is already initialised and has its model, while the
    // modal wrapper creates its own from a class name.
    PaletteUIWrapperMac palette(controller);
    EXPECT_FALSE(palette.IsVisible());
    palette.SetVisible(true);
    EXPECT_TRUE(palette.IsVisible());
    ASSERT_NE(palette.GetDialogWindowPtr(), nullptr);
    EXPECT_TRUE(palette.GetDialogWindowPtr()->isVisible());
    EXPECT_TRUE(palette.IsActive());
    // A palette cannot be run modally.
    EXPECT_EQ(controller->doModal(), -1);
    palette.SetVisible(false);
    EXPECT_FALSE(palette.GetDialogWindowPtr()->isVisible());
}

TEST(BindablesTest, WrappersWriteThroughToTheirStorage)
{
    bool flag = false;
    BindableBool b(&flag);
    // The setter takes a number but the storage is a bool, so 2 is stored as true.
    b.setValue(2);
    EXPECT_TRUE(flag);
    b.setValue(0);
    EXPECT_FALSE(b.value());

    CoordSize size { 3, 4 };
    BindableCoordSize s(&size);
    // Setting one dimension must leave the other alone: { 3, 4 } becomes { 10, 4 } and then { 10,
    // 20 }.
    s.setWidth(*NSNumber::numberWithDouble(10));
    EXPECT_EQ(size.height, 4);
    s.setHeight(*NSNumber::numberWithDouble(20));
    EXPECT_EQ(size.width, 10);
    // With no storage behind it the width reads as 0, and the write below has to pass without
    // effect.
    BindableCoordSize none;
    EXPECT_EQ(none.width()->doubleValue(), 0);
    none.setWidth(*NSNumber::numberWithDouble(1));

    // Letters outside ASCII show that the conversion between UTF-16 storage and UTF-8 works both
    // ways.
    Vireo::unistring text(u"Größe");
    BindableUnistring t(&text);
    EXPECT_EQ(t.value()->UTF8String(), "Größe");
    t.setValue(NSString::stringWithUTF8String("Maß").get());
    EXPECT_EQ(text, Vireo::unistring(u"Maß"));
    EXPECT_EQ(BindableUnistring().value(), nullptr);

    int n = 0;
    NSNumberBackedByInt i(&n);
    i.setValue(*NSNumber::numberWithInt(-7));
    EXPECT_EQ(i.value()->intValue(), -7);
}

}

namespace {

TEST(ModelUIWrapperTest, AModalDialogFromAKeyPaletteGivesTheFocusBackAfterOk)
{
    tn::test::HeadlessApp app(60);
    NSApplication::sharedApplication();
    auto palette = NSMake<TestSizeControllerMac>();
    palette->initWithNibNamedIsModal("CustomFontSize", false);
    SizeModel paletteModel;
    palette->setModel(&paletteModel);
    palette->setVisible(true);
    ASSERT_TRUE(palette->isActive());
    SizeModel model;
    SizeUIWrapperMac wrapper(model, "TestSizeControllerMac");
    // Checked during the run, when the dialog has taken the key focus. The test does not make the
    // palette key again itself, so being active afterwards is the dialog's doing.
    ClickLater(app, 0.5, 1, [&] { EXPECT_FALSE(palette->isActive()); });
    EXPECT_EQ(wrapper.DoModal(), 1);
    EXPECT_TRUE(palette->isActive());
    palette->setVisible(false);
}

}

#include "cocoa/TNXPrivateDataAdditions.h"
#include "framework/CocoaCallbacks.h"

namespace {

// Counts the times it is made key and brought to the front.
class CountingWindow : public NSWindow {
public:
    using NSWindow::NSWindow;
    void makeKeyAndOrderFront(NSObject* sender = nullptr) override
    {
        // Counts the test's own call as well as one made by the dialog code, since both go through
        // this override.
        ++madeKey;
        NSWindow::makeKeyAndOrderFront(sender);
    }
    int madeKey = 0;
};

// A modal dialog gives the key focus back to the window that was key when
// it opened, except a document window that was key and main: that one
// takes the focus back itself, and the dialog makes no window key.
TEST(ModelUIWrapperTest, AModalDialogOverAKeyAndMainDocumentWindowDoesNotRememberIt)
{
    // Only kind 10 and main together keep the window from being remembered; dropping either
    // condition, as the other two rows do, brings the focus back.
    const struct {
        const char* what;
        int16_t kind;
        bool main;
        bool restored;
    } cases[] = {
        { "a document window, key and main", 10, true, false },
        { "a document window, key only", 10, false, true },
        { "another window, key and main", 0, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tn::test::HeadlessApp app(60);
        NSApplication::sharedApplication();
        auto front = NSMake<CountingWindow>(CGRect { { 0, 0 }, { 300, 200 } });
        tnxSetWindowKind(front.get(), c.kind);
        front->makeKeyAndOrderFront(nullptr);
        // Set explicitly after the window became key, so that being main depends on the case
        // alone. It has to happen before DoModal, because the dialog looks at the window when it
        // opens.
        NSApp->setMainWindow(c.main ? front.get() : nullptr);
        SizeModel model;
        SizeUIWrapperMac wrapper(model, "TestSizeControllerMac");
        ClickLater(app, 0.5, 1);
        EXPECT_EQ(wrapper.DoModal(), 1);
        // The first count is the test's own call above. A restored window is made key once more, 1
        // + 1 = 2, and one that is not remembered stays at 1.
        EXPECT_EQ(front->madeKey, c.restored ? 2 : 1);
        // The next case must start with neither a main nor a key window left over from this one.
        NSApp->setMainWindow(nullptr);
        NSApp->setKeyWindow(nullptr);
    }
}

// Each change of a controller's window, key, main or closed, is a dialog
// update (the menus are validated again and the cursor is reset); the
// controller is active while its window is key.
TEST(ModelUIWrapperTest, APalettesWindowNoticesAreDialogUpdates)
{
    tn::test::HeadlessApp app(60);
    NSApplication::sharedApplication();
    int updates = 0;
    CocoaSetDialogUpdateHandler([&updates] { ++updates; });
    auto palette = NSMake<TestSizeControllerMac>();
    palette->initWithNibNamedIsModal("CustomFontSize", false);
    SizeModel model;
    palette->setModel(&model);
    palette->setVisible(true);
    ASSERT_TRUE(palette->isActive());
    // At least one, because showing the window may bring several notices; the steps below
    // therefore compare with a count taken just before each act.
    EXPECT_GE(updates, 1) << "became key";
    auto other = NSMake<NSWindow>(CGRect { { 0, 0 }, { 300, 200 } });
    // The steps build on each other, so their order matters. The palette must be key again before
    // the main window changes, which then leave it active because only key status counts.
    const struct {
        const char* what;
        std::function<void()> act;
        bool active;
    } steps[] = {
        { "resigned key", [&] { NSApp->setKeyWindow(other.get()); }, false },
        { "became key again", [&] { NSApp->setKeyWindow(palette->window()); }, true },
        { "resigned main", [&] { NSApp->setMainWindow(other.get()); }, true },
        { "became main", [&] { NSApp->setMainWindow(palette->window()); }, true },
        { "closed", [&] { palette->setVisible(false); }, true },
    };
    for (const auto& step : steps) {
        const int before = updates;
        step.act();
        EXPECT_EQ(updates, before + 1) << step.what;
        EXPECT_EQ(palette->isActive(), step.active) << step.what;
    }
    // The handler refers to the local counter, so it must be removed before the test returns.
    CocoaSetDialogUpdateHandler({});
    NSApp->setKeyWindow(nullptr);
}

}

#include "framework/CMacApp.h"
#include "AppKit/NSEvent.h"

namespace {

// Records the help contexts asked for through gCMacApp. The list is mutable because ShowHelpFor is
// const and has to append to it.
class HelpRecordingApp : public CMacApp {
public:
    void ShowHelpFor(const Vireo::unistring& context) const override { shown.push_back(context.ToUTF8()); }
    void KludgeUpdateDisplayForTableView() override {}
    TNAppSession* GetSession() override { return nullptr; }
    mutable std::vector<std::string> shown;
};

class HelpfulControllerMac : public TestSizeControllerMac {
public:
    Vireo::unistring helpContextID() const override { return Vireo::unistring(u"HID_FONT_SIZE"); }
};

// The window number is 0, so the event names no window; the test passes it straight to the
// controller's methods.
NSRef<NSEvent> Key(const char* characters, NSUInteger flags)
{
    return NSEvent::keyEvent(NSEventTypeKeyDown, {}, flags, 0, 0, characters, characters, false, 0);
}

}

TEST(ModelUIWrapperTest, ControllersMarkTheirWindowKindAndAnswerTheHelpKey)
{
    tn::test::HeadlessApp app(60);
    NSApplication::sharedApplication();
    for (bool modal : { true, false }) {
        auto controller = NSMake<TestSizeControllerMac>();
        controller->initWithNibNamedIsModal("CustomFontSize", modal);
        SizeModel model;
        controller->setModel(&model);
        ASSERT_NE(controller->window(), nullptr);
        // Neither value is 10, the kind that the focus rule above treats as a document window.
        EXPECT_EQ(tnxGetWindowKind(controller->window()), modal ? 12 : 20013);
    }

    HelpRecordingApp help;
    gCMacApp = &help;
    auto controller = NSMake<HelpfulControllerMac>();
    const char* helpKey = "\xEF\x9D\x86";
    EXPECT_TRUE(controller->wasHelpKey(*Key(helpKey, 0)));
    EXPECT_FALSE(controller->wasHelpKey(*Key("h", 0)));
    // The bare key is taken by wasHelpKey, while processKeyEquivalent wants it with Command and
    // nothing more: adding Shift or dropping Command makes it refuse.
    EXPECT_TRUE(controller->processKeyEquivalent(*Key(helpKey, NSEventModifierFlagCommand)));
    EXPECT_FALSE(controller->processKeyEquivalent(*Key(helpKey, NSEventModifierFlagCommand | NSEventModifierFlagShift)));
    EXPECT_FALSE(controller->processKeyEquivalent(*Key(helpKey, 0)));
    // One entry comes from the bare key and one from the Command key; the three refused calls
    // recorded nothing.
    EXPECT_EQ(help.shown, (std::vector<std::string> { "HID_FONT_SIZE", "HID_FONT_SIZE" }));
    // The global points to a local object, so it is cleared before that object is destroyed.
    gCMacApp = nullptr;
}
