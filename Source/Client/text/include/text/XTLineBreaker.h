#pragma once

#include <cstdint>
#include <string_view>

// Line-break opportunities by the pair-table method: classes per code unit,
// a few decided by rule, the rest by a 25 x 25 table.
class XTLineBreaker {
public:
    enum Class : uint32_t {
        OP, CL, QU, GL, NS, EX, SY, IS, PR, PO, NU, AL, ID, IN, HY, BA, BB, B2, ZW, CM, H2, H3, JL, JV, JT,
        LF, CR, AI, CB, SG, XX, SA, BK, SP,
    };

    XTLineBreaker(uint32_t option = 0, bool korean = false) : m_option(option), m_korean(korean) {}
    void SetOption(uint32_t o) { m_option = o; }
    void SetKorean(bool k) { m_korean = k; }

    static Class LookupPropertyTable(char16_t u);
    static Class UniCharToLineBreakProperty(char16_t u);
    Class FilterLineBreakProperty(Class c) const;
    Class GetTempProperty(std::u16string_view text, size_t i) const;
    // 0 no break after the code unit at i, 1 a break allowed, 2 a break required.
    int DetermineBreakStatus(std::u16string_view text, size_t i) const;

private:
    uint32_t m_option;
    bool m_korean;
};
