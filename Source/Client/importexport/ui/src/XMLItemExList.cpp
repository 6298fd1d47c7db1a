/*
 * Converts between an XML document and a list of items. Loading parses the bytes into m_results
 * and then makes an item of each child of the top element; creating goes the other way and adds
 * elements to the same tree, which can then be written out as UTF-8. m_current links the two: it
 * marks the element where the next parameterless Load starts, and null makes that Load find and
 * check the top element itself.
 */
#include "importexport/XMLItemExList.h"

#include "Trellis/TN_XML_Parser.h"
#include "Trellis/XMLScriptUtils.h"
#include "Stratum/DBError.h"

namespace {

// The legacy form is known by its name alone; a snippet must also carry the object list type, and
// one without a type attribute is refused.
bool Accepted(const Vireo::TN_XML_Result& top)
{
    if (top.GetName().str() == Vireo::kTNXML_LegacyClipboard)
        return true;
    const Vireo::unistring* type = top.GetAttribute(Vireo::kTNXML_Type);
    return top.GetName().str() == Vireo::kTNXML_SnippetParent && type && type->str() == Vireo::kTNXML_TNObjectList;
}

}

Vireo::Error XMLItemExList::Load(const void* data, size_t size)
{
    SetTaskPhase(kReadScrap, 2, GetItemTypeStrID(), false, true);
    IncrementTaskStep(GetItemTypeStrID());
    using Parser = Vireo::TN_XML_Parser;
    const uint32_t options = Parser::kNamespaces | Parser::kContinueAfterError | Parser::kValidationOff
        | Parser::kSkipWhitespace | Parser::kStrictLimits;
    // A leftover element would make Load() start there and skip the check of the new top element.
    m_current = nullptr;
    if (Vireo::Error e = m_results->Parse(std::string_view(static_cast<const char*>(data), size), options))
        return e;
    if (!IncrementTaskStep(GetItemTypeStrID()))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    return Load();
}

Vireo::Error XMLItemExList::Load()
{
    SetTaskPhase(kLoadSource, 0, GetItemTypeStrID(), false, true);
    if (!m_current) {
        Vireo::TN_XML_Result* top = m_results->GetFirstTopElement();
        // A document of another kind is not an error: the list just stays empty.
        if (!top || !Accepted(*top))
            return {};
        m_current = top->GetFirstChild();
    }
    for (Vireo::TN_XML_Result* element = m_current; element; element = element->GetNextSibling()) {
        std::unique_ptr<Vireo::ItemEx> item = LoadItem(*element);
        // A group of scripts and its contents hold no items of a list.
        if (!item && Vireo::XMLScriptUtils::IsScriptGroup(*element)) {
            // Steps over the group here and over the sibling after it through the loop: in group,
            // contents, script, the next element looked at is the script.
            element = element->GetNextSibling();
            if (!IncrementTaskStep(GetItemTypeStrID()))
                return Vireo::Error(Vireo::DBErr::kCancelled);
            // Has to leave the loop, as continuing would call GetNextSibling on null.
            if (!element)
                break;
            continue;
        }
        // Nothing of a document with a damaged item is taken.
        if (!item || !item->IsValid()) {
            clear();
            return Vireo::Error(1630);
        }
        push_back(std::move(item));
        if (!IncrementTaskStep(GetItemTypeStrID()))
            return Vireo::Error(Vireo::DBErr::kCancelled);
    }
    return {};
}

Vireo::Error XMLItemExList::CreateFrom(ItemExList& source)
{
    SetTaskPhase(kCreateDest, int64_t(source.size()), GetItemTypeStrID(), IsContainerItemList(), true);
    Vireo::TN_XML_Result* top = m_results->GetFirstTopElement();
    if (!top) {
        // Uses the name and type that Accepted asks for, so the result can be loaded again.
        top = &m_results->CreateTopElement(Vireo::unistring(Vireo::kTNXML_SnippetParent));
        top->SetAttribute(Vireo::unistring(Vireo::kTNXML_Type), Vireo::unistring(Vireo::kTNXML_TNObjectList));
    }
    Vireo::Error result;
    for (const auto& item : source) {
        Vireo::Error e = CreateAndReadItem(*top, *item);
        if (e && !result)
            result = e;
        // Only a cancel ends the loop; after other errors the remaining items are still tried, and
        // the first error is returned.
        if (e.Code() == Vireo::DBErr::kCancelled)
            break;
        if (!IncrementTaskStep(GetItemTypeStrID())) {
            result = Vireo::Error(Vireo::DBErr::kCancelled);
            break;
        }
    }
    // Lets a following Load() walk the elements just built.
    m_current = top->GetFirstChild();
    return result;
}

// Appends, so text already in the buffer stays in front.
void XMLItemExList::GetAsUTF8Text(std::string& buffer) const { buffer += m_results->WriteUTF8(); }
