/*
 * Binds the XML list to one item class and one kind number, so that script steps and themes share
 * the same loading and creating code. Loading wraps an element that already exists, while creating
 * adds one under the parent and fills it from the source item.
 */
#pragma once

#include "importexport/XMLItemExList.h"

#include "Trellis/XMLScriptStepEx.h"
#include "Trellis/XMLScriptUtils.h"
#include "Trellis/XMLThemeEx.h"

// An XML list of one item class, which is made over the document and an
// element (true: a new element under it).
template <typename Item, unsigned Kind>
class XMLItemExListType : public XMLItemExList {
public:
    using XMLItemExList::XMLItemExList;

    bool IsContainerItemList() const override { return false; }
    unsigned GetItemTypeStrID() const override { return Kind; }
    std::unique_ptr<Vireo::ItemEx> LoadItem(Vireo::TN_XML_Result& element) override
    {
        // A script group is not an item of these lists, so it is turned away before an Item is
        // made over it.
        if (Vireo::XMLScriptUtils::IsScriptGroup(element))
            return nullptr;
        Vireo::RefCountedObjPtr<Vireo::TN_XML_Results> results(&GetResults());
        return std::make_unique<Item>(results, &element, false);
    }
    Vireo::Error CreateAndReadItem(Vireo::TN_XML_Result& parent, const Vireo::ItemEx& source) override
    {
        Vireo::RefCountedObjPtr<Vireo::TN_XML_Results> results(&GetResults());
        auto item = std::make_unique<Item>(results, &parent, true);
        Vireo::Error error = item->Read(source);
        // The item joins the list even when Read failed; the caller learns of that only from the
        // error.
        push_back(std::move(item));
        return error;
    }
};

using XMLScriptStepExList = XMLItemExListType<Vireo::XMLScriptStepEx, ItemExList::kScriptSteps>;
using XMLThemeExList = XMLItemExListType<Vireo::XMLThemeEx, ItemExList::kThemes>;
