#pragma once

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

struct stat;

namespace Vireo {

// SQLite's check of every page of a local file, run on a read-only
// connection and a thread of its own, so that opening a large file does
// not wait for it.
class PageCheck {
public:
    enum class Verdict { kPending, kWhole, kDamaged, kUnknown };

    // name and flags open the check's connection (a path, or a URI with
    // SQLITE_OPEN_URI); the connection is read-only whatever flags say.
    PageCheck(std::string name, int flags);
    ~PageCheck();
    PageCheck(const PageCheck&) = delete;
    PageCheck& operator=(const PageCheck&) = delete;

    // The verdict so far, without waiting.
    Verdict Peek() const { return m_verdict.load(std::memory_order_acquire); }
    // Waits for the verdict. kUnknown when the check could not run or was
    // stopped before it ended.
    Verdict Wait();
    // Waits at most seconds; true once the check has ended.
    bool WaitFor(double seconds);
    // Ends the check early; a verdict not reached stays kUnknown.
    void Stop();
    // True when a check of this process found the file at path whole and
    // nothing has changed it since: not its size, its times, nor the file
    // itself. info is the file's state, taken with no log beside it.
    static bool FoundWhole(const std::string& path, const struct stat& info);

private:
    // What tells a file on disk has changed: its identity, size and times.
    struct FileState {
        bool ok = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const FileState&) const = default;
    };
    static FileState StateOf(const std::string& path);
    static FileState StateOf(const struct stat& info);
    static std::map<std::string, FileState>& Whole();
    void Run();

    const std::string m_name;
    const int m_flags;
    // The plain file's state before the check began, remembered with a
    // whole verdict; unset for a URI or a file whose state was changed too
    // lately to tell a later change by its times.
    FileState m_before;
    std::atomic<bool> m_stop { false };
    std::atomic<Verdict> m_verdict { Verdict::kPending };
    // The check's connection while it is open, and whether Run has ended.
    std::mutex m_lock;
    std::condition_variable m_ended;
    sqlite3* m_db = nullptr;
    bool m_done = false;
    std::mutex m_join;
    std::thread m_thread;
};

}
