/*
 * Renders the selected objects to an image, JPEG or PDF, and turns a move inside the layout into a
 * system drag. HandleSystemDrag drops the move, promises its flavors without data and raises
 * m_systemDragInFlight around the drag. OnDragSourceDataRequest answers only while that flag is
 * up, and builds the XML, sizes or pictures at that point. Both picture formats draw through
 * RenderViews with the views GetViewsForSelection picks, so they show the same objects in the same
 * places.
 */
#include "layoutmode/SelectionViewManager.h"

#include "cocoa/XDrag.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TopLevelViewMac.h"
#include "layoutmode/LayoutCommands.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XScrap.h"

#include "DesignSurface/DragSourceInfo.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Trellis/LayoutObjectStore.h"

#include <algorithm>
#include <cairo-pdf.h>

namespace {

using LO = Vireo::LayoutObject;

constexpr int16_t kCannotMakeImage = 2;

// Cairo calls this once for each chunk it writes, so it must append and not assign. The closure is
// the caller's std::string, which has to outlive the surface.
cairo_status_t AppendPDF(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws each view at its place in the layout view, rect's top-left at the
// device's origin.
void RenderViews(const std::vector<LayoutObjectView*>& views, IGraphics& graphics, const IView& layoutView,
    const Vireo::CoordRect& rect)
{
    XGraphicsTextEmulation text;
    graphics.SetTextImplementation(&text);
    for (LayoutObjectView* view : views) {
        // A view at (120, 80) with rect's corner at (100, 50) is drawn at (20, 30). The state is
        // saved and restored for each view so that the translations don't add up.
        const Vireo::CoordPoint origin = view->ConvertPointToView({ 0, 0 }, &layoutView);
        graphics.SaveState();
        graphics.Translate(origin.x - rect.left, origin.y - rect.top);
        view->DrawTree(graphics, view->GetBounds());
        graphics.RestoreState();
    }
    // The emulation is a local object, so the graphics must let go of it before this function
    // returns.
    graphics.SetTextImplementation(nullptr);
}

}

// Locked objects and keys without a view are left out. So is an object inside a selected, unlocked
// container, or it would be drawn both with the container's tree and by itself.
std::vector<LayoutObjectView*> SelectionViewManager::GetViewsForSelection() const
{
    std::vector<LayoutObjectView*> views;
    const Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return views;
    // Looks at every ancestor, not just the direct container. A locked ancestor doesn't count: it
    // isn't drawn itself, so its selected contents must still be.
    const auto insideSelectedContainer = [&](const LO& object) {
        for (const LO* c = object.GetContainerObject(); c; c = c->GetContainerObject())
            if (m_selected.count(c->GetKey()) && !c->HasFlag(LO::kLocked))
                return true;
        return false;
    };
    for (LO::Key key : m_selected) {
        const LO* object = store->GetObject(key);
        LayoutObjectView* view = object ? ViewOf(key) : nullptr;
        if (view && !object->HasFlag(LO::kLocked) && !insideSelectedContainer(*object))
            views.push_back(view);
    }
    return views;
}

std::unique_ptr<IImage> SelectionViewManager::GetSelectionAsImage() const
{
    LayoutView* lv = GetLayoutView();
    const Vireo::CoordRect rect = GetSelectionBoundingRect(false);
    const double scale = m_window.GetDataEntryScaleFactor() > 0 ? m_window.GetDataEntryScaleFactor() : 1;
    std::unique_ptr<IImage> image = lv ? IImage::CreateWithSize({ 0, 0, rect.width, rect.height }, false, false, scale) : nullptr;
    // Covers a missing layout view as well as a failed creation. Either one is reported to the
    // user here, so callers need only test for null.
    if (!image) {
        TNError::HandleError(TNError(Vireo::Error(kCannotMakeImage)));
        return nullptr;
    }
    std::unique_ptr<IGraphics> graphics = image->CreateGraphics();
    RenderViews(GetViewsForSelection(), *graphics, *lv, rect);
    return image;
}

bool SelectionViewManager::GetSelectionAsJPEG(std::vector<uint8_t>& data) const
{
    // Cleared first, so that a failure to make the image leaves no bytes from an earlier call.
    data.clear();
    const std::unique_ptr<IImage> image = GetSelectionAsImage();
    return image && image->GetJPEGEncoding(data);
}

// The caller's string is filled only on success and is empty after a failure. Unlike the image, an
// empty area fails quietly, with no error shown.
bool SelectionViewManager::GetSelectionAsPDFData(std::string& pdf) const
{
    pdf.clear();
    LayoutView* lv = GetLayoutView();
    const Vireo::CoordRect rect = GetSelectionBoundingRect(false);
    if (!lv || rect.width <= 0 || rect.height <= 0)
        return false;
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendPDF, &out, rect.width, rect.height);
    cairo_t* cr = cairo_create(surface);
    {
        // The inner block ends the wrapper's life before the cairo context it draws on is
        // destroyed.
        IGraphics graphics(cr, rect.width, rect.height);
        RenderViews(GetViewsForSelection(), graphics, *lv, rect);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the document through AppendPDF. Only then is out complete and
    // the status final, and the status must be read before the surface is destroyed.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (ok)
        pdf = std::move(out);
    return ok;
}

// False means there was nothing to take over: no move is running, or this one was already handed
// over. Once the move is abandoned the answer is true, even if no drag object can be made.
bool SelectionViewManager::HandleSystemDrag(LayoutObjectView& view, const IMouseDragEvent*)
{
    if (m_systemDragged || m_moving.empty())
        return false;
    // The move is abandoned: the views go back and the layout never took it.
    m_systemDragged = true;
    ClearDynamicGuides(true, false);
    ShowMoved({ 0, 0 });
    m_moving.clear();
    m_movingFrames.clear();
    m_riding.clear();
    // m_moveStartPoint is not reset with the rest, because the drag offset below and the
    // kType_XMLD answer still need it.
    m_moveOffset = {};
    UpdateKnobs();

    auto* root = dynamic_cast<TopLevelViewMac*>(view.GetRootView());
    std::shared_ptr<XInternalDragReference> drag = root ? root->CreateDragObjectForView(&view) : nullptr;
    if (!drag)
        return true;
    IViewReference keep(&view);
    // Promised only, answered when a drop asks; the pictures only when the
    // selection has an area to draw.
    Vireo::CoordRect rect = GetSelectionBoundingRect(false);
    std::vector<Vireo::QuadChar> promised { Vireo::QuadChar::kType_XMLO2, Vireo::QuadChar(XScrap::kType_XMLD) };
    if (rect.width >= 1 && rect.height >= 1) {
        promised.push_back(Vireo::QuadChar::kType_PDF);
        promised.push_back(Vireo::QuadChar::kType_JPEG);
    }
    // Null data of length zero makes each flavor a promise.
    for (Vireo::QuadChar type : promised)
        XDrag::AddDragItemFlavor(drag.get(), 1, type, nullptr, 0, 0);
    // A hairline still drags an image of 2 by 2 points.
    rect.width = std::max(rect.width, 2.0);
    rect.height = std::max(rect.height, 2.0);
    const double scale = m_window.GetDataEntryScaleFactor() > 0 ? m_window.GetDataEntryScaleFactor() : 1;
    // From the pointer to the selection's top-left corner, in scaled units: left edge 100, press
    // at 130 and scale 2 give -60.
    const Vireo::CoordPoint offset { (rect.left - m_moveStartPoint.x) * scale, (rect.top - m_moveStartPoint.y) * scale };
    DragSourceInfo info;
    info.SetLayoutDrag(true);
    // This flavor carries its bytes from the start, so OnDragSourceDataRequest has no branch for
    // it.
    XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(XScrap::kType_DragSourceInfo), info.GetBytes().data(),
        long(info.GetBytes().size()), 0);
    m_systemDragInFlight = true;
    root->BeginDragForView(&view, nullptr, *drag, offset, { rect.width * scale, rect.height * scale });
    m_systemDragInFlight = false;
    XDrag::DisposeDrag(drag.get());
    return true;
}

