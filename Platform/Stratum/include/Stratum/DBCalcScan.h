#pragma once

#include "Stratum/DBData.h"
#include "Stratum/DBError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vireo {

class DBSchema;

// How a quoted name opens in a formula: ${name}.
inline constexpr char16_t fieldOpenBracket[] = u"${";

// A token of a formula; offsets are UTF-16 units into the formula text.
struct DBCalcToken {
    enum Kind : int16_t {
        kEnd, kNumber, kText, kName, kQuotedName, kScope, // ::
        kLParen, kRParen, kLBracket, kRBracket, kSeparator, // ;
        kOperator, kPilcrow, kError
    };
    Kind kind = kEnd;
    int32_t start = 0;
    int32_t end = 0;
    unistring text; // name, operator (canonical form), or the text constant's value
    double number = 0;
};

// The lexer of formulas: text constants in straight or curly double quotes
// (\" and \\ inside), // and /* */ comments, numbers with the locale's
// decimal separator, names, the quoted name form ${...}, "::", ";" between
// arguments (also "," when the locale's decimal separator is "."), every
// operator (& = ≠ <> < ≤ <= > ≥ >= + - * / ^ and not or xor), and ¶.
class DBCalcScan {
public:
    DBCalcScan(const DBLocale& locale = {}, const DBSchema* catalog = nullptr);

    // Error 1200 with a DBScanError range for an unreadable part.
    DBError Tokenize(const unistring& formula, std::vector<DBCalcToken>& out) const;

    // True when the name can stand unquoted in a formula for a table
    // occurrence (before "::") or a field.
    bool ValidTableName(const unistring& name) const;
    bool ValidFieldName(const unistring& name) const;
    // The name as a formula writes it: as it is when valid, else ${name}
    // with "}" and "\" escaped.
    unistring QuoteName(const unistring& name) const;
    // Checks of a variable's name (without its dollar signs): a valid
    // unquoted name that is not a function's.
    bool IsValidName(const unistring& name, bool quoted) const;
    DBError ValidateName(const unistring& name, bool quoted) const;
    // Prototypes and descriptions of the functions a plug-in registered
    // (this build loads no plug-in code, so only what was registered here).
    void GetAllExternalPrototypes(const std::string& plugInID, uint32_t options,
        std::vector<std::pair<unistring, unistring>>& out) const;
    // What a loaded plug-in registers: its functions' (prototype,
    // description) pairs under its four-character identifier; an empty
    // list removes them.
    static void RegisterExternalFunctions(const std::string& plugInID,
        std::vector<std::pair<unistring, unistring>> functions);

    const DBLocale& GetLocale() const { return m_locale; }
    const DBSchema* GetCatalog() const { return m_catalog; }
    static bool IsReservedWord(const unistring& name);
    // Names of the functions the evaluator implements (Get included).
    static std::vector<unistring> GetBuiltInFunctionNames();
    // Parameters Get accepts.
    static std::vector<unistring> GetGetParameters();

private:
    DBLocale m_locale;
    const DBSchema* m_catalog;
};

}
