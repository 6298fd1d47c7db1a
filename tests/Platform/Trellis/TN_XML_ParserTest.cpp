/*
 * Feeds documents to the SAX parser with a handler that writes each callback down as a short
 * string, so a single vector comparison checks both content and order. One test reads a
 * well-formed document through a parser made by TN_XML; the other gives unusable documents to
 * parsers built directly and expects the events to stop at a fatal error.
 */
#include "Trellis/TN_XML_Parser.h"

#include <gtest/gtest.h>

using namespace Vireo;

namespace {

// The first character tells the events apart: "<" opens an element, ">" closes it, "'" is text,
// and an attribute is name=value. Text delivered in two pieces would show as two events and fail
// the comparison.
struct Recorder : TN_XML_SAX_Handler {
    std::vector<std::string> events;
    void Add(const std::string& s) { events.push_back(s); }
    void startDocument() override { Add("start"); }
    void endDocument() override { Add("end"); }
    void processStartElement(const unistring& n) override { Add("<" + n.ToUTF8()); }
    void processStartElementSub(const unistring& a, const unistring& v) override { Add(a.ToUTF8() + "=" + v.ToUTF8()); }
    void endElement(const unistring& n) override { Add(">" + n.ToUTF8()); }
    void characters(const unistring& t) override { Add("'" + t.ToUTF8()); }
    void fatalError(const unistring&) override { Add("fatal"); }
};

}

TEST(TN_XML_Parser, DeliversElementsAttributesAndTextInOrder)
{
    TN_XML xml;
    ASSERT_FALSE(xml.Startup());
    auto parser = xml.CreateParser(2);
    parser->SetOption(TN_XML_Parser::kSkipWhitespace, true);
    Recorder r;
    parser->SetContentHandler(&r);
    ASSERT_TRUE(parser->Parse("<svg width=\"10\" h=\"&amp;\"><g id=\"a\"><rect/></g>t\xC3\xBC</svg>"));
    EXPECT_EQ(r.events, (std::vector<std::string> { "start", "<svg", "width=10", "h=&", "<g", "id=a", "<rect", ">rect",
        ">g", "'t\xC3\xBC", ">svg", "end" }));
}

TEST(TN_XML_Parser, HostileOrBrokenDocumentsEndWithAFatalError)
{
    std::string deep;
    // Counting from 0 through kMaxDepth + 1 opens kMaxDepth + 2 elements, which is past the limit.
    for (int i = 0; i <= TN_XML_Parser::kMaxDepth + 1; ++i)
        deep += "<g>";
    const std::string cases[] = {
        "<svg><g></svg>",
        "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><svg>&b;</svg>",
        "<svg xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"file:///etc/passwd\"/>&undefined;</svg>",
        deep,
    };
    for (const auto& doc : cases) {
        TN_XML_Parser parser(2);
        Recorder r;
        parser.SetContentHandler(&r);
        EXPECT_FALSE(parser.Parse(doc)) << doc.substr(0, 60);
        EXPECT_TRUE(parser.HadFatalError());
        EXPECT_EQ(r.events.back(), "fatal") << doc.substr(0, 60);
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "end"), 0) << "no end after a fatal error";
    }
    TN_XML_Parser none(2);
    EXPECT_TRUE(none.ParseFirst("<a/>")) << "no handler";
}
