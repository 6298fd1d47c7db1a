#pragma once

#include <array>
#include <cstdint>
#include <string>

// The names of the script steps in Japanese, simplified Chinese and Korean
// with the keys they can be typed by without an input method, one row per
// step id (0 to 184). A value may hold several keys separated by blanks.
struct JapaneseStepIndex {
    int32_t id;
    std::u16string romanised;
    std::u16string native;
    std::u16string hiragana;
    std::u16string katakana;
};

// For Chinese the key is the pinyin, for Korean the keys of the two-set
// keyboard (upper case for a shifted key).
struct StepIndex {
    int32_t id;
    std::u16string latin;
    std::u16string native;
};

constexpr size_t kStepIndexRows = 185;

extern const std::array<JapaneseStepIndex, kStepIndexRows> JapaneseStepIndices;
extern const std::array<StepIndex, kStepIndexRows> ChineseStepIndices;
extern const std::array<StepIndex, kStepIndexRows> KoreanStepIndices;
