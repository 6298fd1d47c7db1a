// The web viewer against a scripted engine view: its load queue, what it
// reads back, its commands, the decisions of its delegate, and links fetched
// from a loopback server into files.
#include "HeadlessApp.h"
#include "LoopbackWebServer.h"
#include "TempDir.h"

#include "browse/LoadDescriptor.h"
#include "browse/PlatformWebViewerMac.h"
#include "browse/TNWebDelegate.h"
#include "browse/TNWebView.h"
#include "DialogControls.h"
#include "framework/CocoaBridge.h"
#include "schema/CSpecifyTextDlog.h"
#include "AppKit/NSSavePanel.h"

#include "dialogs/CTNAlertDialog.h"
#include "Plinth/Task.h"
#include "Stratum/DBResource.h"
#include "Stratum/DiskCache.h"
#include "Trellis/WVStatusBarBase.h"
#include "WebKit/FakeWebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Navigation = TNWebDelegate::Navigation;
using Vireo::WebPolicy;

// Ends a wait after a number of passes, as the user's Escape does.
class EscapeAfter : public Vireo::TaskHandler {
public:
    explicit EscapeAfter(int passes) : m_left(passes) {}
    // The count drops before it is compared, so EscapeAfter(5) answers true four times and false
    // on the fifth call. It never refills: a handler shared by several waits spends its passes
    // across all of them, and one that has run out ends the next wait at its first question.
    bool Continue(Vireo::Task*) override { return --m_left > 0; }

private:
    int m_left;
};

// Runs each test on a viewer whose engine is a FakeWebView and whose dealings with the desktop are
// recorded in vectors. The view factory and the delegate's default hooks are shared by the whole
// process, so SetUp keeps the old ones and TearDown puts them back; a test may change a hook
// freely in between.
class WebViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedFactory = PlatformWebViewerMac::Factory();
        // The viewer owns the view and m_fake only points at it. Any other viewer made while this
        // factory is in place moves m_fake to its own view, so a test that builds a second viewer
        // can no longer reach the first one's fake through m_fake.
        PlatformWebViewerMac::Factory() = [this] {
            auto view = std::make_unique<Vireo::FakeWebView>();
            m_fake = view.get();
            return view;
        };
        m_savedHooks = TNWebDelegate::DefaultHooks();
        TNWebDelegate::Hooks& hooks = TNWebDelegate::DefaultHooks();
        hooks.openOutside = [this](const std::string& url) { m_opened.push_back(url); return int16_t(0); };
        hooks.reveal = [this](const std::string& path) { m_revealed.push_back(path); };
        // The answer is read from m_allowDownloads at the time of the question, so a test can
        // begin to refuse halfway through. The name is recorded either way.
        hooks.confirmDownload = [this](const std::string&, const std::string& name) {
            m_asked.push_back(name);
            return m_allowDownloads;
        };
        // Made only after the factory and the hooks are replaced; made earlier, it could pick up
        // the real engine or the real desktop calls. Every use of m_fake has to come after this
        // point too.
        m_viewer = std::make_unique<PlatformWebViewerMac>();
        m_viewer->Init(Vireo::QuadChar('W', 'e', 'b', 'V'), 0, {});
        m_viewer->SetTaskHandler(&m_patience);
        m_viewer->GetDelegate().SetDownloadPath(m_downloads.path().string());
        m_fake->pages["http://example.test/"] = { "text/html", "<p>Example</p>", {}, false, {}, false };
        m_fake->pages["http://example.test/other"] = { "text/html", "<p>Other</p>", {}, false, {}, false };
    }
    void TearDown() override
    {
        // The viewer goes first, so that whatever it does while closing still meets the test's
        // hooks and not the restored ones.
        m_viewer.reset();
        PlatformWebViewerMac::Factory() = m_savedFactory;
        TNWebDelegate::DefaultHooks() = m_savedHooks;
    }
    // Sets the source text and queues the load as two separate steps, since the viewer keeps them
    // apart, then waits. The ASSERT leaves only this helper: after a failed wait the calling test
    // is marked failed but carries on. A true wait means that loading ended, not that it
    // succeeded, as the test with an unknown host shows.
    void Show(const std::string& url)
    {
        m_viewer->SetSourceText(Vireo::unistring::FromUTF8(url));
        m_viewer->LoadSource(Vireo::unistring::FromUTF8(url));
        ASSERT_TRUE(m_viewer->DownloadWait()) << url;
    }
    // An empty DBData and an empty text both come back as "", so tests that expect "" do not tell
    // the two apart.
    std::string Source() const
    {
        Vireo::DBData out;
        m_viewer->GetSource(out);
        return out.IsEmpty() ? std::string() : out.GetAsText().ToUTF8();
    }
    std::string Content() const
    {
        Vireo::DBData out;
        m_viewer->GetContent(out);
        return out.IsEmpty() ? std::string() : out.GetAsText().ToUTF8();
    }

    // Members are destroyed from the last to the first, so the order matters: the viewer goes
    // before the task handler it points at and before the download folder, and the application
    // outlasts them all.
    tn::test::HeadlessApp m_app;
    tn::test::TempDir m_downloads;
    EscapeAfter m_patience { 1000 };
    PlatformWebViewerMac::ViewFactory m_savedFactory;
    TNWebDelegate::Hooks m_savedHooks;
    Vireo::FakeWebView* m_fake = nullptr;
    std::unique_ptr<PlatformWebViewerMac> m_viewer;
    std::vector<std::string> m_opened, m_revealed, m_asked;
    bool m_allowDownloads = true;
};

TEST_F(WebViewerTest, TwoLoadsInOneEventLoadOnlyTheLast)
{
    // LoadSource only puts the address in the queue. The second call replaces the first before the
    // queue is looked at, so /other is the single load that the engine sees.
    m_viewer->LoadSource(u"http://example.test/");
    m_viewer->LoadSource(u"http://example.test/other");
    EXPECT_TRUE(m_fake->loads.empty()) << "nothing is loaded before the next pass";
    ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(m_fake->loads, std::vector<std::string> { "http://example.test/other" });

    // A load asked for while one is under way stops it and follows it.
    m_viewer->LoadSource(u"http://example.test/");
    // One pass is enough to start the queued load but not to finish it, which gives the next two
    // calls a load to interrupt.
    m_viewer->RunEventsOnce();
    ASSERT_TRUE(m_fake->IsLoading());
    // This request is replaced by the next one before any pass runs, so it never starts. The three
    // loads in the end are /other from above, the interrupted first page, and the first page
    // again.
    m_viewer->LoadSource(u"http://example.test/other");
    m_viewer->LoadSource(u"http://example.test/");
    ASSERT_TRUE(m_viewer->DownloadWait());
    // A wait may end when the interrupted load stops, before its successor has begun, so one wait
    // does not prove that the third load ran. The task handler limits the loop: once its passes
    // are used up, a wait that still has something to wait for fails the ASSERT.
    while (m_fake->IsLoading() || m_fake->loads.size() < 3)
        ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(m_fake->loads.back(), "http://example.test/");
    EXPECT_EQ(m_fake->loads.size(), 3u);
}

