#pragma once

#include <cstdint>

class TNDocWindow;

// What a check walks: 1 the active field's selection (dialog), 2 a character
// range of it (silent marking), 3 every field of the current record, 4 every
// field of every record of the found set; 0 nothing.
enum TCheckTypes : int32_t {
    kCheckNone = 0,
    kCheckSelection = 1,
    kCheckRange = 2,
    kCheckRecord = 3,
    kCheckAllRecords = 4,
};

// The walk over the objects a check visits.
class SpellCheckerTraversal {
public:
    virtual ~SpellCheckerTraversal() = default;

    TCheckTypes GetCheckType() const { return m_checkType; }
    TNDocWindow* GetDocWindow() const { return m_window; }

protected:
    TCheckTypes m_checkType = kCheckNone;
    TNDocWindow* m_window = nullptr;
};
