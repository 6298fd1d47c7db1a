#pragma once

#include "AppKit/NSModalPanel.h"

class NSTextField;
class NSView;

// The print panel: "From" and "To" page fields (both empty for all pages)
// and the caller's accessory views below them.
class NSPrintPanel : public NSModalPanel {
    NS_DECLARE_CLASS(NSPrintPanel)
public:
    enum Tag : NSInteger { kFromPageTag = 1, kToPageTag = 2 };

    NSPrintPanel();

    NSTextField& fromPageField() const { return *m_from; }
    NSTextField& toPageField() const { return *m_to; }
    // Places the view under the page fields.
    void addAccessoryView(NSRef<NSView> view);

private:
    NSTextField* m_from = nullptr;
    NSTextField* m_to = nullptr;
};
