/*
 * Routes root view gestures and cursor changes to the program's global functions.
 */
#include "ProgramViewHost.h"

#include "app/AppCommand.h"
#include "dialogs/CursorStack.h"
#include "docwindow/TNTopLevelViewHost.h"

namespace {

class ProgramViewHost : public TNTopLevelViewHost {
public:
    // The leading :: is needed: without it the name would find this member, not the global
    // function.
    void DoGesture(const IGestureEvent& event) override { ::DoGesture(&event); }
    // The views' cursors are shown through the cursor stack.
    void ForceChangeCursor(int32_t cursor, int32_t flags) override
    {
        ::ForceChangeCursor(static_cast<unsigned char>(cursor), flags);
    }
};

}

void PROGRAM_InstallViewHost()
{
    static ProgramViewHost host;
    TNTopLevelViewHost::Install(&host);
}
