#pragma once

#include "Plinth/Error.h"

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class LayoutObject;
}

// Leaving layout mode: save or throw away the window's layout edits.

// The alert that asks whether to save, and its do-not-ask-again bit in
// the general options.
constexpr int16_t kSaveLayoutAlert = 11076;
constexpr uint16_t kSaveLayoutWithoutAsking = 0x2000;
// A rectangle wider or taller than the layout can be.
constexpr int16_t kObjectTooLarge = 3411;
// Whether to make the layout taller for a rectangle.
constexpr int16_t kEnlargeLayout = 3415;

// Saves (or, when the user says so, discards) the edits. Error 1 when the
// user cancelled; then nothing changed. With stay the layout is opened for
// editing again afterwards.
Vireo::Error LAY_Commit(TNDocWindow& window, bool ask, bool stayInLayoutMode);
// Throws away the edits; false when the layout is not open or the user
// declined.
bool LAY_Revert(TNDocWindow& window, bool ask, bool clearDirty);
void LAY_Deselect(TNDocWindow& window, bool leaveActiveObject, bool clearPartSelection);
// Deletes the window's layout (asking first when asked) and shows the one
// now at its place; the only layout of a file stays (3410). Errors are
// shown.
void LAY_Delete(TNDocWindow& window, bool ask);
// Saves the edits (asking), copies the layout under a new name and shows
// the copy. Errors are shown.
void LAY_Duplicate(TNDocWindow& window);
// Applies one formatting or arrange operation to the selection: 1 groups,
// 2 ungroups, 3 locks, 4 unlocks, 25 turns by a quarter, 30 rounds the bounds; 31 to 34 and
// 42 to 47 change nothing. False when the layout cannot be edited or the operation failed or
// is not offered.
bool LAY_Apply(TNDocWindow& window, uint8_t operation, bool formatting, const Vireo::LayoutObject* object,
    bool leaveTextEditing);
// Whether the file takes writes now.
bool LAY_FileCanTakeWrites(const TNDocWindow& window);

// Rounds point to the nearest multiple of spacing from origin, halves away
// from the origin; spacings below 2 leave it.
void GridPt(const Vireo::CoordPoint& origin, int16_t spacing, Vireo::CoordPoint& point);
// The same on the window's major grid, while it snaps and Command is up.
void LAY_GridifyPt(const TNDocWindow& window, const Vireo::CoordPoint& origin, Vireo::CoordPoint& point);
// Places rect at its own place, centred on anchor or at anchor, inside
// the layout; a rectangle below the layout's end makes the layout taller
// when the user agrees. False when it is too large or the user declined.
bool LAY_FitRectInLayout(TNDocWindow& window, Vireo::CoordRect& rect, const Vireo::CoordPoint& anchor, bool centre,
    bool atPoint, bool keepInside);
// Whether rect lies inside the layout; with fix, the selected unlocked
// objects are moved by what fitting rect in takes.
bool LAY_VerifyBounds(TNDocWindow& window, Vireo::CoordRect& rect, bool fix);
