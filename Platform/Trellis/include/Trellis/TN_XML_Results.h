#pragma once

#include "Plinth/Error.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vireo {

// Root elements of the XML that schema items travel in: a snippet whose
// type attribute names a list of objects, or the older clipboard's list.
inline constexpr char16_t kTNXML_SnippetParent[] = u"tnSnippet";
inline constexpr char16_t kTNXML_Type[] = u"type";
inline constexpr char16_t kTNXML_TNObjectList[] = u"objectList";
inline constexpr char16_t kTNXML_LegacyClipboard[] = u"steps";

// One element of a document: its name, attributes in order, the text
// directly inside it and its child elements.
class TN_XML_Result {
public:
    explicit TN_XML_Result(unistring name, TN_XML_Result* parent = nullptr)
        : m_name(std::move(name)), m_parent(parent) {}

    const unistring& GetName() const { return m_name; }
    const unistring& GetText() const { return m_text; }
    void AppendText(const unistring& text) { m_text += text; }
    // Null when absent.
    const unistring* GetAttribute(std::u16string_view name) const;
    void SetAttribute(const unistring& name, const unistring& value);
    const std::vector<std::pair<unistring, unistring>>& Attributes() const { return m_attributes; }

    TN_XML_Result* GetParent() const { return m_parent; }
    size_t ChildCount() const { return m_children.size(); }
    TN_XML_Result* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }
    // The element after this one in its parent; null for the last.
    TN_XML_Result* GetNextSibling() const;
    TN_XML_Result& AppendChild(unistring name);
    // A deep copy of another element as the last child.
    TN_XML_Result& AppendCopy(const TN_XML_Result& other);
    // Takes the other element's name, text, attributes and children.
    void Assign(const TN_XML_Result& other);

    // The element and its contents as XML text.
    void Write(std::string& out) const;

private:
    unistring m_name;
    unistring m_text;
    std::vector<std::pair<unistring, unistring>> m_attributes;
    std::vector<std::unique_ptr<TN_XML_Result>> m_children;
    TN_XML_Result* m_parent;
};

// A parsed document. Text from outside is parsed safely (no document
// types, entities or network; the parser's limits): a text that is not
// well-formed leaves the document empty.
class TN_XML_Results : public RefCountedObj {
public:
    static constexpr size_t kMaxBytes = 16 * 1024 * 1024;

    // Error 1630 for a text that is not a well-formed document (or too
    // large); the document is then empty.
    Error Parse(std::string_view text, uint32_t parserOptions = 0);
    void Clear() { m_top.reset(); }

    TN_XML_Result* GetFirstTopElement() const { return m_top.get(); }
    TN_XML_Result& CreateTopElement(unistring name);
    // The document as UTF-8 XML with its declaration; empty without an element.
    std::string WriteUTF8() const;

private:
    std::unique_ptr<TN_XML_Result> m_top;
};

}
