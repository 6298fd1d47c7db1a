/*
 * Runs the listener program as a child process and controls it through a pipe to its standard
 * input. Init() starts it when sharing is switched on in the registry and the program passes the
 * checks of ListenerExists(). StopListener() writes a stop line, closes the pipe and waits for the
 * process to end. The pipe, the process id and the started flag are static, so there is one
 * listener at a time for the whole application.
 */
#include "app/xDBCSupport.h"

#include "dialogs/TNError.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"

#include "framework/CMacMenu.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// 0 is not read yet, 1 is off and 2 is on.
int xDBCSupport::s_XDBCSharingFromRegistry = 0;
bool xDBCSupport::s_bHideXDBC = false;
bool xDBCSupport::s_bListenerStarted = false;
int xDBCSupport::s_pipe = -1;
pid_t xDBCSupport::s_pid = -1;
// When empty, the listener is looked for in the folder of the running program.
std::filesystem::path xDBCSupport::s_folder;

namespace {

constexpr int16_t kFileMissing = 100;
// How long the listener gets to end after "stop\n" before it is ended.
constexpr auto kStopWait = std::chrono::seconds(5);

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Owned by this user or the system, and not writable by anybody else.
bool Guarded(const struct stat& info)
{
    return (info.st_uid == geteuid() || info.st_uid == 0) && !(info.st_mode & (S_IWGRP | S_IWOTH));
}

// Waits for the process, ending it when it does not end by itself.
void Reap(pid_t pid)
{
    const auto until = std::chrono::steady_clock::now() + kStopWait;
    int status = 0;
    // A result of 0 means the process still runs; its id or an error ends the loop, so a process
    // already collected causes no wait.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            // After the kill the wait blocks until the process is collected, starting again when a
            // signal interrupts it; otherwise a zombie could remain.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}

std::filesystem::path xDBCSupport::GetPathToListener()
{
    const std::filesystem::path folder = s_folder.empty() ? ProgramFolder() : s_folder;
    return folder.empty() ? std::filesystem::path() : folder / kListenerName;
}

bool xDBCSupport::ListenerExists()
{
    const std::filesystem::path path = GetPathToListener();
    if (path.empty() || !path.is_absolute())
        return false;
    struct stat file = {};
    struct stat folder = {};
    // lstat() does not follow links, so a symbolic link in the listener's place is refused. The
    // folder is held to the same ownership and write rules, since whoever can write there could
    // exchange the file.
    return ::lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && (file.st_mode & S_IXUSR) && Guarded(file)
        && ::stat(path.parent_path().c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) && Guarded(folder);
}

bool xDBCSupport::ReadXDBCSharingFromRegistry(bool& on)
{
    int32_t value = 0;
    XRegistry* registry = XGetAppRegistry();
    const bool read = registry ? registry->Read(u"XDBCSharing", u"Enabled", value, 0)
                               : XRegistry().Read(u"XDBCSharing", u"Enabled", value, 0);
    on = value != 0;
    return read;
}

bool xDBCSupport::IsXDBCSharingFromRegistryOn()
{
    // The registry is read once and the answer kept until Reset().
    if (s_XDBCSharingFromRegistry == 0) {
        bool on = false;
        ReadXDBCSharingFromRegistry(on);
        s_XDBCSharingFromRegistry = on ? 2 : 1;
    }
    return s_XDBCSharingFromRegistry == 2;
}

Vireo::Error xDBCSupport::Init(bool hide)
{
    if (hide) {
        s_bHideXDBC = true;
        return {};
    }
    if (IsXDBCSharingFromRegistryOn() && ListenerExists())
        if (Vireo::Error e = StartListener())
            TNError::HandleError(TNError(e));
    return {};
}

Vireo::Error xDBCSupport::StartListener()
{
    if (s_bListenerStarted)
        return {};
    Vireo::Error e = ExecuteListener();
    // The flag is set only on success, so a later call tries again after a failure.
    if (!e)
        s_bListenerStarted = true;
    return e;
}

Vireo::Error xDBCSupport::ExecuteListener()
{
    const std::filesystem::path path = GetPathToListener();
    if (!ListenerExists())
        return Vireo::Error(kFileMissing);
    int fds[2];
    // Close-on-exec keeps the child from inheriting the write end, which would stop it from ever
    // seeing the end of its input; the copy made on standard input below stays open.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return Vireo::Error(kFileMissing);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Happens in the child only; the path is absolute, so the program is still found after the
    // change of folder.
    posix_spawn_file_actions_addchdir_np(&actions, path.parent_path().c_str());
    std::string name = kListenerName;
    char* argv[] = { name.data(), nullptr };
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        return Vireo::Error(kFileMissing);
    }
    s_pipe = fds[1];
    s_pid = pid;
    return {};
}

// Returns 0 when all was written, -99 without a pipe, and otherwise the error number.
int xDBCSupport::WriteToPipe(const char* text)
{
    if (s_pipe < 0)
        return -99;
    // A listener that has gone answers EPIPE, not a signal that ends us.
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    int result = 0;
    // A write may take only part of the text: if 2 of 5 bytes go out, the next round sends the
    // other 3.
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = ::write(s_pipe, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result = errno ? errno : EIO;
            break;
        }
        text += n;
        left -= size_t(n);
    }
    if (result == EPIPE) {
        const struct timespec none = {};
        // The failed write left a SIGPIPE pending on this thread. It is taken away without
        // waiting, as restoring the mask would otherwise deliver it.
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return result;
}

void xDBCSupport::StopListener()
{
    if (s_bListenerStarted) {
        // The result is ignored, because a listener that has already gone must still have its pipe
        // closed and its process collected.
        WriteToPipe("stop\n");
        ::close(s_pipe);
        s_pipe = -1;
        if (s_pid > 0)
            Reap(s_pid);
        s_pid = -1;
    }
    s_bListenerStarted = false;
}

void xDBCSupport::LeaveOutSharingItem(CMacMenu* menu)
{
    if (!menu || (!s_bHideXDBC && ListenerExists()))
        return;
    // Positions shift after a removal, so the item is searched for afresh each time; a removal
    // that fails ends the loop, which would otherwise find the same item for ever.
    for (int at; (at = menu->GetCommandList().Find(cmd::kODBCAndJDBCSharing)) >= 0;)
        if (!menu->RemoveItem(short(at)))
            break;
    for (CMacMenu* sub : menu->GetSubMenus())
        LeaveOutSharingItem(sub);
}

// Forgets the cached setting and the hide flag only; a running listener keeps its pipe and process
// id.
void xDBCSupport::Reset()
{
    s_XDBCSharingFromRegistry = 0;
    s_bHideXDBC = false;
}
