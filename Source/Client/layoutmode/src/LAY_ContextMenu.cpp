/*
 * Builds the shortcut menu for a click on a layout, shows it and destroys it afterwards.
 * LAY_DisplayContextMenu records the click and calls LAY_BuildContextMenu, which refreshes the
 * selection's state and then picks one of four menus: for a selected part, for several objects,
 * for the one selected object that was clicked, or for the layout itself. The append helpers fill
 * that menu in order and add separators freely, so the builder ends by removing the surplus ones.
 * Submenus are either cloned from the menu bar or made afresh.
 */
#include "layoutmode/LAY_ContextMenu.h"
#include "layoutmode/SwatchPaletteView.h"

#include "app/AppUpdateCommand.h"
#include "app/MenuState.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacMenuBar.h"
#include "framework/XIndexedCmd.h"
#include "framework/XLineWidthsPalette.h"
#include "framework/XMenu.h"
#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/XResString.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Plinth/CommandIds.h"

#include <cstdlib>
#include <iterator>
#include <set>
#include <string>

namespace {

using LO = Vireo::LayoutObject;

// The first argument of each XGetResString call here; the title numbers below are looked up under
// it.
constexpr int16_t kStrings = 329;
constexpr short kContextMenuID = 39, kFormatMenuID = 6, kFillColorMenuID = 182, kPenColorMenuID = 184,
                kWidthMenuID = 180, kStylesMenuID = 10230, kButtonActionMenuID = 10231, kArrangeCopyID = 139;
// Each number serves twice in ArrangeMenu: to find the menu in the menu bar and as the ID of its
// copy.
constexpr short kArrangeMenuIDs[] = { 225, 226, 227 };
constexpr int16_t kFillTitle = 1028, kPenTitle = 1029, kWidthTitle = 1034, kFormatTitle = 1035, kArrangeTitle = 1063,
                  kObjectStylesTitle = 1051, kLayoutStylesTitle = 1052, kPartStylesTitle = 1053, kDefaultStyleTitle = 271,
                  kButtonActionTitle = 1073, kOtherColorTitle = 1064, kHairlineTitle = 1065, kPointsTitle = 1067,
                  kLineStyleTitle = 3661, kFirstLineStyleTitle = 3662;
// An item's command is made from one of these groups and an index, so a whole submenu needs no
// command constants of its own.
constexpr uint32_t kLineWidthGroup = 0x20, kLineStyleGroup = 0x24;
constexpr short kLineStyleMenuID = 188;
constexpr int kLineStyleCount = 7;

// In these tables each row pairs a command with its title number. AppendMenuString leaves out rows
// whose command is disabled, so a table lists what may appear, not what will.
const SCmdInfo kSpecifyFieldItem[] = { { cmd::kSpecifyField, 1027 } };
const SCmdInfo kSetupItems[] = { { cmd::kSetScriptTriggers, 1048 } };
const SCmdInfo kLayoutSetupItems[] = { { cmd::kEditTheme, 1056 }, { cmd::kLayoutSetup, 1057 },
    { cmd::kPartSetupDialog, 1058 } };
const SCmdInfo kPartItem[] = { { cmd::kPartSetupKey, 1055 } };
const SCmdInfo kGraphicItem[] = { { cmd::kExportGraphic, 1059 } };
const SCmdInfo kGraphicFillItem[] = { { cmd::kExportGraphicFill, 1062 } };

// Bit n is set for every kind n among the selected objects.
uint32_t SelectedKinds(const Vireo::LayoutObjectStore& store, const LO*& button, size_t& buttons)
{
    // Objects of kinds 1 and 3 give 0x2 | 0x8, which is 0xA. Kinds must stay below 32 to fit the
    // mask.
    uint32_t mask = 0;
    buttons = 0;
    button = nullptr;
    for (const LO* object : store.GetAllObjects()) {
        if (!object->HasFlag(LO::kSelected))
            continue;
        mask |= 1u << object->GetKind();
        const auto* b = dynamic_cast<const Vireo::ButtonLayoutObject*>(object);
        // A segment still sets its kind's bit above but is not counted as a button. With several
        // buttons the last one found is kept, so the pointer identifies the selection's button
        // only when the count is exactly one.
        if (b && object->GetKind() == LO::kButton && !b->IsSegment()) {
            ++buttons;
            button = object;
        }
    }
    return mask;
}

// Returns null when there is no menu bar or it has no such XMenu. Handing out a clone matters
// because AppendIndStringHier retitles and unmarks what it is given, which must not happen to the
// menu bar's own menu.
XMenu* CopyOfBarMenu(short id, short copyID)
{
    CMacMenuBar* bar = MENU::GetMenuBarForContextItems();
    auto* source = bar ? dynamic_cast<XMenu*>(bar->GetMenuByID(id)) : nullptr;
    return source ? source->Clone(copyID, 1, 0, 1, 0) : nullptr;
}

// None, solid, dashed, dotted, embossed, engraved and drop shadow, by
// their line style's number.
XMenu* LineStyleMenu()
{
    // The title is a placeholder; AppendIndStringHier sets the real one when the submenu is
    // attached.
    XMenu* menu = XMenu::Create(kLineStyleMenuID, u"x");
    if (!menu)
        return nullptr;
    // The index picks both title and command, so the seven titles must lie in a row in the order
    // of the line style numbers: index 2 takes title 3664.
    for (int index = 0; index < kLineStyleCount; ++index)
        menu->InsertCommand(XGetResString(kStrings, int16_t(kFirstLineStyleTitle + index)),
            XIndexedCmd_Make(XIndexedCmd_GroupOf(kLineStyleGroup), uint32_t(index)), short(menu->GetItemCount()));
    return menu;
}

// Declared ahead because ColorMenu uses it before its definition.
void AppendCommand(XMenu& menu, uint32_t cmd, int16_t title);

// The swatch palette and Other Colour; the dialog alone where no palette
// can be made.
XMenu* ColorMenu(short id, uint32_t dialog)
{
    // The dialog command is used only when this returns null; otherwise the palette menu is handed
    // back as it is.
    if (XMenu* palette = CreateColorPaletteMenu(id))
        return palette;
    XMenu* menu = XMenu::Create(id, u"x");
    if (menu)
        AppendCommand(*menu, dialog, kOtherColorTitle);
    return menu;
}

// Hairline, then 1 to 12 points.
XMenu* WidthMenu()
{
    XMenu* menu = XMenu::Create(kWidthMenuID, u"x");
    if (!menu)
        return nullptr;
    // Index 0 is left out of the menu. A negative width selects the hairline title.
    for (int index = 1; index < XLineWidthsPalette::kCount; ++index) {
        const int width = XLineWidthsPalette::CmdIndexToLineWidth(index);
        Vireo::unistring title = XGetResString(kStrings, width < 0 ? kHairlineTitle : kPointsTitle);
        // Puts the width into the title as a decimal number, so a width of 4 shows as "4" where
        // the placeholder stood.
        title.ReplaceAll(u"\u007F0", Vireo::unistring::FromUTF8(std::to_string(width)).str());
        // The command carries the palette index and not the width, so the receiver has to map it
        // back in the same way as CmdIndexToLineWidth.
        menu->InsertCommand(title, XIndexedCmd_Make(XIndexedCmd_GroupOf(kLineWidthGroup), index), short(menu->GetItemCount()));
    }
    return menu;
}

void AppendCommand(XMenu& menu, uint32_t cmd, int16_t title)
{
    // The current item count as position places the new item at the end.
    menu.InsertCommand(XGetResString(kStrings, title), cmd, short(menu.GetItemCount()));
}

// Group, lock and rotate, then the arrange, align and resize submenus.
XMenu* ArrangeMenu()
{
    // Unlike the submenus passed through AppendIndStringHier, this one gets its final title here,
    // because it is attached directly.
    XMenu* arrange = XMenu::Create(kArrangeCopyID, XGetResString(kStrings, kArrangeTitle));
    if (!arrange)
        return nullptr;
    for (uint32_t cmd : { cmd::kGroup, cmd::kUngroup, cmd::kLock, cmd::kUnlock, cmd::kRotate })
        MENU::AppendContextMenuItem(*arrange, cmd);
    for (short id : kArrangeMenuIDs)
        MENU::AppendMenuToMenu(*arrange, CopyOfBarMenu(id, id), false, -1);
    return arrange;
}

}

