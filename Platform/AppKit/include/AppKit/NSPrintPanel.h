#pragma once

#include "AppKit/NSModalPanel.h"

class NSTextField;
class NSView;

// The print panel: "From" and "To" page fields (both empty for all pages),
// the caller's accessory views below them, and beside Cancel and Print a
// Preview button that ends the panel with kResponsePreview.
class NSPrintPanel : public NSModalPanel {
    NS_DECLARE_CLASS(NSPrintPanel)
public:
    enum Tag : NSInteger { kFromPageTag = 1, kToPageTag = 2, kPreviewTag = 3 };
    static constexpr NSModalResponse kResponsePreview = 2;

    NSPrintPanel();

    // NSModalResponseOK, kResponsePreview or NSModalResponseCancel.
    NSModalResponse runModal();

    NSTextField& fromPageField() const { return *m_from; }
    NSTextField& toPageField() const { return *m_to; }
    // Places the view under the page fields.
    void addAccessoryView(NSRef<NSView> view);

private:
    NSTextField* m_from = nullptr;
    NSTextField* m_to = nullptr;
};
