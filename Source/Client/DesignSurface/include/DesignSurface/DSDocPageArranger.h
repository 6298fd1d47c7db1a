#pragma once

#include "DesignSurface/PaginationRecords.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Stratum/DBCursor.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vireo {
class DBSortSpec;
class TNLayout;
class TNWindowModel;
}
class DSDocLayoutPartPool;
class DSDocPreviewControllerBase;
class DSDocSlideMgr;
class IGraphics;

// Divides the window's found set, shown through its layout, into pages: a
// part table says which part prints where, the records are walked with a
// cursor of the arranger's own, and every part placed on a page becomes a
// page-part record in the preview controller's store. Arranging can stop
// after some pages and go on later from the saved state.
class DSDocPageArranger {
public:
    enum PrintStyle : int16_t { kBrowsedRecords = 1, kCurrentRecord = 2, kBlankRecord = 3 };
    enum Errors : int16_t { kErrUserAbort = 1, kErrPageTooSmall = 601, kErrBodyTooTallForColumns = 602 };
    using Clock = std::chrono::system_clock;

    // Part-table entries by (side, level): side 1 prints once before the
    // records (title header and footer, leading summaries), side 0 the rest.
    static constexpr int kMinLevel = -3, kMaxLevel = 50, kLevels = kMaxLevel - kMinLevel + 1;
    static constexpr int16_t kHeaderLevel = -3, kBodyLevel = -2, kGrandSummaryLevel = -1, kFooterLevel = 0;
    enum EntryOptions : uint8_t {
        kBreakBefore = 0x01, kBreakAfterEveryN = 0x02, kRestartNumbers = 0x04, kMayBreak = 0x08, kMeasure = 0x10,
        kDiscardRest = 0x20
    };

    DSDocPageArranger(Vireo::TNWindowModel& window, DSDocPreviewControllerBase& controller, bool preview);
    virtual ~DSDocPageArranger();
    DSDocPageArranger(const DSDocPageArranger&) = delete;
    DSDocPageArranger& operator=(const DSDocPageArranger&) = delete;

    virtual void PreLayoutPages(const Vireo::CoordRect&, int) {}
    virtual void PostLayoutPages(const Vireo::CoordRect&, int) {}
    virtual void HandlePrintError() {}
    virtual bool CanPageLayoutBeCanceled() const = 0;
    virtual void HandleUserAbort() = 0;
    virtual uint32_t GetPageLayoutTaskID() const = 0;

    // Arranges as many pages as the preview controller asks for.
    void LayoutPages(double m1, double m2, double m3, double m4, const Vireo::CoordRect& page, int limit,
        DSDocLayoutPartPool* pool);
    Vireo::Error Initiate();
    void ArrangePages();
    void InitiatePreview();
    void SetupPageVars(uint32_t page);
    Vireo::Error CheckLayout(uint32_t page);
    void BuildTable();
    // Saves or restores where arranging stands; false when nothing could be restored.
    bool SyncPreviewStateWithTempFile(bool save);
    bool GetFirstRecord();
    bool GetNextRecord();

    const Vireo::Error& GetError() const { return m_error; }
    void SetError(Vireo::Error e) { m_error = std::move(e); }
    int16_t GetPrintStyle() const { return m_printStyle; }
    void SetPrintStyle(int16_t style) { m_printStyle = style; }
    uint32_t GetLastPage() const { return m_lastPage; }
    Clock::time_point GetPrintTime() const { return m_printTime; }
    int32_t GetWindowPageNumber() const { return m_windowPageNumber; }
    Vireo::TNWindowModel& GetWindow() const { return m_window; }
    DSDocPreviewControllerBase& GetPreviewController() const { return m_controller; }
    DSDocLayoutPartPool* GetPartPool() const { return m_pool; }
    // Text is measured with it while parts are measured with their views.
    void SetReferenceGraphics(IGraphics* graphics) { m_reference = graphics; }

    struct TPartEntry& Entry(int side, int level);
    const struct TPartEntry& Entry(int side, int level) const;
    int16_t GetDeepestLevel() const { return m_deepestLevel; }

    // Fills one page: header, then the parts that fit, then the footer.
    class NextPagePrinter {
    public:
        explicit NextPagePrinter(DSDocPageArranger& arranger);
        ~NextPagePrinter();
        void PrintNextPage();

