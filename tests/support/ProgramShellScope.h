#pragma once

#include "ProgramShells.h"

#include "docwindow/DocWindowShell.h"

#include <gtest/gtest.h>

namespace tn::test {

// The program's shells for the scope, installed as the program installs
// them at start; a missing one fails the case. The shells before come back
// at the end.
class ProgramShellScope {
public:
    ProgramShellScope() : m_docWindow(DOCWINDOW_Shell())
    {
        PROGRAM_InstallShells();
        EXPECT_EQ(PROGRAM_MissingShells(), "");
    }
    ~ProgramShellScope() { DOCWINDOW_InstallShell(m_docWindow); }
    ProgramShellScope(const ProgramShellScope&) = delete;
    ProgramShellScope& operator=(const ProgramShellScope&) = delete;

private:
    DocWindowShell* m_docWindow;
};

}
