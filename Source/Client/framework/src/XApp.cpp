#include "framework/XApp.h"

MAC_IMPLEMENT_DYNAMIC(XApp, CMacApp)

MAC_BEGIN_MESSAGE_MAP(XApp, CMacApp)
    MAC_ON_COMMAND_EX(57665, OnAppQuit)
MAC_END_MESSAGE_MAP()

// The system environment's sound settings are set up here once the small
// services exist.
bool XApp::InitInstance() { return true; }

// The X-layer module state is destroyed here once windows keep one.
bool XApp::ExitInstance() { return CMacApp::ExitInstance(); }

void XApp::OnAppQuit(XCmdRequest*) { OnAppExit(); }
