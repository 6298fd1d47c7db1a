// The library's SAX parser, read piece by piece as its callers do, with and
// without the options they set.
#include "FuzzSupport.h"
#include "Trellis/TN_XML_Parser.h"

using namespace Vireo;

namespace {

// Depth rises at each start tag and falls at each end tag. Adding up the sizes makes the handler
// use the strings it is given.
class Counter : public TN_XML_SAX_Handler {
public:
    void processStartElement(const unistring& name) override { m_chars += name.size(); ++m_depth; }
    void processStartElementSub(const unistring& a, const unistring& v) override { m_chars += a.size() + v.size(); }
    void endElement(const unistring&) override { --m_depth; }
    void characters(const unistring& text) override { m_chars += text.size(); }
    void fatalError(const unistring&) override { m_fatal = true; }
    size_t m_chars = 0;
    int m_depth = 0;
    bool m_fatal = false;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TN_XML_Parser parser(0);
    // Only the low five bits choose options: 0xE3 sets 3.
    parser.SetOption(data[0] & 0x1F, true);
    Counter handler;
    parser.SetContentHandler(&handler);
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (parser.ParseFirst(text))
        return 0;
    while (parser.ParseNext()) {
    }
    // Text cut off inside an element may leave the depth above zero, so only more ends than starts
    // fails.
    TN_FUZZ_CHECK(handler.m_depth >= 0);
    return 0;
}
