/*
 * Copies a live database in one backup pass and returns the first error met in opening, copying,
 * finishing or closing.
 */
#include "CopyPages.h"

#include <sqlite3.h>

namespace Vireo {

int CopyPages(sqlite3* source, const std::string& to)
{
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(to.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(dest);
        } else {
            // With -1 all remaining pages are copied in one step, so success here is SQLITE_DONE,
            // not SQLITE_OK.
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    // A failed open can still leave a handle to be closed; closing null does nothing.
    const int closed = sqlite3_close(dest);
    return rc == SQLITE_OK ? closed : rc;
}

}
