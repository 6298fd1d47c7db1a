#pragma once

#include "Trellis/FieldLayoutObject.h"

#include <string>

class TNDocWindow;

// Another vendor's Japanese input methods are recorded under one type; its
// half-width mode stands in for the roman input mode where the system has
// none.
inline constexpr const char kOtherJapaneseInputMethodType[] = "org.tablinum.inputmethod.other-japanese";
inline constexpr const char kOtherJapaneseHalfWidthModeID[] = "com.vendor.inputmethod.Japanese.HalfWidthRoman";

// Selects the keyboard input source a field's input mode asks for, the
// language (an ICU locale name, "" for none) for the field's language; true
// when there is nothing to do or the source was selected.
bool DoSetIMEMode(TNDocWindow& window, Vireo::InputMethodModeValues mode, const std::string& language);
