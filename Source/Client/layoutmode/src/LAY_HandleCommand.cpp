/*
 * Enables, marks and carries out the layout mode commands that act on the selection or insert new
 * objects. The update routine sets a command's state, and the handler runs that same routine on a
 * test item first, so a command that would be disabled does nothing. Plain commands are told apart
 * by id, indexed ones by group and index. Formatting goes through the properties of the window's
 * selection property manager, while inserts, parts, styles and dialogs are passed on to their own
 * modules.
 */
#include "layoutmode/LAY.h"
#include "layoutmode/CPartSetupDlog.h"

#include "app/AppUpdateCommand.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacMenu.h"
#include "framework/XDoColorDialog.h"
#include "framework/XIndexedCmd.h"
#include "framework/XIndexedCmdUI.h"
#include "framework/XLineWidthsPalette.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/IColorThemePalette.h"
#include "layoutmode/LMU_InsertNewObjectCommand.h"
#include "LMU_LAY_InsertNewPanelContainerCommand.h"
#include "LMU_LAY_SpecifyFieldCommand.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/PART.h"
#include "layoutmode/Prop.h"
#include "layoutmode/PropBase.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SwatchPaletteView.h"

#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Plinth/CommandIds.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using LO = Vireo::LayoutObject;

// The field tool mode of a concealed edit box.
constexpr uint8_t kConcealedToolMode = 7;
constexpr uint32_t kNamedStyleGroup = 28;

// These commands are enabled and carried out by LayoutCommands; the list only decides what is sent
// there.
bool IsStyleCommand(uint32_t id)
{
    return id == cmd::kCopyState || id == cmd::kPasteState || id == cmd::kCopyStyle || id == cmd::kPasteStyle
        || id == cmd::kRevertStyle || id == cmd::kDefaultStyle || id == cmd::kDeleteStyle || id == cmd::kSaveTheme
        || id == cmd::kRevertTheme || id == cmd::kRedefineStyle;
}
// The title of the line-width menu's item for a width none of its items has.
constexpr int16_t kMenuStrings = 329, kOtherLineWidthTitle = 2910;

bool IsNewObjectCommand(uint32_t id)
{
    return (id >= cmd::kTextObject && id <= cmd::kButton) || id == cmd::kPortal || id == cmd::kField
        || id == cmd::kSlideControl || id == cmd::kTabControl || (id >= cmd::kEditBox && id <= cmd::kDropDownCalendar)
        || id == cmd::kPopoverButton || id == cmd::kButtonBar || id == cmd::kConcealedEditBox;
}

// Valid only for the three ids tested first and for the range from kTextObject to kButton, since
// the table is read without a bounds check. HandleCommand tests for the same set before calling.
uint8_t NewObjectKind(uint32_t id)
{
    if (id == cmd::kPortal)
        return Vireo::LayoutObject::kPortal;
    if (id == cmd::kPopoverButton)
        return Vireo::LayoutObject::kPopoverButton;
    if (id == cmd::kButtonBar)
        return Vireo::LayoutObject::kSegmentedBar;
    // The order must follow the command ids: kTextObject + 2 reads the third entry, kRectangle.
    static constexpr uint8_t kKinds[] = { Vireo::LayoutObject::kText, Vireo::LayoutObject::kLine, Vireo::LayoutObject::kRectangle,
        Vireo::LayoutObject::kRoundedRectangle, Vireo::LayoutObject::kOval, Vireo::LayoutObject::kButton };
    return kKinds[id - cmd::kTextObject];
}
// The five group numbers must stay consecutive, because IsSelectionGroup and the colour test in
// LAY_UpdateCommand compare ranges.
constexpr uint32_t kLineWidthGroup = 0x20, kFillColorGroup = 0x21, kLineColorGroup = 0x22, kTextColorGroup = 0x23,
                   kLineStyleGroup = 0x24;
// None, solid, dashed, dotted, embossed, engraved, drop shadow.
constexpr uint32_t kLineStyleCount = 7;
// Colour menus list the fixed palette, then the layout theme's swatches.
constexpr int kThemeSwatchBase = IColorPalette::kCount;
constexpr uint8_t kCurrentFieldToolMode = 6;
// The position of solid in the list of line styles, where 0 is none.
constexpr int32_t kSolidLine = 1;

bool IsSelectionGroup(uint32_t group) { return group >= kLineWidthGroup && group <= kLineStyleGroup; }

