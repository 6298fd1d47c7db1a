/*
 * Puts encryption beneath SQLite as a VFS layered over the system's own. Register keeps a cipher
 * under a random token, Query puts the token into a URI, and Open looks it up to give the file its
 * cipher. Read and Write then branch on the kind of file: database and log pages are sealed one by
 * one, temporary files are XORed with a key stream, and a rollback journal passes through within
 * limits. Locks, syncs and shared memory go straight to the real file. The cipher's header at the
 * front of the database is hidden from SQLite by shifting offsets.
 */
#include "EncryptedVfs.h"

#include "PageCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace Vireo {

namespace {

constexpr const char* kVfsName = "tn-encrypted";
constexpr int64_t kHeader = int64_t(PageCipher::kHeaderSize);
constexpr int64_t kWalHeader = 32;
constexpr int64_t kFrameHeader = 24;
// What a page that fails its check reads as: damage, as SQLite itself
// reports a page it cannot make sense of.
constexpr int kDamagedPage = SQLITE_CORRUPT;

// Guards gKeys, which connections on different threads may search while others register or remove
// tokens.
std::mutex gLock;
std::map<std::string, std::shared_ptr<const PageCipher>> gKeys;

std::shared_ptr<const PageCipher> Find(const char* token)
{
    if (!token)
        return nullptr;
    std::lock_guard lock(gLock);
    auto it = gKeys.find(token);
    // The shared pointer is copied under the lock, so the cipher outlives an Unregister that
    // follows at once.
    return it == gKeys.end() ? nullptr : it->second;
}

// kMain and kLog need a cipher from the URI, kJournal has none, and kOther makes a key of its own
// in Open.
enum class Kind { kMain, kLog, kJournal, kOther };

// SQLite allocates one block for each open file: this struct first, then the real VFS's own file
// object. base must stay the first member, because SQLite's sqlite3_file pointer is cast straight
// to File.
struct File {
    sqlite3_file base;
    Kind kind;
    std::shared_ptr<const PageCipher> cipher;
    // The page size in bytes, from the cipher's header; it stays 0 for journals and temporary
    // files.
    int64_t page;
    // A temporary file (sorts that spill, statement journals): AES-256-CTR
    // under a key of its own that dies with it, the offset as the counter.
    uint8_t tempKey[32];
    uint8_t tempIv[16];
    ~File() { OPENSSL_cleanse(tempKey, sizeof tempKey); }
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + RealOffset()); }
    // Rounds up to a multiple of 16 so that the real file object is aligned: a struct of 120 bytes
    // would put it at 128.
    static constexpr size_t RealOffset() { return (sizeof(File) + 15) / 16 * 16; }
};

File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

// Filled in once by RegisterOnce. SQLite keeps pointers to gVfs and gMethods, so both must live as
// long as the process.
sqlite3_vfs gVfs;
sqlite3_vfs* gBase = nullptr;
sqlite3_io_methods gMethods;

int RealRead(File* f, void* buf, int amount, int64_t offset)
{
    return f->Real()->pMethods->xRead(f->Real(), buf, amount, offset);
}

int RealWrite(File* f, const void* buf, int amount, int64_t offset)
{
    return f->Real()->pMethods->xWrite(f->Real(), buf, amount, offset);
}

int RealSize(File* f, int64_t& size)
{
    sqlite3_int64 s = 0;
    int rc = f->Real()->pMethods->xFileSize(f->Real(), &s);
    size = s;
    return rc;
}

// Reads the sealed page at where and opens it into page. SQLITE_OK, or
// SQLITE_IOERR_SHORT_READ with zeros when none of it is on disk, or
// kDamagedPage when it is torn or fails its check.
int ReadPage(File* f, int64_t where, uint32_t number, uint8_t* page, int64_t fileSize)
{
    const int64_t p = f->page;
    if (where >= fileSize) {
        std::memset(page, 0, size_t(p));
        return SQLITE_IOERR_SHORT_READ;
    }
    // With 4096-byte pages, a page starting at 4152 ends at 8248, so a file of 6000 bytes holds
    // only a part of it. A part cannot be checked, so it counts as damage and not as a short read.
    if (where + p > fileSize) {
        std::memset(page, 0, size_t(p));
        return kDamagedPage;
    }
    int rc = RealRead(f, page, int(p), where);
    // The caller took the file size earlier and the page fitted then, so a short read here means
    // the file has shrunk since.
    if (rc != SQLITE_OK)
        return rc == SQLITE_IOERR_SHORT_READ ? kDamagedPage : rc;
    return f->cipher->DecryptPage(page, size_t(p), number) ? SQLITE_OK : kDamagedPage;
}

