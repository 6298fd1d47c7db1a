#pragma once

#include <cstdint>
#include <vector>

namespace Vireo {

class TNWindowModel;

// Steps through what a list or table view of a window shows, top to
// bottom: the leading parts once, the body once per record, the trailing
// parts once. A form view shows the current record's body only. Footers and
// navigation parts are not stepped through: they do not scroll, nor does a
// header that the window shows apart above the rows.
class MultiPartIter {
public:
    explicit MultiPartIter(const TNWindowModel& window);

    // Back before the first band, with the window's parts and rows read anew.
    void Reset();
    // Moves to the next band; false at the end.
    bool Next();
    // Index of the part in the layout's part list.
    int GetPartIndex() const { return m_part; }
    // Row of the found set the band shows (from 0), -1 for parts outside the body.
    int64_t GetRow() const { return m_row; }
    // The band is the table's empty row, below the records (its row is the
    // found set's count).
    bool IsEmptyRow() const { return m_emptyRow && m_phase == kBody && m_row == m_rowCount - 1; }
    // Top of the band in view coordinates.
    int64_t GetTop() const { return m_top; }

    // Random access over the bands, counted from 0 top to bottom; each move
    // answers false, and leaves the iterator where it was, when there is no
    // such band.
    int64_t GetInstanceCount() const;
    int64_t GetAbsolute() const { return m_absolute; }
    bool SetAbsolute(int64_t index);
    // The band holding the vertical position y.
    bool SetPosition(int64_t y);
    // The body band of a found-set row (from 0).
    bool SkipToBodyPartOfRow(int64_t row);
    int GetPartHeight() const;
    // The height of every band together.
    int64_t GetDocumentHeight() const;

private:
    enum Phase { kStart, kLeading, kBody, kTrailing, kDone };
    bool Advance();
    int FindFrom(int from, bool leading) const;
    void IndexParts();
    int HeightOf(int part) const;
    int64_t LeadingHeight() const;

    std::vector<int> m_leadingParts;
    std::vector<int> m_trailingParts;
    int64_t m_absolute = -1;

    const TNWindowModel& m_window;
    Phase m_phase = kStart;
    int m_part = -1;
    int m_body = -1;
    int64_t m_row = -1;
    int64_t m_rowCount = 0;
    bool m_emptyRow = false;
    int64_t m_top = 0;
    int64_t m_nextTop = 0;
};

}
