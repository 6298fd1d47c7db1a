/*
 * Runs SQLite's quick check of a database file on a thread of its own and remembers, for the whole
 * process, which files were found whole and in what state. The constructor notes the file's state
 * and then starts Run, which opens its own connection, reaches a verdict, updates the shared map
 * and only then signals its end. Wait, WaitFor and Stop meet Run through m_lock and m_ended, while
 * gWholeLock guards the map.
 */
#include "PageCheck.h"

#include "Collation.h"

#include <sqlite3.h>

#include <chrono>
#include <map>

#include <sys/stat.h>
#include <time.h>

namespace Vireo {

namespace {

int64_t Ns(const struct timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Pages in a write-ahead log are not yet in the main file, so that file's size and times alone
// would not describe the database. An empty log counts as none.
bool HasLog(const std::string& path)
{
    struct stat info = {};
    return ::stat((path + "-wal").c_str(), &info) == 0 && info.st_size > 0;
}

std::mutex gWholeLock;

}

PageCheck::FileState PageCheck::StateOf(const std::string& path)
{
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 ? StateOf(info) : FileState();
}

PageCheck::FileState PageCheck::StateOf(const struct stat& info)
{
    FileState state;
    if (!S_ISREG(info.st_mode))
        return state;
    state.ok = true;
    state.device = uint64_t(info.st_dev);
    state.inode = uint64_t(info.st_ino);
    state.size = int64_t(info.st_size);
    state.mtimeNs = Ns(info.st_mtim);
    state.ctimeNs = Ns(info.st_ctim);
    return state;
}

// Callers hold gWholeLock while they use the map. Its keys are names as given, so two spellings of
// one path are two entries.
std::map<std::string, PageCheck::FileState>& PageCheck::Whole()
{
    static std::map<std::string, FileState> whole;
    return whole;
}

bool PageCheck::FoundWhole(const std::string& path, const struct stat& info)
{
    const FileState now = StateOf(info);
    std::lock_guard<std::mutex> lock(gWholeLock);
    const auto it = Whole().find(path);
    return now.ok && it != Whole().end() && it->second == now;
}

PageCheck::PageCheck(std::string name, int flags) : m_name(std::move(name)), m_flags(flags)
{
    // A change lands with the kernel's coarse clock: a state changed well
    // before the check began cannot match a state changed after it.
    if (!(m_flags & SQLITE_OPEN_URI) && !HasLog(m_name)) {
        FileState state = StateOf(m_name);
        struct timespec now = {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // The times must be over a second old. A program can set mtime at will but not ctime, so
        // an mtime later than ctime is not relied on either.
        if (state.ok && state.ctimeNs < Ns(now) - 1'000'000'000 && state.mtimeNs <= state.ctimeNs)
            m_before = state;
    }
    m_thread = std::thread([this] { Run(); });
}

PageCheck::~PageCheck() { Stop(); }

PageCheck::Verdict PageCheck::Wait()
{
    // Several threads may wait at once; the lock lets one join, and the others then find nothing
    // to join.
    std::lock_guard<std::mutex> lock(m_join);
    if (m_thread.joinable())
        m_thread.join();
    return Peek();
}

bool PageCheck::WaitFor(double seconds)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_ended.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_done; });
}

void PageCheck::Stop()
{
    m_stop.store(true, std::memory_order_release);
    {
        // An interrupt reaches only a statement already running, and the
        // whole check is one step: it is repeated until the check has ended.
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_done) {
            // m_lock is held here, and Run clears m_db under it before closing, so the interrupt
            // never reaches a closed connection.
            if (m_db)
                sqlite3_interrupt(m_db);
            m_ended.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    Wait();
}

void PageCheck::Run()
{
    Verdict verdict = Verdict::kUnknown;
    sqlite3* db = nullptr;
    const int flags = (m_flags & SQLITE_OPEN_URI) | SQLITE_OPEN_READONLY;
    if (!m_stop.load(std::memory_order_acquire) && sqlite3_open_v2(m_name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_db = db;
        }
        RegisterCollations(db);
        // A short wait while another connection holds the file, up to 5 s,
        // which Stop cuts short.
        sqlite3_busy_handler(
            db,
            [](void* self, int tries) {
                // 50,000 tries of 100 µs make the 5 s. Returning 0 ends the statement as busy,
                // which leaves the verdict unknown.
                if (static_cast<PageCheck*>(self)->m_stop.load() || tries >= 50'000)
                    return 0;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                return 1;
            },
            this);
        // Stop is seen between a few thousand steps of the check.
        sqlite3_progress_handler(
            db, 4096, [](void* self) { return static_cast<PageCheck*>(self)->m_stop.load() ? 1 : 0; }, this);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            verdict = text && std::string(text) == "ok" ? Verdict::kWhole : Verdict::kDamaged;
        } else if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) {
            verdict = Verdict::kDamaged;
        }
        sqlite3_finalize(st);
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_db = nullptr;
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on every path;
    // null is allowed.
    sqlite3_close_v2(db);
    {
        // Whatever the verdict, an earlier one no longer stands.
        std::lock_guard<std::mutex> lock(gWholeLock);
        if (verdict == Verdict::kWhole && m_before.ok)
            Whole()[m_name] = m_before;
        else
            Whole().erase(m_name);
    }
    // Stored after the map is updated and before m_done, so whoever sees the end also finds the
    // verdict and the map settled.
    m_verdict.store(verdict, std::memory_order_release);
    std::lock_guard<std::mutex> lock(m_lock);
    m_done = true;
    m_ended.notify_all();
}

}
