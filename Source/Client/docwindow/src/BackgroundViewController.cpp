/*
 * Works out the area of a ruler view that is displayed in browse, find and layout modes, so that
 * it starts where the document does. An installed list gutter moves the left edge to the gutter's
 * width; otherwise the document view's offset moves the left and top edges. SetupViewFrame then
 * rounds and applies the result.
 */
#include "docwindow/BackgroundViewController.h"

#include "docwindow/CVAuxRulerView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowProxy.h"
#include "Trellis/DataEntryView.h"

#include <algorithm>

BackgroundViewController::BackgroundViewController(TNDocWindowProxy& window)
    : AuxRulerViewController(window, Vireo::MakeRefCounted<CVAuxRulerView>().get())
{
}

bool BackgroundViewController::ShouldDisplay() const
{
    const int16_t mode = GetDocWindowProxy().GetDocUserMode();
    return mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode
        || mode == Vireo::DataEntryView::kLayoutMode;
}

void BackgroundViewController::PrepareForEmbedding(Vireo::CoordRect& rect)
{
    Vireo::CoordRect frame = rect;
    TNDocWindow* window = GetDocWindow();
    DocViewController* doc = window ? window->GetDocViewController() : nullptr;
    if (doc && doc->IsListViewGutterViewInstalled()) {
        const double right = frame.Right();
        frame.left = window->GetGutterViewWidth();
        // The right edge stays put: left 0, width 800 and a gutter of 30 give left 30 and width
        // 770.
        frame.width = std::max(0.0, right - frame.left);
    } else if (doc) {
        const Vireo::CoordPoint offset = doc->CalcDocViewOffset();
        frame = { frame.left + offset.x, frame.top + offset.y, std::max(0.0, frame.width - offset.x),
            std::max(0.0, frame.height - offset.y) };
    }
    SetupViewFrame(frame, 0, 0);
}
