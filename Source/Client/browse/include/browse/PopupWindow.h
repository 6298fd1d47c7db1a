#pragma once

#include "Plinth/CoordGeometry.h"

// A drop-down window of the active field (a value list or a calendar).
class PopupWindow {
public:
    virtual ~PopupWindow() = default;
    virtual void Open(const Vireo::CoordRect& rect, bool animate) = 0;
    virtual void Close(bool animate) = 0;
    virtual bool IsBusy() const { return false; }
    // Loads the field's value into the window.
    virtual void SetData() {}
    // Writes the window's choice into the field; true when the window may close.
    virtual bool ApplyData() = 0;
    virtual bool IsWindowOpen() const = 0;
};