int SealAndWrite(File* f, int64_t where, uint32_t number, uint8_t* page)
{
    // Seals in place: afterwards the buffer holds the sealed bytes, and callers must fill it again
    // before using it for another page.
    if (!f->cipher->EncryptPage(page, size_t(f->page), number))
        return SQLITE_IOERR_WRITE;
    return RealWrite(f, page, int(f->page), where);
}

// The database: the header, then pages at kHeader + (n - 1) * page.
int MainRead(File* f, uint8_t* out, int amount, int64_t offset)
{
    int64_t size = 0;
    if (int rc = RealSize(f, size))
        return rc;
    const int64_t p = f->page;
    std::vector<uint8_t> page(static_cast<size_t>(p));
    int result = SQLITE_OK;
    for (int64_t at = offset; at < offset + amount;) {
        // With 4096-byte pages, a read at offset 5000 falls in index 1, which is page number 2, at
        // byte 904. The whole page is opened even when only a few bytes are wanted.
        int64_t index = at / p;
        int64_t inPage = at - index * p;
        int64_t n = std::min<int64_t>(p - inPage, offset + amount - at);
        int rc = ReadPage(f, kHeader + index * p, uint32_t(index + 1), page.data(), size);
        // Remembered, not returned at once: ReadPage has left zeros, and SQLite expects the
        // missing part of its buffer to be zeroed on a short read.
        if (rc == SQLITE_IOERR_SHORT_READ)
            result = rc;
        else if (rc != SQLITE_OK)
            return rc;
        std::memcpy(out + (at - offset), page.data() + inPage, size_t(n));
        at += n;
    }
    return result;
}

// SQLite's pages must leave the reserved bytes to the seal.
bool FirstPageFits(const uint8_t* page, int64_t p)
{
    // SQLite keeps its page size big-endian in bytes 16 and 17, so 0x10 0x00 is 4096. As 65536
    // does not fit in two bytes, it is stored as 1. Byte 20 holds the number of reserved bytes at
    // the end of each page.
    uint32_t pageSize = uint32_t(page[16]) << 8 | page[17];
    if (pageSize == 1)
        pageSize = 65536;
    return pageSize == uint32_t(p) && page[20] >= PageCipher::kReserve;
}

int MainWrite(File* f, const uint8_t* in, int amount, int64_t offset)
{
    int64_t size = 0;
    if (int rc = RealSize(f, size))
        return rc;
    const int64_t p = f->page;
    std::vector<uint8_t> page(static_cast<size_t>(p));
    for (int64_t at = offset; at < offset + amount;) {
        int64_t index = at / p;
        int64_t inPage = at - index * p;
        int64_t n = std::min<int64_t>(p - inPage, offset + amount - at);
        // A whole page replaces all that was there, so only a partial write has to open the old
        // page first.
        if (n < p) {
            // A part of a page: what is there is kept around it.
            int rc = ReadPage(f, kHeader + index * p, uint32_t(index + 1), page.data(), size);
            if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ && rc != kDamagedPage)
                return rc;
        }
        std::memcpy(page.data() + inPage, in + (at - offset), size_t(n));
        // Tested before sealing, so a database set up with another page size or too few reserved
        // bytes is refused at its first page and does not lose page content to the seal.
        if (index == 0 && !FirstPageFits(page.data(), p))
            return SQLITE_IOERR_WRITE;
        if (int rc = SealAndWrite(f, kHeader + index * p, uint32_t(index + 1), page.data()))
            return rc;
        at += n;
    }
    return SQLITE_OK;
}

// The log: SQLite's header of 32 bytes, then frames of a 24-byte header
// (page number first) and a page. Headers stay as they are, pages are
// sealed under the page number of their frame.
struct Span {
    // A half-open byte range that is either one header or one page. frame is -1 for the header of
    // the log itself.
    int64_t start, end;
    bool page;
    int64_t frame;
};

Span LogSpan(int64_t at, int64_t p)
{
    if (at < kWalHeader)
        return { 0, kWalHeader, false, -1 };
    // With 4096-byte pages a frame takes 4120 bytes: frame 0 has its header at 32 to 56 and its
    // page at 56 to 4152, where frame 1 begins.
    int64_t frame = (at - kWalHeader) / (kFrameHeader + p);
    int64_t start = kWalHeader + frame * (kFrameHeader + p);
    if (at < start + kFrameHeader)
        return { start, start + kFrameHeader, false, frame };
    return { start + kFrameHeader, start + kFrameHeader + p, true, frame };
}

