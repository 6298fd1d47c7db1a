#include "browse/FRMT.h"

#include "browse/CParagraphFormatDlog.h"
#include "CTabFormatDlog.h"
#include "docwindow/CustomFontSizeUI.h"
#include "docwindow/RULER.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/SelectionPropMgr.h"

#include <cstdlib>
#include <string>

namespace {

// Layout mode without edited text: the first selected text object's
// paragraph in the state the selection shows is the one shown, and only
// what the dialog set is given on.
bool FormatsTextObjects(TNDocWindow& window, Vireo::ParagraphStyle& style)
{
    return window.GetUserMode() == Vireo::DataEntryView::kLayoutMode && !window.GetSelectionPropMgr().IsEditingText()
        && LMU_ParagraphFormatCommand::GetShownParagraphStyle(window, style);
}

}

bool FRMT_SetCustomPtSize(Vireo::unistring& size)
{
    int points = std::atoi(size.ToUTF8().c_str());
    if (CustomFontSizeUI::Create(points)->DoModal() != 1)
        return false;
    size = Vireo::unistring::FromUTF8(std::to_string(points)) + XGetResString(329, 824);
    return true;
}

void FRMT_SetParagraphFormat(TNDocWindow& window, bool focusIndents, bool showApply)
{
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    props.AnalyzeSelection(false);
    props.ReadTextProperties();
    TSelectionAttrs& attrs = props.GetSelectionAttrs();
    Vireo::ParagraphStyle style = attrs.GetParaStyle();
    const bool objects = FormatsTextObjects(window, style);
    bool wantsTabs = false;
    CParagraphFormatDlog dialog(window, focusIndents, showApply, style);
    if (dialog.Begin(wantsTabs)) {
        if (objects)
            style.mask = uint16_t(dialog.GetMask());
        attrs.SetParaStyle(style);
        attrs.MarkParaSet(dialog.GetMask());
        props.ApplyStyle(style);
        RULER_InvalTextRuler(window, false);
    }
    if (wantsTabs)
        FRMT_SetTabFormat(window, -1, showApply);
}

void FRMT_SetTabFormat(TNDocWindow& window, int16_t tab, bool showApply)
{
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    props.ReadTextProperties();
    TSelectionAttrs& attrs = props.GetSelectionAttrs();
    Vireo::ParagraphStyle style = attrs.GetParaStyle();
    const bool objects = FormatsTextObjects(window, style);
    CTabFormatDlog dialog(window, tab, showApply, style);
    if (dialog.DoModal() == 2)
        return;
    if (objects)
        style.mask = Vireo::ParagraphStyle::kMaskTabs;
    RULER_InvalTextRuler(window, false);
    attrs.SetParaStyle(style);
    attrs.MarkParaSet(TSelectionAttrs::kTabsSet);
    props.ApplyStyle(style);
}
