#pragma once

#include "framework/CMacKeyDownEvent.h"

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <memory>

class CMacKeyDownEvent;

// A drop-down window of the active field (a value list or a calendar).
class PopupWindow {
public:
    // Where the active object goes once the window has done its work.
    enum FieldMovement : int32_t { kStayInField = 0, kNextField = 1, kPreviousField = 2 };

    virtual ~PopupWindow() = default;
    virtual void Open(const Vireo::CoordRect& rect, bool animate) = 0;
    virtual void Close(bool animate) = 0;
    // True while the window reads from its model; it must not be destroyed then.
    virtual bool IsBusy() const { return false; }
    // Loads the field's value into the window.
    virtual void SetData() {}
    // Writes the window's choice into the field; true when the window may close.
    virtual bool ApplyData() = 0;
    virtual FieldMovement GetFieldMovement() const { return kStayInField; }
    // A key pressed in the window that the field is to get after it closed.
    virtual std::unique_ptr<CMacKeyDownEvent> GrabLastKeyDown() { return nullptr; }
    virtual bool IsWindowOpen() const = 0;
    virtual void SetFieldMovement(FieldMovement) {}
    virtual void ShowPopupWindow(bool, bool) {}
};
