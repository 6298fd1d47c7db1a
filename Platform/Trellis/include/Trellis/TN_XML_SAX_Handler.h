#pragma once

#include "Plinth/unistring.h"

namespace Vireo {

// The content handler of the library's XML parser. Names and values arrive
// as UTF-16; an element's attributes follow its start one by one.
class TN_XML_SAX_Handler {
public:
    virtual ~TN_XML_SAX_Handler() = default;

    virtual void startDocument() {}
    virtual void resetDocument() {}
    virtual void endDocument() {}
    // Whether the handler wants the element starts and their attributes.
    virtual bool needProcessStartElement() { return true; }
    virtual bool needProcessStartElementExt() { return true; }
    virtual void processStartElement(const unistring& name) { (void)name; }
    virtual void processStartElementSub(const unistring& attribute, const unistring& value) { (void)attribute; (void)value; }
    // The number of attributes of the element just started.
    virtual void processStartElementCount(int count) { (void)count; }
    virtual void endElement(const unistring& name) { (void)name; }
    virtual void characters(const unistring& text) { (void)text; }
    virtual void ignorableWhitespace(const unistring& text) { (void)text; }
    virtual void processingInstruction(const unistring& target, const unistring& data) { (void)target; (void)data; }
    virtual void warning(const unistring& message) { (void)message; }
    virtual void error(const unistring& message) { (void)message; }
    // The document cannot be read further; parsing stops after this call.
    virtual void fatalError(const unistring& message) { (void)message; }
    // External entities are never loaded; the answer is ignored.
    virtual const void* resolveEntity(const unistring& publicID, const unistring& systemID)
    {
        (void)publicID; (void)systemID;
        return nullptr;
    }
};

}
