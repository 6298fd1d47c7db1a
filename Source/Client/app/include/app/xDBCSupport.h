#pragma once

#include "Plinth/Error.h"
#include "Plinth/CommandIds.h"

#include <filesystem>
#include <sys/types.h>

class CMacMenu;

// The ODBC/JDBC sharing listener: a program beside this one that serves the
// open files to outside clients. It runs while the sharing setting is on,
// started from its absolute path with a pipe to its standard input (no
// shell), and only when it is a regular file in the program's own folder
// that nobody but its owner (this user or the system) can change. "stop\n"
// on the pipe ends it at exit, and it is waited for.
class xDBCSupport {
public:
    static constexpr const char* kListenerName = "tnxdbc_listener";

    // With hide, only hides sharing; else starts the listener when the
    // setting is on and the listener may run. A start error is shown. The
    // result is always code 0.
    static Vireo::Error Init(bool hide);
    static void Shutdown() { StopListener(); }
    static Vireo::Error StartListener();
    static void StopListener();
    // The listener file exists and may be run.
    static bool ListenerExists();
    static bool IsXDBCSharingFromRegistryOn();
    static bool ReadXDBCSharingFromRegistry(bool& on);
    static std::filesystem::path GetPathToListener();
    static bool IsHidden() { return s_bHideXDBC; }
    static bool IsListenerStarted() { return s_bListenerStarted; }
    static pid_t ListenerProcess() { return s_pid; }
    // -99 without a pipe, else 0 or the failing write's errno.
    static int WriteToPipe(const char* text);
    // Leaves the sharing command out of the menu and its submenus when
    // sharing is hidden or there is no listener.
    static void LeaveOutSharingItem(CMacMenu* menu);

    // The program's folder, where the listener lives (the executable's).
    static void SetProgramFolder(const std::filesystem::path& folder) { s_folder = folder; }
    // Forgets the cached setting and the hide flag.
    static void Reset();

private:
    static Vireo::Error ExecuteListener();

    static int s_XDBCSharingFromRegistry;
    static bool s_bHideXDBC;
    static bool s_bListenerStarted;
    static int s_pipe;
    static pid_t s_pid;
    static std::filesystem::path s_folder;
};