// Adds only the enabled rows and returns whether there were any. If two of three commands are
// enabled, two items appear, followed by at most one separator; if none is, the menu is left
// unchanged.
bool AppendMenuString(XMenu& menu, const SCmdInfo* rows, size_t count, bool separatorAfter)
{
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        if (!AppCommandEnabled(nullptr, rows[i].cmd, Scripted::No))
            continue;
        AppendCommand(menu, rows[i].cmd, rows[i].title);
        any = true;
    }
    if (any && separatorAfter)
        MENU::AppendSeparator(menu);
    return any;
}

void AppendIndStringHier(XMenu& menu, int16_t title, XMenu* submenu)
{
    // Lets callers pass the result of CopyOfBarMenu, ColorMenu and the other makers straight in; a
    // submenu that could not be made is simply left out.
    if (!submenu)
        return;
    // A clone may bring along check marks from the menu bar, so all marks are cleared before the
    // submenu is attached.
    for (int i = 0; i < submenu->GetItemCount(); ++i)
        submenu->MarkItem(short(i), kMarkNone);
    submenu->SetTitle(XGetResString(kStrings, title));
    MENU::AppendMenuToMenu(menu, submenu, false, -1);
}

void AppendStyleItems(TNDocWindow& window, XMenu& menu, int16_t title)
{
    XMenu* styles = XMenu::Create(kStylesMenuID, XGetResString(kStrings, title));
    if (!styles)
        return;
    AppendCommand(*styles, cmd::kDefaultStyle, kDefaultStyleTitle);
    // The named styles of the selection's type; those it uses are marked.
    const auto items = LayoutCommands::BuildStyleMenu(window);
    // These facts belong to the selection manager that LAY_BuildContextMenu has analyse the
    // selection first; without that step the marks could describe an earlier selection.
    const std::set<std::string>& used = window.GetSelectionPropMgr().GetStyleFacts().names;
    for (const auto& [name, command] : items) {
        styles->InsertCommand(Vireo::unistring::FromUTF8(name), command, short(styles->GetItemCount()));
        // Marked by command and not by position, so the default style's place at the top does not
        // shift the marks. Several styles can be marked when the selection mixes them.
        if (used.count(name))
            styles->MarkItemByCmd(command, kMarkCheck);
    }
    MENU::AppendMenuToMenu(menu, styles, false, -1);
    MENU::AppendSeparator(menu);
}

