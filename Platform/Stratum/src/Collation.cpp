#include "Collation.h"

// Built twice: into the engine, and into the loadable extension, where
// every SQLite call goes through the loading program's routines.
#ifdef TN_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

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

// Glob over case-folded text: * any run, @ one character, # one digit, a
// backslash making the next character a plain one; matched from vi (to the
// value's end when whole). A mismatch goes back to the last star only, so
// many stars cost no more than one.
bool Glob(const icu::UnicodeString& v, int32_t vi, const icu::UnicodeString& p, int32_t pi, bool whole)
{
    auto matches = [](char16_t c, char16_t x) {
        return c == u'@' || (c == u'#' && x >= u'0' && x <= u'9') || (c != u'#' && c == x);
    };
    int32_t star = -1, starFrom = 0;
    for (;;) {
        if (pi < p.length() && p.charAt(pi) == u'*') {
            star = ++pi;
            starFrom = vi;
            continue;
        }
        if (pi == p.length() && (!whole || vi == v.length()))
            return true;
        if (pi + 1 < p.length() && p.charAt(pi) == u'\\') {
            if (vi < v.length() && p.charAt(pi + 1) == v.charAt(vi)) {
                pi += 2;
                ++vi;
                continue;
            }
        } else if (pi < p.length() && vi < v.length() && matches(char16_t(p.charAt(pi)), char16_t(v.charAt(vi)))) {
            ++pi;
            ++vi;
            continue;
        }
        if (star < 0 || starFrom >= v.length())
            return false;
        pi = star;
        vi = ++starFrom;
    }
}

// tn_glob(value, pattern, whole): whole 1 matches the entire value, 0 the
// start of any word.
void GlobFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    bool whole = sqlite3_value_int(argv[2]) != 0;
    if (!v || !p) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    icu::UnicodeString value = icu::UnicodeString::fromUTF8(v).foldCase();
    icu::UnicodeString pattern = icu::UnicodeString::fromUTF8(p).foldCase();
    if (whole) {
        sqlite3_result_int(ctx, Glob(value, 0, pattern, 0, true));
        return;
    }
    for (int32_t i = 0; i < value.length(); ++i)
        if ((i == 0 || !u_isalnum(value.charAt(i - 1))) && Glob(value, i, pattern, 0, false)) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    sqlite3_result_int(ctx, 0);
}

// tn_wordeq(value, word): some word of value is word, caselessly.
void WordEqFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const char* w = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!v || !w) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    icu::UnicodeString value = icu::UnicodeString::fromUTF8(v).foldCase();
    icu::UnicodeString word = icu::UnicodeString::fromUTF8(w).foldCase();
    int32_t n = value.length(), m = word.length();
    for (int32_t i = 0; i + m <= n; ++i) {
        bool start = i == 0 || !u_isalnum(value.charAt(i - 1));
        bool end = i + m == n || !u_isalnum(value.charAt(i + m));
        if (start && end && value.compare(i, m, word) == 0) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

}

namespace {

// The root collator of a strength, made once; each connection gets a copy
// (copying reads it only, which ICU allows from any thread).
icu::Collator* RootCollator(icu::Collator::ECollationStrength strength)
{
    const auto make = [](icu::Collator::ECollationStrength s) {
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale::getRoot(), st));
        if (U_FAILURE(st))
            return std::unique_ptr<icu::Collator>();
        coll->setStrength(s);
        return coll;
    };
    static const std::unique_ptr<icu::Collator> secondary = make(icu::Collator::SECONDARY);
    static const std::unique_ptr<icu::Collator> primary = make(icu::Collator::PRIMARY);
    const icu::Collator* root = strength == icu::Collator::PRIMARY ? primary.get() : secondary.get();
    return root ? root->clone() : nullptr;
}

}

void RegisterCollations(sqlite3* db)
{
    if (icu::Collator* coll = RootCollator(icu::Collator::SECONDARY))
        sqlite3_create_collation_v2(db, "tn_icu", SQLITE_UTF8, coll, IcuCompare, DestroyCollator);
    // Relaxed matches ignore accents as well as case.
    if (icu::Collator* relaxed = RootCollator(icu::Collator::PRIMARY))
        sqlite3_create_collation_v2(db, "tn_relaxed", SQLITE_UTF8, relaxed, IcuCompare, DestroyCollator);
    sqlite3_create_function(db, "tn_words", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, WordsFunction, nullptr,
        nullptr);
    sqlite3_create_function(db, "tn_wordeq", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, WordEqFunction, nullptr,
        nullptr);
    sqlite3_create_function(db, "tn_glob", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, GlobFunction, nullptr,
        nullptr);
}

}
