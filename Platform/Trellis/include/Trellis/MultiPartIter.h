#pragma once

#include <cstdint>

namespace Vireo {

class TNWindowModel;

// Steps through what a list or table view of a window shows, top to
// bottom: the leading parts once, the body once per record, the trailing
// parts once. A form view shows the current record's body only. Footers and
// navigation parts are not stepped through: they do not scroll.
class MultiPartIter {
public:
    explicit MultiPartIter(const TNWindowModel& window);

    // Moves to the next band; false at the end.
    bool Next();
    // Index of the part in the layout's part list.
    int GetPartIndex() const { return m_part; }
    // Row of the found set the band shows (from 0), -1 for parts outside the body.
    int64_t GetRow() const { return m_row; }
    // Top of the band in view coordinates.
    int64_t GetTop() const { return m_top; }

private:
    enum Phase { kStart, kLeading, kBody, kTrailing, kDone };
    bool Advance();
    int FindFrom(int from, bool leading) const;

    const TNWindowModel& m_window;
    Phase m_phase = kStart;
    int m_part = -1;
    int m_body = -1;
    int64_t m_row = -1;
    int64_t m_rowCount = 0;
    int64_t m_top = 0;
    int64_t m_nextTop = 0;
};

}