void AppendSetupItems(TNDocWindow& window, XMenu& menu, bool layoutCommands)
{
    const auto& layout = window.GetLayout();
    const LO* button = nullptr;
    size_t buttons = 0;
    // Only the button and its count are wanted here, so the returned mask is dropped. Without a
    // layout the count stays zero and the button submenu is skipped.
    if (layout)
        SelectedKinds(layout->GetObjectStore(), button, buttons);
    if (buttons == 1 && button) {
        if (XMenu* action = XMenu::Create(kButtonActionMenuID, XGetResString(kStrings, kButtonActionTitle))) {
            AppendCommand(*action, cmd::kButtonNoAction, 1074);
            MENU::AppendSeparator(*action);
            AppendCommand(*action, cmd::kButtonSingleStep, 1075);
            AppendCommand(*action, cmd::kButtonPerformScript, 1076);
            // The cast holds because SelectedKinds sets the pointer only after a dynamic_cast to
            // this type has succeeded.
            const auto& b = static_cast<const Vireo::ButtonLayoutObject&>(*button);
            // A step of its own other than Perform Script is the single step.
            const bool ownStep = b.HasButtonStep() && std::abs(b.GetScriptStep().id) != 1;
            // A step with id 5 marks the single step; a step with id 1 or -1, or no step but a
            // script name, marks Perform Script; neither step nor name marks no action. Exactly
            // one item is therefore marked.
            const bool performs = b.HasButtonStep() || !b.GetScriptName().empty();
            action->MarkItemByCmd(ownStep ? cmd::kButtonSingleStep
                    : performs            ? cmd::kButtonPerformScript
                                          : cmd::kButtonNoAction,
                kMarkCheck);
            MENU::AppendMenuToMenu(menu, action, false, -1);
        }
    }
    AppendMenuString(menu, kSetupItems, std::size(kSetupItems), false);
    if (layoutCommands)
        AppendMenuString(menu, kLayoutSetupItems, std::size(kLayoutSetupItems), false);
    // Added even when no item came before it; RemoveExtraSeparators tidies up at the end of
    // LAY_BuildContextMenu.
    MENU::AppendSeparator(menu);
}

