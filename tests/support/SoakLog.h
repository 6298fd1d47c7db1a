#pragma once

#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tn::test {

// The log a crash-soak worker writes: "B op rid version" announces a change,
// "C" says it was committed, "A" that it was not; a line the kill cut short
// is ignored. Other tags go to the caller's reader, which answers true when
// the line ends the announced change (a restart).
struct SoakChange {
    std::string op;
    uint64_t rid = 0;
    int64_t version = 0;
};

struct SoakLog {
    std::map<uint64_t, int64_t> records; // id to committed version
    std::optional<SoakChange> pending;
    size_t commits = 0;
};

inline void ApplySoakChange(std::map<uint64_t, int64_t>& records, const SoakChange& c)
{
    if (c.op == "delete")
        records.erase(c.rid);
    else
        records[c.rid] = c.version;
}

using SoakLineReader = std::function<bool(const std::string& tag, std::istream& rest, const std::optional<SoakChange>& open)>;

inline SoakLog ReadSoakLog(const std::filesystem::path& path, const SoakLineReader& other = {})
{
    SoakLog log;
    std::ifstream in(path);
    std::string line;
    std::optional<SoakChange> open;
    while (std::getline(in, line)) {
        if (in.eof())
            break;
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "A") {
            open.reset();
        } else if (tag == "B") {
            SoakChange c;
            s >> c.op >> c.rid >> c.version;
            open = c;
        } else if (tag == "C" && open) {
            if (other)
                other(tag, s, open);
            ApplySoakChange(log.records, *open);
            open.reset();
            ++log.commits;
        } else if (other && other(tag, s, open)) {
            open.reset();
        }
    }
    log.pending = open;
    return log;
}

inline size_t FileSizeOrZero(const std::filesystem::path& p)
{
    std::error_code ec;
    auto n = std::filesystem::file_size(p, ec);
    return ec ? 0 : size_t(n);
}

// Starts a worker program with the arguments (the first is its path); 0 when it cannot start.
inline pid_t SpawnSoakWorker(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

}
