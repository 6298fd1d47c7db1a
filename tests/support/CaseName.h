#pragma once

#include <string>
#include <string_view>

namespace tn::test {

// A parameterised case's name from its label: the label's runs of ASCII
// letters and digits joined by underscores ("rgb(10,20,30)" is
// "rgb_10_20_30"), as the test framework allows. A label with none of them
// is "Unnamed"; two labels alike but for punctuation give the same name,
// which the framework refuses when the suite is registered.
inline std::string CaseName(std::string_view label)
{
    std::string name;
    bool gap = false;
    for (const char c : label) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "Unnamed" : name;
}

}
