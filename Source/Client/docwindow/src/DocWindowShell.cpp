/*
 * Keeps one process-wide shell pointer that starts out null. Installing swaps it and hands back
 * the previous one, so a caller can put that back later; the check prints a message and aborts
 * while none is installed.
 */
#include "docwindow/DocWindowShell.h"

#include <cstdio>
#include <cstdlib>

namespace {

DocWindowShell*& Installed()
{
    // Being function-local, it is set to null before its first use, even when a static initializer
    // elsewhere installs a shell.
    static DocWindowShell* shell = nullptr;
    return shell;
}

}

DocWindowShell* DOCWINDOW_InstallShell(DocWindowShell* shell)
{
    DocWindowShell* previous = Installed();
    Installed() = shell;
    return previous;
}

DocWindowShell* DOCWINDOW_Shell() { return Installed(); }

std::string DOCWINDOW_MissingShell()
{
    return Installed() ? std::string()
                       : std::string("No DocWindowShell is installed: document windows have no sort, record-number or "
                                     "omit dialogs and leave script workspaces open");
}

void DOCWINDOW_CheckInstalled()
{
    const std::string missing = DOCWINDOW_MissingShell();
    if (missing.empty())
        return;
    std::fprintf(stderr, "%s\n", missing.c_str());
    std::abort();
}
