#include "text/XTLineBreaker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const char* kTestFile = "/usr/share/unicode/auxiliary/LineBreakTest.txt";

const char* ClassName(XTLineBreaker::Class c)
{
    static const char* names[] = { "OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR", "PO", "NU", "AL", "ID", "IN", "HY", "BA", "BB",
        "B2", "ZW", "CM", "H2", "H3", "JL", "JV", "JT", "LF", "CR", "AI", "CB", "SG", "XX", "SA", "BK", "SP" };
    return names[c];
}

struct Case {
    std::u16string text;
    std::vector<bool> breakAfter;    // after each code unit but the last
    std::vector<std::string> rules;  // the rule deciding each of those positions
    std::vector<std::string> classes;
    int line = 0;
};

// Parses "× 0023 ÷ 0020 ... # × [0.3] NAME (CLASS) ..." lines.
bool Parse(const std::string& line, Case& c)
{
    auto hash = line.find('#');
    if (hash == std::string::npos || hash == 0)
        return false;
    std::istringstream in(line.substr(0, hash));
    std::string tok;
    std::vector<bool> marks;
    while (in >> tok) {
        if (tok == "\xC3\x97") marks.push_back(false);
        else if (tok == "\xC3\xB7") marks.push_back(true);
        else {
            unsigned long cp = std::stoul(tok, nullptr, 16);
            if (cp > 0xFFFF)
                return false;
            c.text.push_back(char16_t(cp));
        }
    }
    std::string comment = line.substr(hash);
    for (size_t p = 0; (p = comment.find('[', p)) != std::string::npos; ++p)
        c.rules.push_back(comment.substr(p + 1, comment.find(']', p) - p - 1));
    for (size_t p = 0; (p = comment.find('(', p)) != std::string::npos; ++p) {
        std::string cls = comment.substr(p + 1, comment.find(')', p) - p - 1);
        c.classes.push_back(cls.substr(0, cls.find('_')));
    }
    if (marks.size() != c.text.size() + 1 || c.rules.size() != marks.size())
        return false;
    c.breakAfter.assign(marks.begin() + 1, marks.end() - 1);
    c.rules = std::vector<std::string>(c.rules.begin() + 1, c.rules.end() - 1);
    return c.classes.size() == c.text.size();
}

}

// Agreement with Unicode's own test cases, restricted to the cases whose
// characters all lie in the classes the pair table decides and carry the
// same class in both data sets. Rules the pair-table method does not have
// are the deliberate differences listed below.
TEST(XTLineBreakerConformance, AgreesWithUnicodeOnPairTableCases)
{
    std::ifstream in(kTestFile);
    if (!in)
        GTEST_SKIP() << kTestFile << " is missing (package unicode-data)";
    const std::set<std::string> decided { "OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR", "PO", "NU", "AL", "ID", "IN", "HY", "BA",
        "BB", "B2", "ZW", "CM", "H2", "H3", "JL", "JV", "JT", "SP", "BK", "CR", "LF" };
    // Rules of today's algorithm that the pair table lacks or decides otherwise.
    // The rules where the pair table decides otherwise, on purpose: it has
    // no rule chains of its own beyond the table and the skipping of spaces.
    const std::set<std::string> deliberate {
        "7.02", "8.0",  // zero-width space: decided by the table, spaces after it not skipped
        "12.0",         // glue: GL allows an indirect break across spaces
        "13.01", "13.02", "14.0", "15.0", "16.0", "17.0", // spaces between OP, QU, CL, B2 and what follows:
                        // the table treats a combining mark after spaces as a class of its own
        "19.02", "21.04", "22.0", "23.12", "23.13", "24.02", "24.03", "25.01", "25.05",
        "26.01", "26.02", "26.03", "27.01", "27.02", "29.0", "30.01", // pairs whose table entries predate these rules
        "999.0",        // where today's algorithm breaks by default, the table's entries forbid some pairs
    };
    std::string line;
    int lineNo = 0, cases = 0, positions = 0, agreed = 0, unexpected = 0;
    std::map<std::string, int> differences;
    XTLineBreaker breaker;
    while (std::getline(in, line)) {
        ++lineNo;
        Case c;
        c.line = lineNo;
        if (!Parse(line, c))
            continue;
        bool usable = true;
        for (size_t i = 0; i < c.text.size() && usable; ++i) {
            std::string cls = c.classes[i] == "CM1" ? "CM" : c.classes[i];
            usable = decided.count(cls) && cls == ClassName(breaker.FilterLineBreakProperty(XTLineBreaker::UniCharToLineBreakProperty(c.text[i])));
        }
        if (!usable)
            continue;
        ++cases;
        for (size_t i = 0; i < c.breakAfter.size(); ++i) {
            ++positions;
            bool ours = breaker.DetermineBreakStatus(c.text, i) != 0;
            if (ours == c.breakAfter[i]) {
                ++agreed;
                continue;
            }
            ++differences[c.rules[i]];
            if (!deliberate.count(c.rules[i])) {
                ++unexpected;
                ADD_FAILURE() << "line " << c.line << " position " << i << " rule " << c.rules[i];
            }
        }
    }
    EXPECT_GT(cases, 1000);
    EXPECT_EQ(unexpected, 0);
    std::ostringstream summary;
    for (auto& [rule, n] : differences)
        summary << rule << ":" << n << " ";
    RecordProperty("differences", summary.str());
    std::cout << cases << " cases, " << positions << " positions, " << agreed << " agree; differences by rule: " << summary.str() << "\n";
}