// The page number of a frame: from the bytes at hand when they hold its
// header, else from the disk.
uint32_t FrameNumber(File* f, int64_t frameStart, const uint8_t* buf, int64_t bufOffset, int amount)
{
    uint8_t b[4] = {};
    // The buffer is preferred because in a write it holds the number now being written, while the
    // disk may still hold an older frame's header.
    if (frameStart >= bufOffset && frameStart + 4 <= bufOffset + amount)
        std::memcpy(b, buf + (frameStart - bufOffset), 4);
    else if (RealRead(f, b, 4, frameStart) != SQLITE_OK)
        return 0;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

int LogRead(File* f, uint8_t* out, int amount, int64_t offset)
{
    int64_t size = 0;
    if (int rc = RealSize(f, size))
        return rc;
    const int64_t p = f->page;
    std::vector<uint8_t> page(static_cast<size_t>(p));
    int result = SQLITE_OK;
    for (int64_t at = offset; at < offset + amount;) {
        Span s = LogSpan(at, p);
        // Each pass stops at the end of a span, so plain headers and sealed pages are handled
        // apart even when one read covers whole frames.
        int64_t n = std::min(s.end, offset + amount) - at;
        if (!s.page) {
            int rc = RealRead(f, out + (at - offset), int(n), at);
            if (rc == SQLITE_IOERR_SHORT_READ)
                result = rc;
            else if (rc != SQLITE_OK)
                return rc;
        } else {
            int64_t frameStart = s.start - kFrameHeader;
            // If the read began at or before the frame header, an earlier pass has already put
            // that header into out; otherwise FrameNumber fetches it from the disk. This relies on
            // the loop going forward.
            uint32_t number = FrameNumber(f, frameStart, out, offset, amount);
            int rc = ReadPage(f, s.start, number, page.data(), size);
            if (rc == kDamagedPage && frameStart >= offset) {
                // A frame read with its header is being checked against its
                // checksum: a torn or foreign page reads as zeros and fails it.
                rc = SQLITE_OK;
            }
            if (rc == SQLITE_IOERR_SHORT_READ)
                result = rc;
            else if (rc != SQLITE_OK)
                return rc;
            std::memcpy(out + (at - offset), page.data() + (at - s.start), size_t(n));
        }
        at += n;
    }
    return result;
}

int LogWrite(File* f, const uint8_t* in, int amount, int64_t offset)
{
    int64_t size = 0;
    if (int rc = RealSize(f, size))
        return rc;
    const int64_t p = f->page;
    std::vector<uint8_t> page(static_cast<size_t>(p));
    for (int64_t at = offset; at < offset + amount;) {
        Span s = LogSpan(at, p);
        int64_t n = std::min(s.end, offset + amount) - at;
        // Headers are written as they come, and before the page that follows them, so that a later
        // write of the page alone finds its number on the disk.
        if (!s.page) {
            if (int rc = RealWrite(f, in + (at - offset), int(n), at))
                return rc;
            // A header written since the size was read.
            size = std::max(size, at + n);
        } else {
            uint32_t number = FrameNumber(f, s.start - kFrameHeader, in, offset, amount);
            // A page may arrive in pieces. Each piece is merged into what is stored, and the whole
            // page is sealed again.
            if (n < p) {
                int rc = ReadPage(f, s.start, number, page.data(), size);
                if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ && rc != kDamagedPage)
                    return rc;
            }
            std::memcpy(page.data() + (at - s.start), in + (at - offset), size_t(n));
            // Page 1 can reach the log before the database file, so the layout is tested here as
            // in MainWrite.
            if (number == 1 && !FirstPageFits(page.data(), p))
                return SQLITE_IOERR_WRITE;
            if (int rc = SealAndWrite(f, s.start, number, page.data()))
                return rc;
            size = std::max(size, s.end);
        }
        at += n;
    }
    return SQLITE_OK;
}

