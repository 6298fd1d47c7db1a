#pragma once

#include "DesignSurface/NullDocPreviewController.h"
#include "DesignSurface/PaginationRecords.h"
#include "Stratum/HBAbstractKey.h"

#include <functional>
#include <vector>

namespace Vireo {
class TaskHandler;
}

namespace Vireo {
class HBFile;
class TNWindowModel;
}
struct TArrangerState;

// The preview controller that keeps its pagination store in the window's
// file: the arranger's state, one record per part placed on a page and the
// shrink records of each part. The store is keyed by an id no other
// controller of the process gets, and is emptied when the controller is
// made, reset and destroyed, so no stale pages outlive it.
class DSDocPreviewControllerBase : public NullDocPreviewController {
public:
    // Keys of the store.
    static constexpr uint8_t kPages = 27, kPagePartInfo = 1, kLayObjShrinkage = 2, kTemp = 3;

    DSDocPreviewControllerBase(Vireo::TNWindowModel& window, int32_t renderTargetPage);
    ~DSDocPreviewControllerBase() override;
    DSDocPreviewControllerBase(const DSDocPreviewControllerBase&) = delete;
    DSDocPreviewControllerBase& operator=(const DSDocPreviewControllerBase&) = delete;

    void Reset(bool all) override;
    void InitiatePrintJob() override;
    void ExitPrintJob() override;
    int32_t GetRenderTargetPageNumber() const override { return m_renderTarget; }
    void SetRenderTargetPageNumber(int32_t page) override { m_renderTarget = page; }
    uint8_t GetPreviewFlags() const override { return m_flags; }
    bool HasPreviewFlags(uint8_t flags) const override { return (m_flags & flags) != 0; }
    void ModifyPreviewFlags(uint8_t clear, uint8_t set) override { m_flags = uint8_t((m_flags & ~clear) | set); }
    bool CachedPrintLayoutInfo(Vireo::HBPosition& position) override;
    bool CachedPrintLayoutInfoForPage(uint32_t page, Vireo::HBPosition& position) override;
    void CachePagePartInfo(uint32_t page, int16_t part, TPagePartRec& record) override;
    uint64_t GetCachedPageCount() const override { return m_cachedPages; }
    uint64_t GetLastCachedPage(bool exact) override;
    bool CachedShrinkageInfoForPagePart(uint32_t page, int16_t part, Vireo::HBPosition& position) override;
    void CacheShrinkageInfo(uint32_t page, int16_t part, uint32_t sequence, TShrinkUpdateRec& record) override;
    int32_t GetCurrentPageNumber() const override { return m_currentPage; }
    bool SetCurrentPageNumber(int32_t page) override;
    bool GetMaxPageNumber(int32_t& page) const override;
    bool CanDecreasePageNumber() const override { return m_currentPage > 1; }
    bool CanIncreasePageNumber() const override { return !(m_maxIsFinal && m_currentPage >= m_maxPage); }

    // Set once the page count is final.
    void SetMaxPageNumber(int32_t page, bool final) { m_maxPage = page; m_maxIsFinal = final; }
    void DiscardPrintLayoutInfoCache();
    // The arranger's state between pages: saving sets the saved-state flag;
    // restoring answers false for a missing or damaged stream.
    bool SaveArrangerState(const TArrangerState& state);
    bool RestoreArrangerState(TArrangerState& state);
    // Stored records, read back only when they have exactly their size.
    bool ReadPagePartRecord(uint32_t page, int16_t part, TPagePartRec& record);
    bool ReadShrinkRecord(uint32_t page, int16_t part, uint32_t sequence, TShrinkUpdateRec& record);
    // The shrink records of a page part in recording order.
    std::vector<TShrinkUpdateRec> ReadShrinkRecords(uint32_t page, int16_t part);
    const Vireo::HBAbstractKey& GetAnchor() const { return m_anchor; }
    // Asked after each page arranged ahead: true stops there, keeping what
    // was arranged so far (the page count stays open). None by default.
    void SetArrangeCancelCheck(std::function<bool()> check) { m_arrangeCancelled = std::move(check); }
    bool ArrangingCancelled() const { return m_arrangeCancelled && m_arrangeCancelled(); }
    // The handler the arranger's engine task reports to; none by default.
    void SetTaskHandler(Vireo::TaskHandler* handler) { m_taskHandler = handler; }
    Vireo::TaskHandler* GetTaskHandler() const { return m_taskHandler; }

protected:
    Vireo::HBFile& Storage() const;

private:
    Vireo::TNWindowModel& m_window;
    Vireo::HBAbstractKey m_anchor;
    int32_t m_currentPage = 1;
    int32_t m_maxPage = 0;
    bool m_maxIsFinal = false;
    uint64_t m_cachedPages = 0;
    uint8_t m_flags = 0;
    int32_t m_renderTarget;
    std::function<bool()> m_arrangeCancelled;
    Vireo::TaskHandler* m_taskHandler = nullptr;
};
