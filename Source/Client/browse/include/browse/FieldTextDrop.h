#pragma once

#include "docwindow/TNDocWindow.h"

#include <string>

class BrowseFieldLayoutObjectBehavior;
class IView;
class NSDraggingInfo;
class NSPasteboard;

// Text dragged onto a field in browse and find mode. A field that takes
// entry takes the text at the drop point, typed into it; a field not being
// edited is entered for it and its record committed at once. Text dragged
// from the selection of the edited field carries a token of a live source
// (never a pointer): dropped back into the same field it moves, or copies
// with Option; from anywhere else it is plain text and copies.
class FieldTextDrop {
public:
    static unsigned HandleDrag(TNDocWindow& window, TNDocWindow::DragPhase phase, NSDraggingInfo* info, IView& root,
        const Vireo::CoordPoint& point);

    // While text from outside is dragged over it, a field not being edited
    // shows the drop caret only when it is a stored text field shown as an
    // edit box.
    static bool NeedsCaretDuringExternalDrop(TNDocWindow& window, const BrowseFieldLayoutObjectBehavior& behavior);

    // Puts the edited field's selected text on the pasteboard with a new
    // source token; false without a selection. The source lives until
    // EndSourceDrag.
    static bool BeginSourceDrag(TNDocWindow& window, NSPasteboard& pasteboard);
    static void EndSourceDrag();
    // Drags the edited field's selection from a press inside it, when the
    // preferences allow dragging text: the drag follows the pointer over
    // the window and drops where the button goes up. True when a drag ran.
    static bool DragSelection(TNDocWindow& window, IView& from);
};
