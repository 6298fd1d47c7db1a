#pragma once

#include "Trellis/ActiveObjectBase.h"

// The program's base of its active object over the solution model's: the
// further hooks of text, pop-up menus and drop-downs, all empty here.
class DSActiveObjectBase : public Vireo::ActiveObjectBase {
public:
    using Vireo::ActiveObjectBase::ActiveObjectBase;

    virtual bool MouseClickInText() { return false; }
    virtual bool MouseClickInActiveText(bool) { return false; }
    virtual void FinishMouseClickInActiveText(bool) {}
    virtual bool HasPopupWindow() const { return false; }
    virtual bool IsPopupWindowOpen() const { return false; }
    virtual void ClosePopupWindow(bool, bool) {}
    virtual void OnActiveViewChanged() {}
};
