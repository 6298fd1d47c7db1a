#pragma once

#include <string_view>
#include <vector>

namespace Vireo {

// The pieces of a stored attribute text between its separators; empty
// pieces are kept, so "a,,b" has three.
inline std::vector<std::string_view> SplitText(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}
