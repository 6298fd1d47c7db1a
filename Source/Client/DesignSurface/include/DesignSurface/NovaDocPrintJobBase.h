#pragma once

#include "DesignSurface/DSDocPrintProducer.h"
#include "Lattice/IViewPrintOperation.h"
#include "Plinth/Error.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Vireo {
class TNWindowModel;
}
class IGraphicsTextImplementation;
class IGraphicsTextStyle;
class IPrintInfo;
class LayoutObjectRenderProxyManager;
class NovaLayoutObjectViewFactory;
class PageFormat;
class PrintSettings;
struct _cairo_surface;

// One print job of a window: it supplies the page arranger, the object-view
// factory, measuring graphics, the print style, the page-number offset and
// one time stamp for every page, and prints the found set into a PDF.
class NovaDocPrintJobBase : public DSDocPrintProducer {
public:
    using ErrorPresenter = std::function<void(const Vireo::Error&)>;
    // Who runs the job: a preview keeps the window in its mode, every
    // other job holds the window in the printing mode while it lives.
    enum PrintJobOriginator : int { kPrintCommand = 0, kPreview = 1 };
    // The mode a preview job saves: none.
    static constexpr int16_t kNoSavedMode = 7;

    NovaDocPrintJobBase(Vireo::TNWindowModel& window, DSDocPreviewControllerBase& controller,
        LayoutObjectRenderProxyManager& manager, IGraphicsTextImplementation* text,
        std::unique_ptr<IGraphicsTextStyle> plainText, PrintJobOriginator originator = kPrintCommand);
    ~NovaDocPrintJobBase() override;
    NovaDocPrintJobBase(const NovaDocPrintJobBase&) = delete;
    NovaDocPrintJobBase& operator=(const NovaDocPrintJobBase&) = delete;

    void SetPrintStyle(int16_t style) { m_style = style; }
    void SetPageNumberingOffset(int32_t offset) { m_offset = offset; }
    void SetErrorPresenter(ErrorPresenter presenter) { m_presenter = std::move(presenter); }
    // Asked before each page; false cancels the job.
    void SetShouldContinue(std::function<bool(uint32_t)> f) { m_continue = std::move(f); }
    using TableHeaderFactory = std::function<Vireo::RefCountedObjPtr<IView>(double width)>;
    void SetTableHeaderFactory(TableHeaderFactory f) { m_tableHeader = std::move(f); }
    // Rebuilds what the window shows of its layout once the job has given
    // the window its mode back.
    void SetLayoutRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }
    PrintJobOriginator GetOriginator() const { return m_originator; }
    int16_t GetSavedUserMode() const { return m_savedMode; }

    // The paper, margins, scale and page range a file's page format and
    // print settings give.
    static void SetUpPrintInfo(IPrintInfo& info, const PageFormat& format, const PrintSettings* settings);

    // The PDF of the job's pages; nothing is kept of a failed or cancelled job.
    Vireo::Error PrintToPDF(IPrintInfo& info, std::string& pdf);
    Vireo::Error PrintToPDFFile(IPrintInfo& info, const std::filesystem::path& path);
    // One page as the preview shows it, at the given pixels per point.
    IViewPrintOperation::Image PreviewPageImage(IPrintInfo& info, uint32_t page, double pixelsPerPoint);
    // One page drawn into graphics the paper's size; false when it cannot be.
    bool PreviewPageInto(IPrintInfo& info, uint32_t page, IGraphics& graphics);
    uint32_t GetPagesPrinted() const { return m_printed; }
    // True while any job draws its pages.
    static bool IsPrintJobInProgress() { return sInProgress > 0; }

    DSDocPageArranger* AcquireDocPageArranger(Vireo::TNWindowModel& window, DSDocPreviewControllerBase& controller,
        bool preview) override;
    void ReleaseDocPageArranger(DSDocPageArranger* arranger) override;
    LayoutObjectViewFactory* AcquireLOVFactory() override;
    void ReleaseLOVFactory(LayoutObjectViewFactory*) override {}
    IGraphics* AcquireReferenceGraphics() override { return m_reference.get(); }
    void ReleaseReferenceGraphics(IGraphics*) override {}
    const IGraphicsTextStyle* GetPlainTextStyle() const override { return m_plainText.get(); }
    int16_t GetDocPrintStyle() const override { return m_style; }
    int32_t GetPageNumberingOffset() const override { return m_offset; }
    void GetPrintTimeStamp(std::chrono::system_clock::time_point& stamp) const override { stamp = m_stamp; }
    Vireo::RefCountedObjPtr<IView> CreateTableHeaderViewForPrinting(double width) override
    {
        return m_tableHeader ? m_tableHeader(width) : Vireo::RefCountedObjPtr<IView> {};
    }

private:
    Vireo::Error Run(IPrintInfo& info, const std::function<Vireo::Error(IViewPrintOperation&)>& output);

    Vireo::TNWindowModel& m_window;
    DSDocPreviewControllerBase& m_controller;
    LayoutObjectRenderProxyManager& m_manager;
    std::unique_ptr<NovaLayoutObjectViewFactory> m_factory;
    std::unique_ptr<DSDocPageArranger> m_arranger;
    _cairo_surface* m_surface;
    struct _cairo* m_cr;
    std::unique_ptr<IGraphics> m_reference;
    std::unique_ptr<IGraphicsTextStyle> m_plainText;
    int16_t m_style = 1;
    int32_t m_offset = 0;
    std::chrono::system_clock::time_point m_stamp;
    ErrorPresenter m_presenter;
    std::function<bool(uint32_t)> m_continue;
    TableHeaderFactory m_tableHeader;
    std::function<void()> m_refresh;
    PrintJobOriginator m_originator;
    int16_t m_savedMode = kNoSavedMode;
    uint32_t m_printed = 0;
    static int sInProgress;
};
