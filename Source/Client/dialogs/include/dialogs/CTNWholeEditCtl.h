#pragma once

#include "dialogs/CTNEditCtl.h"

#include <cstdint>

// An edit field of a whole number within a range.
class CTNWholeEditCtl : public CTNEditCtl {
    MAC_DECLARE_DYNCREATE(CTNWholeEditCtl)
public:
    CTNWholeEditCtl() = default;

    void SetMinMax(int32_t minimum, int32_t maximum)
    {
        m_min = minimum;
        m_max = maximum;
    }
    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }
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
    int32_t m_min = 0;
    int32_t m_max = 0;
};
