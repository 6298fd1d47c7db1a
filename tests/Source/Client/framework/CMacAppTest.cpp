/*
 * Runs a whole application on a headless run loop with a simulated clock and checks what happens
 * when. Actions such as choosing Quit are scheduled before Main is entered, because Main returns
 * only once the application has ended. TestApplication logs the start-up and exit hooks and the
 * time of each idle notification, and the tests compare those with times worked out by hand. The
 * last tests turn to class lookup, message maps, the registry and the expansion of file extension
 * tokens.
 */
#include "TestApplication.h"

#include "framework/MFAppDelegate.h"
#include "framework/XResString.h"

#include "AppKit/NSValueTransformer.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tn::test::HeadlessApp;

TEST(CMacAppTest, StartUpRunsTheHooksInOrderAndQuitRunsExitInstance)
{
    // The 60 is the horizon in seconds: a run that never quits ends there, and horizonReached
    // tells it from a proper quit.
    HeadlessApp headless(60);
    TestApplication app;
    bool quitChosen = false;
    headless.at(1.001, [&] { quitChosen = ChooseQuit(); });
    EXPECT_EQ(app.Main(0, nullptr), 0);
    EXPECT_TRUE(quitChosen);
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_EQ(gCMacApp, &app);
    EXPECT_EQ(app.log, (std::vector<std::string> { "MinimumSystemEnvironment", "InitApplication", "InitInstance",
                           "Switch", "ExitInstance" }));
    // The clock stands at the moment of the quit, so the loop ended at once and did not wait for a
    // further event.
    EXPECT_NEAR(headless.now(), 1.001, 1e-9);
    for (const char* name : { "TNXNegateBooleanTransformer", "TNXMixedAsOffTransformer",
             "TNXGradientAngleSliderTransformer", "TNXPointSizetoStringTransformer" })
        EXPECT_NE(NSValueTransformer::valueTransformerForName(name), nullptr) << name;
    // The idle timer is gone with the run; only the harness's guard is left.
    EXPECT_DOUBLE_EQ(NSRunLoop::currentRunLoop().nextTimerDate(NSDefaultRunLoopMode), 60);
}

// The first hook that answers false skips the hooks after it, but ExitInstance still runs and Main
// still returns 0.
TEST(CMacAppTest, AFalseAnswerDuringStartUpTerminates)
{
    struct Case {
        bool minimum, initApplication, initInstance;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        { false, true, true, { "MinimumSystemEnvironment", "ExitInstance" } },
        { true, false, true, { "MinimumSystemEnvironment", "InitApplication", "ExitInstance" } },
        { true, true, false, { "MinimumSystemEnvironment", "InitApplication", "InitInstance", "ExitInstance" } },
    };
    for (const Case& c : cases) {
        HeadlessApp headless(60);
        TestApplication app;
        app.minimumOK = c.minimum;
        app.initApplicationOK = c.initApplication;
        app.initInstanceOK = c.initInstance;
        EXPECT_EQ(app.Main(0, nullptr), 0);
        EXPECT_EQ(app.log, c.log);
        EXPECT_FALSE(headless.horizonReached());
        // The clock has not moved and no idle notification came: the application ended before the
        // loop waited for anything.
        EXPECT_DOUBLE_EQ(headless.now(), 0);
        EXPECT_TRUE(app.nullEvents.empty());
    }
}

TEST(CMacAppTest, IdleTicksArriveAtTheRateSet)
{
    HeadlessApp headless(60);
    TestApplication app;
    // The rate is in milliseconds. The first tick comes one interval after the start, so 0.05,
    // 0.10 ... 1.00 gives 20 ticks before the quit at 1.01.
    app.idleRate = 50;
    headless.at(1.01, [] { ChooseQuit(); });
    app.Main(0, nullptr);
    ASSERT_EQ(app.nullEvents.size(), 20u);
    for (size_t i = 0; i < app.nullEvents.size(); ++i)
        EXPECT_NEAR(app.nullEvents[i], 0.05 * double(i + 1), 1e-9);
}

// Each key pressed in this view uses up 0.05 s of the simulated clock, during which the loop
// cannot serve its timers.
class BusyView : public NSView {
public:
    using NSView::NSView;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(NSEvent&) override { NSClock::Current().waitUntil(NSClock::Current().now() + 0.05); }
};

TEST(CMacAppTest, TimerFiresWhileTheLoopIsBusyGiveOneIdleNotification)
{
    HeadlessApp headless(60);
    TestApplication app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 100, 100));
    auto busy = NSMake<BusyView>(CGRectMake(0, 0, 100, 100));
    window->contentView()->addSubview(busy);
    // Key events go to the first responder, so without this the view would never see them and the
    // loop would not be busy.
    window->makeFirstResponder(busy.get());
    // 0.21 lies between the ticks at 0.20 and 0.25. Five keys of 0.05 s each then last until 0.46.
    headless.at(0.21, [&] {
        window->makeKeyAndOrderFront();
        for (int i = 0; i < 5; ++i)
            headless.keyDown("x");
    });
    headless.at(0.6, [] { ChooseQuit(); });
    app.Main(0, nullptr);
    // Ticks at 0.25 ... 0.45 fell while five key events kept the loop busy
    // until 0.46; they give one idle notification, at 0.46.
    EXPECT_EQ(app.NullEventsBetween(0.201, 0.499), 1);
    EXPECT_NE(std::find_if(app.nullEvents.begin(), app.nullEvents.end(),
                  [](double t) { return std::abs(t - 0.46) < 1e-9; }),
        app.nullEvents.end());
    // The ticks at 0.05, 0.10, 0.15 and 0.20 came while the loop was free and gave one
    // notification each.
    EXPECT_EQ(app.NullEventsBetween(0.0, 0.201), 4);
}

