/*
 * Starts other programs with posix_spawnp and handles their exit in one of three ways: wait for
 * it, watch for a short time, or leave it to a background thread. Spawn builds the argument list
 * for all of them. A child that has exited stays in the process table until waitpid collects it,
 * which is why even programs nobody waits for are reaped. XProgramOnPath starts nothing and only
 * looks for an executable.
 */
#include "framework/XRunProgram.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <fcntl.h>
#include <algorithm>

extern char** environ;

namespace {

bool Spawn(const std::string& program, const std::vector<std::string>& arguments, pid_t& pid,
    const posix_spawn_file_actions_t* actions = nullptr)
{
    // The program's name is argument zero and a null ends the list. The pointers borrow from the
    // caller's strings, which outlive the call.
    std::vector<char*> argv { const_cast<char*>(program.c_str()) };
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return posix_spawnp(&pid, program.c_str(), actions, nullptr, argv.data(), environ) == 0;
}

void ReapInBackground(pid_t pid)
{
    // Detached, so the caller goes on at once; the thread holds its own copy of pid.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool Succeeded(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}

bool XStartProgramChecked(const std::string& program, const std::vector<std::string>& arguments, int graceMilliseconds)
{
    pid_t pid = 0;
    if (!Spawn(program, arguments, pid))
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMilliseconds);
    int status = 0;
    for (;;) {
        // With WNOHANG waitpid returns 0 while the child runs. An exit within the grace time gives
        // the real outcome, and a child still running at the deadline counts as success.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return Succeeded(status);
        if (done < 0 && errno != EINTR)
            return false;
        // The deadline is tested after the poll, so even a grace of 0 polls once.
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ReapInBackground(pid);
    return true;
}

bool XProgramOutput(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
    size_t maximum)
{
    output.clear();
    int pipeEnds[2];
    // Close-on-exec keeps the child from holding the spare pipe ends; the copy that adddup2 makes
    // as its standard output stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    pid_t pid = 0;
    const bool started = Spawn(program, arguments, pid, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or read would never reach end of file.
    close(pipeEnds[1]);
    if (!started) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Output past the maximum is read but dropped, so the child does not stall on a full pipe.
        // With a maximum of 10 and 8 bytes held, a read of 5 adds 2.
        output.append(buffer, std::min(size_t(n), maximum - std::min(maximum, output.size())));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return Succeeded(status);
}

bool XProgramOnPath(const std::string& program)
{
    if (program.empty())
        return false;
    // A name with a slash is a path already, so PATH is not searched.
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    // The <= lets an empty last element count. Empty elements mean the current folder: "/bin:"
    // checks /bin and then ".", and an unset PATH checks just ".".
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = end > start ? list.substr(start, end - start) : std::string(".");
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code ec;
        // Folders can carry the execute bit too, hence the regular file test.
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool XStartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    pid_t pid = 0;
    if (!Spawn(program, arguments, pid))
        return false;
    // True means only that the program was started; its exit status is discarded.
    ReapInBackground(pid);
    return true;
}

bool XRunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    pid_t pid = 0;
    if (!Spawn(program, arguments, pid))
        return false;
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; any other error means the status is
    // unknown and gives false.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
