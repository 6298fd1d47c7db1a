#pragma once

#include "AppKit/NSTextField.h"

class CDBaseOutlineViewController;

// The search field above a list of the calculation dialog: its commands
// (down arrow, Return) go to the list's controller.
class CDSearchField : public NSTextField {
    NS_DECLARE_CLASS(CDSearchField)
public:
    void setCommandTarget(CDBaseOutlineViewController* target) { m_target = target; }
    bool doCommandBySelector(SEL command) override;
    void keyDown(NSEvent& event) override;

private:
    CDBaseOutlineViewController* m_target = nullptr;
};
