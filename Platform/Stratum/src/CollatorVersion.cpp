/*
 * Guards text indexes against a change of ICU version, since entries sorted by one collator
 * version may be searched wrongly with another. The version stored in the file is compared with
 * the running one, and a mismatch leads either to a rebuild or, for a read-only file, to a stale
 * flag on the HBFile. TextColumn reads that flag, so the check has to run before column names are
 * put into queries.
 */
#include "CollatorVersion.h"

#include "Sql.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"

#include <sqlite3.h>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdio>
#include <memory>

namespace Vireo {

std::string CurrentCollatorVersion()
{
    // The library's collator stays the same while the program runs.
    static const std::string version = [] {
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale::getRoot(), st));
        if (U_FAILURE(st))
            return std::string();
        UVersionInfo v;
        coll->getVersion(v);
        char text[U_MAX_VERSION_STRING_LENGTH] = {};
        u_versionToString(v, text);
        return std::string(text);
    }();
    return version;
}

std::string TextColumn(const HBFile& file, const std::string& column)
{
    return file.TextIndexesStale() ? "+" + column : column;
}

DBError CheckCollatorVersion(HBFile& file)
{
    std::string current = CurrentCollatorVersion();
    std::vector<uint8_t> stored;
    if (!file.TakeOpenedCollatorVersion(stored))
        file.Get(HBFile::CollatorVersionKey(), stored);
    std::string was(stored.begin(), stored.end());
    // Without a running version there is nothing to compare, so the file is left alone. An empty
    // stored version differs from the running one and goes on to the rebuild.
    if (current.empty() || was == current)
        return {};
    if (file.IsReadOnly()) {
        std::fprintf(stderr,
            "stratum: %s: text indexes were built with collator %s, this is %s; the file is read-only, so they "
            "are not rebuilt and finds and sorts on text fields use no index\n",
            file.GetPath().c_str(), was.empty() ? "(unknown)" : was.c_str(), current.c_str());
        file.SetTextIndexesStale(true);
        return {};
    }
    sql::Connection* db = file.GetHandle();
    if (sql::Exec(db, "SAVEPOINT tn_collator") != SQLITE_OK)
        return DBError(DBErr::kTransaction);
    // The version is written only after REINDEX succeeds, so it never vouches for indexes that
    // were not rebuilt. Put answers an error that tests true on failure.
    bool ok = sql::Exec(db, "REINDEX tn_icu") == SQLITE_OK
        && !file.Put(HBFile::CollatorVersionKey(), std::vector<uint8_t>(current.begin(), current.end()));
    if (!ok)
        sql::Exec(db, "ROLLBACK TO tn_collator");
    // ROLLBACK TO undoes the work but keeps the savepoint open, so the release is needed after a
    // failure too.
    sql::Exec(db, "RELEASE tn_collator");
    if (!ok)
        return DBError(DBErr::kDiskIO);
    if (!was.empty())
        std::fprintf(stderr, "stratum: %s: text indexes rebuilt for collator %s (they were built with %s)\n",
            file.GetPath().c_str(), current.c_str(), was.c_str());
    return {};
}

}
