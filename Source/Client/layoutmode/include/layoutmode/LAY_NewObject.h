#pragma once

#include "Plinth/CoordGeometry.h"
#include "Stratum/DBFieldSpec.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>

class TNDocWindow;
class TSelectionAttrs;
namespace Vireo {
class DBFile;
class LayoutObjectStore;
class PortalLayoutObject;
class TLayoutObjectAttrs;
class TNFileUser;
class TNLayout;
}

// New layout objects: their first attributes, their place and the step
// that completes them. Each runs inside the undoable command of its caller.

// The size a new object of the kind starts with; 0 x 0 for kinds without one.
Vireo::CoordRect LAY_DefaultObjectSize(TNDocWindow& window, uint8_t kind);
// The line height of the window's text style for new objects.
int16_t LAY_DefaultLineHeight(TNDocWindow& window);
// The ascent and line height (ascent, descent and leading) of that style.
void LAY_DefaultTextMetrics(TNDocWindow& window, double& ascent, double& lineHeight);
// Attributes for new objects from the layout's theme alone: the font and
// size of its field style, and the line height of that text.
void LAY_InitObjectAttrs(const Vireo::TNLayout& layout, Vireo::DBFile& file, Vireo::TLayoutObjectAttrs& attrs);
// The attributes' line height becomes that of their normal text style, its
// font found by the file's number.
void LAY_SetLineHeightOfText(Vireo::DBFile& file, Vireo::TLayoutObjectAttrs& attrs);
// Gives the object the rectangle, the window's attributes and the kind's
// defaults; attrs receives the attributes it took, with the line height of
// their text. A popover button gets its popover, added to the layout's
// store (the window's layout unless one is given) just below it.
void LAY_InitObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, Vireo::LayoutObject& object,
    TSelectionAttrs& attrs, const Vireo::DBFieldSpec* spec = nullptr, Vireo::TNLayout* layout = nullptr);
// Gives a new button bar in the window's layout its three segments, laid
// side by side, the first one active. The attributes are not used.
void LAY_InitSegmentedBarObject(TNDocWindow& window, Vireo::LayoutObject& bar, const TSelectionAttrs& attrs);
// Gives the bar's segments equal slices of its bounds along its direction.
void LAY_LayOutBarSegments(Vireo::LayoutObjectStore& store, Vireo::LayoutObject::Key bar);
// Gives a field or text the theme style of where it sits: a field in a
// portal the portal's container style when it shows a container field of
// the file, else its edit-box style (other control styles lose their
// name); one outside any portal, panel or popover the text style of its
// part, with the summary style as the fallback in a sub-summary part whose
// style the theme cannot apply. The object's own values go unless kept.
// Nothing outside the parts or where the theme lacks the style; true when
// the style's name changed.
bool LAY_ApplyContainmentStyle(Vireo::TNLayout& layout, Vireo::LayoutObject& object, bool keepLocalStyle, bool unused,
    Vireo::TNFileUser* file = nullptr);
// Adds the object at the top level at rect and lets it join the container
// it lies in; the key it got, or no key when it could not be added.
Vireo::LayoutObject::Key LAY_AddNewObjectToHierachy(
    TNDocWindow& window, std::unique_ptr<Vireo::LayoutObject> object, const Vireo::CoordRect& rect);
// Inserts an object of the kind at the last mouse-down point, snapped to
// the grid; false when nothing was created.
bool LAY_InsertNewObject(TNDocWindow& window, uint8_t kind);
// Inserts a field with the tool mode's display type and runs Specify Field
// over it; cancelling removes it again. False when no field stays.
bool LAY_InsertNewField(TNDocWindow& window, uint8_t toolMode);
// The field the field tool drags onto the layout: 79 wide, one line of
// text high, at point; no key when it cannot be made. Completing it runs
// Specify Field (cancelling removes it); false when no field stays.
Vireo::LayoutObject::Key LAY_AddTrackedField(TNDocWindow& window, const Vireo::CoordPoint& point, uint8_t toolMode);
bool LAY_CompleteTrackedField(TNDocWindow& window, Vireo::LayoutObject::Key key, uint8_t toolMode);
// The display type a new field takes for a field tool mode; 6 is the
// window's current mode.
uint8_t LAY_DisplayTypeForToolMode(TNDocWindow& window, uint8_t toolMode);
// Rounds a rectangle to whole coordinates.
void SnapRect(Vireo::CoordRect& rect);
// The origin a new object of the rectangle takes at anchor: centred on it,
// fitted into the layout and snapped to the grid unless snapping would
// take it outside. False when it does not fit.
bool LAY_PlaceNewRect(TNDocWindow& window, Vireo::CoordRect& rect, const Vireo::CoordPoint& anchor, bool snap);
// An object of the kind drawn with a tool over rect, in layout
// coordinates: initialised like an inserted one and selected. A line
// falls to the right when falling is set. No key for a kind that is not
// drawn here, or when it could not be added.
Vireo::LayoutObject::Key LAY_AddDrawnObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, bool falling);
// Gives a new portal as many rows as its height holds, each a field of the
// theme's minimum height with the theme's spacing above and below; a
// portal that has rows keeps them.
void LAY_NormalizeNewPortal(TNDocWindow& window, Vireo::PortalLayoutObject& portal);
// Completes a new object: a field gets its field through Specify Field
// (with tool mode 0 when asked, else the window's current mode). False
// when the object was removed.
bool LAY_SpecifyNewObject(TNDocWindow& window, Vireo::LayoutObject::Key key, bool useFieldToolMode0);
