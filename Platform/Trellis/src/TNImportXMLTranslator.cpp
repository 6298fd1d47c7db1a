/*
 * Imports records from an XML document taken from a file or a web address. Open fetches the bytes,
 * and OpenBytes applies a style sheet if one is set, parses the result with libxml2 and copies
 * names, types, records and line numbers into members. The parsed document is then freed, and
 * NextRecord serves the copies from m_next on, which RestartFile sets back.
 */
#include "Trellis/TNImportXMLTranslator.h"

#include "Trellis/TNRecordsXML.h"
#include "Trellis/TNTranslationData.h"

#include <libxml/parser.h>

#include <algorithm>
#include <memory>

namespace Vireo {

namespace {

struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Elements match by name and namespace together, so one without a namespace never does. Callers
// skip what does not match, such as the white space between elements.
bool Is(const xmlNode* n, const char* name)
{
    return n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST name) && n->ns
        && xmlStrEqual(n->ns->href, BAD_CAST kTNRecordsNamespace);
}

// A missing attribute gives the same empty text as an empty one. libxml2 returns a copy here,
// which has to be freed.
unistring Attribute(const xmlNode* n, const char* name)
{
    xmlChar* v = xmlGetProp(n, BAD_CAST name);
    unistring text = v ? unistring::FromUTF8(reinterpret_cast<const char*>(v)) : unistring();
    xmlFree(v);
    return text;
}

unistring Content(const xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    unistring text = v ? unistring::FromUTF8(reinterpret_cast<const char*>(v)) : unistring();
    xmlFree(v);
    return text;
}

// Names must match exactly, lower case included; an unknown or missing type is read as text.
DBDataType TypeNamed(const unistring& name)
{
    static const std::pair<const char16_t*, DBDataType> kTypes[] = { { u"number", DBDataType::kNumber },
        { u"date", DBDataType::kDate }, { u"time", DBDataType::kTime }, { u"timestamp", DBDataType::kTimestamp },
        { u"container", DBDataType::kContainer } };
    for (const auto& [n, t] : kTypes)
        if (name == n)
            return t;
    return DBDataType::kText;
}

// An address as its errors name it: the last part of its path, without
// the query, which may carry a key.
std::filesystem::path WebName(const std::string& url)
{
    // A path of /a/list.xml?k=1 is shown as list.xml, and an address with no path by its host.
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = shown.find("://");
    if (scheme != std::string::npos && shown.find('/', scheme + 3) == std::string::npos)
        return std::filesystem::path(shown.substr(scheme + 3)).filename();
    return std::filesystem::path(shown).filename();
}

}

QuadChar TNImportXMLTranslator::GetFileType() const { return TNTranslationData::FTXML; }

Error TNImportXMLTranslator::Fetch(const std::string& url, size_t limit, std::string& bytes)
{
    const std::filesystem::path name = WebName(url);
    switch (TNFetchStyleSheet(url, bytes, { limit, m_webSeconds })) {
    case TNFetchResult::kDone: return {};
    case TNFetchResult::kRefused: return Fail(kBadXML, name, 0, "only http and https addresses are read");
    case TNFetchResult::kTooLarge: return Fail(kBadXML, name, 0, "the address gives more than an import reads");
    case TNFetchResult::kTimedOut: return Fail(kBadXML, name, 0, "the address did not answer in time");
    case TNFetchResult::kUntrusted: return Fail(kBadXML, name, 0, "the server's certificate does not verify");
    case TNFetchResult::kFailed: break;
    }
    return Fail(kBadXML, name, 0, "the address cannot be read");
}

Error TNImportXMLTranslator::Open(const std::filesystem::path& path)
{
    std::string bytes;
    // A web source takes precedence, and path is then not used at all.
    if (!m_webSource.empty()) {
        // m_webLimit can lower the general size limit but not raise it.
        if (Error e = Fetch(m_webSource, std::min(m_webLimit, kMaxFileSize), bytes))
            return e;
        return OpenBytes(std::move(bytes), WebName(m_webSource));
    }
    if (Error e = ReadSource(path, kMaxFileSize, bytes))
        return e;
    return OpenBytes(std::move(bytes), path);
}

