/*
 * Prints the pages of a printable object as PDF data, as a PDF file or as the image of one page.
 * RunToPDF walks a page range and DrawPageInto draws a single page on a graphics it is given; both
 * end in DrawPage, which places the page on the paper. The text implementation is lent to the
 * graphics only for the time of drawing. RunToPDFFile writes out what RunToPDF has finished in
 * memory.
 */
#include "Lattice/IViewPrintOperation.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IPrintable.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}

IViewPrintOperation::IViewPrintOperation(IPrintable& printable, IPrintInfo& info) : m_printable(printable), m_info(info) {}

bool IViewPrintOperation::DrawPage(IGraphics& graphics, uint64_t page)
{
    const Vireo::CoordRect area = m_info.GetPrintableRect();
    const double scale = m_info.GetScale();
    m_printable.BeginPage();
    graphics.SaveState();
    graphics.Translate(area.left, area.top);
    graphics.Scale(scale, scale);
    // The printable draws in its own units: an area 500 wide at scale 0.5 gives it 1000 to fill.
    // With area.left at 50, the clip below starts at -100, which lands on the paper's edge, as 50
    // - 100 * 0.5 = 0.
    const Vireo::CoordRect rect { 0, 0, area.width / scale, area.height / scale };
    // The printable may move a page within the paper (facing pages), never off it.
    const Vireo::CoordSize paper = m_info.GetPaperSize();
    graphics.ClipToRect({ -area.left / scale, -area.top / scale, paper.width / scale, paper.height / scale });
    const bool drawn = m_printable.PrintPageInRect(this, &graphics, page, rect,
        Vireo::Coord3x3Matrix::Translation(area.left, area.top));
    graphics.RestoreState();
    m_printable.EndPage();
    return drawn;
}

void IViewPrintOperation::ImageDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

IViewPrintOperation::Image IViewPrintOperation::DrawPageImage(uint32_t page, double pixelsPerPoint)
{
    const Vireo::CoordSize paper = m_info.GetPaperSize();
    // Rounded up so that part of a pixel is not cut off: 595 points at 1.5 make 892.5, so 893.
    const int w = int(std::ceil(paper.width * pixelsPerPoint)), h = int(std::ceil(paper.height * pixelsPerPoint));
    Image image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    cairo_t* cr = cairo_create(image.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
    bool drawn = false;
    {
        IGraphics graphics(cr, paper.width, paper.height);
        graphics.SetPrinting(true);
        drawn = DrawPageInto(graphics, page);
    }
    cairo_destroy(cr);
    if (!drawn)
        image.reset();
    return image;
}

// The graphics belongs to the caller, so its text implementation and printing flag are put back
// whether or not the page is drawn. Pages count from 1; 0 or a number past the count draws
// nothing.
bool IViewPrintOperation::DrawPageInto(IGraphics& graphics, uint32_t page)
{
    IGraphicsTextImplementation* const text = graphics.GetTextImplementation();
    const bool printing = graphics.IsPrinting();
    graphics.SetTextImplementation(m_text);
    graphics.SetPrinting(true);
    bool ok = false;
    const uint64_t count = m_printable.GetNumberOfPages(&m_info, &graphics, &ok);
    const bool drawn = ok && page >= 1 && page <= count && DrawPage(graphics, page);
    graphics.SetPrinting(printing);
    graphics.SetTextImplementation(text);
    return drawn;
}

Vireo::Error IViewPrintOperation::RunToPDF(std::string& pdf)
{
    pdf.clear();
    m_printed = 0;
    const Vireo::CoordSize paper = m_info.GetPaperSize();
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &out, paper.width, paper.height);
    cairo_t* cr = cairo_create(surface);
    Vireo::Error error;
    {
        IGraphics graphics(cr, paper.width, paper.height);
        graphics.SetTextImplementation(m_text);
        graphics.SetPrinting(true);
        bool ok = false;
        const uint64_t count = m_printable.GetNumberOfPages(&m_info, &graphics, &ok);
        // A last page of 0 means up to the end. With 5 pages, a last page of 9 becomes 5, and a
        // first page of 6 then leaves nothing to print.
        const uint64_t last = m_info.GetLastPage() ? std::min<uint64_t>(m_info.GetLastPage(), count) : count;
        if (!ok || count == 0 || m_info.GetFirstPage() > last)
            error = Vireo::Error(kErrNothingToPrint);
        for (uint64_t page = m_info.GetFirstPage(); !error && page <= last; ++page) {
            if (m_continue && !m_continue(uint32_t(page))) {
                error = Vireo::Error(kErrCancelled);
                break;
            }
            if (!DrawPage(graphics, page)) {
                error = Vireo::Error(kErrCancelled);
                break;
            }
            cairo_show_page(cr);
            ++m_printed;
        }
        graphics.SetTextImplementation(nullptr);
    }
    cairo_destroy(cr);
    // Finishing sends the rest of the PDF to Append, so it must come before the status is read and
    // before out is moved.
    cairo_surface_finish(surface);
    const bool failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!error && failed)
        error = Vireo::Error(kErrCannotWrite);
    if (!error)
        pdf = std::move(out);
    return error;
}

Vireo::Error IViewPrintOperation::RunToPDFFile(const std::filesystem::path& path)
{
    std::string pdf;
    if (Vireo::Error e = RunToPDF(pdf))
        return e;
    // The PDF is complete before the file is made, so a failed run leaves none. O_EXCL refuses an
    // existing path, so the unlink below is reached only for a file created here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Vireo::Error(kErrCannotWrite);
    size_t done = 0;
    while (done < pdf.size()) {
        const ssize_t n = ::write(fd, pdf.data() + done, pdf.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    // Some file systems report a failed write only on close.
    const bool closed = ::close(fd) == 0;
    if (done != pdf.size() || !closed) {
        ::unlink(path.c_str());
        return Vireo::Error(kErrCannotWrite);
    }
    return {};
}
