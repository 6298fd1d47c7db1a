#pragma once

#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/ShellTrace.h"
#include "app/TNAppSession.h"

#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSView.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSWindow.h"
#include "TempDir.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A session whose quit answers are scripted (0 once they run out).
class ScriptedSession : public TNAppSession {
public:
    std::deque<int16_t> answers;
    int closeRequests = 0;
    int16_t CloseAllFilesForQuit() override
    {
        ++closeRequests;
        if (answers.empty())
            return TNAppSession::CloseAllFilesForQuit();
        int16_t a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The real application object, with the opening of the primary file
// answered (the opening comes with a later part of the shell) and the
// steps and idle ticks recorded. Preferences and the key store secret go
// to a private folder.
class ShellTestApp : public CTNNovaApp {
public:
    std::vector<std::string> log;
    std::vector<double> ticks;
    std::function<void()> onTick;
    bool opensPrimaryFile = true;
    bool makesSession = true;
    std::deque<int16_t> quitAnswers;

    ShellTestApp()
    {
        setenv("XDG_CONFIG_HOME", m_home.path().c_str(), 1);
        gNeedToExit = false;
        CTNNovaApp::sExitNutshell = false;
        gRuntimeOpenedAFile = gOpenedPrimaryFileOnLaunch = false;
        GlobalNeeds = 0;
        gpScriptRuntime = nullptr;
        SHELL_SetTraceSink([this](std::string_view step) { log.emplace_back(step); });
    }
    ~ShellTestApp() override { SHELL_SetTraceSink(nullptr); }

    ScriptedSession* session() { return static_cast<ScriptedSession*>(GetSession()); }

    bool OpenPrimaryFile(bool) override
    {
        log.emplace_back(opensPrimaryFile ? "OpenPrimaryFile:opened" : "OpenPrimaryFile:none");
        gRuntimeOpenedAFile = gOpenedPrimaryFileOnLaunch = opensPrimaryFile;
        return opensPrimaryFile;
    }
    void DispatchNullEvent() override
    {
        ticks.push_back(NSClock::Current().now());
        if (onTick)
            onTick();
        CTNNovaApp::DispatchNullEvent();
    }
    int TicksBetween(double from, double to) const
    {
        int n = 0;
        for (double t : ticks)
            n += t > from + 1e-9 && t < to - 1e-9;
        return n;
    }
    // The steps recorded from the first one with the prefix on.
    std::vector<std::string> From(const std::string& first) const
    {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i] == first)
                return std::vector<std::string>(log.begin() + long(i), log.end());
        return {};
    }
    bool Logged(const std::string& step) const
    {
        for (const auto& s : log)
            if (s == step)
                return true;
        return false;
    }

protected:
    std::unique_ptr<TNAppSession> CreateSession() override
    {
        if (!makesSession)
            return nullptr;
        auto s = std::make_unique<ScriptedSession>();
        s->answers = quitAnswers;
        return s;
    }

private:
    // Inside the program's private home: a program killed or ended without
    // its destructors leaves nothing behind once the test run ends.
    tn::test::TempDir m_home { tn::test::PrivateHomeDir() };
};

// The main menu's item with a tag, searched through every menu.
inline NSMenuItem* FindMenuItem(NSMenu* menu, NSInteger tag)
{
    if (!menu)
        return nullptr;
    for (const auto& item : menu->itemArray()) {
        if (item->tag() == tag && !item->hasSubmenu())
            return item.get();
        if (NSMenuItem* found = FindMenuItem(item->submenu(), tag))
            return found;
    }
    return nullptr;
}

// Whether the current menu bar shows the command's item enabled after the
// menu's update; found tells whether the bar has the item.
inline bool MenuItemEnabled(CTNMainFrame* frame, unsigned int id, bool& found)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    const CMacMenu* menu = nullptr;
    int position = 0;
    found = bar && bar->MenuItemIDToMenu(id, menu, position);
    if (!found)
        return false;
    const_cast<CMacMenu*>(menu)->DoUpdateMenus(frame);
    return menu->GetNativeMenu()->itemAtIndex(position)->isEnabled();
}

// The next modal dialog ends by a click on its button with this tag.
inline NSModalAnswer ClickInModal(NSInteger tag, std::string* title = nullptr)
{
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    answer.action = [tag, title](NSWindow* window) {
        if (!window)
            return;
        if (title)
            *title = window->title();
        if (NSView* button = window->contentView()->viewWithTag(tag))
            CocoaPerformClick(button);
    };
    return answer;
}

// Chooses a main-menu item as a click would.
inline bool ChooseMenuItem(NSInteger tag)
{
    NSMenuItem* item = NSApp ? FindMenuItem(NSApp->mainMenu(), tag) : nullptr;
    return item && NSApp->sendAction(item->action(), item->target(), item);
}
