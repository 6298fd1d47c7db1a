#pragma once

#include "ShellTestApp.h"

#include "ProgramSessionUI.h"
#include "ProgramShellScope.h"

// The shell with the program's own answers: document windows, alerts and
// the password dialogs.
class ProgramShellApp : public ShellTestApp {
protected:
    tn::test::ProgramShellScope m_shells;

    std::unique_ptr<TNAppSession> CreateSession() override
    {
        auto session = ShellTestApp::CreateSession();
        if (session)
            session->SetUI(std::make_unique<ProgramSessionUI>());
        return session;
    }
};
