#pragma once

// The line widths of the line-width menus: index 0 holds 0, index 1 holds
// -1 (no line), indexes 2 to 13 the widths 1 to 12.
class XLineWidthsPalette {
public:
    static constexpr int kCount = 14;

    // The highest index holding the width; -1 when none does.
    static int LineWidthToCmdIndex(int width);
    // The width at an index from 0 to 13; 0 outside.
    static int CmdIndexToLineWidth(int index);
};
