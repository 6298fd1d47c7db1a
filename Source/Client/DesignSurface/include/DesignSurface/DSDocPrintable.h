#pragma once

#include "Lattice/IPrintable.h"

#include <cstdint>
#include <memory>

namespace Vireo {
class TNWindowModel;
}
class DSDocLayoutPartPool;
class DSDocPreviewControllerBase;
class DSDocPrintProducer;
class LayoutObjectRenderProxyManager;
struct TPagePartRec;

// The printable of a window's found set: pages are arranged through the
// producer's page arranger into the preview controller's store, and each
// page is drawn by building, for every part placed on it, a one-part
// layout view bound to the part's record.
class DSDocPrintable : public IPrintable {
public:
    DSDocPrintable(Vireo::TNWindowModel& window, DSDocPrintProducer& producer, DSDocPreviewControllerBase& controller,
        LayoutObjectRenderProxyManager& manager);
    ~DSDocPrintable() override;

    bool PrintPageInRect(IViewPrintOperation* operation, IGraphics* graphics, unsigned long page,
        const Vireo::CoordRect& rect, const Vireo::Coord3x3Matrix& matrix) override;
    uint64_t GetNumberOfPages(IPrintInfo* info, IGraphics* graphics, bool* ok) override;

    // The layout-view flags of a print style.
    static uint32_t ViewFlagsForStyle(int16_t style);
    DSDocLayoutPartPool& GetPartPool() const { return *m_pool; }

private:
    // What of the page no part covers, in the page's coordinates, and the
    // last part above it.
    struct BlankArea {
        Vireo::CoordRect rect {};
        int16_t lastPartIndex = -1;
    };
    BlankArea FindBlankArea(uint32_t page, const Vireo::CoordRect& bounds) const;
    void PrintPart(IGraphics& graphics, const TPagePartRec& rec, uint32_t page, int16_t number,
        const Vireo::CoordRect& area, const Vireo::Coord3x3Matrix& matrix, uint32_t flags, const BlankArea* blank);

    Vireo::TNWindowModel& m_window;
    DSDocPrintProducer& m_producer;
    uint64_t m_pageCount = 0;
    DSDocPreviewControllerBase& m_controller;
    LayoutObjectRenderProxyManager& m_manager;
    std::unique_ptr<DSDocLayoutPartPool> m_pool;
};
