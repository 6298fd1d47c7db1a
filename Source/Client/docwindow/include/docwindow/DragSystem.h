#pragma once

#include "Lattice/IView.h"

#include <cstdint>
#include <memory>
#include <string>

class XInternalDragReference;

// The process-wide register of the current drop target and of the drag
// this program is tracking. The target is held weakly: a view that goes
// during a drag is no target.
class DragSystem {
public:
    static void SetCurrentDropTarget(IView* view);
    static IView* GetCurrentDropTarget();
    static void SetInternalTrackDragRef(std::weak_ptr<XInternalDragReference> drag);
    static std::weak_ptr<XInternalDragReference> GetInternalTrackDragRef();
    // A tracked drag is set and its reference still has an owner.
    static bool DefinitelyInsideTrackDrag();

    // The operation answered for a drop action: copy (1) before move (16),
    // link (2) and delete (32); none when the source allows none.
    static uint32_t OperationForDropAction(uint32_t sourceMask, unsigned long action);
};

// The four-character code of a pasteboard type: one of the program's own
// type identifiers, or "CorePasteboardFlavorType " followed by an optional
// "0x" and one to eight hexadecimal digits; 0 for anything else.
uint32_t GetOSTypeFromCorePasteboardFlavorTypeString(const std::string& type);
