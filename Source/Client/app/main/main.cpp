#include "ProgramSessionUI.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "browse/BRWS.h"
#include "dialogs/TNTaskHandler.h"

#include <thread>

namespace {

// The application object of the program: its session answers through the
// program's alerts and document windows.
class TNProgramApp : public CTNNovaApp {
protected:
    std::unique_ptr<TNAppSession> CreateSession() override
    {
        auto session = CTNNovaApp::CreateSession();
        if (session)
            session->SetUI(std::make_unique<ProgramSessionUI>());
        return session;
    }
};

}

int main(int argc, char** argv)
{
    // Document windows edit their records through the browse layer.
    BRWS_Install();
    // Long engine tasks report to the client's handler; the interface work is this thread's.
    TNTaskHandler::GetDefaultHandler().SetMainThread(std::this_thread::get_id());
    TNProgramApp app;
    return app.Main(argc, const_cast<const char**>(argv));
}
