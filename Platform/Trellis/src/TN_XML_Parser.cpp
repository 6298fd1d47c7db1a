/*
 * Reads an XML text with libxml2's pull reader and hands its nodes to a handler as callbacks.
 * ParseFirst checks the text and sets up the reader, ParseNext delivers one batch of nodes at a
 * time, and Parse runs both to the end. Problems in the document go through Fatal, which ends the
 * parse and tells the handler. TN_XML starts the library.
 */
#include "Trellis/TN_XML_Parser.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

namespace Vireo {

namespace {

unistring U(const xmlChar* s) { return s ? unistring::FromUTF8(reinterpret_cast<const char*>(s)) : unistring(); }

// Keeps libxml2 from reporting errors itself; ParseNext sees them as a negative result from the
// read.
void Silent(void*, xmlErrorPtr) {}

}

struct TN_XML_Parser::Reader {
    xmlTextReaderPtr r = nullptr;
    ~Reader() { if (r) xmlFreeTextReader(r); }
};

TN_XML_Parser::TN_XML_Parser(int type) : m_type(type) {}
TN_XML_Parser::~TN_XML_Parser() = default;

void TN_XML_Parser::Fatal(const std::string& message)
{
    m_fatal = true;
    m_done = true;
    if (m_handler)
        m_handler->fatalError(unistring::FromUTF8(message));
}

// Returns an error only for a missing handler or a text that is too long. The other refusals
// return no error but set m_fatal and leave m_done true, so ParseNext stops at once and Parse
// returns false.
Error TN_XML_Parser::ParseFirst(std::string_view text)
{
    // The old reader goes first, because it may still point into m_text, which is replaced below.
    m_reader.reset();
    m_fatal = false;
    m_done = true;
    m_elements = 0;
    if (!m_handler)
        return Error(1630);
    // kMaxInputBytes must fit an int, as the size is cast to one for libxml2.
    if (text.size() > kMaxInputBytes) {
        Fatal("the document is too large");
        return Error(1630);
    }
    m_text.assign(text);
    m_handler->startDocument();
    // Declarations are refused before parsing, so none is ever processed.
    if (m_text.find("<!DOCTYPE") != std::string::npos || m_text.find("<!ENTITY") != std::string::npos) {
        Fatal("document types and entities are not accepted");
        return {};
    }
    m_reader = std::make_unique<Reader>();
    m_reader->r = xmlReaderForMemory(m_text.data(), int(m_text.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | ((m_options & kSkipWhitespace) ? XML_PARSE_NOBLANKS : 0));
    if (!m_reader->r) {
        Fatal("the document cannot be read");
        return {};
    }
    xmlTextReaderSetStructuredErrorHandler(m_reader->r, Silent, nullptr);
    m_done = false;
    return {};
}

// Returns true when a full batch of kPieceSize nodes was read and more may follow. False means the
// end or an error, and m_fatal tells which.
bool TN_XML_Parser::ParseNext()
{
    if (m_done || !m_reader || !m_reader->r)
        return false;
    xmlTextReaderPtr r = m_reader->r;
    for (int n = 0; n < kPieceSize; ++n) {
        int ret = xmlTextReaderRead(r);
        if (ret == 0) {
            m_done = true;
            m_handler->endDocument();
            return false;
        }
        if (ret < 0) {
            Fatal("the document is not well-formed");
            return false;
        }
        if (xmlTextReaderDepth(r) > kMaxDepth) {
            Fatal("the document nests too deeply");
            return false;
        }
        switch (xmlTextReaderNodeType(r)) {
        case XML_READER_TYPE_ELEMENT: {
            if (++m_elements > kMaxElements) {
                Fatal("the document has too many elements");
                return false;
            }
            // Name and emptiness are read before the attributes, because moving to an attribute
            // makes the reader report on that instead.
            unistring name = U(xmlTextReaderConstName(r));
            bool empty = xmlTextReaderIsEmptyElement(r);
            if (m_handler->needProcessStartElement()) {
                m_handler->processStartElement(name);
                int count = xmlTextReaderAttributeCount(r);
                m_handler->processStartElementCount(count);
                if (m_handler->needProcessStartElementExt())
                    while (xmlTextReaderMoveToNextAttribute(r) == 1)
                        m_handler->processStartElementSub(U(xmlTextReaderConstName(r)), U(xmlTextReaderConstValue(r)));
                xmlTextReaderMoveToElement(r);
            }
            // The reader gives no end node for an element written as a single empty tag, so its
            // endElement is sent here. One with a separate closing tag gets an end node later.
            if (empty)
                m_handler->endElement(name);
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            m_handler->endElement(U(xmlTextReaderConstName(r)));
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
            m_handler->characters(U(xmlTextReaderConstValue(r)));
            break;
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
            m_handler->ignorableWhitespace(U(xmlTextReaderConstValue(r)));
            break;
        case XML_READER_TYPE_PROCESSING_INSTRUCTION:
            m_handler->processingInstruction(U(xmlTextReaderConstName(r)), U(xmlTextReaderConstValue(r)));
            break;
        case XML_READER_TYPE_ENTITY_REFERENCE:
        case XML_READER_TYPE_DOCUMENT_TYPE:
            Fatal("document types and entities are not accepted");
            return false;
        default:
            break;
        }
    }
    return true;
}

bool TN_XML_Parser::Parse(std::string_view text)
{
    if (ParseFirst(text))
        return false;
    while (ParseNext()) {
    }
    return !m_fatal;
}

Error TN_XML::Startup()
{
    if (!m_started)
        xmlInitParser();
    m_started = true;
    return {};
}

void TN_XML::Shutdown()
{
    // libxml2's own state lives for the process: other users may still parse.
    m_started = false;
}

}
