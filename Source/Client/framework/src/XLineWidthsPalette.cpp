#include "framework/XLineWidthsPalette.h"

#include <array>
#include <cstdint>

namespace {

const std::array<int8_t, XLineWidthsPalette::kCount>& Widths()
{
    static const std::array<int8_t, XLineWidthsPalette::kCount> widths = [] {
        std::array<int8_t, XLineWidthsPalette::kCount> w {};
        w[0] = 0;
        w[1] = -1;
        for (int i = 2; i < XLineWidthsPalette::kCount; ++i)
            w[i] = static_cast<int8_t>(i - 1);
        return w;
    }();
    return widths;
}

}

int XLineWidthsPalette::LineWidthToCmdIndex(int width)
{
    for (int i = kCount - 1; i >= 0; --i) {
        if (Widths()[i] == width)
            return i;
    }
    return -1;
}

int XLineWidthsPalette::CmdIndexToLineWidth(int index)
{
    if (index < 0 || index >= kCount)
        return 0;
    return Widths()[index];
}
