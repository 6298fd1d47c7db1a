#pragma once

#include "cocoa/TNXRolloverImageButtonCell.h"

#include "AppKit/NSButton.h"

// A button whose rollover cell shows its over image while the pointer is
// over the button: a tracking area over the button's bounds hands the
// entering and leaving to the cell. It goes with the button.
class TNXRolloverImageButton : public NSButton {
    NS_DECLARE_CLASS(TNXRolloverImageButton)
public:
    TNXRolloverImageButton() : TNXRolloverImageButton(CGRect {}) {}
    explicit TNXRolloverImageButton(CGRect frame);

    TNXRolloverImageButtonCell& cell() { return *m_cell; }

    void mouseEntered(NSEvent& event) override;
    void mouseExited(NSEvent& event) override;

private:
    NSRef<TNXRolloverImageButtonCell> m_cell;
};
