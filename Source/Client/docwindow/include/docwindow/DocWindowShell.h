#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBSortSpec.h"

#include <string>

class TNDocWindow;

namespace Vireo {
class TNFileUser;
}

// How the sort dialog ended: the values are its buttons' item numbers.
enum class SortAnswer : long { kOK = 1, kCancel = 2, kSort = 100, kUnsort = 103 };

// What a document window asks of the layers above it: their dialogs and
// their windows. The program implements it once and installs it before
// its first window opens; a window of a process without it (a test below
// the program) answers as the engine's own base does.
class DocWindowShell {
public:
    virtual ~DocWindowShell() = default;
    // The sort dialog over the window's file: Sort, Unsort or Cancel.
    virtual SortAnswer AskSortOrder(TNDocWindow& window, Vireo::DBSortSpec& spec) = 0;
    // The record-number dialog, from 1 to maximum; true for OK.
    virtual bool AskRecordNumber(TNDocWindow& window, long long& number, long long maximum) = 0;
    // How many records to omit from the current one on; true for OK.
    virtual bool AskOmitCount(TNDocWindow& window, long long& count) = 0;
    // Closing a file's last window first closes the file's script
    // workspaces; an error keeps the window open.
    virtual Vireo::Error CloseScriptWorkspaces(Vireo::TNFileUser& file) = 0;
};

// Installs the shell (null removes it) and answers the one it replaced.
DocWindowShell* DOCWINDOW_InstallShell(DocWindowShell* shell);
// The installed shell, null when there is none.
DocWindowShell* DOCWINDOW_Shell();
// Empty when a shell is installed, else a line naming what is missing.
std::string DOCWINDOW_MissingShell();
// The program's start-up check: without a shell it says so and aborts.
void DOCWINDOW_CheckInstalled();
