#pragma once

#include "framework/CMacStatic.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// The new-report assistant's sample of a grouped report: a schematic grid
// of cells in a white, framed box.
class CGroupSampleCtrl : public XSampleControl {
    MAC_DECLARE_DYNCREATE(CGroupSampleCtrl)
public:
    static constexpr int kRows = 17, kColumns = 7;
    // Cell states: 0 white, 1 grey, 3 teal, others blue.
    enum CellState : uint8_t { kBlank = 0, kGrey = 1, kTeal = 3 };
    static constexpr double kGridWidth = 75, kGridHeight = 92;

    CGroupSampleCtrl();

    uint8_t GetCell(int row, int column) const { return m_cells[size_t(row * kColumns + column)]; }
    void SetCell(int row, int column, uint8_t state) { m_cells[size_t(row * kColumns + column)] = state; }

    void OnDraw() override;

private:
    uint16_t m_word = 0;
    std::array<std::pair<uint8_t, int32_t>, 6> m_choices {};
    std::array<uint8_t, kRows * kColumns> m_cells;
};
