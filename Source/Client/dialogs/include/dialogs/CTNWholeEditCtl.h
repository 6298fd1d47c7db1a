#pragma once

#include "dialogs/CTNEditCtl.h"

#include <cstdint>

// An edit field of a whole number within a range.
class CTNWholeEditCtl : public CTNEditCtl {
    MAC_DECLARE_DYNCREATE(CTNWholeEditCtl)
public:
    CTNWholeEditCtl() = default;

    // The range may pass 32 bits (record numbers); GetValue stays 32-bit.
    void SetMinMax(long long minimum, long long maximum)
    {
        m_min = minimum;
        m_max = maximum;
    }
    long long GetMin() const { return m_min; }
    long long GetMax() const { return m_max; }
    void SetValue(int32_t value);
    // The number typed, not clamped.
    int32_t GetEnteredValue() const;
    // The number typed, clamped to the range.
    int32_t GetValue() const;
    // For ranges past 32 bits: the number typed, of any number of digits,
    // held to [minimum, maximum] without overflow (digits after the decimal
    // separator are dropped; no digit reads as 0); and its text.
    long long GetWholeValue(long long minimum, long long maximum) const;
    void SetWholeValue(long long value);
    static long long WholeOf(const Vireo::unistring& text, long long minimum, long long maximum);

    bool FilterChar(char16_t c) override;
    bool Validate() override;

private:
    long long m_min = 0;
    long long m_max = 0;
};
