#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tn::test {

// A private X server (Xvfb) on a display number it picks itself, stopped
// with the object. Tests never use an outside display.
class XServer {
public:
    XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return m_pid > 0 && !m_display.empty(); }
    // ":N"
    const std::string& display() const { return m_display; }
    const std::string& error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

// A program started with an argument vector (never a shell), DISPLAY set
// to the display and the extra environment entries ("NAME=value") added.
class ChildProcess {
public:
    // Standard output goes to the file when one is named.
    ChildProcess(const std::vector<std::string>& argv, const std::string& display,
        const std::vector<std::string>& environment = {}, const std::string& outputPath = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Whether it has ended; the exit status is kept.
    bool poll();
    int exitStatus() const { return m_status; }
    void terminate();

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// Runs the program to its end and returns its exit status (-1 when it
// could not start or was killed after 20 seconds); standard output goes to
// output when given.
int RunToEnd(const std::vector<std::string>& argv, const std::string& display, std::string* output = nullptr);

// Asks the condition again every interval until it holds or the seconds
// have passed (a hang guard sized for a loaded machine, never a timing);
// whether it held. The one place the tests wait.
bool WaitUntil(const std::function<bool()>& condition, double seconds, double interval = 0.1);

}
