#pragma once

#include "calc/CalcListData.h"

#include "Plinth/unistring.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vireo {
class DBFileUser;
}

// Which functions the dialog's function list shows.
enum FunctionFilter : int {
    kFunctionsByName = 0,
    kFunctionsByCategory = 1,
    // 2 to 17: one built-in category each (category number = value + 2)
    kCustomFunctions = 18,
    kPlugInFunctions = 19,
};

// A function row: name, prototype, category number (or "--" for a header
// row), description ("keys|text", or "--").
using CalcFunctionRow = std::array<Vireo::unistring, 4>;

// The function catalogue of the calculation dialog: the built-in function
// rows shared by the process, the custom and plug-in rows of the file that
// was loaded last, and the token match completion uses. Main thread only.
class CalcFunctionCatalog {
public:
    static constexpr char16_t kTypedDelimiters[] = u" \u2010";
    static constexpr char16_t kCandidateDelimiters[] = u"_ \u2010()";
    static constexpr int kGetCategory = 17;
    static constexpr int kCustomCategory = 20;
    static constexpr int kPlugInCategory = 21;

    // Maximal runs of characters that are not delimiters.
    static std::vector<Vireo::unistring> Tokenize(const Vireo::unistring& text, const char16_t* delimiters);
    static std::vector<std::pair<Vireo::unistring, size_t>> TokenizeWithPositions(const Vireo::unistring& text,
        const char16_t* delimiters);
    static bool BeginsWithIgnoringCase(const Vireo::unistring& text, const Vireo::unistring& prefix);
    static bool EqualsIgnoringCase(const Vireo::unistring& a, const Vireo::unistring& b);
    // The resource locale's collation: below 0 when a sorts first.
    static int Collate(const Vireo::unistring& a, const Vireo::unistring& b);
    // The typed tokens hit candidate tokens in order, or the candidate text
    // begins with the whole typed text.
    static bool TokenMatch(const std::vector<Vireo::unistring>& typed, const Vireo::unistring& typedText,
        const std::vector<Vireo::unistring>& candidates, const Vireo::unistring& candidateText);

    // The built-in rows, built once, sorted by prototype.
    static void BuildAllFunctionRows();
    static void RebuildCustomFunctionRows(Vireo::DBFileUser& user);
    static void RebuildPlugInFunctionRows();
    static const std::vector<CalcFunctionRow>& GetAllFunctionRows();
    static const std::vector<CalcFunctionRow>& GetCustomFunctionRows();
    static const std::vector<CalcFunctionRow>& GetPlugInFunctionRows(bool withHeaders);

    // The entries of one resource table; getFunctionName becomes the name
    // of the Get function's own row.
    static void LoadCalcFunctionsFromTable(int16_t table, std::vector<CalcListData>& out,
        Vireo::unistring& getFunctionName);
    static void ConvertStringsListToCalcResults(const std::vector<CalcFunctionRow>& rows,
        std::vector<CalcListData>& out);
    // The Get function's parameters, sorted by name.
    static void LoadCalcGetFunctions(std::vector<CalcListData>& out);

    static void GetFunctionListByCategory(int filter, bool getOnly, std::vector<CalcFunctionRow>& out);
    // The rows of a filter that match the filter text, header rows as
    // category folders.
    static void InternalGetFunctionsList(const Vireo::unistring& filterText, int filter, bool getOnly,
        std::vector<CalcListData>& out);
    // The dialog's function list; a text that begins with the Get
    // function's name also lists the Get parameters matching the rest.
    static std::vector<CalcListData> GetFunctionsList(const Vireo::unistring& filterText, int filter,
        const Vireo::unistring& getFunctionName);

    static CalcFunctionRow HeaderRow(const Vireo::unistring& name);
    static Vireo::unistring CategoryName(int index);
};
