#pragma once

#include "Plinth/Error.h"

#include "Plinth/CoordGeometry.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNStyle.h"

#include <cstdint>

class CMacCmdUI;
namespace Vireo {
struct CoordSize;
class CharacterStyle;
class FieldLayoutObject;
class TNLayout;
}
class TNDocWindow;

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
enum class Ask : bool { No, Yes };
enum class StayInLayoutMode : bool { No, Yes };
Vireo::Error LAY_Commit(TNDocWindow& window, Ask ask, StayInLayoutMode stay);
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
// Runs Layout Setup over the window's layout. OK keeps the changes as one
// undo step; Cancel leaves the layout as it was.
void LAY_SetOptions(TNDocWindow& window);
// Nothing: themes change through the theme commands.
void LAY_ChangeTheme(TNDocWindow& window);
// A view the window's layout no longer offers gives way to the first it does.
void LAY_ResetViewStyle(TNDocWindow& window);
// Runs the trigger setup over the selected objects. OK with a change keeps
// it as one undo step; Cancel changes nothing.
void LAY_SetScriptTriggers(TNDocWindow& window);
// Applies one formatting or arrange operation to the selection: 1 groups,
// 2 ungroups, 3 locks, 4 unlocks; 5 gives fields the prototype field's
// settings, 22 to 24 the window's number, date and time formats, 29 its
// picture format; 25 turns by a quarter, 30 rounds the bounds; 31 to 34
// and 42 to 47 change nothing. False when the layout cannot be edited or the operation failed or
// is not offered.
bool LAY_Apply(TNDocWindow& window, uint8_t operation, bool formatting, const Vireo::LayoutObject* object,
    bool leaveTextEditing);
// The layout-mode menu commands of the selection: cmd::kSpecifyField specifies the
// selected field again, cmd::kOtherLineColour and cmd::kOtherFillColour pick the line and fill colour in
// the colour dialog; the indexed groups of line widths (0x8020) and of
// fill, line and text colours (0x8021 to 0x8023) set that property of the
// selection, as one undo step. Nothing unless the command is enabled.
void LAY_HandleCommand(TNDocWindow& window, uint32_t id);
// Enables, checks and marks the element of such a command; a null window
// does nothing.
void LAY_UpdateCommand(TNDocWindow* window, CMacCmdUI* ui);
// Object views made for layout mode get the badges of their objects.
void LAY_InstallBadges();
bool LAY_IsSelectionCommand(uint32_t id);
// Colour references hold red in the low byte, green and blue above it.
uint32_t StyleColorToColorRef(const Vireo::TNStyle::Color& color);
Vireo::TNStyle::Color ColorRefToStyleColor(uint32_t colorRef);
// The last selected object of the kind in the store's order; none when
// no such object is selected.
Vireo::LayoutObject::Key FindSelectedObjectByType(TNDocWindow& window, uint8_t kind);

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
// Refreshes the selection's size and position readout (the part's without
// a selection); invalidateRuler redraws the text ruler. With verify the
// selection is pulled back into the layout and scrolled into view; false
// only when it cannot be. The last flag is not used.
bool LAY_ResetSizeInfo(TNDocWindow& window, bool invalidateRuler, bool verify, bool);
// Objects whose top lies in [from, to] move down by delta.
void LAY_OffsetObjects(Vireo::TNLayout& layout, int from, int to, int delta);
// After a style change: a field that was at its smallest height (its
// width when turned by 900 or 2700) before takes the smallest of its new
// style; a field made larger keeps its size. Its group follows.
void LAY_RecalcFieldBounds(const TNDocWindow& window, Vireo::FieldLayoutObject& field, const Vireo::CoordSize& previousMinimum);
// The text size of a field's label: the size menu's next smaller size
// than the style's, when that is above 8; with keepSize, or without such
// a size, the style's own.
int16_t CalcFieldLabelSize(const Vireo::CharacterStyle& style, bool keepSize);
