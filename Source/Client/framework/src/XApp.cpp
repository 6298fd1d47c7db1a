#include "framework/XApp.h"

#include "framework/XSysEnv.h"

MAC_IMPLEMENT_DYNAMIC(XApp, CMacApp)

MAC_BEGIN_MESSAGE_MAP(XApp, CMacApp)
    MAC_ON_COMMAND_EX(57665, OnAppQuit)
MAC_END_MESSAGE_MAP()

bool XApp::InitInstance()
{
    XGetSysEnv().InitSoundVars();
    return true;
}

// The X-layer module state is destroyed here once windows keep one.
bool XApp::ExitInstance() { return CMacApp::ExitInstance(); }

void XApp::OnAppQuit(XCmdRequest*) { OnAppExit(); }

XRegistry* XGetAppRegistry()
{
    XApp* app = MAC_DYNAMIC_DOWNCAST(XApp, gCMacApp);
    return app ? &app->GetRegistry() : nullptr;
}
