#pragma once

#include "Plinth/Error.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>

namespace Vireo {

class TNWindowModel;

// The object being edited in a window in browse or find mode.
class ActiveObjectBase {
public:
    enum Kind : uint8_t { kFieldObject = 1, kButtonObject = 2, kPanelObject = 3, kPopoverObject = 4,
        kWebViewerObject = 5, kPortalRowObject = 6 };
    enum StateFlags : uint32_t { kModified = 0x1, kHasText = 0x2, kRefreshRelated = 0x4, kExiting = 0x8 };

    ActiveObjectBase(TNWindowModel& owner, Kind kind, LayoutObject::Key key, int16_t repetition = 1)
        : m_owner(owner), m_kind(kind), m_key(key), m_repetition(repetition) {}
    virtual ~ActiveObjectBase() = default;

    TNWindowModel& Owner() const { return m_owner; }
    Kind GetKind() const { return m_kind; }
    LayoutObject::Key GetObjectKey() const { return m_key; }
    int16_t GetRepetition() const { return m_repetition; }
    LayoutObject::Key GetPortalKey() const { return m_portal; }
    int64_t GetPortalRow() const { return m_portalRow; }
    void SetPortal(LayoutObject::Key portal, int64_t row) { m_portal = portal; m_portalRow = row; }
    bool IsWebViewer() const { return m_kind == kWebViewerObject; }

    uint32_t GetStateFlags() const { return m_state; }
    bool HasStateFlag(uint32_t f) const { return (m_state & f) != 0; }
    void SetStateFlags(uint32_t f) { m_state |= f; }
    void ClearStateFlags(uint32_t f) { m_state &= ~f; }
    bool HasActiveText() const { return HasStateFlag(kHasText); }
    void SetRefreshRelated(bool b) { b ? SetStateFlags(kRefreshRelated) : ClearStateFlags(kRefreshRelated); }

    // Called when the object becomes active.
    virtual Error Enter() { return {}; }
    // Leaving the object: with commit, its edit is kept (a validation
    // error keeps the object active); without, the edit is dropped.
    virtual Error Exit(bool commit) { (void)commit; return {}; }
    // Leaves an object that does not edit data (button, panel, popover).
    virtual Error ExitNonDataEntry() { return Exit(false); }

private:
    TNWindowModel& m_owner;
    Kind m_kind;
    LayoutObject::Key m_key;
    int16_t m_repetition;
    LayoutObject::Key m_portal = LayoutObject::kNoObjectKey;
    int64_t m_portalRow = 0;
    uint32_t m_state = 0;
};

}
