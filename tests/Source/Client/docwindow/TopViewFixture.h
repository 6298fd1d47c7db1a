/*
 * A headless application, a window and a small tree of recording views are set up here for the
 * root view tests. Probes write each event they get as "name:event" into one shared log, which
 * gives tests the exact order across views, and keep copies of the richer events for their fields.
 * The recording host takes the place of the program around the view: it counts what it is asked to
 * do and answers from fields that a test sets. SetUp clears static state, installs the host and
 * builds window, view and tree in that order; TearDown undoes it.
 */
#pragma once

#include "docwindow/TNInputAttributedString.h"
#include "docwindow/TNTopLevelView.h"
#include "docwindow/TNTopLevelViewHost.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tn::test {

using Log = std::vector<std::string>;

// A view of the tree that records the events reaching it. Gestures go on to
// the root, which hands them to the host.
class TopViewProbe : public BaseBackedView {
public:
    // The log is not owned and has to outlive the probe. It may be null, in which case nothing is
    // logged but the event copies are still kept.
    TopViewProbe(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}

    igColor fill { 0, 0, 0, 0 };
    bool markedText = false;
    // The marked range includes its last index, so the default 0 to -1 is empty; the selection
    // stops before selectedEnd.
    int32_t markedFirst = 0, markedLast = -1, selectedFirst = 0, selectedEnd = 0;
    std::vector<ITextInputInsertEvent> insertions;
    std::vector<ITextInputSetMarkedTextEvent> marks;
    std::vector<IKeyDownEvent> keyDowns;
    std::vector<IKeyUpEvent> keyUps;

    void OnMouseDown(const IMouseButtonDownEvent* e) override { Add("down" + std::to_string(e->button)); }
    void OnMouseUp(const IMouseButtonUpEvent* e) override { Add("up" + std::to_string(e->button)); }
    void OnMouseDragBegin(const IMouseDragEvent*) override { Add("dragbegin"); }
    void OnMouseDrag(const IMouseDragEvent*) override { Add("drag"); }
    void OnMouseDragEnd(const IMouseDragEvent*) override { Add("dragend"); }
    void OnMouseMove(const IMouseMoveEvent*) override { Add("move"); }
    bool hover = false;
    // Off by default, so tests that are not about hovering see no enter or leave entries. Moves
    // are logged either way.
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return hover; }
    void OnMouseEnter(const IMouseEnterEvent*) override { Add("enter"); }
    void OnMouseLeave(const IMouseLeaveEvent*) override { Add("leave"); }
    bool OnKeyDown(const IKeyDownEvent* e) override
    {
        keyDowns.push_back(*e);
        Add("key:" + e->characters);
        return true;
    }
    bool OnKeyUp(const IKeyUpEvent* e) override
    {
        keyUps.push_back(*e);
        Add("keyup:" + e->characters);
        return true;
    }
    bool OnTextInsertion(const ITextInputInsertEvent* e) override
    {
        insertions.push_back(*e);
        Add("text:" + e->text);
        return true;
    }
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* e) override
    {
        marks.push_back(*e);
        Add("marked:" + e->text);
        return true;
    }
    bool OnUnmarkText(const ITextInputUnmarkTextEvent*) override
    {
        Add("unmark");
        return true;
    }
    void OnKeyboardFocusChanged(bool has) override { Add(has ? "focus" : "unfocus"); }
    bool HasMarkedText() const override { return markedText; }
    void GetMarkedTextRange(int32_t& first, int32_t& last) const override { first = markedFirst; last = markedLast; }
    void GetSelectedTextRange(int32_t& first, int32_t& end) const override { first = selectedFirst; end = selectedEnd; }
    // Both ends count: 0 to 4 gives "hello". The text is fixed, and a first index beyond its 11
    // characters makes substr throw, so tests must stay within it.
    int32_t GetTextContentInRange(std::string& text, int32_t first, int32_t last) const override
    {
        std::string all = "hello world";
        text = all.substr(first, last - first + 1);
        return static_cast<int32_t>(text.size());
    }
    // The same rectangle for any range, in the probe's own coordinates, so expected screen
    // positions can be worked out by hand.
    Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t, int32_t) const override { return { 2, 3, 10, 12 }; }
    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        // A probe is transparent unless a test sets a fill, so the usual tree leaves the
        // background visible.
        if (fill.alpha == 0)
            return;
        g.SetFillColor(fill);
        g.FillRect(GetBounds());
    }

private:
    void Add(const std::string& what)
    {
        if (m_log)
            m_log->push_back(m_name + ":" + what);
    }
    std::string m_name;
    Log* m_log;
};

