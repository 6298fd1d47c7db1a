/*
 * Applies a paragraph style to the selected text objects as one undo step, and reads back the
 * style of the first selected text object. Margins, spacing, tabs and direction live in the
 * object's own paragraph style, while alignment is stored as a text-align value in its style for
 * one state; reading joins the two and writing splits them again. The mask of the given style
 * decides which members are applied. Execution marks each changed object in the store and cancels
 * if none changed.
 */
#include "layoutmode/LMU_ParagraphFormatCommand.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "LAY_FormatSelection.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/WorkListLayoutObjectVisitor.h"

#include "Trellis/LayoutObjectStore.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"
#include "Trellis/TextLayoutObject.h"

#include <string>
#include "Stratum/DBError.h"

namespace {

using LO = Vireo::LayoutObject;
using P = Vireo::ParagraphStyle;
using S = Vireo::TNStyle;

const char* AlignmentName(P::Justification j)
{
    switch (j) {
    case P::kCenter:
        return "center";
    case P::kRight:
        return "right";
    case P::kFull:
        return "justify";
    default:
        return "left";
    }
}

// Reverses AlignmentName: kFull is stored as "justify" and comes back as kFull, while a name not
// known here gives kLeft.
P::Justification AlignmentOf(const std::string& name)
{
    return name == "center" ? P::kCenter : name == "right" ? P::kRight : name == "justify" ? P::kFull : P::kLeft;
}

// Each member the mask of from carries, into to.
void Merge(P& to, const P& from)
{
    if (from.mask & P::kMaskLeft)
        to.leftMargin = from.leftMargin;
    if (from.mask & P::kMaskFirstLine)
        to.firstIndent = from.firstIndent;
    if (from.mask & P::kMaskRight)
        to.rightMargin = from.rightMargin;
    if (from.mask & P::kMaskLineSpacing) {
        to.lineSpacing = from.lineSpacing;
        to.lineSpacingUnits = from.lineSpacingUnits;
    }
    if (from.mask & P::kMaskSpaceBefore) {
        to.spaceBefore = from.spaceBefore;
        to.spaceBeforeUnits = from.spaceBeforeUnits;
    }
    if (from.mask & P::kMaskSpaceAfter) {
        to.spaceAfter = from.spaceAfter;
        to.spaceAfterUnits = from.spaceAfterUnits;
    }
    if (from.mask & P::kMaskTabs)
        to.tabs = from.tabs;
    if (from.mask & P::kMaskDirection)
        to.direction = from.direction;
    // With a left margin set in to and tabs in from, to ends up with both bits. Justification is
    // not copied above, since alignment is kept in the object's style.
    to.mask |= from.mask;
}

}

LMU_ParagraphFormatCommand::LMU_ParagraphFormatCommand(TNDocWindow& window, const P& style)
    : LMU_Command(window, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true), m_style(style)
{
}

Vireo::Error LMU_ParagraphFormatCommand::ApplyToSelection(TNDocWindow& window, const P& style)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_ParagraphFormatCommand>(window, style));
}

bool LMU_ParagraphFormatCommand::GetParagraphStyle(const Vireo::TNLayout& layout, const LO& object, P& style,
    S::State state)
{
    const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(&object);
    if (!text)
        return false;
    // Starting from defaults gives a value to members the object never set, so that the full mask
    // can be reported below.
    style = P {};
    Merge(style, text->GetParagraphStyle());
    const auto align = Vireo::StyleObjectType::GetEffective<std::string>(object.GetStyle(), layout.GetTheme(),
        object.GetKind(), S::kSelf, state, S::kTextAlign);
    style.justification = align ? AlignmentOf(*align) : P::kLeft;
    style.mask = P::kMaskAll;
    return true;
}

// Objects that are not text are passed over, so the answer comes from the first selected text
// object in the store's order.
bool LMU_ParagraphFormatCommand::GetSelectionParagraphStyle(TNDocWindow& window, P& style)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    for (const LO* object : layout->GetObjectStore().GetAllObjects())
        if (object->HasFlag(LO::kSelected) && GetParagraphStyle(*layout, *object, style))
            return true;
    return false;
}

// Differs from GetSelectionParagraphStyle in asking the selection manager for the object's state,
// so alignment is read for that state; without a manager it is kNormal.
bool LMU_ParagraphFormatCommand::GetShownParagraphStyle(TNDocWindow& window, P& style)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    for (const LO* object : layout->GetObjectStore().GetAllObjects())
        if (object->HasFlag(LO::kSelected)
            && GetParagraphStyle(*layout, *object, style, selection ? selection->GetState(object) : S::kNormal))
            return true;
    return false;
}

bool LMU_ParagraphFormatCommand::ApplyToTextObject(LO& object, const P& style, S::State state)
{
    auto* text = dynamic_cast<Vireo::TextLayoutObject*>(&object);
    if (!text)
        return false;
    const P before = text->GetParagraphStyle();
    P own = before;
    Merge(own, style);
    text->SetParagraphStyle(own);
    // The mask is compared as well, so that a member given the value it already had still counts
    // as a change when it becomes explicitly set.
    bool changed = !(text->GetParagraphStyle() == before) || text->GetParagraphStyle().mask != before.mask;
    // SetAlignment stands first because || would skip the call when changed is already true.
    if (style.mask & P::kMaskAlignment)
        changed = SetAlignment(object, state, style.justification) || changed;
    return changed;
}

bool LMU_ParagraphFormatCommand::SetAlignment(LO& object, S::State state, P::Justification alignment)
{
    const std::string name = AlignmentName(alignment);
    // Only the local value is compared, so an alignment that comes from the theme is still written
    // out when the same one is asked for.
    const S::Value* current = object.GetStyle().local.Get(S::kSelf, state, S::kTextAlign);
    if (current && std::holds_alternative<std::string>(*current) && std::get<std::string>(*current) == name)
        return false;
    object.GetStyle().local.Set(S::kSelf, state, S::kTextAlign, name);
    return true;
}

Vireo::Error LMU_ParagraphFormatCommand::ExecuteCommand()
{
    TNDocWindow& window = GetWindow();
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    if (!LAY_BuildWorkList(store, true, false, false, false))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    WorkListLayoutObjectVisitor marked(store);
    bool changed = false, skipped = false;
    for (LO* object : store.GetObjects(marked)) {
        if (object->GetKind() != LO::kText)
            continue;
        // With one locked and two unlocked text objects, the two get the style and the alert
        // follows after the loop; with only locked ones the alert shows and the run is cancelled.
        if (object->HasFlag(LO::kLocked)) {
            skipped = true;
            continue;
        }
        const SelectionViewManager* selection = window.GetSelectionViewManager();
        if (ApplyToTextObject(*object, m_style, selection ? selection->GetState(object) : S::kNormal)) {
            store.MarkChanged(object->GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
            changed = true;
        }
    }
    if (skipped)
        TNError::HandleError(TNError(Vireo::Error(kLockedObjectsSkipped)));
    if (!changed)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    LayoutCommands::FinishCommand(window);
    return {};
}
