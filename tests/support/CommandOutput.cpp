/*
 * Runs child processes in two ways: one gathers a shell command's output through a pipe until it
 * ends, the other starts a program and returns at once while its output goes to a log. The second
 * leaves the child to the caller, who must wait for it.
 */
#include "CommandOutput.h"

#include <array>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace tn::test {

std::string CommandOutput(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    // Appending by count keeps zero bytes in the output.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

pid_t SpawnLogged(const std::vector<std::string>& args, const std::filesystem::path& log)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Must follow the open: descriptor 2 becomes a copy of 1, which by then is the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}