// Walks one viewer through its states in turn: nothing shown, loaded, blank, loading, failed, and
// source out of date. Each step starts from the state the one before it left, so the order of the
// blocks is part of the test.
TEST_F(WebViewerTest, RefreshSourceAndContentFollowTheViewersState)
{
    // Nothing shown yet: no source and no content.
    EXPECT_EQ(Source(), "");
    EXPECT_EQ(Content(), "");
    m_viewer->SetSourceText(u"HTTP://");
    EXPECT_EQ(Source(), "") << "a bare scheme is no source";

    Show("http://example.test/");
    EXPECT_EQ(Source(), "http://example.test/");
    EXPECT_EQ(Content(), "<p>Example</p>");

    // Refresh with history reloads; from the blank page it loads the source again.
    m_viewer->Refresh();
    EXPECT_EQ(m_fake->reloads, 1);
    ASSERT_TRUE(m_viewer->DownloadWait());
    m_viewer->ClearPage();
    ASSERT_TRUE(m_viewer->DownloadWait());
    // Counted after the page was cleared, because going to the blank page may itself be recorded
    // as a load. The difference of one is then due to Refresh alone.
    const size_t loads = m_fake->loads.size();
    m_viewer->Refresh();
    ASSERT_TRUE(m_viewer->DownloadWait());
    ASSERT_EQ(m_fake->loads.size(), loads + 1);
    EXPECT_EQ(m_fake->loads.back(), "http://example.test/");

    // While loading the source stays the viewer's text and there is no content.
    m_fake->pages["http://example.test/slow"] = { "text/html", "<p>Slow</p>", {}, false, {}, true };
    m_viewer->SetSourceText(u"http://example.test/slow");
    m_viewer->LoadSource(u"http://example.test/slow");
    // Four passes go by and the fifth ends the wait, which keeps the test short although the page
    // would load for ever.
    EscapeAfter soon(5);
    m_viewer->SetTaskHandler(&soon);
    EXPECT_FALSE(m_viewer->DownloadWait()) << "the user ends a wait for a page that never finishes";
    EXPECT_EQ(Source(), "http://example.test/slow");
    EXPECT_EQ(Content(), "");
    // Needed for two reasons: the short handler is used up and would end the next wait at once,
    // and it is a local that is gone before TearDown closes the viewer that points at it.
    m_viewer->SetTaskHandler(&m_patience);

    // After a failed load: the source text, and no content.
    m_viewer->SetSourceText(u"http://nowhere.test/");
    m_viewer->LoadSource(u"http://nowhere.test/");
    // The wait answers true for a host that does not exist, because a failed load is a finished
    // one. LastLoadFailed is what tells the two apart.
    ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(Source(), "http://nowhere.test/");
    EXPECT_EQ(Content(), "");
    EXPECT_TRUE(m_viewer->GetWebView().LastLoadFailed());

    // A source that must be worked out again gives nothing yet.
    m_viewer->SetNeedSourceLevel(2, false);
    EXPECT_EQ(Source(), "");
    EXPECT_EQ(Content(), "");
}

TEST_F(WebViewerTest, LoadedContentIsReadBackAndReloadedAsContent)
{
    // In a data URL '%' starts an escape and '#' a fragment, so content put into an address
    // without escaping would be changed or cut off at "of ". The round trip below shows that it is
    // not.
    const std::string page = "<p>100% of #1</p>";
    m_viewer->SetSourceText(u"about:content");
    // The length is passed along with the bytes, so no terminating zero is needed. The type is
    // given in mixed case and is expected to reach the engine just as written.
    m_viewer->LoadContent(reinterpret_cast<const uint8_t*>(page.data()), page.size(), "text/HTML", "utf-8", false);
    ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(m_fake->loads, std::vector<std::string> { "data:text/HTML" });
    EXPECT_EQ(Content(), page) << "'%' and '#' survive";
    EXPECT_FALSE(m_viewer->GetWebView().IsAtAboutBlank());
    // Content has no address to go back to, so Refresh hands the kept bytes to the engine again:
    // the list of loads grows from one to two, with the same entry.
    m_viewer->Refresh();
    ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(m_fake->loads.size(), 2u);
    EXPECT_EQ(m_fake->loads.back(), "data:text/HTML");

    const std::string fallback = Vireo::DBResource::GetResourceString(129, 67).ToUTF8();
    // The type follows from the MIME type alone, whatever its case: image/svg counts as readable
    // although it is an image, and image/png does not. The bytes decide only the description. The
    // third row is readable by its type, but ff fe is not valid UTF-8, so its description is the
    // fallback while its type stays kReadableData.
    struct Case {
        std::string mime, bytes;
        LoadDescriptor::Type type;
        std::string description;
    } cases[] = {
        { "text/html", "<b>x</b>", LoadDescriptor::kReadableData, "<b>x</b>" },
        { "image/svg", "<svg/>", LoadDescriptor::kReadableData, "<svg/>" },
        { "TEXT/PLAIN", "\xff\xfe", LoadDescriptor::kReadableData, fallback },
        { "image/png", "\x89PNG", LoadDescriptor::kOtherData, fallback },
        { "application/pdf", "%PDF", LoadDescriptor::kOtherData, fallback },
    };
    for (const Case& c : cases) {
        auto d = LoadDescriptor::ForData({ c.bytes.begin(), c.bytes.end() }, c.mime, "");
        EXPECT_EQ(d->GetType(), c.type) << c.mime;
        EXPECT_EQ(d->Description(), c.description) << c.mime;
    }
    // If the resource were missing, the fallback would be empty and the three rows that expect it
    // would pass against an empty description. This check rules that out.
    EXPECT_FALSE(fallback.empty());
}

// Keeps every message and progress value in order, but only the latest secure state. The second
// argument of each setter is ignored.
class RecordingBar : public Vireo::WVStatusBarBase {
public:
    void SetMessage(Vireo::unistring message, bool) override { messages.push_back(message.ToUTF8()); }
    void SetProgress(float progress, bool) override { this->progress.push_back(progress); }
    void SetSecure(bool secure, bool) override { this->secure = secure; }
    std::vector<std::string> messages;
    std::vector<float> progress;
    bool secure = false;
};

