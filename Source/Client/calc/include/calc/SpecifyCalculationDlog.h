#pragma once

#include "calc/CCalculationDlog.h"

#include "Stratum/DBField.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class DBCalcFormula;
class DBFileUser;
}

// A free-standing formula with a result type: shows the type and an
// optional prompt, and closes with OK only when the formula parses.
class SpecifyCalculationDlog : public CCalculationDlog {
public:
    static constexpr short kTypeLabel = 110, kPrompt = 121, kContainerNote = 122, kTypeTitle = 109,
                           kFixedNote = 136;

    SpecifyCalculationDlog(Vireo::DBFileUser& file, Vireo::DBDataType resultType, const Vireo::unistring& formula,
        uint64_t contextAlias, const Vireo::TNLayout* layout, bool parseOption, int32_t promptIndex);
    ~SpecifyCalculationDlog() override;

    // No occurrence to choose: the formula is read in the given context.
    void SetFixedContext(bool fixed) { m_fixedContext = fixed; }
    // The formula of the last OK, parsed; null before.
    const Vireo::DBCalcFormula* GetFormula() const { return m_compiled.get(); }

    void OnOK() override;
    void SetItems() override;
    bool ReadItems() override;

private:
    std::unique_ptr<Vireo::DBTableAliasCatalog> m_ownCatalog;
    Vireo::DBDataType m_resultType;
    std::unique_ptr<Vireo::DBCalcFormula> m_compiled;
    bool m_fixedContext = false;
    int32_t m_promptIndex;
};
