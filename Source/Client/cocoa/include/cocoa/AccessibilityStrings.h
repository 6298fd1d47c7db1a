#pragma once

#include "Plinth/unistring.h"

#include <optional>
#include <string>

// The spoken description of a named image, from the resource dictionary
// AccessibilityImageDescriptions.strings: empty while the dictionary
// cannot be read (the next call tries again), none when it has no entry.
std::optional<Vireo::unistring> GetAccessibilityStringForImage(const std::string& imageName);
