#pragma once

#include "dialogs/CTNCalculationEditCtl.h"

#include "Plinth/unistring.h"

// The formula edit of a password: once checked, the formula is kept out
// of sight and the edit shows a placeholder until the formula is asked for.
class CTNPasswordCalculationEditCtl : public CTNCalculationEditCtl {
    MAC_DECLARE_DYNCREATE(CTNPasswordCalculationEditCtl)
public:
    CTNPasswordCalculationEditCtl() = default;

    // The placeholder shown counts as an unchanged, valid formula.
    bool Validate() override;
    bool IsClickToEditString() const;
    void SetClickToEditString();
    void SetValidationOff(bool off) { m_validationOff = off; }

    // The formula last checked (or given); the edit shows it only through ShowFormula.
    const Vireo::unistring& GetFormula() const { return m_formula; }
    void SetFormula(const Vireo::unistring& formula);
    void ShowFormula();

private:
    bool m_validationOff = false;
    Vireo::unistring m_formula;
};
