#pragma once

// What the clipboard copies of script steps and of catalogue members share.

#include "importexport/ItemExList.h"
#include "importexport/ItemExchange.h"

#include "dialogs/TNTaskHandler.h"

#include "Plinth/RefCountedObj.h"
#include "Plinth/Task.h"
#include "Trellis/TN_XML_Results.h"

#include <cstdint>

namespace itemcopy {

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
