#pragma once

// What the clipboard copies of script steps and of catalogue members share.

#include "importexport/ItemExList.h"
#include "importexport/ItemExchange.h"

#include "dialogs/TNTaskHandler.h"

#include "Plinth/RefCountedObj.h"
#include "Plinth/Task.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBResource.h"
#include "Trellis/ItemImportEventLogger.h"
#include "Trellis/TN_XML_Results.h"

#include <cstdint>
#include "Stratum/DBError.h"

namespace itemcopy {

constexpr int16_t kStrings = 329;
constexpr int16_t kPasting = 1219, kCompleted = 1221, kFailed = 1222;

inline Vireo::unistring KindName(const ItemExList& list)
{
    return Vireo::DBResource::GetResourceString(kStrings, int16_t(list.GetItemTypeStrID()));
}

inline void LogOutcome(Vireo::ItemImportEventLogger& logger, const Vireo::Error& result)
{
    logger.SetCancelled(result.Code() == Vireo::DBErr::kCancelled);
    if (result && result.Code() != Vireo::DBErr::kCancelled)
        logger.LogError(result);
    logger.LogMessage(result ? kFailed : kCompleted);
}

// A paste as one logged operation: the file's name, the kind pasted, the
// item pasted into (when named) for the paste's own lines, the outcome.
template <typename Paste>
Vireo::Error LoggedPaste(Vireo::ItemImportEventLogger* logger, const Vireo::DBFileUser* file,
    const ItemExList& destination, const Vireo::unistring& into, Paste paste)
{
    if (logger) {
        logger->SetItemName(file->GetName());
        logger->LogMessage(kPasting, KindName(destination));
        if (!into.empty())
            logger->PushItemName(into);
    }
    const Vireo::Error result = paste();
    if (logger) {
        if (!into.empty())
            logger->PopItemName();
        LogOutcome(*logger, result);
    }
    return result;
}

inline Vireo::RefCountedObjPtr<Vireo::TN_XML_Results> NewDocument()
{
    return Vireo::RefCountedObjPtr<Vireo::TN_XML_Results>(new Vireo::TN_XML_Results);
}

inline bool Cancelled()
{
    const TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
    return ItemExList::mpTask && handler.IsAborted() && ItemExList::mpTask->IsAbortable();
}

// A copy under a task of its own unless one runs: the source is loaded,
// and unless cancelled then, written to the clipboard.
template <typename XMLList, typename MakeSource>
void CopyInOwnTask(unsigned kind, uint32_t scrapType, MakeSource makeSource)
{
    const bool ownTask = !ItemExList::mpTask;
    if (ownTask)
        BeginItemCopyTask(kind);
    auto source = makeSource();
    if (!Cancelled()) {
        XMLList xml(NewDocument());
        CopyItems(*source, xml, scrapType);
    }
    if (ownTask)
        EndItemTask();
}

}
