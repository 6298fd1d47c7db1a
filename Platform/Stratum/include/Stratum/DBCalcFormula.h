#pragma once

#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vireo {

class DBFileUser;
class DBSchema;
class HBPosition;

namespace calc {
struct Node;
}

// A parsed formula: fields resolved to keys, functions checked against the
// catalogue of the evaluator (DBResource::GetAllCalcFunctStrings lists the
// same functions).
class DBCalcFormula {
public:
    enum Option : uint32_t { kNoOption = 0, kAllowUnqualified = 0x10 };

    DBCalcFormula();
    ~DBCalcFormula();
    DBCalcFormula(const DBCalcFormula&);
    DBCalcFormula& operator=(const DBCalcFormula&);

    // Parses text in the context occurrence (0 or KUnknown: none, so every
    // field must name its occurrence). Error 1200 (syntax), 1201 (unknown
    // name), 102 (field), 106 (occurrence), 1202 (arguments), each with a
    // DBScanError range.
    DBError Parse(const unistring& text, uint64_t contextAlias, const DBSchema& catalog, const DBLocale& locale = {});
    // Checks a formula; on success text becomes its normalised form.
    static DBError IsValid(unistring& text, uint64_t contextAlias, const DBSchema& catalog, const DBLocale& locale = {},
        uint32_t options = 0);
    // Parses and stores the formula's text under pos + key.
    static DBError Set(HBPosition& pos, const HBAbstractKey& key, const unistring& text, uint64_t contextAlias,
        const DBSchema& catalog, const DBLocale& locale = {}, uint32_t options = 0);
    // Reads back and parses a stored formula.
    static DBError GetAlways(DBFileUser& user, HBPosition& pos, const HBAbstractKey& key, DBCalcFormula& out,
        uint64_t contextAlias = 0);
    // True when a calculation with this formula cannot be stored: it reads
    // the clock, the account, related or unstored fields, or summaries.
    static DBError CalcMustBeUnstored(const unistring& text, uint64_t contextAlias, const DBSchema& catalog,
        const DBLocale& locale, bool& mustBeUnstored);

    // The text as a text constant of the formula language.
    static unistring QuoteText(const unistring& text);

    bool IsParsed() const { return m_root != nullptr; }
    const unistring& GetText() const { return m_text; }
    unistring GetNormalizedText() const;
    uint64_t GetContext() const { return m_context; }
    bool MustBeUnstored() const;
    // The parsed form (null until parsed), for the engine's own readers.
    const std::shared_ptr<const calc::Node>& GetRoot() const { return m_root; }

    // Evaluated for the login to see (a script's formula, not a field's):
    // a field the login has no access to reads as the no-access text. The
    // unstored calculations it reads still compute from their fields.
    void SetSeenByLogin(bool seen) { m_seenByLogin = seen; }

    // Evaluates on a record of the context occurrence (rid 0: no record).
    DBError Evaluate(DBFileUser& user, uint64_t rid, DBData& out) const;
    // Finds a script variable ("$name", "$$name"); false when none is set.
    using VariableLookup = std::function<bool(const unistring& name, DBData& out)>;
    // The same, reading the formula's variables through variables.
    DBError Evaluate(DBFileUser& user, uint64_t rid, DBData& out, const VariableLookup& variables) const;

    // What evaluations over many records share: each occurrence's field
    // definitions and the parsed unstored calculations. Keep it only while
    // the file's field definitions stay as they are.
    class Cache {
    public:
        Cache();
        ~Cache();
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;
        struct Shared;
        std::unique_ptr<Shared> shared;
    };
    // The same through a cache (variables may be null).
    DBError Evaluate(DBFileUser& user, uint64_t rid, DBData& out, const VariableLookup* variables, Cache& cache) const;
    // Evaluates on each of many records of the context occurrence in one
    // read of the file: out[i] is the value on rids[i]. A record that fails
    // gets an empty value and, when errors is given, its error there; the
    // others are still evaluated. Returns the first record's error, if any.
    DBError EvaluateRecords(DBFileUser& user, const std::vector<uint64_t>& rids, std::vector<DBData>& out,
        std::vector<DBError>* errors, const VariableLookup* variables, Cache& cache) const;

private:
    unistring m_text;
    uint64_t m_context = 0;
    DBLocale m_locale;
    std::shared_ptr<const calc::Node> m_root;
    const DBSchema* m_schema = nullptr;
    bool m_seenByLogin = false;
};

}
