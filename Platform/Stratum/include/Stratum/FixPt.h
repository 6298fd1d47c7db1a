/*
 * Keeps a number as one 64-bit count of billionths, so comparing is plain integer work.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace Vireo {

// The engine's fixed-point number: a whole part and billionths.
class FixPt {
public:
    static constexpr int64_t kScale = 1000000000;

    FixPt() = default;
    static FixPt FromRaw(int64_t raw)
    {
        FixPt f;
        f.m_raw = raw;
        return f;
    }
    // FromWhole(3) holds raw 3000000000; whole must stay within about 9.2 billion either way to
    // fit.
    static FixPt FromWhole(int64_t whole) { return FromRaw(whole * kScale); }

    int64_t GetRaw() const { return m_raw; }
    bool IsZero() const { return m_raw == 0; }
    friend auto operator<=>(const FixPt&, const FixPt&) = default;

private:
    int64_t m_raw = 0;
};

}
