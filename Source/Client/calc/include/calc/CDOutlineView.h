#pragma once

#include "AppKit/NSTableView.h"

class CDBaseOutlineViewController;

// A list of the calculation dialog: asks its controller about every key.
class CDOutlineView : public NSOutlineView {
    NS_DECLARE_CLASS(CDOutlineView)
public:
    void setKeyHandler(CDBaseOutlineViewController* handler) { m_handler = handler; }
    void keyDown(NSEvent& event) override;

private:
    CDBaseOutlineViewController* m_handler = nullptr;
};
