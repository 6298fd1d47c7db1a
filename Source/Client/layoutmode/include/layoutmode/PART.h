#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/LayoutPart.h"

#include <cstdint>
#include <optional>

class TNDocWindow;
namespace Vireo {
class LayoutPartList;
class TNLayout;
}

// The parts of the layout a window shows: queries, resizing, deleting,
// reordering, the label orientation and the inspector's size of the
// selected part. Parts marked kRemoved are left out of every count.
enum TPartAction : int16_t {
    kPartActionReorder = 1, kPartActionResize = 2, kPartActionMoveBoundary = 3, kPartActionColumnWidth = 4,
    kPartActionDelete = 5, kPartActionMerge = 6
};
enum TPartMode : int16_t { kPartModeEdit = 0, kPartModeNew = 1, kPartModeDrop = 2 };
enum TPartInfo : int16_t { kPartInfoNone = 0, kPartInfoIndex = 1, kPartInfoHeight = 2, kPartInfoTop = 3 };

constexpr int16_t kOnePartLeftError = 3750;
constexpr int16_t kSubSummaryConflictError = 3751;
constexpr int16_t kReorderRefusedError = 3752;
constexpr int16_t kObjectsInPartAlert = 3754;
constexpr int16_t kObjectsBelowLayoutAlert = 3415;
// Bit 37 of the window's change mask: the parts changed.
constexpr uint64_t kPartsChangedMask = uint64_t(1) << 37;
constexpr int kMaxLayoutHeight = 32000;

// True (after error 3750) when fewer than two parts are left.
bool PART_OnePartLeft(TNDocWindow& window);
int16_t PART_GetLastIndex(const Vireo::TNLayout& layout);
bool PART_Get(TNDocWindow& window, Vireo::LayoutPart::PartType type, TPartInfo info, int16_t& value);
// The lowest bottom of the objects whose top lies above y; 0 for none.
int PART_GetLowBound(TNDocWindow& window, int y);
// Asks about objects in the part or left below the shortened layout.
bool PART_ValidDelete(TNDocWindow& window, int16_t index, bool unused);
// Delete takes the part's objects and closes the gap; merge gives its
// height to the part below. A negative amount (a new part) shrinks the
// part below and keeps the part.
void PART_Apply_PartDelete(TNDocWindow& window, int16_t index, TPartAction action, std::optional<int> amount = {});
// Removes the marked part.
void PART_CommitLastOp(TNDocWindow& window);
// distance in list positions, positive downward; negated when allowed.
bool PART_ValidReorder(TNDocWindow& window, int16_t index, int16_t& distance);
void PART_Apply_PartReorder(TNDocWindow& window, int16_t index, double distance);
// With commit the amount is clamped and applied as one undo step to the
// selected part; without, the part's height changes and no object moves.
void PART_Resize(TNDocWindow& window, Vireo::TNLayout& layout, int16_t index, int& amount, bool commit);
void Set_PartResize(Vireo::TNLayout& layout, int16_t index, int amount, bool moveObjects);
void ApplyMoveOp(TNDocWindow& window, TPartAction action, int amount);
// A new part from the part definition dialog, placed by its type; the
// objects from its top down move below it. False when none was added.
bool PART_InsertNewPart(TNDocWindow& window);
// The definition dialog over the part at index; true when confirmed.
bool PART_Set_ChangePart(TNDocWindow& window, int16_t index);
bool PART_OptionDialog(TNDocWindow& window, TPartMode mode, Vireo::LayoutPart& part, int16_t index);
// The height a new part of the type starts with.
int16_t PART_NewPartHeight(TNDocWindow& window, Vireo::LayoutPart::PartType type);
void PART_ToggleLabel(TNDocWindow& window);
void PART_ResetSizeInfo(TNDocWindow& window, bool clearWhenNoPart, bool revealLabel);
void Set_PartSizeInfo(TNDocWindow& window, int16_t index, Vireo::CoordRect& rect);

// The index among the parts not marked removed.
int16_t PART_GetTrueIndex(const Vireo::LayoutPartList& parts, int16_t index);
