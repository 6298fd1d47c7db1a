/*
 * Holds the window-level logic of the text ruler: whether it is enabled, which paragraph style it
 * shows and how changed styles reach the text. The text side is reached through one shared set of
 * hooks, and a hook that is not set makes its step do nothing. Style changes go from the selection
 * attributes to the text in RULER_ApplyParaFormat, and come back from the text in
 * RULER_InvalTextRuler, which also records the enabled state in the window.
 */
#include "docwindow/RULER.h"

#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/XMenu.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "layoutmode/SelectionPropMgr.h"

#include <utility>

namespace {

constexpr short kRulerContextMenu = 31;

RulerTextHooks sHooks;

// In browse and find mode where the layout shows the text ruler; in layout
// mode, for a text object edited in place, while the rulers are shown.
bool TextRulerMatters(const TNDocWindow& window) { return window.ShouldShowTextRuler(); }

}

void RULER_SetTextHooks(const RulerTextHooks& hooks)
{
    sHooks = hooks;
}

IView* RULER_GetActiveTextView(TNDocWindow& window)
{
    return sHooks.activeTextView ? sHooks.activeTextView(window) : nullptr;
}

void RULER_TabFormat(TNDocWindow& window, int16_t tab)
{
    if (sHooks.tabFormat)
        sHooks.tabFormat(window, tab);
}

bool RULER_IsEnabled(const TNDocWindow& window)
{
    const Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
    // A concealed field turns the ruler off in every mode, so this comes before the mode is looked
    // at.
    if (field && field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed)
        return false;
    switch (window.GetUserMode()) {
    case Vireo::DataEntryView::kBrowseMode:
        return true;
    case Vireo::DataEntryView::kLayoutMode:
        return window.GetLayout() && window.GetLayout()->GetLayoutAccess() == Vireo::TNLayout::kFullAccess;
    default:
        return false;
    }
}

bool RULER_EditEnabled(TNDocWindow& window)
{
    if (!RULER_IsEnabled(window))
        return false;
    const Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    // Browse mode also needs active text; layout mode skips this test and relies on the text view
    // check below.
    if (window.GetUserMode() == Vireo::DataEntryView::kBrowseMode
        && !(active && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText))
        return false;
    return TextRulerMatters(window) && RULER_GetActiveTextView(window);
}

void RULER_ValidateParagraphMargins(Vireo::ParagraphStyle& style, double width)
{
    // Both the plain lines and the first line must leave more than one unit of the width. With
    // width 100 the limit is 99: margins 40 and 50 fit at 90, but a first indent of 20 makes 110,
    // so all three values are cleared.
    const double w = width - 1;
    if (style.leftMargin + style.rightMargin < w && style.leftMargin + style.firstIndent + style.rightMargin < w)
        return;
    using P = Vireo::ParagraphStyle;
    for (auto [value, bit] : { std::pair { &style.leftMargin, P::kMaskLeft }, { &style.rightMargin, P::kMaskRight },
             { &style.firstIndent, P::kMaskFirstLine } })
        if (*value != 0) {
            *value = 0;
            style.mask |= bit;
        }
}

void RULER_ApplyParaFormat(TNDocWindow& window)
{
    TSelectionAttrs& attrs = window.GetSelectionPropMgr().GetSelectionAttrs();
    if (sHooks.applyParaStyle)
        sHooks.applyParaStyle(window, attrs.GetParaStyle());
    // Cleared after the hook has run, so the marks for the changed attributes are still in place
    // while the style is applied.
    attrs.ClearParaMask();
    window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    if (ScrollerViewController* scroller = window.GetScrollerViewController())
        scroller->InvalidateTextRuler();
}

void RULER_CycleUnits(TNDocWindow& window)
{
    // Steps through 0, 1, 2 and back to 0.
    window.SetRulerUnits(int16_t((window.GetRulerUnits() + 1) % 3));
    window.InvalRulerArea();
}

bool RULER_InvalTextRuler(TNDocWindow& window, bool now)
{
    const bool enabled = RULER_EditEnabled(window);
    // Compared before the new state is stored, since the window's flag is the only record of the
    // old one.
    const bool changed = enabled != window.IsTextRulerEnabled();
    window.SetTextRulerEnabled(enabled);
    if (enabled) {
        Vireo::ParagraphStyle style;
        // The selection attributes are replaced only when the hook reports a style; otherwise they
        // keep the previous one.
        if (sHooks.readParaStyle && sHooks.readParaStyle(window, style))
            window.GetSelectionPropMgr().GetSelectionAttrs().SetParaStyle(style);
        window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    }
    ScrollerViewController* scroller = window.GetScrollerViewController();
    if (!scroller)
        return enabled;
    // Rulers are reinstalled only when the enabled state flips; a plain refresh just redraws, and
    // only if asked for.
    if (changed)
        scroller->ReinstallRulersIfNeeded();
    if (now || changed)
        scroller->InvalidateTextRuler();
    return enabled;
}

void RULER_ValidateTextRuler(TNDocWindow& window)
{
    // Acts only when the stored state is out of date, so repeated calls cost no redraw.
    if (RULER_EditEnabled(window) != window.IsTextRulerEnabled())
        RULER_InvalTextRuler(window, true);
}

void RULER_OnContextMenu(const Vireo::CoordPoint& screenPoint)
{
    XMenu* menu = XMenu::Create(kRulerContextMenu);
    if (!menu)
        return;
    // The chosen unit goes to the front window as its menu command would.
    CMacWnd* target = gCMacApp ? gCMacApp->GetMainFrame() : nullptr;
    if (menu->GetItemCount() > 0) {
        // The target is held just while the menu is tracked, so hold and discharge must stay
        // paired around the call.
        XMenu::HoldContextCommand(target);
        menu->TrackContextMenu(screenPoint.x, screenPoint.y, target, nullptr, -1);
        XMenu::DischargeContextCommand();
    }
    menu->Destroy();
}
