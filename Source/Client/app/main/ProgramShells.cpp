/*
 * Connects the document window layer to the program's shell and stops start-up if that shell is
 * missing.
 */
#include "ProgramShells.h"

#include "ProgramDocWindowShell.h"

#include "docwindow/DocWindowShell.h"

#include <cstdio>
#include <cstdlib>

void PROGRAM_InstallShells()
{
    // Static because the layer receives its address, which must stay valid after this function
    // returns.
    static ProgramDocWindowShell docWindow;
    DOCWINDOW_InstallShell(&docWindow);
}

std::string PROGRAM_MissingShells()
{
    std::string missing;
    for (const std::string& line : { DOCWINDOW_MissingShell() })
        if (!line.empty())
            missing += line + "\n";
    return missing;
}

void PROGRAM_CheckShells()
{
    const std::string missing = PROGRAM_MissingShells();
    if (missing.empty())
        return;
    std::fprintf(stderr, "%s", missing.c_str());
    std::abort();
}
