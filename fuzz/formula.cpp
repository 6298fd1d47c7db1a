// The formula lexer, parser and evaluator over a small file. A formula that
// checks gives a normal form that checks again to itself.
#include "SmallFile.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCalcScan.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    tn::fuzz::SmallFile& f = tn::fuzz::SmallFile::Get();
    unistring text = unistring::FromUTF8(tn::fuzz::Text(data, size));

    DBCalcScan scan;
    std::vector<DBCalcToken> tokens;
    scan.Tokenize(text, tokens);

    DBCalcFormula formula;
    if (formula.Parse(text, f.invoicesTO, f.user->GetSchema()))
        return 0;
    DBData out;
    formula.Evaluate(*f.user, f.rid, out);
    formula.Evaluate(*f.user, 0, out);

    unistring normal = text;
    if (DBCalcFormula::IsValid(normal, f.invoicesTO, f.user->GetSchema()))
        return 0;
    unistring again = normal;
    bool valid = !DBCalcFormula::IsValid(again, f.invoicesTO, f.user->GetSchema());
    if (!valid || again != normal)
        fprintf(stderr, "normal form \"%s\" reads as \"%s\"\n", normal.ToUTF8().c_str(), again.ToUTF8().c_str());
    TN_FUZZ_CHECK(valid && again == normal);
    return 0;
}
