#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

namespace Vireo {
class HBPosition;
}
struct TPagePartRec;
struct TShrinkUpdateRec;

// The memory of pagination for one window: the page shown, how far
// pagination should go, and the store of what was arranged.
class IDocPreviewController {
public:
    enum PreviewFlags : uint8_t {
        kAllPagesArranged = 0x01, kStateSaved = 0x02, kLayoutError = 0x04, kArrangeToTarget = 0x08
    };

    virtual ~IDocPreviewController() = default;
    virtual void Reset(bool all) = 0;
    virtual void InitiatePrintJob() = 0;
    virtual void ExitPrintJob() = 0;
    virtual int32_t GetRenderTargetPageNumber() const = 0;
    virtual void SetRenderTargetPageNumber(int32_t page) = 0;
    virtual uint8_t GetPreviewFlags() const = 0;
    virtual bool HasPreviewFlags(uint8_t flags) const = 0;
    virtual void ModifyPreviewFlags(uint8_t clear, uint8_t set) = 0;
    // The store: false when nothing is cached (the null controller never caches).
    virtual bool CachedPrintLayoutInfo(Vireo::HBPosition& position) = 0;
    virtual bool CachedPrintLayoutInfoForPage(uint32_t page, Vireo::HBPosition& position) = 0;
    virtual void CachePagePartInfo(uint32_t page, int16_t part, TPagePartRec& record) = 0;
    virtual uint64_t GetCachedPageCount() const = 0;
    virtual uint64_t GetLastCachedPage(bool exact) = 0;
    virtual bool CachedShrinkageInfoForPagePart(uint32_t page, int16_t part, Vireo::HBPosition& position) = 0;
    virtual void CacheShrinkageInfo(uint32_t page, int16_t part, uint32_t sequence, TShrinkUpdateRec& record) = 0;
    virtual int32_t GetCurrentPageNumber() const = 0;
    virtual bool SetCurrentPageNumber(int32_t page) = 0;
    virtual bool GetMaxPageNumber(int32_t& page) const = 0;
    virtual bool CanDecreasePageNumber() const = 0;
    virtual bool CanIncreasePageNumber() const = 0;
};
