#pragma once

#include "Plinth/TextBuffer.h"

#include <string>

// The engine's index languages by their numbering.
namespace Vireo::Locale {

constexpr Type kEnglish = Type(3), kUnicode = Type(76);

// The type of a language by its engine name ("English"); kSystem when unknown.
Type GetTypeFromNonLocalizedName(const std::string& name);
// The ICU name of a language; "" (the root order) for an unknown one.
std::string GetICUName(Type type);

}