// The three flags only decide on the format, fill, pen, width and line style submenus. Styles and
// setup items come regardless, and the arrange submenu whenever something is selected.
void AppendObjectItems(TNDocWindow& window, XMenu& menu, bool leaveOutPenAndWidth, bool leaveOutFill, bool format)
{
    if (format) {
        AppendIndStringHier(menu, kFormatTitle, CopyOfBarMenu(kFormatMenuID, kFormatMenuID));
        MENU::AppendSeparator(menu);
    }
    AppendStyleItems(window, menu, kObjectStylesTitle);
    AppendMenuString(menu, kSpecifyFieldItem, std::size(kSpecifyFieldItem), true);
    AppendSetupItems(window, menu, false);
    const auto& layout = window.GetLayout();
    // The colour, line and arrange submenus act on objects, so they are left out when nothing is
    // selected.
    if (!layout || layout->GetObjectStore().GetSelectedCount() == 0)
        return;
    if (!leaveOutFill)
        AppendIndStringHier(menu, kFillTitle, ColorMenu(kFillColorMenuID, cmd::kOtherFillColour));
    if (!leaveOutPenAndWidth) {
        AppendIndStringHier(menu, kPenTitle, ColorMenu(kPenColorMenuID, cmd::kOtherLineColour));
        AppendIndStringHier(menu, kWidthTitle, WidthMenu());
        AppendIndStringHier(menu, kLineStyleTitle, LineStyleMenu());
    }
    MENU::AppendSeparator(menu);
    MENU::AppendMenuToMenu(menu, ArrangeMenu(), false, -1);
}

void GetLayoutContextMenu(XMenu& menu, TNDocWindow& window)
{
    MENU::AppendContextMenuItem(menu, cmd::kPaste);
    MENU::AppendSeparator(menu);
    AppendMenuString(menu, kGraphicFillItem, std::size(kGraphicFillItem), true);
    AppendStyleItems(window, menu, kLayoutStylesTitle);
    MENU::AppendSeparator(menu);
    // The only call that asks for the theme, layout and part setup commands, so these appear just
    // in the menu for the layout itself.
    AppendSetupItems(window, menu, true);
}