// XORs the temporary file's key stream at offset into the bytes.
bool TempCrypt(File* f, uint8_t* bytes, int amount, int64_t offset)
{
    uint8_t iv[16];
    std::memcpy(iv, f->tempIv, sizeof iv);
    // The counter is the IV plus the block number, big-endian.
    uint64_t carry = uint64_t(offset) / 16;
    // Adds the block number from the last byte upwards. With block 2 and a last byte of 0xFF the
    // sum is 0x101: the byte becomes 0x01 and 1 is carried into the byte before it.
    for (int i = 15; i >= 0 && carry; --i) {
        carry += iv[i];
        iv[i] = uint8_t(carry);
        carry >>= 8;
    }
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    uint8_t skip[16] = {};
    // The key stream can only be started at a block edge, so the bytes before offset are used up
    // first: offset 40 starts at block 2 and skips 8 bytes.
    const int lead = int(offset % 16);
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, f->tempKey, iv) == 1
        && (lead == 0 || EVP_EncryptUpdate(ctx, skip, &len, skip, lead) == 1)
        && EVP_EncryptUpdate(ctx, bytes, &len, bytes, amount) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

int TempRead(File* f, uint8_t* out, int amount, int64_t offset)
{
    int64_t size = 0;
    if (int rc = RealSize(f, size))
        return rc;
    int rc = RealRead(f, out, amount, offset);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return rc;
    // Decryption must come before the zeroing below, since XORing the zeros past the end would
    // turn them into key stream bytes.
    if (!TempCrypt(f, out, amount, offset))
        return SQLITE_IOERR_READ;
    // What lies past the end reads as zeros, as SQLite expects.
    const int64_t have = std::clamp<int64_t>(size - offset, 0, amount);
    std::memset(out + have, 0, size_t(amount - have));
    return have < amount ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int TempWrite(File* f, const uint8_t* in, int amount, int64_t offset)
{
    // SQLite still owns and uses the bytes it passes in, so they are encrypted in a copy.
    std::vector<uint8_t> sealed(in, in + amount);
    if (!TempCrypt(f, sealed.data(), amount, offset))
        return SQLITE_IOERR_WRITE;
    int rc = RealWrite(f, sealed.data(), amount, offset);
    OPENSSL_cleanse(sealed.data(), sealed.size());
    return rc;
}

int Close(sqlite3_file* file)
{
    File* f = Of(file);
    int rc = f->Real()->pMethods ? f->Real()->pMethods->xClose(f->Real()) : SQLITE_OK;
    // SQLite frees the memory without knowing the type inside, so the destructor is called by hand
    // to release the cipher and wipe the temporary key.
    f->~File();
    return rc;
}

int Read(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset)
{
    File* f = Of(file);
    auto* out = static_cast<uint8_t*>(buf);
    switch (f->kind) {
    case Kind::kMain:
        return MainRead(f, out, amount, offset);
    case Kind::kLog:
        return LogRead(f, out, amount, offset);
    case Kind::kJournal:
        return RealRead(f, buf, amount, offset);
    default:
        return TempRead(f, out, amount, offset);
    }
}

int Write(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset)
{
    File* f = Of(file);
    const auto* in = static_cast<const uint8_t*>(buf);
    switch (f->kind) {
    case Kind::kMain:
        return MainWrite(f, in, amount, offset);
    case Kind::kLog:
        return LogWrite(f, in, amount, offset);
    // The journal's header fills one sector and the saved pages follow it. With a sector of 4096
    // bytes, a write ending at 4096 passes and one ending at 4097 is refused.
    case Kind::kJournal:
        // A rollback journal gets its header, never a page in the clear.
        if (offset + amount > f->Real()->pMethods->xSectorSize(f->Real()))
            return SQLITE_IOERR_WRITE;
        return RealWrite(f, buf, amount, offset);
    default:
        return TempWrite(f, in, amount, offset);
    }
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    File* f = Of(file);
    // SQLite counts from its first page, so a database cut to 8192 bytes keeps 8192 plus the
    // cipher's header on the disk. The other kinds have no such header.
    return f->Real()->pMethods->xTruncate(f->Real(), f->kind == Kind::kMain ? size + kHeader : size);
}

int Sync(sqlite3_file* file, int flags) { return Of(file)->Real()->pMethods->xSync(Of(file)->Real(), flags); }

int FileSize(sqlite3_file* file, sqlite3_int64* out)
{
    File* f = Of(file);
    int64_t size = 0;
    int rc = RealSize(f, size);
    // The reverse of the shift in Truncate. An empty real file would give a negative size, so it
    // is held at 0.
    if (f->kind == Kind::kMain)
        size = std::max<int64_t>(0, size - kHeader);
    *out = size;
    return rc;
}

int Lock(sqlite3_file* file, int level) { return Of(file)->Real()->pMethods->xLock(Of(file)->Real(), level); }

int Unlock(sqlite3_file* file, int level) { return Of(file)->Real()->pMethods->xUnlock(Of(file)->Real(), level); }

int CheckReservedLock(sqlite3_file* file, int* out)
{
    return Of(file)->Real()->pMethods->xCheckReservedLock(Of(file)->Real(), out);
}

int FileControl(sqlite3_file* file, int op, void* arg)
{
    File* f = Of(file);
    if (op == SQLITE_FCNTL_SIZE_HINT && f->kind == Kind::kMain) {
        // The shifted hint goes into a local copy, so the caller's own value is not changed.
        sqlite3_int64 hint = *static_cast<sqlite3_int64*>(arg) + kHeader;
        return f->Real()->pMethods->xFileControl(f->Real(), op, &hint);
    }
    return f->Real()->pMethods->xFileControl(f->Real(), op, arg);
}

int SectorSize(sqlite3_file* file) { return Of(file)->Real()->pMethods->xSectorSize(Of(file)->Real()); }

int DeviceCharacteristics(sqlite3_file* file)
{
    // Pages are written whole; no atomic or batch writes of the disk's own.
    return Of(file)->Real()->pMethods->xDeviceCharacteristics(Of(file)->Real())
        & (SQLITE_IOCAP_POWERSAFE_OVERWRITE | SQLITE_IOCAP_IMMUTABLE);
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out)
{
    return Of(file)->Real()->pMethods->xShmMap(Of(file)->Real(), region, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return Of(file)->Real()->pMethods->xShmLock(Of(file)->Real(), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) { Of(file)->Real()->pMethods->xShmBarrier(Of(file)->Real()); }

int ShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return Of(file)->Real()->pMethods->xShmUnmap(Of(file)->Real(), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // Constructed in memory that SQLite owns, with the members zeroed. Every failing path below
    // must therefore run the destructor itself.
    File* f = new (file) File();
    // SQLite calls xClose after a failed open when pMethods is set, so it stays null until
    // everything has succeeded.
    f->base.pMethods = nullptr;
    Kind kind = flags & SQLITE_OPEN_MAIN_DB ? Kind::kMain
        : flags & SQLITE_OPEN_WAL           ? Kind::kLog
        : flags & SQLITE_OPEN_MAIN_JOURNAL  ? Kind::kJournal
                                            : Kind::kOther;
    // Without this test a super-journal would be taken for kOther and written under a key that is
    // lost when the file is closed.
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
        f->~File();
        return SQLITE_CANTOPEN;
    }
    if (kind == Kind::kMain || kind == Kind::kLog) {
        // The database and its log look the token up separately, each when it is opened, so the
        // token must stay registered until both are open. A missing or unknown token fails the
        // open.
        f->cipher = Find(sqlite3_uri_parameter(name, "key"));
        if (!f->cipher) {
            f->~File();
            return SQLITE_CANTOPEN;
        }
        f->page = f->cipher->GetHeader().pageSize;
    }
    f->kind = kind;
    if (kind == Kind::kOther
        && (RAND_bytes(f->tempKey, sizeof f->tempKey) != 1 || RAND_bytes(f->tempIv, sizeof f->tempIv) != 1)) {
        f->~File();
        return SQLITE_CANTOPEN;
    }
    int rc = gBase->xOpen(gBase, name, f->Real(), flags, outFlags);
    if (rc != SQLITE_OK) {
        f->~File();
        return rc;
    }
    if (kind == Kind::kMain) {
        // A new file gets its header; an existing one must have this key's.
        int64_t size = 0;
        std::vector<uint8_t> mine(PageCipher::kHeaderSize), there(PageCipher::kHeaderSize);
        f->cipher->WriteHeader(mine.data());
        rc = RealSize(f, size);
        // Only an empty file opened for writing gets a header. An empty read-only file, or one
        // shorter than the header, goes to the comparison, where the short read gives
        // SQLITE_NOTADB.
        if (rc == SQLITE_OK && size == 0 && !(flags & SQLITE_OPEN_READONLY))
            rc = RealWrite(f, mine.data(), int(mine.size()), 0);
        else if (rc == SQLITE_OK)
            rc = RealRead(f, there.data(), int(there.size()), 0) == SQLITE_OK && there == mine ? SQLITE_OK
                                                                                               : SQLITE_NOTADB;
        if (rc != SQLITE_OK) {
            // The real file is open by now and SQLite will not close it, as pMethods is still
            // null.
            f->Real()->pMethods->xClose(f->Real());
            f->~File();
            // SQLITE_NOTADB is kept apart so that a caller can tell a header that does not match
            // from a file that could not be opened or written.
            return rc == SQLITE_NOTADB ? SQLITE_NOTADB : SQLITE_CANTOPEN;
        }
    }
    f->base.pMethods = &gMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int sync) { return gBase->xDelete(gBase, name, sync); }

int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gBase->xAccess(gBase, name, flags, out); }

int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gBase->xFullPathname(gBase, name, n, out); }

