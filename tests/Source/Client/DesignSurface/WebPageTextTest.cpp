// Values in the program's pages stay values: a page made with them is HTML
// that xmllint reads back to the same text, whatever the name holds.
#include "CommandOutput.h"
#include "TempDir.h"

#include "DesignSurface/WebPageText.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(WebPageText, ValuesAreEscapedForTheirPlace)
{
    struct Case {
        // The CSS form brings its own quotes and writes a special character as a backslash, its
        // hex code and a space. That space ends the code: without it the b after \3C would be read
        // as one more hex digit. A space of the value's own follows as a second one. In the HTML
        // form the return and the \x01 drop out; the call after the loop asks for a break instead.
        std::string value, html, css;
    } cases[] = {
        { "plain", "plain", "\"plain\"" },
        { "a \"quoted\" & 'single' <b>", "a &quot;quoted&quot; &amp; &#39;single&#39; &lt;b&gt;",
            "\"a \\22 quoted\\22  \\26  'single' \\3C b\\3E \"" },
        { "100% #1", "100% #1", "\"100% #1\"" },
        { "line\rnext\x01", "linenext", "\"line\\D next\\1 \"" },
        { "Dejavu\"; } body { color: red", "Dejavu&quot;; } body { color: red", "\"Dejavu\\22 ; } body { color: red\"" },
        { "</style><script>", "&lt;/style&gt;&lt;script&gt;", "\"\\3C /style\\3E \\3C script\\3E \"" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebPageText::HTML(c.value), c.html) << c.value;
        EXPECT_EQ(WebPageText::CSSString(c.value), c.css) << c.value;
    }
    EXPECT_EQ(WebPageText::HTML("a\rb", true), "a<br/>b");
}

TEST(WebPageText, APageOfEscapedValuesReadsBackWhole)
{
    tn::test::TempDir dir;
    for (const std::string name : { std::string("Report \"final\" #3 100%.pdf"), std::string("<img src=x onerror=alert(1)>"),
             std::string("a & b's </p>") }) {
        // The name is put in three places with different rules: a CSS string, an attribute and the
        // running text.
        const std::string page = "<!DOCTYPE html><html><head><style>body { font-family: "
            + WebPageText::CSSString(name) + "; }</style></head><body><p title=\"" + WebPageText::HTML(name) + "\">"
            + WebPageText::HTML(name) + "</p></body></html>";
        const auto file = dir / "page.html";
        std::ofstream(file, std::ios::trunc) << page;
        const std::string path = "'" + file.string() + "'";
        // Standard error is what counts here, and empty means xmllint had no complaint.
        EXPECT_EQ(tn::test::CommandOutput("xmllint --html --noout " + path + " 2>&1"), "") << name;
        EXPECT_EQ(tn::test::CommandOutput("xmllint --html --xpath 'string(//p)' " + path + " 2>/dev/null"), name + "\n");
        EXPECT_EQ(tn::test::CommandOutput("xmllint --html --xpath 'string(//p/@title)' " + path + " 2>/dev/null"), name + "\n");
        // The second name would become an img element if its opening bracket got through.
        EXPECT_EQ(tn::test::CommandOutput("xmllint --html --xpath 'count(//img|//script)' " + path + " 2>/dev/null"), "0\n");
    }
}

}
