#pragma once

#include "ShellTestApp.h"

#include "ProgramSessionUI.h"
#include "app/CTNNovaApp.h"
#include "browse/BRWS.h"
#include "docwindow/TNDocWindow.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

// The shell with the program's own answers: document windows, alerts and
// the password dialog.
class ProgramShellApp : public ShellTestApp {
protected:
    std::unique_ptr<TNAppSession> CreateSession() override
    {
        auto session = ShellTestApp::CreateSession();
        if (session)
            session->SetUI(std::make_unique<ProgramSessionUI>());
        return session;
    }
};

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
    headless.at(0.2, [&] {
        TNDocWindow* window = OpenPraxis(dir);
        ASSERT_NE(window, nullptr);
        body(headless, *window);
    });
    headless.at(quitAt, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    TNDocWindow::SetDataEntryHooks({});
}
