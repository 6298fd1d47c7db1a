/*
 * Runs programs, reads and writes files, and finds the PostgreSQL server for the Termfeed tests. A
 * command starts without a shell, with stdout and stderr sent into one pipe that is read to its
 * end before the exit status is fetched. The server's details come from a key=value file named by
 * an environment variable and are read once per process.
 */
#include "RunHarness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace termfeed::test {

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    CommandResult result;
    // Maps a variable's name to its whole K=V entry, so an extra entry replaces the inherited one
    // instead of standing beside it.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        auto eq = entry.find('=');
        env[entry.substr(0, eq)] = entry;
    }
    for (const auto& entry : extraEnv)
        env[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> envStrings;
    for (auto& [key, entry] : env)
        envStrings.push_back(entry);
    // These lists point into envStrings and argCopy, which must stay unchanged until the program
    // has started. Each list ends with a null pointer.
    std::vector<char*> envp, args;
    for (auto& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& a : argCopy)
        args.push_back(a.data());
    args.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end, or the read loop below would wait for ever after
    // the child has ended.
    close(pipeFds[1]);
    // The spawn call returns the error number itself. The status stays at -1, which no exited
    // program gives.
    if (rc != 0) {
        close(pipeFds[0]);
        result.output = std::string("cannot start ") + argv[0] + ": " + strerror(rc);
        return result;
    }
    char buffer[4096];
    ssize_t got;
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // would not exit.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus the signal's number, as in a shell: signal 11
    // becomes 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes, unsigned mode)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // Set after writing, so the umask has no influence and an existing file changes its mode too.
    chmod(file.c_str(), mode);
}

// Filled on the first call and kept. A failure is not thrown but stored as text, so callers check
// ok before they use the other fields.
const PgServer& PgServer::Get()
{
    static PgServer server = [] {
        PgServer s;
        const char* state = std::getenv("TERMFEED_PG_STATE");
        if (!state || !*state) {
            s.problem = "TERMFEED_PG_STATE is not set: run these tests through ctest, whose fixture "
                        "TermfeedPgServer.Start starts the PostgreSQL server";
            return s;
        }
        std::ifstream in(state);
        if (!in) {
            s.problem = std::string("no server state in ") + state + ": TermfeedPgServer.Start failed (see its output)";
            return s;
        }
        std::string line;
        while (std::getline(in, line)) {
            auto eq = line.find('=');
            std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "PGPORT") s.port = value;
            if (key == "PGSOCK") s.socketDir = value;
            if (key == "PGDIR") s.folder = value;
        }
        // The folder is not needed for connecting, so its absence does not make the state
        // incomplete.
        s.ok = !s.port.empty() && !s.socketDir.empty();
        if (!s.ok)
            s.problem = std::string("the server state in ") + state + " is incomplete";
        return s;
    }();
    return server;
}

}
