/*
 * Passes SQLite's file operations on to the default VFS, but charges every write that lengthens a
 * file against a byte budget. Opening a file lays a wrapper over the real file and installs a
 * method table shared by the wrapped files. Most methods in it simply forward; writing and
 * truncating also adjust the budget, which is one total for the whole object, not one per file.
 * Construction makes this VFS the default and destruction hands that role back, so connections
 * opened through it must be closed first: their files point into this object.
 */
#include "FullDiskVfs.h"

#include <cstddef>

// SQLite only knows the sqlite3_file part, so base must stay the first member for the cast in Of
// to be valid.
struct FullDiskVfs::File {
    sqlite3_file base; // the methods SQLite calls: ours
    FullDiskVfs* owner;
    sqlite3_file* real; // the default VFS's file, right after this one
};

namespace {

FullDiskVfs::File* Of(sqlite3_file* f) { return reinterpret_cast<FullDiskVfs::File*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }

int Close(sqlite3_file* f)
{
    sqlite3_file* real = Real(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), o, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

}

FullDiskVfs::FullDiskVfs(int64_t freeBytes) : m_base(sqlite3_vfs_find(nullptr)), m_free(freeBytes)
{
    // The copy keeps the default VFS's other functions, such as delete and access; only opening is
    // replaced.
    m_vfs = *m_base;
    m_vfs.zName = "tn-full-disk";
    m_vfs.pAppData = this;
    // SQLite allocates this many bytes per file, so both parts fit in one block: with 24 bytes
    // here and 120 for the default VFS, it asks for 144.
    m_vfs.szOsFile = int(sizeof(File)) + m_base->szOsFile;
    m_vfs.xOpen = Open;
    m_vfs.pNext = nullptr;
    sqlite3_vfs_register(&m_vfs, 1);
}

FullDiskVfs::~FullDiskVfs()
{
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(m_base, 1);
}

int FullDiskVfs::Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
    File* f = Of(file);
    f->owner = self;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    // Cleared first, so that a null afterwards shows the real open left nothing to close.
    f->real->pMethods = nullptr;
    f->base.pMethods = nullptr;
    const int rc = self->m_base->xOpen(self->m_base, name, f->real, flags, outFlags);
    // The test is on the methods, not on rc, because a failed open may still set them, and SQLite
    // then expects to call xClose.
    if (!f->real->pMethods)
        return rc;
    if (!self->m_baseMethods) {
        self->m_baseMethods = f->real->pMethods;
        sqlite3_io_methods& m = self->m_methods;
        // The version tells SQLite which later methods, such as the Shm and Fetch ones, it may
        // call, so it must not promise more than the real file has.
        m.iVersion = self->m_baseMethods->iVersion;
        m.xClose = Close;
        m.xRead = Read;
        m.xWrite = Write;
        m.xTruncate = Truncate;
        m.xSync = Sync;
        m.xFileSize = FileSize;
        m.xLock = Lock;
        m.xUnlock = Unlock;
        m.xCheckReservedLock = CheckReservedLock;
        m.xFileControl = FileControl;
        m.xSectorSize = SectorSize;
        m.xDeviceCharacteristics = DeviceCharacteristics;
        m.xShmMap = ShmMap;
        m.xShmLock = ShmLock;
        m.xShmBarrier = ShmBarrier;
        m.xShmUnmap = ShmUnmap;
        m.xFetch = Fetch;
        m.xUnfetch = Unfetch;
    }
    f->base.pMethods = &self->m_methods;
    return rc;
}

int FullDiskVfs::Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    File* f = Of(file);
    sqlite3_int64 size = 0;
    if (int rc = f->real->pMethods->xFileSize(f->real, &size); rc != SQLITE_OK)
        return rc;
    // Only bytes past the current end count: with a size of 4096, writing 4096 bytes at 2048 costs
    // 2048, while overwriting costs nothing and works even with no space left.
    const int64_t growth = offset + amount > size ? offset + amount - size : 0;
    // A write that exactly uses up the space passes. A refused one writes nothing, not even the
    // part that would fit, and leaves the budget as it was.
    if (growth > f->owner->m_free) {
        ++f->owner->m_failures;
        return f->owner->m_failure;
    }
    f->owner->m_free -= growth;
    return f->real->pMethods->xWrite(f->real, data, amount, offset);
}

int FullDiskVfs::Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    File* f = Of(file);
    // The old size has to be read before the cut, since the bytes given back are the difference.
    sqlite3_int64 was = 0;
    f->real->pMethods->xFileSize(f->real, &was);
    const int rc = f->real->pMethods->xTruncate(f->real, size);
    if (rc == SQLITE_OK && was > size)
        f->owner->m_free += was - size;
    return rc;
}
