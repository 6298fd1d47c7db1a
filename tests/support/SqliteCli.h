/*
 * Runs sqlite3 as a child process without a shell, so the SQL needs no quoting, and collects what
 * it prints through a pipe.
 */
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace tn::test {

// The output of the sqlite3 tool on the file, without the last line break.
inline std::string Cli(const std::filesystem::path& file, const std::string& sql, bool withExtension)
{
    int out[2];
    if (pipe(out) != 0)
        return "pipe failed";
    std::vector<std::string> args { "sqlite3", "-batch" };
    if (withExtension) {
        args.push_back("-cmd");
        args.push_back(std::string(".load ") + TN_SQLITE_EXTENSION);
    }
    args.push_back(file.string());
    args.push_back(sql);
    // These pointers refer into the strings of args, which must not change until the spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Error messages share the pipe with the results, so a failed statement shows up in the
    // returned text.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this end open, the read loop below would never see the end of the
    // output.
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(out[0]);
    if (rc != 0)
        return "sqlite3 did not start";
    // Waits only after reading to the end, since a child blocked on a full pipe would never exit.
    int status = 0;
    waitpid(pid, &status, 0);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}
