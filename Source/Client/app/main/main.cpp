#include "ProgramSessionUI.h"
#include "ProgramViewHost.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "browse/BRWS.h"
#include "calc/LaunchCalcDialog.h"
#include "importexport/IMPEXP.h"
#include "scripting/OMApplication.h"
#include "scripts/ScriptDialogs.h"
#include "dialogs/CNetSelectDlog.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/DocWindowController.h"
#include "framework/CMacApp.h"
#include "framework/XURL.h"
#include "layoutmode/LAY.h"
#include "layoutmode/PAGE.h"

#include "AppKitGtk/GtkPresenter.h"
#include "AppKitGtk/PresenterChoice.h"

#include <cstdio>
#include <string>
#include <thread>

namespace {

// The application object of the program: its session answers through the
// program's alerts and document windows.
class TNProgramApp : public CTNNovaApp {
protected:
    std::unique_ptr<TNAppSession> CreateSession() override
    {
        auto session = CTNNovaApp::CreateSession();
        if (session) {
            session->SetUI(std::make_unique<ProgramSessionUI>());
            InitOM(*session);
        }
        return session;
    }
};

}

int main(int argc, char** argv)
{
    // On a desktop the windows are shown; without a display, or with
    // TN_PRESENTER=headless, the program runs headless.
    if (PRESENTER_ChooseFromEnvironment() == PresenterKind::Gtk) {
        std::string error;
        if (!GtkPresenter::start(&error))
            std::fprintf(stderr, "No window can be shown (%s); running headless\n", error.c_str());
    }
    // Document windows edit their records through the browse layer.
    BRWS_Install();
    LAY_InstallBadges();
    PAGE_Init();
    IMPEXP_Install();
    CNetSelectDlog::Install();
    SCRIPTS_InstallDialogs();
    CALC_InstallDialogBridge();
    SCRIPTS_InstallWindowHooks();
    PROGRAM_InstallViewHost();
    // Long engine tasks report to the client's handler; the interface work is this thread's.
    TNTaskHandler::GetDefaultHandler().SetMainThread(std::this_thread::get_id());
    SetScreenParametersHandler(DocWindowController::ScreenParametersDidChange);
    // A recovery's or check's log opens in the desktop's viewer.
    TNTaskHandler::SetLogFileOpener([](const std::string& path) { XURLRunOpener("file://" + XURLAddPercentEscapes(path)); });
    int status = 0;
    {
        TNProgramApp app;
        status = app.Main(argc, const_cast<const char**>(argv));
    }
    GtkPresenter::stop();
    return status;
}
