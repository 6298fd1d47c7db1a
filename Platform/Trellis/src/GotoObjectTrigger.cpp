/*
 * Goes to the stored object, repetition and portal row, provided the window is still on the record
 * the trigger was made with.
 */
#include "Trellis/GotoObjectTrigger.h"

#include "Trellis/DataEntryModel.h"
#include "Trellis/TNWindowModel.h"

namespace Vireo {

void GotoObjectTrigger::PerformAction(TNWindowModel& window)
{
    if (window.GetCurrentRecordID() == m_recordID && m_key != LayoutObject::kNoObjectKey)
        (void)window.GetDataEntryModel().GotoObject(m_key, m_repetition, m_portalRow);
}

}
