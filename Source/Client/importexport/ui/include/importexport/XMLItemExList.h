#pragma once

#include "importexport/ItemExList.h"

#include "Plinth/RefCountedObj.h"
#include "Trellis/TN_XML_Results.h"

#include <cstddef>
#include <string>

// The XML side of an exchange: the items are the child elements of the
// document's snippet (or older clipboard) element.
class XMLItemExList : public ItemExList {
public:
    explicit XMLItemExList(Vireo::RefCountedObjPtr<Vireo::TN_XML_Results> results) : m_results(std::move(results)) {}

    // A new item for one element; null for an element of another kind.
    virtual std::unique_ptr<Vireo::ItemEx> LoadItem(Vireo::TN_XML_Result& element) = 0;
    // A new element under the parent, filled from the source item.
    virtual Vireo::Error CreateAndReadItem(Vireo::TN_XML_Result& parent, const Vireo::ItemEx& source) = 0;

    // Parses the bytes as outside text and loads their items. A text that
    // is not well-formed, or an element that is not an item of this kind,
    // gives error 1630 and no items; a document with another root gives
    // no items and no error. Error 1 when cancelled.
    Vireo::Error Load(const void* data, size_t size);
    Vireo::Error Load();
    Vireo::Error CreateFrom(ItemExList& source) override;
    // Appends the document's UTF-8 text to the buffer.
    void GetAsUTF8Text(std::string& buffer) const;

    Vireo::TN_XML_Results& GetResults() const { return *m_results; }
    Vireo::TN_XML_Result* GetCurrentNode() const { return m_current; }

private:
    Vireo::RefCountedObjPtr<Vireo::TN_XML_Results> m_results;
    Vireo::TN_XML_Result* m_current = nullptr;
};
