#pragma once

#include "ProgramShellApp.h"

#include "app/CTNNovaApp.h"
#include "browse/BRWS.h"
#include "docwindow/TNDocWindow.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

// A document window over a copy of the primary file in the folder.
inline TNDocWindow* OpenPraxis(const tn::test::TempDir& dir)
{
    auto path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    Vireo::DBError error;
    Vireo::TNWindowModel* window = CTNNovaApp::OpenDatabaseWindow(path, error, u"Admin", u"", false, false);
    EXPECT_FALSE(error) << error.Code();
    return dynamic_cast<TNDocWindow*>(window);
}

// The program's shell with the browse layer: `body` runs at 0.2 s with a
// document window over a copy of the primary file; the program quits at
// `quitAt`.
inline void WithBrowseWindow(double quitAt,
    const std::function<void(tn::test::HeadlessApp&, TNDocWindow&)>& body)
{
    tn::test::HeadlessApp headless(60);
    ProgramShellApp app;
    tn::test::TempDir dir;
    BRWS_Install(false);
    // One program runs in a process: a second one in the same process never
    // gets here, and must not pass as if it had.
    bool ran = false;
    headless.at(0.2, [&] {
        ran = true;
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        body(headless, *window);
    });
    headless.at(quitAt, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_TRUE(ran) << "the body ran (one program a process: run cases one at a time)";
    EXPECT_FALSE(headless.horizonReached());
    TNDocWindow::SetDataEntryHooks({});
}
