/*
 * Starts a virtual X server and runs child processes against a display, with limits on the
 * waiting. ChildProcess and RunToEnd both build the child's variables with Environment and start
 * it through Spawn; the first leaves it running, the second waits for its end. In the classes an
 * m_pid of -1 means that there is no child left to signal or reap.
 */
#include "XServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tn::test {

namespace {

// This process's environment with the display and the extra entries in
// place of any of the same names; of extra entries with one name the last
// is kept.
std::vector<std::string> Environment(const std::string& display, const std::vector<std::string>& extra)
{
    std::vector<std::string> set { "DISPLAY=" + display };
    for (const std::string& entry : extra) {
        const size_t equals = entry.find('=');
        // The name keeps its "=", so that "A=" does not match "AB=1". With the entries "A=1" and
        // "A=2", the second erases the first; a DISPLAY entry likewise replaces the display passed
        // in.
        const std::string name = entry.substr(0, equals == std::string::npos ? entry.size() : equals + 1);
        set.erase(std::remove_if(set.begin(), set.end(), [&](const std::string& s) { return s.rfind(name, 0) == 0; }),
            set.end());
        set.push_back(entry);
    }
    auto replaced = [&set](const char* entry) {
        for (const std::string& s : set) {
            size_t n = s.find('=') + 1;
            if (std::strncmp(entry, s.c_str(), n) == 0)
                return true;
        }
        // An inherited WAYLAND_DISPLAY is dropped as well, since a toolkit that prefers Wayland
        // would otherwise open its windows there and not on the X display. An extra entry can
        // still set it.
        return std::strncmp(entry, "WAYLAND_DISPLAY=", 16) == 0;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (!replaced(*e))
            env.emplace_back(*e);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// The pointers borrow the strings' own buffers, so the strings must outlive the result and stay
// unchanged while it is used. The closing null is the end mark that posix_spawnp expects.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int stdoutFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate does not inherit close-on-exec, so the child keeps it as its stdout while the
    // original descriptor closes at exec.
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Asks with SIGTERM first and looks every 20 ms for up to 5 seconds, then kills. Either way
// waitpid collects the child, so no zombie stays behind.
void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (WaitUntil([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 5, 0.02))
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}

XServer::XServer(int width, int height)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = std::strerror(errno);
        return;
    }
    // -displayfd: the server takes the first free display number and
    // writes it to the descriptor once it accepts clients.
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv { "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset" };
    std::vector<char*> args = Pointers(argv);
    int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a server that dies early shows up as end of file at
    // once; otherwise the loop below would sit out its timeout.
    close(fds[1]);
    if (rc != 0) {
        m_pid = -1;
        m_error = std::string("Xvfb cannot start: ") + std::strerror(rc);
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd p { fds[0], POLLIN, 0 };
    // The 30 seconds apply to each wait for a byte, not to the whole number. Reading "99" and a
    // newline gives the display ":99"; end of file or a timeout before the first digit leaves the
    // number empty.
    while (poll(&p, 1, 30000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb did not report its display";
        Stop(m_pid);
        m_pid = -1;
        return;
    }
    m_display = ":" + number;
}

XServer::~XServer() { Stop(m_pid); }

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& display,
    const std::vector<std::string>& environment, const std::string& outputPath)
{
    int fd = outputPath.empty() ? -1 : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_pid = Spawn(argv, Environment(display, environment), fd);
    if (fd >= 0)
        close(fd);
}

ChildProcess::~ChildProcess() { terminate(); }

bool ChildProcess::poll()
{
    if (m_pid <= 0)
        return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return false;
    // A death by signal is reported as a shell does it: SIGKILL, 9, becomes 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Once reaped, the pid may be given to another process, so it is forgotten here; later calls
    // return true and terminate() does nothing.
    m_pid = -1;
    return true;
}

void ChildProcess::terminate()
{
    if (m_pid <= 0)
        return;
    Stop(m_pid);
    m_pid = -1;
}

bool WaitUntil(const std::function<bool()>& condition, double seconds, double interval)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The condition is tested before the clock, so it runs at least once even with 0 seconds,
        // and once more after the last sleep.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
    }
}

int RunToEnd(const std::vector<std::string>& argv, const std::string& display, std::string* output)
{
    // A tool that hangs on a window (import may wait on a grab for ever)
    // fails its call after this long instead of holding up the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto msLeft = [&deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Clamped at 0 because poll takes a negative timeout as waiting without limit.
        return int(std::max<long long>(0, left.count()));
    };
    int fds[2] = { -1, -1 };
    if (output && pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = Spawn(argv, Environment(display, {}), output ? fds[1] : -1);
    bool overdue = false;
    if (output) {
        close(fds[1]);
        char buffer[4096];
        // The output is drained before the exit is awaited: a child that fills the pipe would
        // block in its write and never end.
        while (pid > 0) {
            pollfd ready { fds[0], POLLIN, 0 };
            const int r = poll(&ready, 1, msLeft());
            if (r < 0 && errno == EINTR)
                continue;
            if (r == 0)
                overdue = true;
            if (r <= 0)
                break;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            output->append(buffer, size_t(n));
        }
        close(fds[0]);
    }
    if (pid <= 0)
        return -1;
    int status = 0;
    // Reading and waiting share one deadline: if the output took 15 seconds, about 5 remain for
    // the exit.
    if (!overdue)
        overdue = !WaitUntil([&] { return waitpid(pid, &status, WNOHANG) != 0; }, msLeft() / 1000.0, 0.005);
    if (overdue) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    // Unlike ChildProcess::poll, a death by signal gives -1 here, the same as a failed start or a
    // timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}