Error TNImportXMLTranslator::OpenBytes(std::string bytes, const std::filesystem::path& name)
{
    m_path = name;
    // Everything from an earlier source goes first, so a failure below leaves no old records to be
    // read.
    m_errorDetail = {};
    m_columnNames.clear();
    m_types.clear();
    m_records.clear();
    m_lines.clear();
    m_table = {};
    if (!m_styleSheet.empty() || !m_webStyleSheet.empty()) {
        std::string sheet;
        // A style sheet from the web takes precedence over one from a file.
        if (!m_webStyleSheet.empty())
            if (Error e = Fetch(m_webStyleSheet, TNFetchLimits().maxBytes, sheet))
                return e;
        const TNStyleSheetResult result = m_webStyleSheet.empty() ? TNApplyStyleSheet(m_styleSheet, bytes)
                                                                  : TNApplyStyleSheetText(sheet, bytes);
        switch (result) {
        case TNStyleSheetResult::kDone: break;
        case TNStyleSheetResult::kBadInput: return Fail(kBadXML, name, 0, "the XML is not well formed");
        case TNStyleSheetResult::kBadStyleSheet:
            return Fail(kBadXML, m_webStyleSheet.empty() ? m_styleSheet : WebName(m_webStyleSheet), 0,
                "the style sheet cannot be read or applied");
        }
    }
    // No DTD is loaded and no entity replaced: a document with a DTD is refused.
    constexpr int kParse = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // Checked again here because a style sheet can make the text larger, and xmlReadMemory takes
    // the length as an int.
    if (bytes.size() > kMaxFileSize)
        return Fail(kBadXML, name, 0, "the XML is too large");
    // The holder frees the document on every return below.
    std::unique_ptr<xmlDoc, DocFreer> doc(xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, kParse));
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        return Fail(kBadXML, name, error ? error->line : 0, "the XML is not well formed");
    }
    if (doc->intSubset || doc->extSubset)
        return Fail(kBadXML, name, 0, "the XML declares a document type, which is not read");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !Is(root, "records"))
        return Fail(kBadXML, name, root ? int64_t(xmlGetLineNo(root)) : 0, "the XML does not hold records");
    m_table = Attribute(root, "table");
    bool fields = false;
    for (const xmlNode* n = root->children; n; n = n->next) {
        if (Is(n, "fields")) {
            // Columns go by position, so a second list would shift the meaning of the values.
            if (fields)
                return Fail(kBadXML, name, xmlGetLineNo(n), "the XML names its fields twice");
            fields = true;
            for (const xmlNode* f = n->children; f; f = f->next) {
                if (!Is(f, "field"))
                    continue;
                if (m_columnNames.size() >= kMaxFields)
                    return Fail(kBadXML, name, xmlGetLineNo(f), "the XML names too many fields");
                m_columnNames.push_back(Attribute(f, "name"));
                m_types.push_back(TypeNamed(Attribute(f, "type")));
            }
        } else if (Is(n, "record")) {
            // The field list has to come before the first record.
            if (!fields)
                return Fail(kBadXML, name, xmlGetLineNo(n), "a record comes before the fields are named");
            std::vector<unistring> values;
            // Values are matched to fields by their order. Their number is not compared with the
            // field count, so a record may be shorter or longer.
            for (const xmlNode* v = n->children; v; v = v->next)
                if (Is(v, "value"))
                    values.push_back(Content(v));
            m_records.push_back(std::move(values));
            // m_lines runs parallel to m_records. After a style sheet these are lines of its
            // result, not of the source.
            m_lines.push_back(xmlGetLineNo(n));
        }
    }
    if (!fields)
        return Fail(kBadXML, name, 0, "the XML names no fields");
    m_columnCount = m_columnNames.size();
    // The names come from the field list, so m_records holds data alone and reading starts at 0.
    m_firstRowNames = true;
    return RestartFile();
}

Error TNImportXMLTranslator::NextRecord(std::vector<unistring>& values, bool& end)
{
    end = m_next >= m_records.size();
    if (end) {
        values.clear();
        return {};
    }
    m_line = m_lines[m_next];
    values = m_records[m_next++];
    return {};
}

Error TNImportXMLTranslator::RestartFile()
{
    m_next = 0;
    m_line = 0;
    return {};
}

}
