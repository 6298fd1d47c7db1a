/*
 * Turns XML text into a tree of elements and writes such a tree back as UTF-8. Parsing is event
 * driven: a handler keeps a pointer to the open element, going down at a start tag and up to the
 * parent at an end tag, and hands over the finished tree if it closed without a failure. Parents
 * own their children and children point back to the parent, which both the handler and the sibling
 * lookup rely on.
 */
#include "Trellis/TN_XML_Results.h"

#include "Trellis/TN_XML_Parser.h"

#include <algorithm>

namespace Vireo {

namespace {

// Works byte by byte on UTF-8, where the bytes of a multi-byte character can't equal the ASCII
// ones tested here. Line feeds and tabs need references in attributes because an XML parser turns
// them into spaces there. A carriage return needs one in text too, since line-end handling would
// make it a line feed.
void Escape(std::string& out, const unistring& text, bool attribute)
{
    for (char c : text.ToUTF8()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\r': out += "&#13;"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default: out += c; break;
        }
    }
}

// Builds the tree from the parser's events; a fatal error drops it.
class TreeHandler : public TN_XML_SAX_Handler {
public:
    void processStartElement(const unistring& name) override
    {
        if (m_failed)
            return;
        // No open element means that nothing has started yet or that the top element has closed;
        // in the second case another start tag is a failure.
        if (!m_current) {
            if (m_top) {
                m_failed = true;
                return;
            }
            m_top = std::make_unique<TN_XML_Result>(name);
            m_current = m_top.get();
            return;
        }
        m_current = &m_current->AppendChild(name);
    }
    void processStartElementSub(const unistring& attribute, const unistring& value) override
    {
        if (!m_failed && m_current)
            m_current->SetAttribute(attribute, value);
    }
    void characters(const unistring& text) override
    {
        if (!m_failed && m_current)
            m_current->AppendText(text);
    }
    void endElement(const unistring&) override
    {
        if (!m_failed && m_current)
            m_current = m_current->GetParent();
    }
    void fatalError(const unistring&) override { m_failed = true; }

    // An element still open at the end, or no element at all, yields null as well.
    std::unique_ptr<TN_XML_Result> Take() { return m_failed || m_current ? nullptr : std::move(m_top); }

private:
    std::unique_ptr<TN_XML_Result> m_top;
    TN_XML_Result* m_current = nullptr;
    bool m_failed = false;
};

}

const unistring* TN_XML_Result::GetAttribute(std::u16string_view name) const
{
    for (const auto& [key, value] : m_attributes)
        if (key.str() == name)
            return &value;
    return nullptr;
}

void TN_XML_Result::SetAttribute(const unistring& name, const unistring& value)
{
    // Replacing the value in place keeps names unique and leaves their order unchanged.
    for (auto& [key, old] : m_attributes) {
        if (key == name) {
            old = value;
            return;
        }
    }
    m_attributes.emplace_back(name, value);
}

TN_XML_Result* TN_XML_Result::GetNextSibling() const
{
    if (!m_parent)
        return nullptr;
    const auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    return it == siblings.end() || it + 1 == siblings.end() ? nullptr : (it + 1)->get();
}

TN_XML_Result& TN_XML_Result::AppendChild(unistring name)
{
    // Children are allocated one by one, so the returned reference stays valid when later siblings
    // make the vector grow.
    m_children.push_back(std::make_unique<TN_XML_Result>(std::move(name), this));
    return *m_children.back();
}

TN_XML_Result& TN_XML_Result::AppendCopy(const TN_XML_Result& other)
{
    TN_XML_Result& copy = AppendChild(other.m_name);
    copy.m_text = other.m_text;
    copy.m_attributes = other.m_attributes;
    for (const auto& child : other.m_children)
        copy.AppendCopy(*child);
    return copy;
}

void TN_XML_Result::Assign(const TN_XML_Result& other)
{
    // Without this test the clear below would destroy the children about to be copied.
    if (&other == this)
        return;
    m_name = other.m_name;
    m_text = other.m_text;
    m_attributes = other.m_attributes;
    m_children.clear();
    for (const auto& child : other.m_children)
        AppendCopy(*child);
}

void TN_XML_Result::Write(std::string& out) const
{
    const std::string name = m_name.ToUTF8();
    out += '<';
    out += name;
    for (const auto& [key, value] : m_attributes) {
        out += ' ';
        out += key.ToUTF8();
        out += "=\"";
        Escape(out, value, true);
        out += '"';
    }
    if (m_children.empty() && m_text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    // The element holds a single text, which goes out ahead of the children.
    Escape(out, m_text, false);
    for (const auto& child : m_children)
        child->Write(out);
    out += "</";
    out += name;
    out += '>';
}

Error TN_XML_Results::Parse(std::string_view text, uint32_t parserOptions)
{
    // Dropped first, so that a failed parse leaves no earlier tree behind.
    m_top.reset();
    if (text.size() > kMaxBytes)
        return Error(1630);
    TreeHandler handler;
    TN_XML_Parser parser(0);
    // Sets one option per bit: 5 sets options 1 and 4. The loop ends when the shift pushes the top
    // bit out and leaves 0.
    for (uint32_t bit = 1; bit; bit <<= 1)
        if (parserOptions & bit)
            parser.SetOption(bit, true);
    parser.SetContentHandler(&handler);
    if (!parser.Parse(text) || parser.HadFatalError())
        return Error(1630);
    m_top = handler.Take();
    return m_top ? Error() : Error(1630);
}

TN_XML_Result& TN_XML_Results::CreateTopElement(unistring name)
{
    m_top = std::make_unique<TN_XML_Result>(std::move(name));
    return *m_top;
}

std::string TN_XML_Results::WriteUTF8() const
{
    if (!m_top)
        return {};
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    m_top->Write(out);
    out += '\n';
    return out;
}

}
