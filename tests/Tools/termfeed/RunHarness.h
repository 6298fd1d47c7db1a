#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace termfeed::test {

struct CommandResult {
    int status = -1;
    std::string output;   // stdout and stderr
};

// Runs a program with an argument vector (no shell); extraEnv adds or replaces "K=V".
CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes, unsigned mode = 0644);

// The loopback server started by the test fixture (pgserver.sh).
struct PgServer {
    std::string port;
    std::string socketDir;
    std::string folder;
    bool ok = false;
    std::string problem;
    static const PgServer& Get();
};

// One event of the headless back end's transcript.
struct Event {
    std::string kind;
    std::string text;
};

}
