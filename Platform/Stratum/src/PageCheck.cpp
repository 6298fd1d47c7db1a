#include "PageCheck.h"

#include "Collation.h"

#include <sqlite3.h>

#include <chrono>

namespace Vireo {

PageCheck::PageCheck(std::string name, int flags) : m_name(std::move(name)), m_flags(flags)
{
    m_thread = std::thread([this] { Run(); });
}

PageCheck::~PageCheck() { Stop(); }

PageCheck::Verdict PageCheck::Wait()
{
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
    sqlite3_close_v2(db);
    m_verdict.store(verdict, std::memory_order_release);
    std::lock_guard<std::mutex> lock(m_lock);
    m_done = true;
    m_ended.notify_all();
}

}
