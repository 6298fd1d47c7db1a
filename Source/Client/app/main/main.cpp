#include "ProgramSessionUI.h"
#include "ProgramShells.h"
#include "ProgramViewHost.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "browse/BRWS.h"
#include "browse/PlatformWebViewerMac.h"
#include "calc/LaunchCalcDialog.h"
#include "importexport/IMPEXP.h"
#include "scripting/OMApplication.h"
#include "scripting/RemoteEventGate.h"
#include "dialogs/CNetSelectDlog.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/DocWindowController.h"
#include "framework/CMacApp.h"
#include "framework/XURL.h"
#include "layoutmode/LAY.h"
#include "layoutmode/PAGE.h"

#include "AppKitGtk/GtkPresenter.h"
#include "AppKitGtk/PresenterChoice.h"
#include "AppKit/NSApplication.h"
#include "Carbon/AERemoteListener.h"
#include "WebKit/GtkWebView.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// The files the command line names, by their canonical paths.
std::vector<std::filesystem::path> FilesOf(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::canonical(argv[i], ec);
        if (!ec && std::filesystem::is_regular_file(file, ec))
            files.push_back(file);
    }
    return files;
}

std::string FileURL(const std::filesystem::path& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// A second start with files hands them to the program running already,
// as an "odoc" over its socket; true when that program took them.
bool HandToRunningProgram(const std::string& socket, const std::vector<std::filesystem::path>& files)
{
    AppleEvent event;
    AEDescList list;
    if (AECreateAppleEvent(FourCharCode("aevt"), FourCharCode("odoc"), nullptr, 0, 0, &event)
        || AECreateList(nullptr, 0, false, &list))
        return false;
    for (const std::filesystem::path& file : files) {
        const std::string url = FileURL(file);
        AEPutPtr(&list, 0, FourCharCode("furl"), url.data(), url.size());
    }
    AEPutParamDesc(&event, keyDirectObject, &list);
    AppleEvent reply;
    if (AESendToSocket(socket, event, reply, 60) != noErr)
        return false;
    int32_t error = 0;
    DescType type = 0;
    size_t size = 0;
    return AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, &type, &error, sizeof error, &size) != noErr || !error;
}

}

int main(int argc, char** argv)
{
    std::string why;
    const std::string socket = AERemoteListener::DefaultSocketPath(&why);
    const std::vector<std::filesystem::path> files = FilesOf(argc, argv);
    if (!socket.empty() && !files.empty() && HandToRunningProgram(socket, files))
        return 0;
    // On a desktop the windows are shown; without a display, or with
    // TN_PRESENTER=headless, the program runs headless.
    if (PRESENTER_ChooseFromEnvironment() == PresenterKind::Gtk) {
        std::string error;
        if (!GtkPresenter::start(&error))
            std::fprintf(stderr, "No window can be shown (%s); running headless\n", error.c_str());
        // Shown windows show their web viewers' pages through the engine.
        else if (Vireo::GtkWebView::Available())
            PlatformWebViewerMac::Factory() = [] { return std::make_unique<Vireo::GtkWebView>(); };
    }
    // Document windows edit their records through the browse layer.
    BRWS_Install();
    LAY_InstallBadges();
    PAGE_Init();
    IMPEXP_Install();
    CNetSelectDlog::Install();
    CALC_InstallDialogBridge();
    PROGRAM_InstallViewHost();
    // The lower folders call up through the shells; none may be missing.
    PROGRAM_InstallShells();
    PROGRAM_CheckShells();
    // Long engine tasks report to the client's handler; the interface work is this thread's.
    TNTaskHandler::GetDefaultHandler().SetMainThread(std::this_thread::get_id());
    SetScreenParametersHandler(DocWindowController::ScreenParametersDidChange);
    // A recovery's or check's log opens in the desktop's viewer.
    TNTaskHandler::SetLogFileOpener([](const std::string& path) { XURLRunOpener("file://" + XURLAddPercentEscapes(path)); });
    int status = 0;
    {
        TNProgramApp app;
        // Other programs of the user reach this one through its socket.
        AERemoteListener listener;
        if (socket.empty()
            || !listener.Start(socket, [](std::function<void()> work) {
                   if (NSApp)
                       NSApp->performOnMainThread(std::move(work));
               }, RemoteEventGate::Dispatch, 60, &why))
            std::fprintf(stderr, "Events from other programs are not taken (%s)\n", why.c_str());
        status = app.Main(argc, const_cast<const char**>(argv));
        listener.Stop();
    }
    GtkPresenter::stop();
    return status;
}