XMenu* LAY_BuildContextMenu(TNDocWindow& window, LO::Key clicked)
{
    XMenu* menu = XMenu::Create(kContextMenuID, u"x");
    const auto& layout = window.GetLayout();
    // Null means the menu could not be created. Without a layout the caller receives an empty
    // menu, which it still has to destroy.
    if (!menu || !layout)
        return menu;
    // Both refreshes come before the first item is appended, because the helpers read the analysed
    // selection for their marks and test which commands are enabled.
    window.GetSelectionPropMgr().AnalyzeSelection(false);
    MENU::Update(&window, 0);
    // A selected part is tested first, so it decides the menu whatever was clicked, and this
    // branch must tidy the separators itself before returning.
    if (window.GetSelectedPartIndex() >= 0) {
        AppendMenuString(*menu, kPartItem, std::size(kPartItem), false);
        MENU::AppendSeparator(*menu);
        AppendMenuString(*menu, kGraphicFillItem, std::size(kGraphicFillItem), true);
        AppendStyleItems(window, *menu, kPartStylesTitle);
        AppendIndStringHier(*menu, kFillTitle, ColorMenu(kFillColorMenuID, cmd::kOtherFillColour));
        MENU::RemoveExtraSeparators(*menu);
        return menu;
    }
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const LO* button = nullptr;
    size_t buttons = 0;
    const uint32_t kinds = SelectedKinds(store, button, buttons);
    const size_t selected = store.GetSelectedCount();
    // Can be null when the click hit no object, which is why the single-object case tests it
    // before use.
    const LO* object = store.GetObject(clicked);
    // The masks ask whether at least one selected kind belongs to a set, so one fitting object is
    // enough to keep a submenu. 0x2F6E6 is 0x2F6FE without bits 3 and 4: a selection of only those
    // two kinds has kinds 0x18 and gets the pen and width submenus but no fill.
    if (selected >= 2) {
        MENU::AppendCutCopyPaste(*menu);
        MENU::AppendSeparator(*menu);
        AppendMenuString(*menu, kGraphicFillItem, std::size(kGraphicFillItem), true);
        // Groups, tab and slide controls and button bars have no line;
        // lines and graphics no fill.
        AppendObjectItems(window, *menu, (kinds & 0x2F6FE) == 0, (kinds & 0x2F6E6) == 0, (kinds & 0x6) != 0);
    } else if (selected == 1 && object && object->HasFlag(LO::kSelected)) {
        // Reached only when the clicked object is itself the one selected. A click on an
        // unselected object or on empty space gets the layout's menu instead.
        MENU::AppendCutCopyPaste(*menu);
        const uint8_t kind = object->GetKind();
        if (kind == LO::kGraphic) {
            MENU::AppendSeparator(*menu);
            AppendMenuString(*menu, kGraphicItem, std::size(kGraphicItem), false);
        }
        AppendMenuString(*menu, kGraphicFillItem, std::size(kGraphicFillItem), false);
        MENU::AppendSeparator(*menu);
        // Pen and width are offered for any single object, while fill and format depend on its
        // kind.
        AppendObjectItems(window, *menu, false, kind == LO::kGraphic || kind == LO::kLine || kind == LO::kSegmentedBar,
            kind == LO::kField || kind == LO::kText || kind == LO::kButton);
    } else {
        GetLayoutContextMenu(*menu, window);
    }
    MENU::RemoveExtraSeparators(*menu);
    return menu;
}

void LAY_DisplayContextMenu(TNDocWindow& window, LO::Key clicked, const Vireo::CoordPoint& point)
{
    // Recorded before the menu is built, and so even if no menu can be made.
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->SetLastMouseDown(point);
    XMenu* menu = LAY_BuildContextMenu(window, clicked);
    if (!menu)
        return;
    CMacWnd* target = gCMacApp ? gCMacApp->GetMainFrame() : nullptr;
    // Must be matched by DischargeContextCommand after tracking, so no return may be placed
    // between the two calls. The target may be null when there is no application object.
    XMenu::HoldContextCommand(target);
    // The menu opens two units right of and below the click.
    menu->TrackContextMenu(point.x + 2, point.y + 2, target, nullptr, -1);
    XMenu::DischargeContextCommand();
    // The menu belongs to this function once built, and is destroyed only after tracking and the
    // discharge are done.
    menu->Destroy();
}