// The property is dereferenced unchecked, so key must be one that the selection's property group
// holds. Setting a value on it is how the commands below format the selection.
Prop& SelectionProp(TNDocWindow& window, PropBase::Key key)
{
    return *window.GetSelectionPropMgr().GetPropGroup().GetProp(key);
}

Vireo::TNStyle::Color White()
{
    Vireo::TNStyle::Color white;
    white.red = white.green = white.blue = white.alpha = 1;
    return white;
}

// A swatch of the fixed palette or of the layout's theme; false past both.
bool SwatchColor(const TNDocWindow& window, uint32_t index, bool themeToo, Vireo::TNStyle::Color& color)
{
    // One index runs through both palettes: kThemeSwatchBase - 1 is the last fixed swatch and
    // kThemeSwatchBase is theme swatch 0.
    if (index < uint32_t(kThemeSwatchBase)) {
        color = IColorPalette::ColorForIndex(int(index));
        return true;
    }
    const auto& layout = window.GetLayout();
    // Besides an index that is too high, a missing layout also gives false, since theme colours
    // are read from it.
    if (!themeToo || !layout || index >= uint32_t(kThemeSwatchBase + IColorThemePalette::kCount))
        return false;
    color = IColorThemePalette::ColorForIndex(int(index) - kThemeSwatchBase, *layout);
    // A theme swatch without a colour is applied as white, not as "no colour".
    if (color.none)
        color = White();
    return true;
}

// The thickness's index in the line-width menu; -1 when it has none.
int LineWidthIndex(double thickness)
{
    // The hairline has its own table entry under -1 and is looked up before the whole-number test
    // can turn it away.
    if (thickness == LO::kHairlineWidth)
        return XLineWidthsPalette::LineWidthToCmdIndex(-1);
    // The table is asked for whole widths from 0 to 127 only: 3 is looked up, while 1.5 differs
    // from its floor of 1 and gives -1.
    if (thickness != std::floor(thickness) || thickness < 0 || thickness > 127)
        return -1;
    return XLineWidthsPalette::LineWidthToCmdIndex(int(thickness));
}

// A width or line colour given to objects without a line shows: their
// line becomes solid.
void MakeLineVisible(TNDocWindow& window)
{
    // Call this after the new width or colour has been set, as it reads both back. Objects that
    // already have a line style keep it.
    Prop& style = SelectionProp(window, PropBase::kLineStyle);
    if (!style.GetApplicable() || style.GetValueInt() != 0)
        return;
    const Vireo::TNStyle::Color color = SelectionProp(window, PropBase::kLineColor).GetValueColor();
    // With no colour or a width of 0 a solid line would still not show, so the style stays at
    // none.
    if (color.none || SelectionProp(window, PropBase::kLineThickness).GetValueDouble() == 0)
        return;
    style.SetValueInt(kSolidLine);
}

bool SelectedFieldIsUnique(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    // Decides whether there is one field to specify. A field selected with two text objects gives
    // fields 1 and true, two fields give false. A single selected object is checked through the
    // current selection instead.
    size_t selected = 0, fields = 0;
    for (const LO* object : layout->GetObjectStore().GetAllObjects()) {
        if (!object->HasFlag(LO::kSelected))
            continue;
        ++selected;
        fields += object->GetKind() == LO::kField ? 1 : 0;
    }
    if (selected < 2) {
        LO* current = nullptr;
        Vireo::CoordPoint point;
        return selected == 1 && LAY_GetCurrentSelection(window, current, point) && current
            && current->GetKind() == LO::kField;
    }
    return fields == 1;
}

// Layout mode on a layout and file the account may change.
bool MayEditLayout(const TNDocWindow& window)
{
    // The layout is tested first because the later conditions use it; without one the answer is
    // false.
    const auto& layout = window.GetLayout();
    return layout && window.GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess && LAY_FileCanTakeWrites(window);
}

bool IsEnabled(TNDocWindow& window, uint32_t id)
{
    // Asks the update routine through a test item, which keeps the rules for enabling and for
    // carrying out a command in one place.
    CMacTestCmdUI ui;
    ui.m_nID = id;
    LAY_UpdateCommand(&window, &ui);
    return ui.m_bEnabled;
}

}

uint32_t StyleColorToColorRef(const Vireo::TNStyle::Color& color) { return PropOldColor::ColorRefOf(color); }

Vireo::TNStyle::Color ColorRefToStyleColor(uint32_t colorRef) { return PropOldColor::ColorOf(colorRef); }