bool SelectionViewManager::OnDragSourceDataRequest(LayoutObjectView&, uint32_t flavor, XInternalDragReference* drag)
{
    if (!m_systemDragInFlight || !drag || m_selected.empty())
        return false;
    const Vireo::QuadChar type(flavor);
    // Empty data counts as no answer. Item 1 is the same item number the promises were added
    // under.
    auto answer = [&](const void* data, size_t size) {
        return size > 0 && XDrag::SetDragItemFlavorData(drag, 1, type, data, long(size), 0) == kXDragNoErr;
    };
    if (type == Vireo::QuadChar::kType_XMLO2) {
        Vireo::CoordRect covered;
        const std::string xml = LayoutCommands::GetSelectionAsLayoutXML(m_window, covered);
        return answer(xml.data(), xml.size());
    }
    if (flavor == XScrap::kType_XMLD) {
        // The size, then where the pointer holds the objects.
        const Vireo::CoordRect rect = GetSelectionBoundingRect(false);
        // For a selection at (100, 50) of 200 by 80, pressed at (130, 60), this is 200, 80, 30,
        // 10.
        const float size[4] = { float(rect.width), float(rect.height), float(m_moveStartPoint.x - rect.left),
            float(m_moveStartPoint.y - rect.top) };
        return answer(size, sizeof size);
    }
    if (type == Vireo::QuadChar::kType_PDF) {
        std::string pdf;
        return GetSelectionAsPDFData(pdf) && answer(pdf.data(), pdf.size());
    }
    if (type == Vireo::QuadChar::kType_JPEG) {
        std::vector<uint8_t> jpeg;
        return GetSelectionAsJPEG(jpeg) && answer(jpeg.data(), jpeg.size());
    }
    return false;
}
