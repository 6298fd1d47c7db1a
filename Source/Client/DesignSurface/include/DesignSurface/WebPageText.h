#pragma once

#include <string>
#include <string_view>

// Values put into the pages the program makes (names, texts, the font
// family): escaped for the place they go, so a value never becomes markup,
// script or style.
class WebPageText {
public:
    // Text and attribute values: & < > " ' escaped, control characters other
    // than tab and line feed left out; with breaks, a carriage return becomes <br/>.
    static std::string HTML(std::string_view utf8, bool breaks = false);
    // A quoted CSS string ("..."): quotes, backslashes, angle brackets and
    // line ends as CSS escapes, so it cannot close its rule or its style block.
    static std::string CSSString(std::string_view utf8);
};
