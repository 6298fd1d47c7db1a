#pragma once

#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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

// Reads a log as it grows: each Read takes only the lines written since the
// one before (a line not yet ended waits for its end), so a long soak does
// not read its whole log again each time.
class SoakLogReader {
public:
    explicit SoakLogReader(std::filesystem::path path, SoakLineReader other = {})
        : m_path(std::move(path)), m_other(std::move(other))
    {
    }

    const SoakLog& Read()
    {
        std::ifstream in(m_path, std::ios::binary);
        in.seekg(m_offset);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            Line(text.substr(at, end - at));
        m_offset += std::streamoff(at);
        m_log.pending = m_open;
        return m_log;
    }

    // The records the changes committed since the last call touched.
    std::set<uint64_t> TakeTouched() { return std::exchange(m_touched, {}); }

private:
    void Line(const std::string& line)
    {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "A") {
            m_open.reset();
        } else if (tag == "B") {
            SoakChange c;
            s >> c.op >> c.rid >> c.version;
            m_open = c;
        } else if (tag == "C" && m_open) {
            if (m_other)
                m_other(tag, s, m_open);
            ApplySoakChange(m_log.records, *m_open);
            m_touched.insert(m_open->rid);
            m_open.reset();
            ++m_log.commits;
        } else if (m_other && m_other(tag, s, m_open)) {
            m_open.reset();
        }
    }

    std::filesystem::path m_path;
    SoakLineReader m_other;
    std::streamoff m_offset = 0;
    SoakLog m_log;
    std::optional<SoakChange> m_open;
    std::set<uint64_t> m_touched;
};

inline SoakLog ReadSoakLog(const std::filesystem::path& path, const SoakLineReader& other = {})
{
    return SoakLogReader(path, other).Read();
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