LO::Key FindSelectedObjectByType(TNDocWindow& window, uint8_t kind)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return LO::kNoObjectKey;
    // The search does not stop at the first match, so the last selected object of the kind wins.
    // With none the result is kNoObjectKey.
    LO::Key found = LO::kNoObjectKey;
    for (const LO* object : layout->GetObjectStore().GetAllObjects())
        if (object->HasFlag(LO::kSelected) && object->GetKind() == kind)
            found = object->GetKey();
    return found;
}

bool LAY_IsSelectionCommand(uint32_t id)
{
    // Indexed ids are judged by their group alone; whether the index has an item is checked when
    // the command is carried out.
    if (XIndexedCmd_IsIndexed(id))
        return IsSelectionGroup(XIndexedCmd_Group(id)) || XIndexedCmd_Group(id) == kNamedStyleGroup;
    return id == cmd::kSpecifyField || id == cmd::kOtherLineColour || id == cmd::kOtherFillColour
        || IsNewObjectCommand(id) || IsStyleCommand(id) || id == cmd::kPartSetupDialog || id == cmd::kPartSetupKey
        || id == cmd::kPart || id == cmd::kSetScriptTriggers || id == cmd::kExportGraphic
        || id == cmd::kExportGraphicFill;
}

// Works through the command families from the special to the general, returning once one is
// settled. The line style, line width and colour groups run on to the end, where they share one
// enabling rule.
void LAY_UpdateCommand(TNDocWindow* window, CMacCmdUI* ui)
{
    if (!window || !ui)
        return;
    const uint32_t id = ui->m_nID;
    // Passing this test also guarantees a layout, which the code below dereferences without asking
    // again.
    if (!LAY_IsSelectionCommand(id) || !MayEditLayout(*window) || IsUserSelectionWhileScriptRunning()) {
        ui->Enable(0);
        return;
    }
    // Without a selection a colour or width would reach no object.
    const bool noPart = window->GetSelectedPartIndex() < 0;
    const bool selection = window->GetLayout()->GetObjectStore().GetSelectedCount() > 0;
    if (id == cmd::kSpecifyField) {
        ui->Enable(SelectedFieldIsUnique(*window));
        return;
    }
    if (IsNewObjectCommand(id) || id == cmd::kPartSetupDialog || id == cmd::kPart) {
        ui->Enable(!window->GetDataEntryModel().GetActiveObject());
        return;
    }
    // A negative part index means that no part is selected, so the sign is tested before the cast
    // to size_t, which would turn -1 into a huge number.
    if (id == cmd::kPartSetupKey) {
        const int16_t part = window->GetSelectedPartIndex();
        ui->Enable(part >= 0 && size_t(part) < window->GetLayout()->GetPartList().Count()
            && !window->GetDataEntryModel().GetActiveObject());
        return;
    }
    if (id == cmd::kSetScriptTriggers) {
        ui->Enable(selection && !window->GetDataEntryModel().GetActiveObject());
        return;
    }
    if (IsStyleCommand(id)) {
        ui->Enable(LayoutCommands::IsStyleCommandEnabled(*window, id));
        return;
    }
    if (id == cmd::kExportGraphic || id == cmd::kExportGraphicFill) {
        ui->Enable(id == cmd::kExportGraphic ? LayoutCommands::CanExportGraphic(*window)
                                             : LayoutCommands::SelectedHasGraphicFill(*window, nullptr));
        return;
    }
    if (id == cmd::kOtherLineColour || id == cmd::kOtherFillColour) {
        const Vireo::TNStyle::Color color = SelectionProp(*window,
            id == cmd::kOtherLineColour ? PropBase::kLineColor : PropBase::kFillColor)
                                                .GetValueColor();
        // The "other colour" item is checked when the menu's own palette cannot show the
        // selection's colour.
        ui->SetCheck(ColorHandledByMacMenu(color, window->GetLayout().get()) ? 0 : 1);
        ui->Enable(selection && (id == cmd::kOtherFillColour || noPart));
        return;
    }
    XIndexedCmdUI group(ui);
    // The named styles: whenever the layout is being edited; those the
    // selection uses are checked.
    if (XIndexedCmd_Group(id) == kNamedStyleGroup) {
        group.Enable(1);
        SelectionPropMgr& manager = window->GetSelectionPropMgr();
        // The style facts have to be gathered anew before their names are read, or the check marks
        // would follow an earlier selection.
        manager.AnalyzeSelection(false);
        const std::set<std::string>& used = manager.GetStyleFacts().names;
        for (int i = 0; i < group.GetCount(); ++i) {
            const std::string name
                = manager.GetStyleNameForCommand(XIndexedCmd_Make(XIndexedCmd_GroupOf(kNamedStyleGroup), i)).ToUTF8();
            // An item without a style name stays unmarked.
            group.SetCheckIndexed(i, !name.empty() && used.count(name) ? kMarkCheck : kMarkNone);
        }
        return;
    }
    if (XIndexedCmd_Group(id) == kLineStyleGroup) {
        const Prop& style = SelectionProp(*window, PropBase::kLineStyle);
        // Mixed styles give -1, which equals no item's index, so every radio mark is cleared.
        const int index = style.GetMixed() ? -1 : int(style.GetValueInt());
        for (int i = 0; i < group.GetCount(); ++i)
            group.SetRadioIndexed(i, i == index);
    }
    if (XIndexedCmd_Group(id) == kLineWidthGroup) {
        const Prop& thickness = SelectionProp(*window, PropBase::kLineThickness);
        const int index = thickness.GetMixed() ? -1 : LineWidthIndex(thickness.GetValueDouble());
        // The submenu is preferred when the item has one; with no XMenu at all, positions count
        // from 0 and the extra item is skipped.
        auto* menu = dynamic_cast<XMenu*>(ui->m_pSubMenu ? ui->m_pSubMenu : ui->m_pMenu);
        // The group's items are marked by their place; a menu may leave out
        // the first widths of the table.
        const int at = menu ? menu->FindFirstIndexedCmd(XIndexedCmd_GroupOf(kLineWidthGroup)) : 0;
        // The table index of the menu's first width item. If the menu starts at index 2 and the
        // selection's width has index 3, the item at place 1 gets the mark.
        const int first = menu && at < menu->GetItemCount() ? int(XIndexedCmd_Index(menu->GetCommand(at))) : 0;
        for (int i = 0; i < group.GetCount(); ++i)
            group.SetRadioIndexed(i, first + i == index);
        // A width none of the items has shows as an extra item at the end,
        // marked; it goes again once the width is one of them.
        if (menu) {
            const int count = menu->GetItemCount();
            // The extra item is recognised by being last in the menu, which is where it is
            // inserted.
            const bool shown = count > 0 && menu->GetCommand(count - 1) == cmd::kOtherLineWidth;
            // A mixed width also has index -1 but is no single width to show, so it has to be
            // ruled out separately.
            const bool other = index < 0 && !thickness.GetMixed() && thickness.GetApplicable() && selection;
            if (other && !shown) {
                // Inserting at the old count puts the item at the end: with 9 items it gets
                // position 9, the position that is then disabled. It only shows a state and cannot
                // be chosen.
                menu->InsertCommand(XGetResString(kMenuStrings, kOtherLineWidthTitle), cmd::kOtherLineWidth,
                    short(count));
                menu->EnableItem(short(count), 0);
                menu->MarkItemByCmd(cmd::kOtherLineWidth, kMarkRadio);
            } else if (!other && shown) {
                menu->DeleteItemByPosition(count - 1);
            } else if (shown) {
                menu->MarkItemByCmd(cmd::kOtherLineWidth, kMarkRadio);
            }
        }
    }
    // For the line width and style groups this range test fails, and they go straight to the
    // enabling rule.
    const uint32_t colors = XIndexedCmd_Group(id);
    if (colors >= kFillColorGroup && colors <= kTextColorGroup && ui->m_pMenu) {
        // The palette of the colour menu marks the selection's colour.
        const PropBase::Key key = colors == kFillColorGroup ? PropBase::kFillColor
            : colors == kLineColorGroup                     ? PropBase::kLineColor
                                                            : PropBase::kTextColor;
        const Prop& prop = SelectionProp(*window, key);
        // A mixed selection is passed on as "no colour", so that the palette does not mark the
        // colour of one of its objects.
        ColorHandledByMacMenu(ui->m_pMenu->GetNativeMenu(), prop.GetMixed() ? Vireo::TNStyle::kNoColor : prop.GetValueColor());
    }
    // A selected part takes a fill too.
    group.Enable((selection && noPart) || (colors == kFillColorGroup && !noPart));
}

