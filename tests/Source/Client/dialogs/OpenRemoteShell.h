#pragma once

#include "../app/ProgramShellApp.h"

#include "dialogs/CNetSelectDlog.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSModalAnswers.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// Runs body in the program's shell with the open-remote dialog installed,
// the preferences kept in home across runs.
inline void InOpenRemoteShell(const tn::test::TempDir& home, const std::function<void()>& body)
{
    tn::test::HeadlessApp headless(60);
    ProgramShellApp app;
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    CFPreferencesResetAll();
    CNetSelectDlog::Install();
    headless.at(0.2, body);
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    NSModalAnswers::clear();
}
