// What a web viewer shows of its address: the text of a plain-text data
// address, nothing of any other kind of content.
#include "DesignSurface/NovaWebViewerView.h"

#include <gtest/gtest.h>

namespace {

TEST(WebViewerContent, OnlyPlainTextDataAddressesAreShownAsText)
{
    struct Case {
        const char* url;
        std::optional<std::string> text;
    } cases[] = {
        { "data:,Hello", "Hello" },
        { "data:text/plain,Hello%20world", "Hello world" },
        { "DATA:Text/Plain;charset=utf-8,Gr%C3%BC%C3%9Fe", "Gr\xC3\xBC\xC3\x9F" "e" },
        { "data:text/plain;base64,SGVsbG8=", "Hello" },
        { "data:;base64,SGk", "Hi" },
        // Other content is not rendered.
        { "data:text/html,<script>alert(1)</script>", std::nullopt },
        { "data:image/png;base64,iVBORw0KGgo=", std::nullopt },
        { "https://example.org/", std::nullopt },
        { "javascript:alert(1)", std::nullopt },
        // Damaged addresses give no text.
        { "data:text/plain", std::nullopt },
        { "data:,100%", std::nullopt },
        { "data:,%zz", std::nullopt },
        { "data:;base64,S", std::nullopt },
        { "data:;base64,S=GV", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NovaWebViewerView::PlainTextOfDataURL(c.url), c.text) << c.url;
}

}
