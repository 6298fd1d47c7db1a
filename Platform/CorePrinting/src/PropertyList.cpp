/*
 * Writes a dictionary as an XML property list and reads one back through libxml2. On the way out
 * the type of a value picks the element name, and on the way in the name picks the type, so types
 * survive the round trip. The limits on bytes and entries are applied by Read, not by Write. Read
 * fills the dictionary as it goes, so after a failure it may hold some entries and must not be
 * used.
 */
#include "PropertyList.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstring>
#include <memory>

namespace PropertyList {

namespace {

constexpr size_t kMaxBytes = 64 * 1024;
constexpr size_t kMaxEntries = 64;

// U+FFFE, U+FFFF and the surrogates are no characters of XML: a parser
// refuses the whole document for one of them.
bool NotAnXMLCharacter(const std::string& text, size_t i)
{
    // These characters all take three bytes in UTF-8, so a shorter rest cannot hold one.
    if (i + 2 >= text.size())
        return false;
    const auto a = uint8_t(text[i]), b = uint8_t(text[i + 1]), c = uint8_t(text[i + 2]);
    // EF BF BE and EF BF BF are U+FFFE and U+FFFF. After ED, a second byte from A0 up begins a
    // surrogate: ED A0 80 is U+D800, while ED 9F BF is U+D7FF and stays.
    return (a == 0xEF && b == 0xBF && (c == 0xBE || c == 0xBF)) || (a == 0xED && b >= 0xA0);
}

void Escape(std::string& out, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (NotAnXMLCharacter(text, i)) {
            // Two bytes here and one from the loop drop the whole character.
            i += 2;
            continue;
        }
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        // A parser reads a bare return as a line feed.
        case '\r': out += "&#13;"; break;
        // Bytes of multi-byte characters are 0x80 or more and pass one by one. The cast below
        // matters where char is signed, as they would otherwise be negative and be dropped as
        // controls.
        default:
            // Other controls cannot stand in XML at all.
            if (uint8_t(c) >= 0x20 || c == '\t' || c == '\n')
                out += c;
        }
    }
}

std::string Text(xmlNode* node)
{
    // The content is a copy made by libxml2 and has to be released with xmlFree.
    std::unique_ptr<xmlChar, decltype(xmlFree)> content(xmlNodeGetContent(node), xmlFree);
    return content ? reinterpret_cast<const char*>(content.get()) : std::string();
}

bool Named(xmlNode* node, const char* name)
{
    return node && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Starts with the given node itself, so callers pass the next one to move on. It steps over the
// line breaks and tabs that Write puts between elements, which the parser keeps as text nodes.
xmlNode* NextElement(xmlNode* node)
{
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

bool ParseValue(xmlNode* node, Value& value)
{
    const std::string text = Text(node);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (Named(node, "integer")) {
        int64_t v = 0;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        value = v;
        // The whole text must be the number: "12" passes, while "12 ", "12x" and an empty element
        // are refused.
        return ec == std::errc() && ptr == end;
    }
    if (Named(node, "real")) {
        double v = 0;
        auto [ptr, ec] = std::from_chars(begin, end, v);
        value = v;
        return ec == std::errc() && ptr == end;
    }
    if (Named(node, "string")) {
        value = text;
        return true;
    }
    if (Named(node, "true") || Named(node, "false")) {
        value = Named(node, "true");
        return true;
    }
    return false;
}

}

std::vector<uint8_t> Write(const Dict& dict)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : dict) {
        out += "\t<key>";
        Escape(out, key);
        out += "</key>\n\t";
        if (const auto* i = std::get_if<int64_t>(&value)) {
            out += "<integer>" + std::to_string(*i) + "</integer>";
        } else if (const auto* r = std::get_if<double>(&value)) {
            char buf[32];
            // Gives the shortest text that reads back as the same double, whatever the locale.
            // 100.0 becomes "100", and the real element is what keeps it from returning as an
            // integer.
            auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, *r);
            out += "<real>" + std::string(buf, ec == std::errc() ? ptr : buf) + "</real>";
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            out += "<string>";
            Escape(out, *s);
            out += "</string>";
        } else {
            out += std::get<bool>(value) ? "<true/>" : "<false/>";
        }
        out += "\n";
    }
    out += "</dict>\n</plist>\n";
    return { out.begin(), out.end() };
}

bool Read(const std::vector<uint8_t>& data, Dict& dict)
{
    dict.clear();
    // The size limit also keeps the cast to int below from overflowing.
    if (data.empty() || data.size() > kMaxBytes)
        return false;
    // No network, no DTD, no entities replaced.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(reinterpret_cast<const char*>(data.data()), int(data.size()), nullptr, nullptr, options),
        &xmlFreeDoc);
    if (!doc)
        return false;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Named(root, "plist"))
        return false;
    xmlNode* body = NextElement(root->children);
    // A second element beside the dictionary is refused as well.
    if (!Named(body, "dict") || NextElement(body->next))
        return false;
    for (xmlNode* key = NextElement(body->children); key; key = NextElement(key->next)) {
        xmlNode* value = NextElement(key->next);
        Value v;
        // The entry limit is tested before the insertion, so 64 entries pass and any further pair
        // is refused, even one that repeats a key.
        if (!Named(key, "key") || !value || !ParseValue(value, v) || dict.size() >= kMaxEntries)
            return false;
        // A repeated key replaces the earlier value.
        dict[Text(key)] = std::move(v);
        // Continues from the value, so that the loop's own step lands on the next key.
        key = value;
    }
    return true;
}

}