TEST(CMacAppTest, IdleTicksContinueWhileAModalPanelRuns)
{
    HeadlessApp headless(60);
    TestApplication app;
    auto panel = NSMake<NSWindow>();
    NSModalResponse response = 0;
    bool modalDuringIdle = false;
    // The flag gathers over all notifications, since those before and after the panel see no modal
    // window.
    app.onNullEvent = [&] { modalDuringIdle |= app.HasModalWindow(); };
    headless.at(0.501, [&] {
        // The answer has to be queued first, because runModalForWindow returns only when the panel
        // has been answered, here after 1 s.
        headless.answerModal({ NSModalResponseOK, 1.0, nullptr });
        response = NSApp->runModalForWindow(panel.get());
    });
    headless.at(2, [] { ChooseQuit(); });
    app.Main(0, nullptr);
    EXPECT_EQ(response, NSModalResponseOK);
    EXPECT_TRUE(modalDuringIdle);
    // The panel is up from 0.501 to 1.501, and the ticks from 0.55 to 1.45 at steps of 0.05 make
    // 19.
    EXPECT_EQ(app.NullEventsBetween(0.51, 1.49), 19);
    EXPECT_EQ(app.log.back(), "ExitInstance");
}

TEST(CMacAppTest, ChangingTheRateReplacesTheTimer)
{
    HeadlessApp headless(60);
    TestApplication app;
    headless.at(0.001, [] {
        CMacApp_SetTimer(100);
        CMacApp_SetTimer(200);
    });
    headless.at(1.0005, [] { ChooseQuit(); });
    app.Main(0, nullptr);
    // Only the 200 ms timer is left, started at 0.001: it fires at 0.201, 0.401, 0.601 and 0.801,
    // and the next would come after the quit. A 100 ms timer still running would add nine more.
    EXPECT_EQ(app.NullEventsBetween(0.01, 1.0), 4);
}

}

namespace {

TEST(CMacAppTest, RunTimeClassesMessageMapsAndTheRegistry)
{
    HeadlessApp headless(60);
    TestApplication app;
    CMacRuntimeClass* xapp = MacStrToClass("XApp");
    ASSERT_NE(xapp, nullptr);
    EXPECT_EQ(xapp->m_pBaseClass, MacStrToClass("CMacApp"));
    EXPECT_EQ(MacStrToClass("CMacApp")->m_pBaseClass, MAC_RUNTIME_CLASS(CMacCmdTarget));
    // CMacApp has no creating function, so the lookup finds the class but cannot make an object
    // from it.
    EXPECT_EQ(MacStrToClass("CMacApp")->m_pfnCreateObject, nullptr);
    EXPECT_TRUE(app.IsKindOf(MAC_RUNTIME_CLASS(CMacApp)));
    // XApp's quit entry (taking the request) hides CMacApp's.
    const MAC_MSGMAP_ENTRY* quit = app.FindCmdMsg(57665, 0);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->nSig, uint32_t(MacSig_vp));
    EXPECT_EQ(app.FindCmdMsg(57666, 0), nullptr);

    XRegistry* during = nullptr;
    headless.at(0.5, [&] {
        // Asked for from inside the running loop, then compared after Main with the registry the
        // application itself holds.
        during = XGetAppRegistry();
        ChooseQuit();
    });
    app.Main(0, nullptr);
    EXPECT_EQ(during, &app.GetRegistry());
}

}

namespace {

TEST(XAppTest, ReplaceFileExtensionsExpandsTokensOnce)
{
    // The expected texts are built from the resources themselves, so the cases hold whatever
    // extensions those strings list.
    const Vireo::unistring current = XGetResString(229, 5);
    const Vireo::unistring convertible = XGetResString(229, 6);
    ASSERT_FALSE(current.empty());
    struct Case {
        const char16_t* in;
        bool patterns;
        Vireo::unistring out;
    };
    const Case cases[] = {
        { u"no tokens here", false, u"no tokens here" },
        { u"Files (%CURRENT%)", false, Vireo::unistring(u"Files (") + current + u")" },
        { u"%CURRENT%", true, Vireo::unistring(u"*") + current },
        { u"a %CONVERT%", false, Vireo::unistring(u"a ") + convertible },
        { u"%CURRENT%;%CONVERT%", true, Vireo::unistring(u"*") + current + u";" + XApp::ExtensionPatterns(convertible) },
    };
    for (const Case& c : cases) {
        Vireo::unistring text(c.in);
        XApp::ReplaceFileExtensions(text, c.patterns);
        EXPECT_EQ(text, c.out) << text.ToUTF8();
    }
    // Every extension gets its own star, with semicolons only between patterns; an empty list
    // stays empty and does not become a lone star.
    EXPECT_EQ(XApp::ExtensionPatterns(u".tnp7.tnp5"), Vireo::unistring(u"*.tnp7;*.tnp5"));
    EXPECT_EQ(XApp::ExtensionPatterns(u".tnp7"), Vireo::unistring(u"*.tnp7"));
    EXPECT_EQ(XApp::ExtensionPatterns(u""), Vireo::unistring(u""));
}

}