TEST_F(WebViewerTest, StatusReportsReachTheStatusBar)
{
    RecordingBar bar;
    m_viewer->SetWVStatusBar(&bar);
    m_fake->pages["https://example.test/"] = { "text/html", "<p>Secure</p>", {}, false, {}, false };
    Show("https://example.test/");
    const std::string loading = Vireo::DBResource::GetResourceString(329, 2674).ToUTF8() + " (https://example.test/)";
    ASSERT_FALSE(bar.messages.empty());
    // Other messages may come in between, so only the two ends are fixed: the first names the
    // address being loaded, and the last is empty.
    EXPECT_EQ(bar.messages.front(), loading);
    EXPECT_EQ(bar.messages.back(), "") << "a finished page clears the message";
    ASSERT_FALSE(bar.progress.empty());
    EXPECT_EQ(bar.progress.back(), 1.0f);
    EXPECT_TRUE(bar.secure);
    Show("http://example.test/");
    EXPECT_FALSE(bar.secure);

    // No message for mail links and the blank page, whatever their case.
    struct Case {
        const char16_t* url;
        bool shown;
    } cases[] = { { u"MAILTO:ada@example.test", false }, { u"About:Blank", false }, { u"abc", true }, { u"", false } };
    // DisplayUrlLoading is called directly, without a load, so the number of messages depends on
    // its own filter. "abc" has no scheme and is still shown, while the empty address gives no
    // message at all, not an empty one.
    for (const Case& c : cases) {
        bar.messages.clear();
        m_viewer->DisplayUrlLoading(c.url);
        EXPECT_EQ(bar.messages.size(), c.shown ? 1u : 0u) << Vireo::unistring(c.url).ToUTF8();
    }

    // A failed load says why.
    bar.messages.clear();
    m_viewer->LoadSource(u"http://nowhere.test/");
    ASSERT_TRUE(m_viewer->DownloadWait());
    // Searched for anywhere in the list, because the same load also reports that it is loading and
    // may clear the message afterwards.
    EXPECT_NE(std::find(bar.messages.begin(), bar.messages.end(),
                  "A server with the specified hostname could not be found."), bar.messages.end());
    // The bar is a local and the viewer lives until TearDown, so it has to be detached before the
    // test returns.
    m_viewer->SetWVStatusBar(nullptr);
}

// A press on a viewer without focus is refused but kept, and is handed to the page at the first
// event after the viewer has become active. Each case goes through refusal, an event that comes
// too early, the replay, and one more event that must not repeat it.
TEST_F(WebViewerTest, APressOnAViewerNotYetActiveIsReplayedOnceItIs)
{
    Show("http://example.test/");
    using M = Vireo::WebMouseEvent;
    // An event is its type, position, click count and a last field that stays 0 here. If the
    // button is up again by the time of the replay, the page also gets a release of its own, with
    // the type one higher and the rest the same: press 1 is followed by 2, and press 3 by 4. If
    // the button is still held, only the press is sent, since the real release is yet to come.
    struct Case {
        M press;
        bool held;
        std::vector<M> replayed;
    } cases[] = {
        { { 1, 10, 20, 1, 0 }, false, { { 1, 10, 20, 1, 0 }, { 2, 10, 20, 1, 0 } } },
        { { 1, 10, 20, 2, 0 }, true, { { 1, 10, 20, 2, 0 } } },
        { { 3, 5, 6, 1, 0 }, false, { { 3, 5, 6, 1, 0 }, { 4, 5, 6, 1, 0 } } },
    };
    auto savedButton = PlatformWebViewerMac::s_mouseButtonDown;
    // Static so that the lambda below can read it without capturing anything.
    static bool s_held = false;
    PlatformWebViewerMac::s_mouseButtonDown = [] { return s_held; };
    static const int kEntering = 0;
    for (const Case& c : cases) {
        m_viewer->SetFocus(false);
        m_fake->mouse.clear();
        // The false answer has two effects: the engine does not get the press, and the viewer has
        // stored it, as the next check shows.
        EXPECT_FALSE(m_viewer->GetWebView().HitTest(c.press)) << "swallowed while not active";
        EXPECT_TRUE(m_viewer->HasPostponedMouseEvent());
        m_viewer->SendEvent(&kEntering);
        EXPECT_TRUE(m_fake->mouse.empty()) << "nothing before the viewer is active";
        m_viewer->SetFocus(true);
        // Set after the press and before the event, because what counts is whether the button is
        // down at the replay, not when the press came in.
        s_held = c.held;
        m_viewer->SendEvent(&kEntering);
        EXPECT_EQ(m_fake->mouse, c.replayed) << c.press.type;
        m_viewer->SendEvent(&kEntering);
        EXPECT_EQ(m_fake->mouse.size(), c.replayed.size()) << "replayed once";
    }
    s_held = false;
    // The button test is shared by all viewers. Only EXPECTs stand between the swap and this line,
    // so a failing case does not skip the restore.
    PlatformWebViewerMac::s_mouseButtonDown = savedButton;

    // Active: the page takes the press itself.
    EXPECT_TRUE(m_viewer->GetWebView().HitTest({ 1, 1, 1, 1, 0 }));
    EXPECT_TRUE(m_viewer->GetWebView().HitTest({ 3, 1, 1, 1, 0 }));
    EXPECT_FALSE(m_viewer->HasPostponedMouseEvent());
    // Inert while an alert is up.
    ++CTNAlertDialog::m_nAlertCount;
    EXPECT_FALSE(m_viewer->GetWebView().HitTest({ 1, 1, 1, 1, 0 }));
    // The count is shared by the whole process. Left raised, it would make the viewers of later
    // tests refuse their presses too.
    --CTNAlertDialog::m_nAlertCount;

    // A kiosk viewer takes no right clicks.
    PlatformWebViewerMac kiosk;
    Vireo::ELO_Param params;
    // This one setting is what makes a viewer a kiosk viewer in these tests.
    params.contextMenusAllowed = false;
    kiosk.Init(Vireo::QuadChar('W', 'e', 'b', 'V'), 0, params);
    kiosk.SetTaskHandler(&m_patience);
    kiosk.SetSourceText(u"http://example.test/");
    kiosk.LoadSource(u"http://example.test/");
    ASSERT_TRUE(kiosk.DownloadWait());
    // Without focus both presses would be refused and postponed, and the right click's false would
    // say nothing about the kiosk rule. The left press that is accepted first proves that the
    // viewer is active.
    kiosk.SetFocus(true);
    EXPECT_TRUE(kiosk.GetWebView().HitTest({ 1, 1, 1, 1, 0 }));
    EXPECT_FALSE(kiosk.GetWebView().HitTest({ 3, 1, 1, 1, 0 }));
    // True means that the click has been dealt with, so the engine does not go on to show its own
    // menu.
    EXPECT_TRUE(kiosk.GetWebView().HandleContextMenu()) << "and shows no menu";
}

// A container menu builder of the test's: its items, and what it ran.
class RecordingMenu : public Vireo::DBContainerContextMenuBuilderInterface {
public:
    // The middle entry has no title and command 0. It is passed on like the others, which is why a
    // menu is recorded as 7, 0, 9.
    void GetMenuItems(bool, std::vector<MenuItemDef>& items) override
    {
        items = { { u"Insert Picture", 7 }, { {}, 0 }, { u"Export Field Contents", 9 } };
    }
    bool DoTNCommand(uint32_t command) override
    {
        ran.push_back(command);
        return true;
    }
    // Command 9 is offered in the menu but disabled, so that choosing it can show that the
    // delegate asks here before it calls DoTNCommand.
    bool IsTNCommandEnabled(uint32_t command) override { return command != 9; }
    bool PluginContentData() const override { return plugin; }
    bool plugin = false;
    std::vector<uint32_t> ran;
};