int Randomness(sqlite3_vfs*, int n, char* out) { return gBase->xRandomness(gBase, n, out); }

int Sleep(sqlite3_vfs*, int micro) { return gBase->xSleep(gBase, micro); }

int CurrentTime(sqlite3_vfs*, double* out) { return gBase->xCurrentTime(gBase, out); }

int LastError(sqlite3_vfs*, int n, char* out) { return gBase->xGetLastError(gBase, n, out); }

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gBase->xCurrentTimeInt64(gBase, out); }

// Runs before the VFS name or a token is handed out, so gBase and the method tables are in place
// when SQLite first calls Open. call_once makes threads that arrive together wait for the one
// doing the work.
void RegisterOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The unix VFS itself, whatever a test put in front of it.
        gBase = sqlite3_vfs_find("unix");
        // Falls back to SQLite's default VFS where none is registered as unix.
        if (!gBase)
            gBase = sqlite3_vfs_find(nullptr);
        // Version 2 offers the shared memory methods that the log needs but not xFetch, so SQLite
        // does not map the file into memory and read sealed pages past Read.
        gMethods.iVersion = 2;
        gMethods.xClose = &Close;
        gMethods.xRead = &Read;
        gMethods.xWrite = &Write;
        gMethods.xTruncate = &Truncate;
        gMethods.xSync = &Sync;
        gMethods.xFileSize = &FileSize;
        gMethods.xLock = &Lock;
        gMethods.xUnlock = &Unlock;
        gMethods.xCheckReservedLock = &CheckReservedLock;
        gMethods.xFileControl = &FileControl;
        gMethods.xSectorSize = &SectorSize;
        gMethods.xDeviceCharacteristics = &DeviceCharacteristics;
        gMethods.xShmMap = &ShmMap;
        gMethods.xShmLock = &ShmLock;
        gMethods.xShmBarrier = &ShmBarrier;
        gMethods.xShmUnmap = &ShmUnmap;
        gVfs.iVersion = 2;
        // Room for File and, at the aligned offset behind it, the real VFS's file object; Real()
        // relies on this sum.
        gVfs.szOsFile = int(File::RealOffset()) + gBase->szOsFile;
        gVfs.mxPathname = gBase->mxPathname;
        gVfs.zName = kVfsName;
        gVfs.xOpen = &Open;
        gVfs.xDelete = &Delete;
        gVfs.xAccess = &Access;
        gVfs.xFullPathname = &FullPathname;
        gVfs.xRandomness = &Randomness;
        gVfs.xSleep = &Sleep;
        gVfs.xCurrentTime = &CurrentTime;
        gVfs.xGetLastError = &LastError;
        gVfs.xCurrentTimeInt64 = &CurrentTimeInt64;
        // Registered but not made the default, so only connections that ask for this VFS by name
        // use it.
        sqlite3_vfs_register(&gVfs, 0);
    });
}

}

const char* EncryptedVfs::Name()
{
    RegisterOnce();
    return kVfsName;
}

// Returns an empty string, with nothing stored, when no random bytes can be had, so the caller
// must test for that.
std::string EncryptedVfs::Register(std::shared_ptr<const PageCipher> cipher)
{
    RegisterOnce();
    uint8_t raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1)
        return {};
    static const char* kHex = "0123456789abcdef";
    std::string token;
    for (uint8_t b : raw) {
        // Each byte gives two hex digits, 0xA3 becoming a3, so the 16 bytes make a token of 32
        // characters that needs no escaping in a URI.
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    std::lock_guard lock(gLock);
    gKeys[token] = std::move(cipher);
    return token;
}

// Files already open keep their cipher through their own shared pointer; only later opens with
// this token fail. An unknown token is ignored.
void EncryptedVfs::Unregister(const std::string& token)
{
    std::lock_guard lock(gLock);
    gKeys.erase(token);
}

// The parameters for a SQLite URI file name, without the leading question mark: the first picks
// this VFS, and the second is what Open reads back. SQLite must be opening the name as a URI for
// them to count.
std::string EncryptedVfs::Query(const std::string& token) { return std::string("vfs=") + kVfsName + "&key=" + token; }

}
