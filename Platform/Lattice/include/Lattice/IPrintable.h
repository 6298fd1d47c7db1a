#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>

class IGraphics;
class IPrintInfo;
class IViewPrintOperation;

// What a print operation asks for its pages.
class IPrintable {
public:
    virtual ~IPrintable() = default;
    // Draws one page (from 1) into rect; false when there is no such page.
    virtual bool PrintPageInRect(IViewPrintOperation* operation, IGraphics* graphics, unsigned long page,
        const Vireo::CoordRect& rect, const Vireo::Coord3x3Matrix& matrix) = 0;
    // The page count; ok false when nothing can be printed.
    virtual uint64_t GetNumberOfPages(IPrintInfo* info, IGraphics* graphics, bool* ok) = 0;
    virtual void BeginPage() {}
    virtual void EndPage() {}
};