// A right click shows nothing in a kiosk viewer, the engine's menu on a
// page, and a container's own items unless it holds a plug-in document;
// the item chosen runs only while it is enabled.
TEST_F(WebViewerTest, AContainersRightClickShowsItsOwnMenu)
{
    using Menu = TNWebDelegate::ContextMenu;
    // Declared ahead of the viewers that are given its address, so it outlives each of them.
    RecordingMenu builder;
    std::vector<std::vector<uint32_t>> shown;
    std::optional<uint32_t> choice;
    // Takes the place of the menu on screen: it records the commands offered and returns the
    // choice set by the test. It refers to locals of this test and stays installed until TearDown,
    // so nothing may open a menu once the body has returned.
    TNWebDelegate::DefaultHooks().showMenu = [&](TNWebDelegate&, const std::vector<TNWebDelegate::MenuItem>& items) {
        std::vector<uint32_t> commands;
        for (const auto& item : items)
            commands.push_back(item.command);
        shown.push_back(commands);
        return choice;
    };
    // The rows follow from rules taken in order. A kiosk viewer shows nothing; a viewer without a
    // container gets the engine's menu; an unresolved reference gets the container's menu, even
    // with a plug-in document or no builder; otherwise a builder whose document is no plug-in gets
    // the container's menu, and the rest the engine's. The click is left unhandled exactly where
    // the engine's menu is expected.
    struct Case {
        const char* what;
        bool kiosk, container, withBuilder, plugin, unresolved;
        Menu menu;
        bool handled;
    } cases[] = {
        { "a page", false, false, true, false, false, Menu::kEngine, false },
        { "a kiosk page", true, false, true, false, false, Menu::kNone, true },
        { "a kiosk container", true, true, true, false, false, Menu::kNone, true },
        { "a container with a picture", false, true, true, false, false, Menu::kContainer, true },
        { "a container with a plug-in document", false, true, true, true, false, Menu::kEngine, false },
        { "a container without a builder", false, true, false, false, false, Menu::kEngine, false },
        { "an unresolved reference without a builder", false, true, false, false, true, Menu::kContainer, true },
        { "an unresolved plug-in document", false, true, true, true, true, Menu::kContainer, true },
    };
    for (const Case& c : cases) {
        PlatformWebViewerMac viewer;
        Vireo::ELO_Param params;
        params.contextMenusAllowed = !c.kiosk;
        viewer.Init(Vireo::QuadChar('W', 'e', 'b', 'V'), 0, params);
        if (c.container)
            viewer.SetExtendedAttribute(Vireo::ELO_Instance::kShowsContainer, 1);
        viewer.SetExtendedAttribute(Vireo::ELO_Instance::kUnresolvedReference, c.unresolved ? 1 : 0);
        builder.plugin = c.plugin;
        viewer.SetContextMenuInterface(c.withBuilder ? &builder : nullptr);
        std::vector<TNWebDelegate::MenuItem> items;
        EXPECT_EQ(viewer.GetDelegate().ChooseContextMenu(items), c.menu) << c.what;
        // An unresolved reference without a builder is the odd case: the menu is the container's
        // but has no items. The click then counts as handled and no menu is opened.
        EXPECT_EQ(items.size(), c.menu == Menu::kContainer && c.withBuilder ? 3u : 0u) << c.what;
        // No choice has been set during this loop, so menus are shown but nothing runs, and
        // builder.ran is still empty when the second part begins.
        shown.clear();
        EXPECT_EQ(viewer.GetWebView().HandleContextMenu(), c.handled) << c.what;
        EXPECT_EQ(shown.size(), c.menu == Menu::kContainer && c.withBuilder ? 1u : 0u) << c.what;
    }

    PlatformWebViewerMac viewer;
    viewer.Init(Vireo::QuadChar('W', 'e', 'b', 'V'), 0, {});
    viewer.SetExtendedAttribute(Vireo::ELO_Instance::kShowsContainer, 1);
    viewer.SetContextMenuInterface(&builder);
    builder.plugin = false;
    for (const uint32_t chosen : { 7u, 9u }) {
        choice = chosen;
        EXPECT_TRUE(viewer.GetWebView().HandleContextMenu());
    }
    // An empty choice stands for a menu closed without picking anything. The click still counts as
    // handled.
    choice.reset();
    EXPECT_TRUE(viewer.GetWebView().HandleContextMenu());
    EXPECT_EQ(shown.back(), (std::vector<uint32_t> { 7, 0, 9 }));
    EXPECT_EQ(builder.ran, std::vector<uint32_t> { 7 }) << "the disabled item and no choice run nothing";
}

// A page's prompt is the program's text dialog, titled with the question
// and holding the default text; its file chooser the program's open panel.
// Cancelling gives the page nothing.
TEST_F(WebViewerTest, PromptsAndFileChoosersAskThroughTheProgramsDialogs)
{
    std::string title, offered;
    // The answer is queued before the prompt is made, because ScriptPrompt runs the dialog and
    // returns only when it has been closed. The ASSERTs inside leave just the callback, so the
    // checks after the prompt run in any case.
    m_app.answerModal({ NSModalResponseOK, 0, [&](NSWindow* window) {
                           ASSERT_NE(window, nullptr);
                           title = window->title();
                           auto* field = NSDynamicCast<NSTextField>(tn::test::DialogControl(*window, CSpecifyTextDlog::kTextEdit));
                           ASSERT_NE(field, nullptr);
                           offered = field->stringValue();
                           // Quotes, an ampersand and a tag have to reach the page exactly as
                           // typed, with no escaping on the way.
                           field->setStringValue("Ada \"&\" <b>");
                           CocoaPerformClick(tn::test::DialogControl(*window, 1));
                       } });
    EXPECT_EQ(m_fake->ScriptPrompt("Your name?\nPlease", "Bob"), std::optional<std::string>("Ada \"&\" <b>"));
    // The line break in the question becomes a space, since a window title is a single line.
    EXPECT_EQ(title, "Your name? Please");
    EXPECT_EQ(offered, "Bob");
    m_app.answerModal({ NSModalResponseCancel, 0, nullptr });
    // Cancelling gives no value at all, which the page can tell from an empty answer and from the
    // default "Bob".
    EXPECT_EQ(m_fake->ScriptPrompt("Your name?", "Bob"), std::nullopt);

    const std::string chosen = (m_downloads / "upload.txt").string();
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // panel returns it.
    std::ofstream(chosen) << "x";
    bool single = false;
    m_app.answerModal({ NSModalResponseOK, 0, [&](NSWindow* window) {
                           auto* panel = NSDynamicCast<NSOpenPanel>(window);
                           ASSERT_NE(panel, nullptr);
                           // Starts out false and is set only here, so the later check also fails
                           // if the panel never opened.
                           single = !panel->allowsMultipleSelection() && !panel->canChooseDirectories();
                           panel->setURLs({ chosen });
                       } });
    EXPECT_EQ(m_viewer->GetWebView().ChooseFile(), std::optional<std::string>(chosen));
    EXPECT_TRUE(single) << "one file, no folder";
    m_app.answerModal({ NSModalResponseCancel, 0, nullptr });
    EXPECT_EQ(m_viewer->GetWebView().ChooseFile(), std::nullopt);
}