// The application around the root views, scripted.
class RecordingHost : public TNTopLevelViewHost {
public:
    int beeps = 0;
    int idlePasses = 0;
    bool kiosk = false;
    // Returned for any event offered to the accelerator menu; true means the menu has taken it.
    bool accelerator = false;
    std::vector<int32_t> gestures;
    std::vector<int32_t> cursors;
    int interpretCalls = 0;
    // Takes the place of the system's input method when set.
    std::function<void(TopLevelViewMacIMESupport&, NSEvent&)> inputMethod;

    void SysBeep() override { ++beeps; }
    // Records just the cursor number and drops the second argument.
    void ForceChangeCursor(int32_t cursor, int32_t) override { cursors.push_back(cursor); }
    bool IsKioskModeEnabled() const override { return kiosk; }
    void ScriptRuntimeOnIdle() override { ++idlePasses; }
    void DoGesture(const IGestureEvent& e) override { gestures.push_back(e.kind); }
    bool DispatchAcceleratorMenu(NSEvent&) override { return accelerator; }
    void InterpretKeyEvent(TopLevelViewMacIMESupport& client, NSEvent& event) override
    {
        // Counts before choosing a route, so scripted and default interpretation are both
        // included. Without a script the base class's own handling runs.
        ++interpretCalls;
        if (inputMethod)
            inputMethod(client, event);
        else
            TNTopLevelViewHost::InterpretKeyEvent(client, event);
    }
};

// A window whose content is one root view of 200 x 100 points; the root
// holds `base` (everything) and `a` (10, 10, 50, 30 in view coordinates).
class TopViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // View system, events and gestures keep static state, so it is cleared before anything is
        // built and no earlier test can show through.
        ViewSystem::Reset();
        EventSystem::Get().Reset();
        TopLevelViewMac::ResetGestureState();
        // The host goes in before the view is made, so calls made while building already reach it.
        TNTopLevelViewHost::Install(&host);
        NSApplication::sharedApplication().activateIgnoringOtherApps(true);
        window = NSMake<NSWindow>(CGRect { { 100, 100 }, { 200, 100 } });
        view = MakeView();
        window->contentView()->addSubview(view);
        window->makeKeyAndOrderFront(nullptr);
        // Key window and first responder together let injected key events find the view.
        window->makeFirstResponder(view.get());
        base = Vireo::MakeRefCounted<TopViewProbe>("base", &log);
        base->SetFrame({ 0, 0, 200, 100 });
        root()->AddChild(base.get());
        a = Vireo::MakeRefCounted<TopViewProbe>("a", &log);
        a->SetFrame({ 10, 10, 50, 30 });
        base->AddChild(a.get());
    }
    void TearDown() override
    {
        // A test may have released the view itself. Otherwise it is disconnected while the host is
        // still installed, and the static state is cleared last.
        if (view)
            view->disconnectTopLevelView();
        TNTopLevelViewHost::Install(nullptr);
        ViewSystem::Reset();
        EventSystem::Get().Reset();
    }

    // Derived fixtures override this to supply another kind of root view. It is called from SetUp,
    // not from a constructor, so the override takes effect.
    virtual NSRef<TNTopLevelView> MakeView() { return TNTopLevelView::create({ { 0, 0 }, { 200, 100 } }); }
    // Null once the view has been disconnected.
    IView* root() const { return view->getTopLevelView(); }
    // A window point for a view-system point of the root view.
    static CGPoint At(double x, double y) { return { x, 100 - y }; }
    NSRef<NSEvent> Mouse(unsigned type, CGPoint where, NSUInteger flags = 0)
    {
        return NSEvent::mouseEvent(static_cast<NSEventType>(type), where, flags, 0, window->windowNumber(), 1);
    }
    // Button events go in through the application's one entry; moves,
    // enters and exits straight to the view (the window makes its enters
    // and exits from the moves it routes).
    void Send(unsigned type, CGPoint where, NSUInteger flags = 0)
    {
        // A type that is not listed below is silently ignored, so a test that uses a new one must
        // add it here first.
        NSRef<NSEvent> e = Mouse(type, where, flags);
        switch (type) {
        case 1: case 2: case 3: case 4: case 6: case 7: case 25: case 26: case 27:
            app.inject(e);
            // Handles the queued event before returning, so a test can check the log right after
            // Send.
            app.runFor(0.001);
            return;
        case 5: view->mouseMoved(*e); return;
        case 8: view->mouseEntered(*e); return;
        case 9: view->mouseExited(*e); return;
        default: return;
        }
    }

    // Members are destroyed in reverse order, so the probes go first, then the view and the
    // window, while the log they write to and the host are still there. Keep `log` and `host`
    // above them.
    HeadlessApp app;
    RecordingHost host;
    Log log;
    NSRef<NSWindow> window;
    NSRef<TNTopLevelView> view;
    Vireo::RefCountedObjPtr<TopViewProbe> base, a;
};

}
