#pragma once

#include "layoutmode/LMU_Command.h"

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/unistring.h"
#include "Trellis/LayoutObject.h"

class TNDocWindow;

// Text objects made at a click or over a rectangle, and their text edited
// in place. The editing belongs to the window's active object, which data
// entry installs through the hooks.
struct LayoutTextHooks {
    // Starts editing the object's text; with snapshot the edit is an undo
    // step of its own, otherwise it belongs to the command that made the object.
    Vireo::Error (*enter)(TNDocWindow&, Vireo::LayoutObject::Key, bool expand, bool snapshot) = nullptr;
    // The layout view was rebuilt: the edit is shown again over the new view.
    void (*reattach)(TNDocWindow&) = nullptr;
};
void LAY_SetTextHooks(const LayoutTextHooks& hooks);

// Error 5 for an object without text, or without data entry installed.
Vireo::Error LAY_EnterLayoutText(TNDocWindow& window, Vireo::LayoutObject::Key key, bool expand, bool snapshot);
void LAY_ReattachLayoutText(TNDocWindow& window);
// Whether the window edits a text object's text now.
bool LAY_IsEditingLayoutText(TNDocWindow& window);
// Ends editing a text object's text, keeping it.
void LAY_ExitLayoutText(TNDocWindow& window);

// Stores the edited text into the object and fits its bounds to the text
// (growing the width only for a new object). The paragraph attributes its
// mask carries, when given, become the text object's. An object left with
// nothing to show (no text, and not a button) is removed; true then.
bool LAY_SaveLayoutText(TNDocWindow& window, Vireo::LayoutObject::Key key, const Vireo::unistring& text, bool changed,
    bool newObject, const Vireo::ParagraphStyle* paragraph = nullptr);

// A text object over the rectangle whose text is edited at once; no key
// when it could not be added.
Vireo::LayoutObject::Key LAY_NewTextObj(TNDocWindow& window, const Vireo::CoordRect& rect, bool keepSize, bool useOrigin);
// A text object one line high at a click (layout coordinates), its first
// baseline near the click; false when it does not fit or text is edited.
bool LAY_TrackNewTextObject(TNDocWindow& window, const Vireo::CoordPoint& point);

// A new text object at a click, with the typing that follows, as one undo
// step; nothing made (or nothing typed) leaves no step.
class LMU_LAY_TrackNewTextObjectCommand : public LMU_Command {
public:
    LMU_LAY_TrackNewTextObjectCommand(TNDocWindow& window, const Vireo::CoordPoint& point);
    static Vireo::Error LAY_TrackNewTextObject(TNDocWindow& window, const Vireo::CoordPoint& point);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    Vireo::CoordPoint m_point;
};
