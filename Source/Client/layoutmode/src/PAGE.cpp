/*
 * Shows and hides the highlighted range on a document window's rulers, and resets two shared
 * globals. Both ruler functions get the scroller from RulersOf and do nothing when it returns
 * null.
 */
#include "layoutmode/PAGE.h"

#include "docwindow/RulerViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindowController.h"

NSRef<NSWindowController> TabWindowDlg;
bool NeedFloatFilter = false;

namespace {

// Null while the application is inactive or the window shows no graphic rulers.
ScrollerViewController* RulersOf(TNDocWindow& window)
{
    if (!NSApplication::sharedApplication().isActive() || !window.ShouldShowGraphicRulers())
        return nullptr;
    return window.GetScrollerViewController();
}

}

// The horizontal ruler takes left and width, the vertical one top and height. Either ruler may be
// missing without affecting the other.
void PAGE_TrackRulerHilite(TNDocWindow& window, const Vireo::CoordRect& rect)
{
    ScrollerViewController* scroller = RulersOf(window);
    if (!scroller)
        return;
    if (RulerViewController* h = scroller->GetHorizontalRuler()) {
        h->SetDrawRulerHilite(true);
        h->SetHiliteRange(rect.left, rect.width);
    }
    if (RulerViewController* v = scroller->GetVerticalRuler()) {
        v->SetDrawRulerHilite(true);
        v->SetHiliteRange(rect.top, rect.height);
    }
}

void PAGE_HideRulerHilite(TNDocWindow& window)
{
    ScrollerViewController* scroller = RulersOf(window);
    if (!scroller)
        return;
    if (RulerViewController* h = scroller->GetHorizontalRuler())
        h->SetDrawRulerHilite(false);
    if (RulerViewController* v = scroller->GetVerticalRuler())
        v->SetDrawRulerHilite(false);
}

void PAGE_HideRulerHairs(TNDocWindow&) {}

void PAGE_Init()
{
    // Assigning null also gives up the reference this global holds on the window controller.
    TabWindowDlg = nullptr;
    NeedFloatFilter = false;
}
