#pragma once

#include <sqlite3.h>

#include <cstdint>

// An SQLite VFS over the default one whose disk holds a set number of bytes
// more: a write that grows a file beyond them fails as on a full disk
// (SQLITE_FULL), or with an I/O error when told so. While it lives it is
// SQLite's default VFS, so the engine's own connections write through it.
class FullDiskVfs {
public:
    explicit FullDiskVfs(int64_t freeBytes);
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFree(int64_t bytes) { m_free = bytes; }
    int64_t Free() const { return m_free; }
    // The code a write meets when the space is used up.
    void SetFailure(int rc) { m_failure = rc; }
    int Failures() const { return m_failures; }

    // A file as SQLite holds it: this VFS's part, then the default one's.
    struct File;

private:
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
    static int Truncate(sqlite3_file* file, sqlite3_int64 size);

    sqlite3_vfs m_vfs = {};
    sqlite3_vfs* m_base = nullptr;
    sqlite3_io_methods m_methods = {};
    const sqlite3_io_methods* m_baseMethods = nullptr;
    int64_t m_free;
    int m_failure = SQLITE_FULL;
    int m_failures = 0;
};
