#pragma once

#include "AppKit/NSObject.h"

class CMacLinkControl;

// The target of a link button: a click runs its link control's action.
class ButtonClickHandler : public NSObject {
    NS_DECLARE_CLASS(ButtonClickHandler)
public:
    explicit ButtonClickHandler(CMacLinkControl* control = nullptr) : m_cppLinkCtlPtr(control) {}
    void buttonClick(NSObject* sender);

private:
    CMacLinkControl* m_cppLinkCtlPtr;
};
