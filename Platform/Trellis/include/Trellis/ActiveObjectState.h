#pragma once

#include "Trellis/LayoutObject.h"

#include <cstdint>

namespace Vireo {

class TNWindowModel;

// What a window's data entry stands on at one moment: the record and the
// object being edited, kept by keys so that it outlives the views.
class ActiveObjectState {
public:
    explicit ActiveObjectState(TNWindowModel& window) { Reset(window); }

    // Takes the window's present state again.
    void Reset(TNWindowModel& window);

    // 0 nothing active, else the active object's kind.
    int32_t GetKind() const { return m_kind; }
    LayoutObject::Key GetObjectKey() const { return m_key; }
    int16_t GetRepetition() const { return m_repetition; }
    LayoutObject::Key GetPortalKey() const { return m_portal; }
    int64_t GetPortalRow() const { return m_portalRow; }
    uint64_t GetRecordID() const { return m_record; }
    // The current record's offset from 1; 0 without one.
    int64_t GetRowOffset() const { return m_rowOffset; }
    uint32_t GetLayoutKey() const { return m_layout; }
    bool HasActiveRow() const { return m_record != 0; }

private:
    int32_t m_kind = 0;
    LayoutObject::Key m_key = LayoutObject::kNoObjectKey;
    int16_t m_repetition = 1;
    LayoutObject::Key m_portal = LayoutObject::kNoObjectKey;
    int64_t m_portalRow = 0;
    uint64_t m_record = 0;
    int64_t m_rowOffset = 0;
    uint32_t m_layout = 0;
};

}
