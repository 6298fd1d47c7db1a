#pragma once

#include <cstdint>

class IView;
class TabOrderLayer;
class TNDocWindow;
class TNSetTabOrderController;

// The document window in tab-order mode; null outside the mode, which is
// on for at most one window at a time.
extern TNDocWindow* gTabOrderFile;

// Set Tab Order: lays the numbered tags over the layout and opens the
// Set Tab Order window; OK keeps the new order as one undo step, Cancel
// leaves the layout as it was.
void LAY_SetTabOrder(TNDocWindow* window);
// The window's count line: numbered tags of all tags.
void LAY_TabParamText(int16_t numbered);
// The window's buttons; the tags are those of the add and remove pop-ups' items.
void LAY_TabAddItems(int tag);
void LAY_TabRemoveItems(int tag);
void LAY_TabClearAllItems();
void LAY_TabWindowSetFocus(bool focused);
bool LAY_TabWindowHasFocus();
void LAY_CloseTabWindow(bool save);
void LAY_FinishCloseTabWindow(bool save);
TabOrderLayer* GetTabOrderLayer(TNSetTabOrderController* controller);
// The layer while the window is in the mode; null otherwise.
TabOrderLayer* LAY_GetTabOrderLayer();
// After the layout view was built again: the layer goes back on top of
// the layers over it.
void LAY_ReinstallTabOrderLayer(TNDocWindow& window, IView& layers);
