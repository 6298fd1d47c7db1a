/*
 * Creates text objects on a layout and stores the text edited in them. A click becomes a rectangle
 * in LAY_TrackNewTextObject, LAY_NewTextObj adds the object and starts editing through the
 * installed enter hook, and LAY_SaveLayoutText writes the text back or removes an object left
 * empty. The command class at the end runs the click through the command manager. The hooks must
 * be set before text can be entered.
 */
#include "layoutmode/LAY_TextObject.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"
#include "layoutmode/TextObjectUpdater.h"

#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <cmath>
#include "Stratum/DBError.h"

namespace {

using LO = Vireo::LayoutObject;

constexpr int16_t kNoText = 5;

LayoutTextHooks sHooks;

// Kinds that stay on the layout when their text is empty; LAY_SaveLayoutText removes the others.
bool ShowsWithoutText(const LO& object) { return object.GetKind() == LO::kButton || object.GetKind() == LO::kPopoverButton; }

}

void LAY_SetTextHooks(const LayoutTextHooks& hooks) { sHooks = hooks; }

// With no enter hook this returns an error, which makes LAY_NewTextObj withdraw the object it has
// just added.
Vireo::Error LAY_EnterLayoutText(TNDocWindow& window, LO::Key key, bool expand, bool snapshot)
{
    return sHooks.enter ? sHooks.enter(window, key, expand, snapshot) : Vireo::Error(kNoText);
}

void LAY_ReattachLayoutText(TNDocWindow& window)
{
    if (sHooks.reattach && LAY_IsEditingLayoutText(window))
        sHooks.reattach(window);
}

// An active object alone is not enough: its owner must be layout text, so other kinds of editing
// give false.
bool LAY_IsEditingLayoutText(TNDocWindow& window)
{
    const Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    return active && active->GetActiveOwner() == Vireo::ActiveObjectBase::kOwnerLayoutText;
}

void LAY_ExitLayoutText(TNDocWindow& window)
{
    if (LAY_IsEditingLayoutText(window))
        window.GetDataEntryModel().ExitObject(true);
}

// Returns true only when the object was removed, after which the key no longer names an object.
// False covers a missing object, nothing to save and a normal save alike.
bool LAY_SaveLayoutText(TNDocWindow& window, LO::Key key, const Vireo::unistring& text, bool changed, bool newObject,
    const Vireo::ParagraphStyle* paragraph)
{
    const auto& layout = window.GetLayout();
    LO* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    if (!object)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // Tested before the changed flag, so a new text object left without typing is removed even
    // though nothing changed.
    if (text.empty() && !ShowsWithoutText(*object)) {
        store.RemoveObject(key);
        window.LayoutEdited();
        LayoutCommands::FinishCommand(window);
        return true;
    }
    // A paragraph format can be the only change, and then the edit is finished here. If the text
    // changed too, the code runs on and a single finish at the end covers both.
    if (paragraph && paragraph->mask && LMU_ParagraphFormatCommand::ApplyToTextObject(*object, *paragraph)) {
        store.MarkChanged(key, Vireo::LayoutObjectStore::kChangedStyle);
        if (!changed) {
            window.LayoutEdited();
            LayoutCommands::FinishCommand(window);
            return false;
        }
    }
    if (!changed)
        return false;
    // Read after the paragraph format was applied, so the attributes handed to the updater include
    // it.
    Vireo::TLayoutObjectAttrs attrs;
    attrs.GetFromObject(*object);
    if (auto* words = dynamic_cast<Vireo::TextLayoutObject*>(object)) {
        uint32_t flags = words->GetTextFlags();
        LAY_ScanForSymbols(text, window.GetSelectionPropMgr().GetSelectionAttrs(), flags, attrs);
        words->SetTextFlags(flags);
        object->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    }
    // The text goes in before the bounds are recalculated, and it is saved last.
    TextObjectUpdater updater(*layout, *object, &attrs);
    updater.SetText(text);
    updater.RecalcBounds(newObject, false, false);
    updater.SaveTextData();
    window.LayoutEdited();
    LayoutCommands::FinishCommand(window);
    return false;
}

LO::Key LAY_NewTextObj(TNDocWindow& window, const Vireo::CoordRect& rect, bool keepSize, bool useOrigin)
{
    const auto& layout = window.GetLayout();
    if (!layout || window.OpenLayout(true))
        return LO::kNoObjectKey;
    auto object = std::make_unique<Vireo::TextLayoutObject>();
    TSelectionAttrs attrs;
    LAY_InitObject(window, LO::kText, rect, *object, attrs);
    object->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    Vireo::CoordRect placed = rect;
    if (!useOrigin) {
        // Centred on the last press, as an inserted object is.
        const SelectionViewManager* selection = window.GetSelectionViewManager();
        const Vireo::CoordPoint at = selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};
        // With a press at (100, 50) and a rectangle 24 wide and 16 high, left is 88 and top is 42.
        placed.left = at.x - rect.width / 2;
        placed.top = at.y - rect.height / 2;
    }
    // Ownership of the object passes on here, so from now on it is reached only by its key.
    const LO::Key key = LAY_AddNewObjectToHierachy(window, std::move(object), placed);
    if (key == LO::kNoObjectKey)
        return key;
    // If editing can't start, the object is taken out again so that no empty text stays on the
    // layout.
    if (Vireo::Error e = LAY_EnterLayoutText(window, key, !keepSize, false)) {
        layout->GetObjectStore().RemoveObject(key);
        LayoutCommands::FinishCommand(window);
        return LO::kNoObjectKey;
    }
    return key;
}

bool LAY_TrackNewTextObject(TNDocWindow& window, const Vireo::CoordPoint& point)
{
    window.ClearPartSelection();
    if (LAY_IsEditingLayoutText(window))
        return false;
    double ascent = 0, line = 0;
    LAY_DefaultTextMetrics(window, ascent, line);
    line = std::round(line);
    ascent = std::round(ascent);
    Vireo::CoordRect rect { point.x, point.y - ascent + 5, line + 10, line + 2 };
    bool keepSize = false;
    if (line + 2 < ascent - 5) {
        rect.height = ascent - 5;
        keepSize = true;
    }
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->SetLastMouseDown(point);
    if (!LAY_FitRectInLayout(window, rect, { rect.left, rect.top }, false, true, true))
        return false;
    // The last argument keeps the fitted position; otherwise the rectangle would be centred on the
    // press.
    return LAY_NewTextObj(window, rect, keepSize, true) != LO::kNoObjectKey;
}

LMU_LAY_TrackNewTextObjectCommand::LMU_LAY_TrackNewTextObjectCommand(TNDocWindow& window, const Vireo::CoordPoint& point)
    : LMU_Command(window, Vireo::kUndoTrackText, Vireo::kSnapshotPlain, true, true), m_point(point)
{
}

Vireo::Error LMU_LAY_TrackNewTextObjectCommand::LAY_TrackNewTextObject(TNDocWindow& window, const Vireo::CoordPoint& point)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_LAY_TrackNewTextObjectCommand>(window, point));
}

Vireo::Error LMU_LAY_TrackNewTextObjectCommand::ExecuteCommand()
{
    // The leading :: picks the free function. Without it the member of the same name would be
    // found, which issues another command. Any false result, such as text already being edited or
    // no fitting place, is reported as cancelled.
    return ::LAY_TrackNewTextObject(GetWindow(), m_point) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
