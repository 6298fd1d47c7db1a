#pragma once

#include "Lattice/IPrintInfo.h"
#include "Plinth/Error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class IGraphics;
class IGraphicsTextImplementation;
class IPrintable;

// Prints a printable's pages into a PDF document, one paper-sized page per
// page, text kept as text. The document is built in memory and written
// only once every page is drawn, so a failed or cancelled operation
// leaves no file behind.
class IViewPrintOperation {
public:
    enum Errors : int16_t { kErrCancelled = 1, kErrNothingToPrint = 2, kErrCannotWrite = 3 };

    IViewPrintOperation(IPrintable& printable, IPrintInfo& info);

    IPrintInfo& GetPrintInfo() const { return m_info; }
    void SetTextImplementation(IGraphicsTextImplementation* text) { m_text = text; }
    // Asked before each page; false cancels.
    void SetShouldContinue(std::function<bool(uint32_t page)> f) { m_continue = std::move(f); }

    // The PDF of the page range.
    Vireo::Error RunToPDF(std::string& pdf);
    // The same into a new file: error kErrCannotWrite when it exists or
    // cannot be made.
    Vireo::Error RunToPDFFile(const std::filesystem::path& path);
    uint32_t GetPagesPrinted() const { return m_printed; }
    // One page drawn as a preview shows it: the paper white, at the given
    // resolution, into a new image (null when the page cannot be drawn).
    struct ImageDeleter {
        void operator()(struct _cairo_surface* s) const;
    };
    using Image = std::unique_ptr<struct _cairo_surface, ImageDeleter>;
    Image DrawPageImage(uint32_t page, double pixelsPerPoint);
    // One page drawn into graphics the paper's size (a recording, say);
    // false when the page cannot be drawn.
    bool DrawPageInto(IGraphics& graphics, uint32_t page);

private:
    // Draws one page into graphics the paper's size; false when it cannot.
    bool DrawPage(IGraphics& graphics, uint64_t page);

    IPrintable& m_printable;
    IPrintInfo& m_info;
    IGraphicsTextImplementation* m_text = nullptr;
    std::function<bool(uint32_t)> m_continue;
    uint32_t m_printed = 0;
};
