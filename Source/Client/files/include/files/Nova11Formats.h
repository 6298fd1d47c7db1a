#pragma once

#include "Plinth/SwapIStream.h"

#include <array>
#include <cstdint>
#include <string>

namespace Nova11 {

// The number, date and time formats of an older text-attribute record:
// 58, 90 and 60 bytes. Texts are fixed runs of UTF-16 code units, ended
// by a zero when shorter. A stream cut short leaves it failed.
struct TNumericStyle {
    static constexpr size_t kSize = 58;
    uint16_t flags = 0;
    uint8_t characterStyle = 0;
    uint8_t negativeStyle = 0;
    std::u16string currency;
    char16_t thousandsSeparator = 0;
    char16_t decimalPoint = 0;
    std::array<uint8_t, 4> negativeColor {};
    int16_t decimalDigits = 0;
    std::u16string trueText;
    std::u16string falseText;
    void Read(Vireo::SwapIStream& in);
};

struct TDateStyle {
    static constexpr size_t kSize = 90;
    uint8_t formatType = 0;
    uint8_t characterStyle = 0;
    uint8_t monthStyle = 0;
    uint8_t dayStyle = 0;
    uint16_t separatorSetting = 0;
    std::array<int32_t, 4> elements {}; // in display order
    std::array<std::u16string, 5> separators;
    void Read(Vireo::SwapIStream& in);
};

struct TTimeStyle {
    static constexpr size_t kSize = 60;
    uint16_t flags = 0;
    uint8_t characterStyle = 0;
    uint8_t hourStyle = 0;
    uint8_t minuteSecondStyle = 0;
    uint8_t more = 0;
    char16_t separator = 0;
    std::u16string amText;
    std::u16string pmText;
    std::u16string twentyFourHourText;
    void Read(Vireo::SwapIStream& in);
};

}
