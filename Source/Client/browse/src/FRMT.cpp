#include "browse/FRMT.h"

#include "browse/CParagraphFormatDlog.h"
#include "browse/CTabFormatDlog.h"
#include "docwindow/RULER.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/SelectionPropMgr.h"

void FRMT_SetParagraphFormat(TNDocWindow& window, bool focusIndents, bool showApply)
{
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    props.AnalyzeSelection(false);
    props.ReadTextProperties();
    TSelectionAttrs& attrs = props.GetSelectionAttrs();
    Vireo::ParagraphStyle style = attrs.GetParaStyle();
    bool wantsTabs = false;
    CParagraphFormatDlog dialog(window, focusIndents, showApply, style);
    if (dialog.Begin(wantsTabs)) {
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
    CTabFormatDlog dialog(window, tab, showApply, style);
    if (dialog.DoModal() == 2)
        return;
    RULER_InvalTextRuler(window, false);
    attrs.SetParaStyle(style);
    attrs.MarkParaSet(TSelectionAttrs::kTabsSet);
    props.ApplyStyle(style);
}
