#include "Collation.h"

#include <sqlite3.h>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace Vireo {

namespace {

int IcuCompare(void* ctx, int n1, const void* p1, int n2, const void* p2)
{
    auto* coll = static_cast<icu::Collator*>(ctx);
    UErrorCode st = U_ZERO_ERROR;
    UCollationResult r = coll->compareUTF8(icu::StringPiece(static_cast<const char*>(p1), n1),
        icu::StringPiece(static_cast<const char*>(p2), n2), st);
    if (U_FAILURE(st))
        return 0;
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void DestroyCollator(void* ctx) { delete static_cast<icu::Collator*>(ctx); }

// tn_words(value, word): true when some word of value starts with word,
// caselessly.
void WordsFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const char* w = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!v || !w) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    icu::UnicodeString value = icu::UnicodeString::fromUTF8(v).foldCase();
    icu::UnicodeString word = icu::UnicodeString::fromUTF8(w).foldCase();
    if (word.isEmpty()) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    int32_t n = value.length();
    for (int32_t i = 0; i < n; ++i) {
        bool start = i == 0 || !u_isalnum(value.char32At(i - 1));
        if (start && value.compare(i, word.length(), word) == 0) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

}

void RegisterCollations(sqlite3* db)
{
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale::getRoot(), st));
    if (U_SUCCESS(st)) {
        coll->setStrength(icu::Collator::SECONDARY);
        sqlite3_create_collation_v2(db, "tn_icu", SQLITE_UTF8, coll.release(), IcuCompare, DestroyCollator);
    }
    sqlite3_create_function(db, "tn_words", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, WordsFunction, nullptr,
        nullptr);
}

}
