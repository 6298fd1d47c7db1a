#include "importexport/ItemExchange.h"

#include "importexport/TNScriptStepExList.h"
#include "importexport/XMLItemExListType.h"

#include "dialogs/TNTaskHandler.h"
#include "text/XScrap.h"

#include "Plinth/Task.h"

#include <string>

namespace {

// Steps of the clipboard write.
constexpr int64_t kWriteSteps = 4;
constexpr int16_t kPasteboardRefused = 408;

Vireo::RefCountedObjPtr<Vireo::TN_XML_Results> NewDocument()
{
    return Vireo::RefCountedObjPtr<Vireo::TN_XML_Results>(new Vireo::TN_XML_Results);
}

bool Cancelled()
{
    const TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
    return ItemExList::mpTask && handler.IsAborted() && ItemExList::mpTask->IsAbortable();
}

}

void CopyItems(ItemExList& source, XMLItemExList& xml, uint32_t scrapType)
{
    if (source.empty())
        return;
    if (xml.CreateFrom(source).Code() == 1)
        return;
    ItemExList::SetTaskPhase(ItemExList::kWriteScrap, kWriteSteps, source.GetItemTypeStrID(), false, false);
    ItemExList::IncrementTaskStep(0);
    std::string bytes;
    bytes.reserve(1024);
    xml.GetAsUTF8Text(bytes);
    ItemExList::IncrementTaskStep(0);
    const int64_t size = int64_t(bytes.size());
    ItemExList::IncrementTaskStep(0);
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
    if (!result && !xml.empty())
        result = destination.CreateFrom(xml);
    ItemExList::EndTask();
    return result;
}

void CopyScriptSteps(const Vireo::ScriptStepListIter& steps, const std::vector<int16_t>& indexes)
{
    const bool ownTask = !ItemExList::mpTask;
    if (ownTask)
        BeginItemCopyTask(ItemExList::kScriptSteps);
    TNScriptStepExList source(steps, &indexes);
    if (!Cancelled()) {
        XMLScriptStepExList xml(NewDocument());
        CopyItems(source, xml, XScrap::kType_XMSS);
    }
    if (ownTask)
        EndItemTask();
}

bool CanPasteScriptSteps() { return XScrap::TestScrap(XScrap::kType_XMSS); }

Vireo::Error PasteScriptSteps(const Vireo::ScriptStepListIter& steps, int16_t position)
{
    XMLScriptStepExList xml(NewDocument());
    TNScriptStepExList destination(steps, position);
    return PasteFromScrap(xml, destination, XScrap::kType_XMSS);
}
