#pragma once

#include "framework/CMacApp.h"

struct XCmdRequest;

// The cross-platform layer of the application object.
class XApp : public CMacApp {
    MAC_DECLARE_DYNAMIC(XApp)
    MAC_DECLARE_MESSAGE_MAP()

public:
    ~XApp() override = default;

    bool InitApplication() override { return CMacApp::InitApplication(); }
    bool InitInstance() override;
    bool ExitInstance() override;
    bool OnIdle(long count) override { return CMacApp::OnIdle(count); }

    // Quit: the same as CMacApp::OnAppExit.
    void OnAppQuit(XCmdRequest* request);
    int GetSystemMRUFilesPolicy() const { return 0; }

protected:
    XApp() = default;
};