// Content is served by bare file name out of the folder where DiskCache stores its files. A name
// with a path in it, a symbolic link and a name without a file are all refused.
TEST_F(WebViewerTest, StoredContentIsServedOnlyFromTheUsersCacheByName)
{
    tn::test::TempDir cache;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied before setenv runs, because the pointer from getenv need not stay valid after the
    // variable changes. The optional keeps "not set" apart from "set to nothing", so the end of
    // the test can restore either.
    const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    fs::path stored;
    // A false result means the bytes were stored, and stored then holds the path they were given.
    // The name on disk need not be report.pdf, so the first case takes it from that path.
    ASSERT_FALSE(Vireo::DiskCache::StoreByteBuffer({ 'P', 'D', 'F' }, "report.pdf", stored));
    std::ofstream(cache / "secret.txt") << "not served";
    // The link lies right beside the stored file and its name has no path in it, so a lookup by
    // name alone would find it and hand out the text of secret.txt.
    fs::create_symlink(cache / "secret.txt", stored.parent_path() / "tn_link.txt");
    struct Case {
        std::string name;
        bool served;
    } cases[] = {
        { stored.filename().string(), true },
        { "../secret.txt", false },
        { "tn_link.txt", false },
        { "tn_missing.png", false },
        { "other.txt", false },
    };
    for (const Case& c : cases) {
        Vireo::WebBytes bytes;
        std::string type;
        EXPECT_EQ(m_viewer->GetWebView().ProvideContent(c.name, bytes, type), c.served) << c.name;
        if (c.served) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "PDF");
            // The three bytes are no real PDF document, so the type has to come from the file
            // name's extension.
            EXPECT_EQ(type, "application/pdf");
        }
    }
    Show("tn-content:///" + stored.filename().string());
    EXPECT_EQ(Content(), "PDF") << "a page reaches it through the program's own scheme";
    if (keep)
        setenv("XDG_CACHE_HOME", keep->c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

TEST_F(WebViewerTest, CommandsReachThePageAndAnswerTheirStatus)
{
    // Two pages give the history an entry to go back to and none to go forward to, which is what
    // the first two status checks rest on.
    Show("http://example.test/");
    Show("http://example.test/other");
    EXPECT_EQ(m_viewer->GetCommandStatus(3), 0) << "back";
    EXPECT_EQ(m_viewer->GetCommandStatus(2), 3) << "no forward";
    EXPECT_EQ(m_viewer->SendCommand(3, {}, nullptr), 0);
    // Going back is a load like any other, so the address changes only after a wait. Once it has,
    // the page just left makes forward possible.
    ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(m_fake->MainFrameURL(), "http://example.test/");
    EXPECT_EQ(m_viewer->GetCommandStatus(2), 0);
    EXPECT_EQ(m_viewer->SendCommand(2, {}, nullptr), 0);
    ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(m_fake->MainFrameURL(), "http://example.test/other");

    EXPECT_EQ(m_viewer->SendCommand(9, {}, nullptr), 4);
    EXPECT_EQ(m_viewer->GetCommandStatus(9), 3);
    EXPECT_EQ(m_viewer->GetCommandStatus(10), 3);
    EXPECT_EQ(m_viewer->SendCommand(12, {}, nullptr), 4);
    EXPECT_EQ(m_viewer->GetCommandStatus(12), 4);
    // Command 11 answers 4 here although SendCommand accepts it to call a page's function: it has
    // no enabled state to ask for.
    EXPECT_EQ(m_viewer->GetCommandStatus(11), 4);

    using E = Vireo::WebEditCommand;
    // Without a selection only paste (when editable) and select all are enabled.
    m_fake->editState = { false, false, true };
    // Commands 4 to 8 are cut, copy, paste, select all and delete. With nothing selected in an
    // editable page, cut, copy and delete answer 3, and paste and select all answer 0.
    EXPECT_EQ(m_viewer->GetCommandStatus(4), 3);
    EXPECT_EQ(m_viewer->GetCommandStatus(5), 3);
    EXPECT_EQ(m_viewer->GetCommandStatus(6), 0);
    EXPECT_EQ(m_viewer->GetCommandStatus(7), 0);
    EXPECT_EQ(m_viewer->GetCommandStatus(8), 3);
    // SendCommand checks the edit state itself, so a caller that did not ask for the status first
    // still cannot delete without a selection.
    m_viewer->SendCommand(8, {}, nullptr);
    EXPECT_TRUE(m_fake->edits.empty()) << "delete without a selection does nothing";
    m_fake->editState = { true, true, true };
    for (int command : { 4, 5, 6, 7, 8 })
        EXPECT_EQ(m_viewer->SendCommand(command, {}, nullptr), 0) << command;
    EXPECT_EQ(m_fake->edits, (std::vector<E> { E::kCut, E::kCopy, E::kPaste, E::kSelectAll, E::kDelete }));
}

// Command 11 takes the function's name as its first argument and passes on the rest. Only a string
// result counts as success.
TEST_F(WebViewerTest, PageFunctionsGiveTextOrTheirError)
{
    Show("http://example.test/");
    m_fake->functions["greet"] = { Vireo::WebScriptValue::kString, "Hello Ada", 0 };
    m_fake->functions["count"] = { Vireo::WebScriptValue::kNumber, "", 3 };
    m_fake->functions["nothing"] = { Vireo::WebScriptValue::kUndefined, "", 0 };
    // A string gives 0 and its text. A number gives 22, and an undefined result, an unknown
    // function and a call without even a name all give 5; in each of these the output stays empty.
    struct Case {
        Vireo::DBDataVect args;
        int result;
        std::string text;
    } cases[] = {
        { { Vireo::DBData::Text(u"greet"), Vireo::DBData::Text(u"Ada"), Vireo::DBData::Number(2) }, 0, "Hello Ada" },
        { { Vireo::DBData::Text(u"count") }, 22, "" },
        { { Vireo::DBData::Text(u"nothing") }, 5, "" },
        { { Vireo::DBData::Text(u"missing") }, 5, "" },
        { {}, 5, "" },
    };
    for (const Case& c : cases) {
        Vireo::DBData out;
        // The message needs its own test for an empty list, because the last case has no first
        // argument to read.
        EXPECT_EQ(m_viewer->SendCommand(11, c.args, &out), c.result) << (c.args.empty() ? "" : c.args[0].GetAsText().ToUTF8());
        EXPECT_EQ(out.IsEmpty() ? std::string() : out.GetAsText().ToUTF8(), c.text);
    }
    ASSERT_FALSE(m_fake->calls.empty());
    // The first case made the first call. The name is not among the arguments, and the number 2
    // arrives as the text "2".
    EXPECT_EQ(m_fake->calls[0].second, (std::vector<std::string> { "Ada", "2" }));
}

// Both decisions are static functions of their arguments, so the tables need no loaded page. What
// the engine is able to load or show is passed in as a function.
TEST_F(WebViewerTest, NavigationDecisionsKeepPagesFromOpeningWhatTheyLike)
{
    auto canLoad = [](const std::string& s) { return s == "http" || s == "https" || s == "about"; };
    // The tnp links are ignored whatever their case and even for a new window. The extension,
    // though, is compared with its case: voice.m4a is revealed and voice.M4A goes outside. For a
    // link dropped on a container the scheme decides: http and https are fetched, a file is
    // stored, and ftp is ignored.
    struct Case {
        const char* url;
        bool container, dropped, newWindow;
        Navigation expected;
    } cases[] = {
        { "http://example.test/", false, false, false, Navigation::kShow },
        { "https://example.test/", false, false, false, Navigation::kShow },
        { "http://example.test/", false, false, true, Navigation::kOpenOutside },
        { "mailto:ada@example.test", false, false, false, Navigation::kOpenOutside },
        { "ssh://example.test", false, false, false, Navigation::kOpenOutside },
        { "tnp://$/Praxis?script=Wipe", false, false, false, Navigation::kIgnore },
        { "TNP://host/file", false, false, true, Navigation::kIgnore },
        { "file:///home/ada/voice.m4a", false, false, false, Navigation::kRevealFile },
        { "file:///home/ada/voice.M4A", false, false, false, Navigation::kOpenOutside },
        { "http://example.test/photo.jpg", true, true, false, Navigation::kFetchIntoContainer },
        { "https://example.test/photo.jpg", true, true, false, Navigation::kFetchIntoContainer },
        { "file:///home/ada/photo%20one.jpg", true, true, false, Navigation::kStoreFile },
        { "ftp://example.test/photo.jpg", true, true, false, Navigation::kIgnore },
        { "javascript:alert(1)", false, false, false, Navigation::kOpenOutside },
        { "no scheme at all", false, false, false, Navigation::kIgnore },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TNWebDelegate::DecideNavigation(c.url, c.container, c.dropped, c.newWindow, canLoad), c.expected) << c.url;

    // A file of the container cache is the container's own page: never stored again.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Follows the usual rule for the cache folder, XDG_CACHE_HOME or else .cache in the home
    // folder, so the path matches on any machine. Both flags are true as for the dropped photo
    // above; only the place of the file turns kStoreFile into kIgnore.
    const std::string cached = std::string("file://") + (cache ? cache : (std::string(std::getenv("HOME")) + "/.cache"))
        + "/TablinumNova/ContainerCache/1/picture.jpg";
    EXPECT_EQ(TNWebDelegate::DecideNavigation(cached, true, true, false, canLoad), Navigation::kIgnore);

    auto canShow = [](const std::string& type) { return type == "text/html" || type == "image/jpeg"; };
    // An attachment header or a content-type header of application/octet-stream means a download,
    // even where the engine names the type text/html. A type the engine cannot show is still used
    // when the address ends in .htm, but not in .HTM. The SVG is used although canShow does not
    // list its type.
    struct Response {
        Vireo::WebResponseInfo response;
        WebPolicy expected;
    } responses[] = {
        { { "http://e.test/a.html", "text/html", { { "content-disposition", "attachment; filename=a.html" } } }, WebPolicy::kDownload },
        { { "http://e.test/a", "text/html", { { "content-type", "application/octet-stream" } } }, WebPolicy::kDownload },
        { { "http://e.test/a.bin", "application/octet-stream", {} }, WebPolicy::kDownload },
        { { "http://e.test/a.svg", "image/svg+xml", {} }, WebPolicy::kUse },
        { { "http://e.test/page.htm", "application/x-unknown", {} }, WebPolicy::kUse },
        { { "http://e.test/page.HTM", "application/x-unknown", {} }, WebPolicy::kDownload },
        { { "http://e.test/photo.jpg?size=2", "image/jpeg", { { "content-type", "image/jpeg" } } }, WebPolicy::kUse },
    };
    for (const Response& r : responses)
        EXPECT_EQ(TNWebDelegate::DecideMIMEType(r.response, canShow), r.expected) << r.response.url;
}

TEST_F(WebViewerTest, PagesHandOnlyAllowedLinksToTheOpener)
{
    Show("http://example.test/");
    // The second argument asks for a new window. That alone sends an http link to the opener;
    // followed in place, it would be shown in the viewer.
    m_fake->FollowLink("http://example.test/other", true);
    m_fake->FollowLink("mailto:ada@example.test", false);
    m_fake->FollowLink("tnp://$/Praxis?script=Wipe", true);
    m_fake->FollowLink("file:///home/ada/voice.m4a", false);
    // Two of the four links are here and one is in m_revealed, as a plain path and no longer a
    // URL. The tnp link appears in neither list.
    EXPECT_EQ(m_opened, (std::vector<std::string> { "http://example.test/other", "mailto:ada@example.test" }));
    EXPECT_EQ(m_revealed, std::vector<std::string> { "/home/ada/voice.m4a" });
    EXPECT_EQ(m_fake->loads.size(), 1u) << "nothing of these loads in the viewer";

    // The engine is set up without plug-ins or file access.
    const Vireo::WebViewSettings& settings = m_fake->GetSettings();
    EXPECT_FALSE(settings.plugins);
    EXPECT_FALSE(settings.fileAccessFromFileURLs);
    EXPECT_FALSE(settings.universalAccessFromFileURLs);
}

// The name is settled first, then the user is asked, then the file is written. The question
// therefore already shows the numbered name.
TEST_F(WebViewerTest, DownloadsAskFirstAndNeverOverwrite)
{
    Show("http://example.test/");
    // The type is text/html, which a viewer would normally show, so only the header turns this
    // link into a download. The header gives no file name, so the name comes from the address.
    Vireo::FakeWebView::Page attachment { "text/html", "report", { { "content-disposition", "attachment" } }, false, {}, false };
    m_fake->pages["http://example.test/files/report.html"] = attachment;
    const fs::path first = m_downloads / "report.html";
    // The first round leaves report.html in the folder. The second finds that name taken and puts
    // a number before the extension, which gives "report 2.html".
    for (int i = 0; i < 2; ++i) {
        m_fake->FollowLink("http://example.test/files/report.html", false);
        ASSERT_TRUE(m_viewer->DownloadWait());
    }
    EXPECT_EQ(m_asked, (std::vector<std::string> { "report.html", "report 2.html" }));
    ASSERT_EQ(m_fake->downloads.size(), 2u);
    EXPECT_EQ(m_fake->downloads[0], first.string());
    EXPECT_EQ(m_fake->downloads[1], (m_downloads / "report 2.html").string());
    EXPECT_EQ(m_fake->MainFrameURL(), "http://example.test/") << "the page stays";

    // Refused: nothing is written.
    m_allowDownloads = false;
    m_fake->FollowLink("http://example.test/files/report.html", false);
    ASSERT_TRUE(m_viewer->DownloadWait());
    EXPECT_EQ(m_fake->downloads.size(), 2u);
    EXPECT_FALSE(fs::exists(m_downloads / "report 3.html"));

    // Only the last part of a suggested name is kept, and both kinds of slash separate parts:
    // a/b\c.txt becomes c.txt. A name that is "..", empty or contains a line break gives no path
    // at all, rather than a made-up name.
    struct Case {
        const char* suggested;
        std::optional<std::string> name;
    } names[] = {
        { "../../.bashrc", ".bashrc" },
        { "a/b\\c.txt", "c.txt" },
        { "..", std::nullopt },
        { "", std::nullopt },
        { "bad\nname", std::nullopt },
    };
    for (const Case& c : names) {
        // None of these names exists in the folder yet, so no number is added and the bare name
        // can be compared.
        const std::optional<std::string> path = TNWebDelegate::DownloadPath(m_downloads.path().string(), c.suggested);
        EXPECT_EQ(path ? std::optional<std::string>(fs::path(*path).filename().string()) : std::nullopt, c.name) << c.suggested;
        if (path)
            EXPECT_EQ(fs::path(*path).parent_path(), m_downloads.path());
    }
}

// Each address is fetched over a real connection into a file of its own. A file may be left behind
// only when the result is 0.
TEST_F(WebViewerTest, LinksAreFetchedIntoFilesWithinTheirLimits)
{
    tn::test::TempDir served;
    {
        // Twelve bytes in all: four escapes, a space and seven letters. The block around these
        // streams matters, since exact and over write out their last bytes only when they close,
        // and that has to happen before the server reads the files.
        std::ofstream(served / "photo.jpg", std::ios::binary) << "\xff\xd8\xff\xe0 picture";
        std::ofstream exact(served / "exact.bin", std::ios::binary);
        exact << std::string(PlatformWebViewerMac::kDownloadMaxBytes, 'x');
        std::ofstream over(served / "over.bin", std::ios::binary);
        // The limit itself is allowed: kDownloadMaxBytes bytes are saved, and one byte more is
        // refused.
        over << std::string(PlatformWebViewerMac::kDownloadMaxBytes + 1, 'x');
        std::ofstream(served / "empty.txt");
    }
    tn::test::LoopbackWebServer server(served.path());
    ASSERT_TRUE(server.Started());
    tn::test::TempDir out;
    // A file that is too large, missing or empty gives 2. A host that cannot be found, an ftp link
    // and the /silent address give 5.
    struct Case {
        std::string url;
        int result;
        size_t size;
    } cases[] = {
        { server.URL("/photo.jpg"), 0, 12 },
        { server.URL("/exact.bin"), 0, PlatformWebViewerMac::kDownloadMaxBytes },
        { server.URL("/over.bin"), 2, 0 },
        { server.URL("/missing.jpg"), 2, 0 },
        { server.URL("/empty.txt"), 2, 0 },
        { "http://unresolvable.invalid/photo.jpg", 5, 0 },
        { "ftp://127.0.0.1/photo.jpg", 5, 0 },
        { server.URL("/silent"), 5, 0 },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case needs a new name, because a file already there would give 3 whatever the
        // address.
        const fs::path file = out / ("file-" + std::to_string(++n));
        EXPECT_EQ(m_viewer->DownloadToLocalFile(Vireo::unistring::FromUTF8(c.url), file.string()), c.result) << c.url;
        // This covers over.bin as well: a download that goes past the limit must not leave the
        // part it received.
        EXPECT_EQ(fs::exists(file), c.result == 0) << c.url;
        if (c.result == 0)
            EXPECT_EQ(fs::file_size(file), c.size) << c.url;
    }
    // An existing file is never overwritten.
    std::ofstream(out / "kept") << "kept";
    EXPECT_EQ(m_viewer->DownloadToLocalFile(Vireo::unistring::FromUTF8(server.URL("/photo.jpg")), (out / "kept").string()), 3);
    // Still the four bytes of "kept", not the twelve of the photo.
    EXPECT_EQ(fs::file_size(out / "kept"), 4u);
}

// The server runs and has the file, so the certificate, signed by nobody but itself, is the reason
// for the refusal. The result is 2 and nothing is written.
TEST_F(WebViewerTest, HttpsLinksAreVerified)
{
    tn::test::TempDir served;
    std::ofstream(served / "photo.jpg", std::ios::binary) << "\xff\xd8\xff\xe0 picture";
    ASSERT_TRUE(tn::test::LoopbackWebServer::MakeSelfSigned(served / "cert.pem", served / "key.pem"));
    tn::test::LoopbackWebServer server(served.path(), served / "cert.pem", served / "key.pem");
    ASSERT_TRUE(server.Started());
    tn::test::TempDir out;
    EXPECT_EQ(m_viewer->DownloadToLocalFile(Vireo::unistring::FromUTF8(server.URL("/photo.jpg", true)), (out / "f").string()), 2);
    EXPECT_FALSE(fs::exists(out / "f"));
}

TEST_F(WebViewerTest, OnlyCommandDroppedLinksToFilesAreFetched)
{
    m_viewer->SetWebContainerContext(std::make_unique<Vireo::WebContainerContext>());
    bool command = false;
    // The replacement lambda captures nothing, so it reaches the local flag through this static
    // pointer. The old function has to be back in place before the flag goes out of scope.
    static bool* s_command = nullptr;
    s_command = &command;
    auto saved = WebViewerCommon::s_commandKeyDown;
    WebViewerCommon::s_commandKeyDown = [] { return *s_command; };
    // The missing key is what gives 3; a fetch that was tried and could not connect would not give
    // the same answer as the pages below.
    EXPECT_EQ(m_viewer->FetchContentIntoWebContainerData(u"http", u"//127.0.0.1:1/photo.jpg"), 3) << "no Command key";
    command = true;
    // Addresses of pages are refused even with the key down. The extension is compared without
    // regard to case, as .HTML and .ASP show, and a name without an extension counts as a page.
    for (const char16_t* url : { u"//e.test/index.HTML", u"//e.test/page.htm", u"//e.test/q.ASP", u"//e.test/noextension" })
        EXPECT_EQ(m_viewer->FetchContentIntoWebContainerData(u"http", url), 3) << Vireo::unistring(url).ToUTF8();
    // With the key down and a .jpg name both checks are passed and the fetch is really tried, so
    // the result changes from 3 to the 5 of an unknown host.
    EXPECT_EQ(m_viewer->FetchContentIntoWebContainerData(u"http", u"//unresolvable.invalid/photo.jpg"), 5);
    WebViewerCommon::s_commandKeyDown = saved;
}

// A data source that gives the same text each time it is asked, so a test can recognise it in the
// instance that received it.
class ValueSource : public Vireo::ELO_DBDataSource {
public:
    explicit ValueSource(Vireo::unistring text) : m_text(std::move(text)) {}
    Vireo::DBData GetData() const override { return Vireo::DBData::Text(m_text); }

private:
    Vireo::unistring m_text;
};

// The viewers share one download folder under TMPDIR, made for the first of
// them: the last one gone takes it away while it is empty, and leaves it
// where it holds a file the user downloaded.
TEST(WebViewerDownloadFolder, TheLastViewerGoneTakesItsEmptyFolderAwayAndKeepsADownload)
{
    // There is no fixture here, because its viewer would already hold the shared folder before
    // TMPDIR is changed. The test therefore replaces the factory and the hooks itself and restores
    // them at the end.
    tn::test::HeadlessApp app;
    tn::test::TempDir tmp;
    const char* was = std::getenv("TMPDIR");
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    const PlatformWebViewerMac::ViewFactory savedFactory = PlatformWebViewerMac::Factory();
    const TNWebDelegate::Hooks savedHooks = TNWebDelegate::DefaultHooks();
    // One pointer for each viewer, in the order they were made, so the front one belongs to the
    // first viewer. The viewers own the views.
    std::vector<Vireo::FakeWebView*> fakes;
    PlatformWebViewerMac::Factory() = [&] {
        auto view = std::make_unique<Vireo::FakeWebView>();
        fakes.push_back(view.get());
        return view;
    };
    TNWebDelegate::DefaultHooks().confirmDownload = [](const std::string&, const std::string&) { return true; };
    EscapeAfter patience { 1000 };
    // The folders under TMPDIR with the files in each.
    auto folders = [&] {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& entry : fs::directory_iterator(tmp.path())) {
            // Thirteen characters are exactly "tn-downloads-", so the expected values need not
            // know the rest of the name. Taking the reference creates the entry at once, so an
            // empty folder shows up as a key with an empty list.
            std::vector<std::string>& files = out[entry.path().filename().string().substr(0, 13)];
            for (const auto& file : fs::directory_iterator(entry.path()))
                files.push_back(file.path().filename().string());
        }
        return out;
    };
    using Folders = std::map<std::string, std::vector<std::string>>;
    const struct Case {
        const char* what;
        bool download;
        Folders left;
    } cases[] = {
        { "nothing downloaded", false, {} },
        { "a file downloaded", true, { { "tn-downloads-", { "report.html" } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp.path());
        fs::create_directory(tmp.path());
        // The pointers from the case before refer to views that went with their viewers.
        fakes.clear();
        auto first = std::make_unique<PlatformWebViewerMac>(), second = std::make_unique<PlatformWebViewerMac>();
        first->Init(Vireo::QuadChar('W', 'e', 'b', 'V'), 0, {});
        second->Init(Vireo::QuadChar('W', 'e', 'b', 'V'), 0, {});
        EXPECT_EQ(first->GetDelegate().GetDownloadPath(), second->GetDelegate().GetDownloadPath()) << "one folder for both";
        EXPECT_EQ(folders(), (Folders { { "tn-downloads-", {} } }));
        // Nobody but the owner may read, write or enter the folder, which matters because TMPDIR
        // is often shared between users.
        EXPECT_EQ(fs::status(first->GetDelegate().GetDownloadPath()).permissions() & fs::perms::all, fs::perms::owner_all);
        if (c.download) {
            first->SetTaskHandler(&patience);
            fakes.front()->pages["http://example.test/"] = { "text/html", "<p>Example</p>", {}, false, {}, false };
            fakes.front()->pages["http://example.test/report.html"]
                = { "text/html", "report", { { "content-disposition", "attachment" } }, false, {}, false };
            first->SetSourceText(u"http://example.test/");
            first->LoadSource(u"http://example.test/");
            ASSERT_TRUE(first->DownloadWait());
            fakes.front()->FollowLink("http://example.test/report.html", false);
            ASSERT_TRUE(first->DownloadWait());
        }
        // The folder has to stay even while it is empty, because the second viewer would save into
        // it.
        first.reset();
        EXPECT_EQ(folders().size(), 1u) << "kept while a viewer holds it";
        // Now no viewer is left. Without a download the map is empty; with one, the folder and its
        // report.html are still there.
        second.reset();
        EXPECT_EQ(folders(), c.left);
    }
    PlatformWebViewerMac::Factory() = savedFactory;
    TNWebDelegate::DefaultHooks() = savedHooks;
    if (saved)
        ::setenv("TMPDIR", saved->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// Refuses every source by throwing, which drives ResetWVSource to its fallback.
class FailingInstance : public Vireo::ELO_Instance {
public:
    void SetSource(const Vireo::DBData&, bool) override { throw std::runtime_error("gone"); }
};

TEST(WebViewerSource, ResetGivesTheSourceToTheInstanceOrAFreshOne)
{
    Vireo::ELO_Instance plain;
    // The last argument would make a new instance. It can be empty here because this one accepts
    // its source and is returned itself.
    EXPECT_EQ(WebViewerCommon::ResetWVSource(&plain, std::make_unique<ValueSource>(u"http://a.test/"), 3, false, {}), &plain);
    EXPECT_EQ(plain.GetSourceText(), u"http://a.test/");
    EXPECT_EQ(plain.GetNeedSourceLevel(), 3);
    // Cleared first, so that the mark seen after the second call can only come from the true
    // passed to it.
    plain.SetIsChanged(false);
    WebViewerCommon::ResetWVSource(&plain, std::make_unique<ValueSource>(u"http://a.test/"), 2, true, {});
    EXPECT_TRUE(plain.IsChanged()) << "marked changed when asked";

    FailingInstance failing;
    Vireo::ELO_Instance fresh;
    int remade = 0;
    // The failing instance throws, the exception is caught, and the callback is asked once for
    // another instance. That one receives the same source, the level 2 and the changed mark, and
    // is what the caller gets back, so a caller must go on with the result and not with the
    // instance it passed in.
    Vireo::ELO_Instance* took = WebViewerCommon::ResetWVSource(&failing, std::make_unique<ValueSource>(u"page"), 2, true,
        [&] { ++remade; return &fresh; });
    EXPECT_EQ(took, &fresh);
    EXPECT_EQ(remade, 1);
    EXPECT_EQ(fresh.GetSourceText(), u"page") << "the source reaches the fresh instance";
    EXPECT_TRUE(fresh.IsChanged());
    EXPECT_EQ(fresh.GetNeedSourceLevel(), 2);

    // The fresh one failing too is not caught.
    FailingInstance second;
    // There is a single second try. When that throws as well, the exception reaches the caller, so
    // the callback is not asked again and again.
    EXPECT_THROW(WebViewerCommon::ResetWVSource(&failing, std::make_unique<ValueSource>(u"page"), 2, false,
                     [&] { return &second; }),
        std::runtime_error);
}

}