// Most branches return as soon as their command is done, so the order narrows down what an id can
// still be: past the "other colour" commands only the indexed width, style and colour groups are
// left.
void LAY_HandleCommand(TNDocWindow& window, uint32_t id)
{
    // Edits need the layout open for editing.
    if (!IsEnabled(window, id) || window.OpenLayout(true))
        return;
    // Being enabled means there is one selected field, so the search by kind finds that one.
    if (id == cmd::kSpecifyField) {
        LMU_LAY_SpecifyFieldCommand::LAY_SpecifyField(
            window, FindSelectedObjectByType(window, LO::kField), false, kCurrentFieldToolMode, false);
        return;
    }
    if (id == cmd::kPartSetupDialog) {
        PART_Dialog(window);
        return;
    }
    if (id == cmd::kPartSetupKey) {
        // The index was checked against the part list when the command was tested for being
        // enabled.
        PART_Set_ChangePart(window, window.GetSelectedPartIndex());
        return;
    }
    if (id == cmd::kSetScriptTriggers) {
        LAY_SetScriptTriggers(window);
        return;
    }
    if (id == cmd::kPart) {
        LMU_InsertNewPartCommand::InsertNewPart(window);
        return;
    }
    // The ids accepted here must match those NewObjectKind can translate.
    if ((id >= cmd::kTextObject && id <= cmd::kButton) || id == cmd::kPortal || id == cmd::kPopoverButton
        || id == cmd::kButtonBar) {
        LMU_InsertNewObjectCommand::InsertNewObject(window, NewObjectKind(id));
        return;
    }
    if (id == cmd::kConcealedEditBox) {
        LMU_InsertNewFieldCommand::InsertNewField(window, kConcealedToolMode);
        return;
    }
    if (id == cmd::kSlideControl || id == cmd::kTabControl) {
        LMU_LAY_InsertNewPanelContainerCommand::LAY_InsertNewPanelContainer(window,
            id == cmd::kTabControl ? LO::kTabControl : LO::kSlideControl);
        return;
    }
    if (id == cmd::kField || (id >= cmd::kEditBox && id <= cmd::kDropDownCalendar)) {
        // The field tool mode is the distance from kEditBox, so kEditBox + 2 gives mode 2. A plain
        // kField uses 0, the same mode as kEditBox.
        LMU_InsertNewFieldCommand::InsertNewField(window, uint8_t(id == cmd::kField ? 0 : id - cmd::kEditBox));
        return;
    }
    if (IsStyleCommand(id) || id == cmd::kExportGraphic || id == cmd::kExportGraphicFill
        || XIndexedCmd_Group(id) == kNamedStyleGroup) {
        LayoutCommands::Handle(window, id);
        return;
    }
    if (id == cmd::kOtherLineColour || id == cmd::kOtherFillColour) {
        // The dialog starts on the selection's colour as it is now.
        window.GetSelectionPropMgr().AnalyzeSelectedObjects(LO::kNoObjectKey, false);
        Prop& prop = SelectionProp(window, id == cmd::kOtherLineColour ? PropBase::kLineColor : PropBase::kFillColor);
        uint32_t chosen = 0;
        // When the dialog returns false the property is not set and the objects keep their
        // colours.
        if (XDoColorDialog(StyleColorToColorRef(prop.GetValueColor()), chosen))
            prop.SetValueColor(ColorRefToStyleColor(chosen));
        return;
    }
    const uint32_t group = XIndexedCmd_Group(id), index = XIndexedCmd_Index(id);
    if (group == kLineWidthGroup) {
        // Being enabled says nothing about the index, so one past the width table is dropped here,
        // as the style and colour branches do for theirs.
        if (int(index) >= XLineWidthsPalette::kCount)
            return;
        const int width = XLineWidthsPalette::CmdIndexToLineWidth(int(index));
        // -1 (255 as a byte) is the hairline.
        SelectionProp(window, PropBase::kLineThickness).SetValueDouble(width < 0 ? LO::kHairlineWidth : double(width));
        // Runs after the width is set, because it checks the new thickness.
        MakeLineVisible(window);
        return;
    }
    if (group == kLineStyleGroup) {
        if (index < kLineStyleCount)
            SelectionProp(window, PropBase::kLineStyle).SetValueInt(int32_t(index));
        return;
    }
    Vireo::TNStyle::Color color;
    // An index past both the fixed and the theme swatches changes nothing.
    if (!SwatchColor(window, index, true, color))
        return;
    // The width and style groups have returned by now, so what is neither fill nor line colour is
    // the text colour.
    const PropBase::Key key = group == kFillColorGroup ? PropBase::kFillColor
        : group == kLineColorGroup                     ? PropBase::kLineColor
                                                       : PropBase::kTextColor;
    SelectionProp(window, key).SetValueColor(color);
    // Only a line colour can need a line style to be seen; fill and text colours do not touch the
    // line.
    if (group == kLineColorGroup)
        MakeLineVisible(window);
    window.InvalStatusArea();
}
