/*
 * Moves items to and from the clipboard as XML, with progress shown through ItemExList's shared
 * task. A copy converts the source list to an XML list and writes its UTF-8 text as a scrap of the
 * given type; a paste loads that text into an XML list and creates the destination from it. The
 * script step functions supply the lists and the scrap type for these two general functions.
 */
#include "importexport/ItemExchange.h"

#include "ItemCopy.h"

#include "importexport/TNScriptStepExList.h"
#include "importexport/XMLItemExListType.h"

#include "text/XScrap.h"

#include <memory>
#include <string>
#include "Stratum/DBError.h"

namespace {

// Steps of the clipboard write.
constexpr int64_t kWriteSteps = 4;
constexpr int16_t kPasteboardRefused = 408;

}

void CopyItems(ItemExList& source, XMLItemExList& xml, uint32_t scrapType)
{
    if (source.empty())
        return;
    // Only a cancel stops the copy here; after another error, what was converted is still written.
    if (xml.CreateFrom(source).Code() == Vireo::DBErr::kCancelled)
        return;
    // The phase can't be cancelled, and kWriteSteps must match the number of IncrementTaskStep
    // calls below.
    ItemExList::SetTaskPhase(ItemExList::kWriteScrap, kWriteSteps, source.GetItemTypeStrID(), false, false);
    ItemExList::IncrementTaskStep(0);
    std::string bytes;
    bytes.reserve(1024);
    xml.GetAsUTF8Text(bytes);
    ItemExList::IncrementTaskStep(0);
    const int64_t size = int64_t(bytes.size());
    ItemExList::IncrementTaskStep(0);
    // Cleared only once the text is complete, so a cancelled conversion leaves the earlier
    // clipboard contents in place.
    XScrap::Clear();
    XScrap::PutScrap(scrapType, bytes.data(), size);
    ItemExList::IncrementTaskStep(0);
}

Vireo::Error PasteFromScrap(XMLItemExList& xml, ItemExList& destination, uint32_t scrapType)
{
    ItemExList::BeginTask(ItemExList::kPasteTask, destination.GetItemTypeStrID());
    Vireo::Error result;
    if (!XScrap::TestScrap(scrapType)) {
        result = Vireo::Error(kPasteboardRefused);
    } else {
        const std::string bytes = XScrap::GetScrapBytes(scrapType);
        if (!bytes.empty())
            result = xml.Load(bytes.data(), bytes.size());
    }
    // A scrap of the right type without bytes leaves the list empty and the result without error,
    // so nothing is created and the paste counts as done.
    if (!result && !xml.empty())
        result = destination.CreateFrom(xml);
    ItemExList::EndTask();
    return result;
}

void CopyScriptSteps(const Vireo::ScriptStepListIter& steps, const std::vector<int16_t>& indexes)
{
    itemcopy::CopyInOwnTask<XMLScriptStepExList>(ItemExList::kScriptSteps, XScrap::kType_XMSS,
        [&] { return std::make_unique<TNScriptStepExList>(steps, &indexes); });
}

bool CanPasteScriptSteps() { return XScrap::TestScrap(XScrap::kType_XMSS); }

Vireo::Error PasteScriptSteps(const Vireo::ScriptStepListIter& steps, int16_t position, const Vireo::DBFileUser* file,
    const Vireo::unistring& script)
{
    XMLScriptStepExList xml(itemcopy::NewDocument());
    TNScriptStepExList destination(steps, position);
    return itemcopy::LoggedPaste(destination.GetItemImportEventLogger(file), file, destination, script,
        [&] { return PasteFromScrap(xml, destination, XScrap::kType_XMSS); });
}
