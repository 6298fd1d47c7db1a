#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <memory>

namespace Vireo {

// What Replace Field Contents puts into the field of every record found.
// A second replace over the same settings starts from what the first chose.
struct ReplaceSettings {
    enum Kind : int32_t { kNotChosen = 0, kCurrentContents = 1, kSerialNumbers = 2, kCalculation = 3 };
    int32_t kind = kNotChosen;
    int32_t increment = 1;
    unistring initialValue;
    // The occurrence the calculation is evaluated in; KUnknown until set.
    HBSerialKey<5> contextTable { KUnknown };
    bool updateEntryOptions = false;
    bool useEntryOptions = false;

    const unistring& GetCalcFormulaText() const { return m_formulaText; }
    void SetCalcFormulaText(const unistring& text) { m_formulaText = text; }
    void AdoptCalcFormula(std::shared_ptr<const DBCalcFormula> formula) { m_formula = std::move(formula); }
    const DBCalcFormula* GetCalcFormula() const { return m_formula.get(); }

private:
    unistring m_formulaText;
    std::shared_ptr<const DBCalcFormula> m_formula;
};

// What the field's entry options say of serial numbers.
struct ReplaceSerialNumType {
    bool possible = false;
    int32_t increment = 1;
    unistring nextValue;
};

}
