#include "app/CTNNovaApp.h"

#include "AppKit/NSRunLoop.h"
#include "AppKit/NSTimer.h"

#include <cstdlib>
#include <cstring>

MAC_IMPLEMENT_DYNAMIC(CTNNovaApp, XApp)

MAC_BEGIN_MESSAGE_MAP(CTNNovaApp, XApp)
MAC_END_MESSAGE_MAP()

bool CTNNovaApp::InitInstance()
{
    if (!XApp::InitInstance())
        return false;
    // For smoke tests and scripted runs: quit as soon as the run loop runs.
    const char* quit = std::getenv("TN_QUIT_AFTER_LAUNCH");
    if (quit && std::strcmp(quit, "1") == 0) {
        NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(0, false, [this](NSTimer&) {
            CMacAPP_AppExecuteCommand(this, nullptr, 57665, false, true);
        });
        NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
    }
    return true;
}

void CTNNovaApp::ShowHelpFor(const Vireo::unistring&) const {}
