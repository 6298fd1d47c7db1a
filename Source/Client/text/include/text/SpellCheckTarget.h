#pragma once

#include "Plinth/Error.h"

class XInteractiveText;

// The active object as the spelling checker sees it: its text, whether the
// user may change it, and the undoable modification a replacement makes.
// The browse and layout layers hand one in for the object being checked.
class SpellCheckTarget {
public:
    virtual ~SpellCheckTarget() = default;
    virtual XInteractiveText* GetText() = 0;
    virtual bool IsReadOnly() const = 0;
    // A protected layout text object reports 3312 when a replacement is refused.
    virtual bool IsProtectedLayoutText() const { return false; }
    virtual Vireo::Error BeginModification(int undoKind) = 0;
    virtual void EndModification() = 0;
};
