#pragma once

#include "dialogs/CTNEditCtl.h"

#include "Stratum/DBData.h"

// An edit field of a decimal number within a range, in a locale.
class CTNRealEditCtl : public CTNEditCtl {
    MAC_DECLARE_DYNCREATE(CTNRealEditCtl)
public:
    CTNRealEditCtl() = default;

    void SetLocale(const Vireo::DBLocale& locale) { m_locale = locale; }
    const Vireo::DBLocale& GetLocale() const { return m_locale; }
    void SetMinMax(double minimum, double maximum, short precision, bool allowZero);
    // Writes the value with the precision's digits (2 for a precision
    // outside 0 to 18), or with up to 18 without usePrecision.
    void SetValue(double value, bool usePrecision);
    // The number typed; false when the text holds none (the value is 0).
    bool GetValue(double& value) const;

    bool FilterChar(char16_t c) override;
    bool Validate() override;

private:
    double m_min = 0;
    double m_max = 0;
    short m_precision = 0;
    bool m_allowZero = false;
    Vireo::DBLocale m_locale;
};