        // Where the page ends for text: body top and bottom, the top plus
        // the slack the previous page kept back, and the slack this page
        // keeps back for the line its end cuts.
        struct PageBreakArea {
            double top = 0, bottom = 0, slackTop = 0, newSlack = 0;
            bool CheckPageBreak(double lineTop, double lineBottom, int limit);
        };

    private:
        void PrintHeader();
        void FitNextPart();
        void FindNextPart();
        void ImageWhole();
        void ImageSubPart();
        bool PageBreak(bool before);
        void PrintFooter();
        // Places (image) or measures the entry's part; answers its height.
        double ImagePart(int16_t level, int side, double offset, int16_t column, const Vireo::CoordRect& rect,
            bool image, double extra = 0);
        void BuildPagePartRec(TPagePartRec& rec, const TPartEntry& entry, double offset, double extra,
            const Vireo::CoordRect& rect) const;
        void ResetCurrentNR();
        // Builds the part's views for the record: its shrinkage goes to the
        // slide manager and, for a broken part, its text's page break to
        // the page-break area.
        void MeasurePart(const TPagePartRec& rec, int16_t level, bool broken, double width);
        TPartEntry& Current();
        bool ColumnsOn() const;
        bool DownFirst() const;
        bool AcrossFirst() const;

        DSDocPageArranger& m_a;
        int64_t m_lastRowOffset = 0;
        int m_side;
        int16_t m_column = 0;
        double m_tallestBottom = 0;
        double m_headerHeight = 0;
        double m_bodyHeight;
        bool m_pageFull = false;
        PageBreakArea m_area;
        std::unique_ptr<DSDocSlideMgr> m_slides;
    };

private:
    friend class NextPagePrinter;
    const Vireo::TNLayout& Layout() const;
    bool IsSorted() const;
    const Vireo::DBSortSpec* SortSpec() const;
    void CopyCursor();
    // The row the cursor is on, as stored in page-part records.
    void CurrentRowKey(TRowKey& key) const;
    bool RestoreCursor(const TRowKey& key);
    bool OnRealRow() const;

    Vireo::TNWindowModel& m_window;
    Vireo::Error m_error;
    int16_t m_printStyle = kBrowsedRecords;
    uint64_t m_recordCounter = 1;
    std::unique_ptr<Vireo::DBCursor> m_cursor;
    Vireo::CoordRect m_pageRect {};
    Clock::time_point m_printTime;
    int16_t m_mode;
    uint32_t m_firstPageToCache = 1;
    uint32_t m_lastPageToCache = 9999;
    uint32_t m_lastPage = 0;
    int16_t m_deepestLevel = 0;
    std::vector<TPartEntry> m_partTable;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    Vireo::CoordRect m_pageFromBodyTop {};
    Vireo::CoordRect m_bodyRect {};
    int16_t m_partsOnPage = 0;
    TNextPRec m_next;
    bool m_restartPageNumbering = false;
    bool m_pageBreakPending = false;
    uint32_t m_page = 1;
    int32_t m_windowPageNumber = 1;
    int32_t m_restartFrom = 0;
    double m_y = 0;
    double m_margins[4] {};
    // With facing pages, how far a page's contents move right: none on odd
    // pages, the right margin less the left on even ones.
    double FacingPageOffset(uint64_t page) const;
    DSDocPreviewControllerBase& m_controller;
    bool m_preview;
    DSDocLayoutPartPool* m_pool = nullptr;
    IGraphics* m_reference = nullptr;
};

// The program's arranger: arranging is not cancelled, and errors are told
// through the given presenter after arranging.
class NovaDocPageArranger : public DSDocPageArranger {
public:
    using ErrorPresenter = std::function<void(const Vireo::Error&)>;
    NovaDocPageArranger(Vireo::TNWindowModel& window, DSDocPreviewControllerBase& controller, bool preview,
        ErrorPresenter presenter = {})
        : DSDocPageArranger(window, controller, preview), m_presenter(std::move(presenter))
    {
    }
    bool CanPageLayoutBeCanceled() const override { return false; }
    void HandleUserAbort() override { SetError(Vireo::Error(kErrUserAbort)); }
    uint32_t GetPageLayoutTaskID() const override { return 0; }
    void HandlePrintError() override;
    void PostLayoutPages(const Vireo::CoordRect& page, int limit) override;

private:
    ErrorPresenter m_presenter;
};
