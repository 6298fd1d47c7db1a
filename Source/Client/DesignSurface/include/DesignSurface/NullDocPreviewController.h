/*
 * Answers every query with a fixed value and drops every update, so code written against
 * IDocPreviewController runs with no page cache or print job state behind it.
 */
#pragma once

#include "DesignSurface/IDocPreviewController.h"

// The controller where no preview exists: it remembers nothing.
class NullDocPreviewController : public IDocPreviewController {
public:
    static constexpr int32_t kNoTargetPage = 99999999;

    void Reset(bool) override {}
    void InitiatePrintJob() override {}
    void ExitPrintJob() override {}
    // Ignores whatever SetRenderTargetPageNumber was given: setting 5 and reading back still
    // yields 99999999.
    int32_t GetRenderTargetPageNumber() const override { return kNoTargetPage; }
    void SetRenderTargetPageNumber(int32_t) override {}
    uint8_t GetPreviewFlags() const override { return 0; }
    bool HasPreviewFlags(uint8_t) const override { return false; }
    void ModifyPreviewFlags(uint8_t, uint8_t) override {}
    // A miss leaves the position unwritten, so callers must test the result before reading it.
    bool CachedPrintLayoutInfo(Vireo::HBPosition&) override { return false; }
    bool CachedPrintLayoutInfoForPage(uint32_t, Vireo::HBPosition&) override { return false; }
    // The record is neither stored nor changed; a later lookup of the same page still misses.
    void CachePagePartInfo(uint32_t, int16_t, TPagePartRec&) override {}
    uint64_t GetCachedPageCount() const override { return 0; }
    uint64_t GetLastCachedPage(bool) override { return 0; }
    bool CachedShrinkageInfoForPagePart(uint32_t, int16_t, Vireo::HBPosition&) override { return false; }
    void CacheShrinkageInfo(uint32_t, int16_t, uint32_t, TShrinkUpdateRec&) override {}
    int32_t GetCurrentPageNumber() const override { return 1; }
    bool SetCurrentPageNumber(int32_t) override { return false; }
    // Unlike the cache lookups, this writes its output, 0, even though it returns false.
    bool GetMaxPageNumber(int32_t& page) const override { page = 0; return false; }
    bool CanDecreasePageNumber() const override { return false; }
    bool CanIncreasePageNumber() const override { return false; }
};
