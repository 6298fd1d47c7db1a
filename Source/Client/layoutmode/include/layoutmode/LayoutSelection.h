#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/ILayoutObjectVisitor.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class LayoutObjectStore;
}

// What the layout commands ask of the selection and the object tree.

// Deselects (or selects) every object but except; with a kind mask only
// the objects whose kind's bit is set. Nothing while the layout is not
// open for editing.
void LAY_SelectAllObjects(TNDocWindow& window, bool select, uint32_t kindMask, const Vireo::LayoutObject* except);
// The union of the selected objects' bounds; zero when nothing is
// selected. Unless anyLock, only objects whose locked state is locked;
// without popovers, objects on a popover and popovers leave it.
void LAY_GetSelection(TNDocWindow& window, Vireo::CoordRect& rect, bool anyLock, bool locked, bool includePopovers);
// The last selected object and the middle of its bounds; false, no object
// and (0, 0) when nothing is selected.
bool LAY_GetCurrentSelection(TNDocWindow& window, Vireo::LayoutObject*& object, Vireo::CoordPoint& point);
// Marks the objects a command works on and returns how many: the selected
// ones (locked too with includeLocked), and for a tab or slide control the
// rule of AddPanelContainerToWorkList.
uint16_t LAY_BuildWorkList(Vireo::LayoutObjectStore& store, bool includeLocked, bool wholePanels,
    bool skipPanelContainers, bool includePopovers);
// Marks inside one tab or slide control: with wholePanels a selected panel
// takes the control, its panels and everything on them; without, the
// control and its panels only, and the selected objects on them.
void AddPanelContainerToWorkList(Vireo::LayoutObjectStore& store, const Vireo::LayoutObject& container,
    bool includeLocked, bool wholePanels, bool skip, bool inherited);
// What a container holds in preorder, without going into a tab or slide
// control inside it.
Vireo::LayoutObjectList GetPreorderListSkippingPanelContainerContents(const Vireo::LayoutObject& container);
void SkipPanelContainerContentsPushToList(const Vireo::LayoutObject& container, Vireo::LayoutObjectList& list);
// Deletes the objects of one part.
void LAY_DeleteObjects(TNDocWindow& window, int16_t part);
// A tab or slide panel.
bool LAY_IsPanel(const Vireo::LayoutObject& object);
// A tab or slide control.
bool LAY_IsPanelContainer(const Vireo::LayoutObject& object);
