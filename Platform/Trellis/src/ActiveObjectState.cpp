/*
 * Takes a snapshot of what is active in a window and tells whether a requested target differs from
 * it. Reset records layout, record, row, object, repetition and portal position;
 * ResolveFocusChange compares a target with those values, so its answer is as fresh as the last
 * Reset.
 */
#include "Trellis/ActiveObjectState.h"

#include "Trellis/DataEntryModel.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/ViewTargetDescriptor.h"

namespace Vireo {

void ActiveObjectState::Reset(TNWindowModel& window)
{
    m_kind = 0;
    m_key = LayoutObject::kNoObjectKey;
    m_repetition = 1;
    m_portal = LayoutObject::kNoObjectKey;
    m_portalRow = 0;
    m_layout = window.GetLayoutKey();
    m_record = window.GetCurrentRecordID();
    // Rows count from 1 here: cursor 0 is row 1, and 0 means there is no current record.
    m_rowOffset = m_record ? window.GetCursor() + 1 : 0;
    const ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    if (!active)
        return;
    m_kind = active->GetKind();
    m_key = active->GetObjectKey();
    m_repetition = active->GetRepetition();
    m_portal = active->GetPortalKey();
    m_portalRow = active->GetPortalRow();
}

bool ViewTargetDescriptor::ResolveFocusChange(const ActiveObjectState& state, LayoutObject::Key& key) const
{
    // A target row of 0 or less names no row and is not compared; another row is a change even for
    // the same object.
    if (rowOffset > 0 && rowOffset != state.GetRowOffset())
        return true;
    // No object: a change only when something is active to be left.
    if (key == LayoutObject::kNoObjectKey)
        return state.GetKind() != 0;
    return state.GetKind() == 0 || state.GetObjectKey() != key || state.GetRepetition() != repetition
        || state.GetPortalKey() != portalKey || state.GetPortalRow() != portalRow;
}

}
