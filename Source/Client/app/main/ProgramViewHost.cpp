#include "ProgramViewHost.h"

#include "app/AppCommand.h"
#include "docwindow/TNTopLevelViewHost.h"

namespace {

class ProgramViewHost : public TNTopLevelViewHost {
public:
    void DoGesture(const IGestureEvent& event) override { ::DoGesture(&event); }
};

}

void PROGRAM_InstallViewHost()
{
    static ProgramViewHost host;
    TNTopLevelViewHost::Install(&host);
}
