#include "dialogs/LogFileOpener.h"

#include "framework/XURL.h"

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

bool LOG_OpenLogFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    const std::string& program = XURLGetOpener();
    std::string file = path.string();
    std::vector<char*> argv { const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
