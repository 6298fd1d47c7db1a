#pragma once

#include "Plinth/Error.h"

#include <cstdint>

class TNDocWindow;

// Leaving layout mode: save or throw away the window's layout edits.

// The alert that asks whether to save, and its do-not-ask-again bit in
// the general options.
constexpr int16_t kSaveLayoutAlert = 11076;
constexpr uint16_t kSaveLayoutWithoutAsking = 0x2000;
// Leaving layout mode on a file that cannot take writes.
constexpr int16_t kLayoutNotWritable = 3411;

// Saves (or, when the user says so, discards) the edits. Error 1 when the
// user cancelled; then nothing changed. With stay the layout is opened for
// editing again afterwards.
Vireo::Error LAY_Commit(TNDocWindow& window, bool ask, bool stayInLayoutMode);
// Throws away the edits; false when the layout is not open or the user
// declined.
bool LAY_Revert(TNDocWindow& window, bool ask, bool clearDirty);
void LAY_Deselect(TNDocWindow& window, bool leaveActiveObject, bool clearPartSelection);
// Whether the file takes writes now.
bool LAY_FileCanTakeWrites(const TNDocWindow& window);
