#pragma once

#include "Plinth/unistring.h"

class ActiveObject;
class CMacKeyDownEvent;
class TNDocWindow;

// A key press in a window in browse or find mode: Tab, Return and Enter
// follow the active field's entry options, every other key goes to the
// window's active object. True when the key was consumed.
bool BRWS_KeyDown(TNDocWindow& window, const CMacKeyDownEvent& event);
// Keys of an open popover: Escape leaves it, held back while a trigger's
// script runs; true when the key was taken.
bool BRWS_HandlePopoverKeyDown(TNDocWindow& window, const CMacKeyDownEvent& event);
// Enter's commit: performs the find in find mode, else commits the record;
// a commit that fails shows its error unless it was shown already.
void HandleEnterKey(TNDocWindow& window, const CMacKeyDownEvent& event);
// The window's active object as the browse layer made it, or null.
ActiveObject* BRWS_GetActive(TNDocWindow& window);
// Makes document windows create their active objects here and hand their
// keys and idle passes to this layer; with lockDialog, a record another
// user holds shows the count-down dialog of the record lock.
void BRWS_Install(bool lockDialog = true);
// Spelling in the active field: the checker's view of the window layers,
// and what entering, leaving, typing in and clicking in a field tell it.
void BRWS_InstallSpelling();
// Text objects edited in place in layout mode.
void BRWS_InstallLayoutText();
void BRWS_SpellingEnterField(ActiveObject& active);
void BRWS_SpellingExitField(ActiveObject& active);
void BRWS_SpellingKeyDown(ActiveObject& active, unsigned keyType);
void BRWS_SpellingClick(ActiveObject& active);
// Plain text on the general clipboard, for other programs too.
void BRWS_PutPlainText(const Vireo::unistring& text);
// Copy with no active object in browse or find mode: the current record,
// or with all the found set, goes to the clipboard as text.
void BRWS_CopyRecord(TNDocWindow& window, bool all);
