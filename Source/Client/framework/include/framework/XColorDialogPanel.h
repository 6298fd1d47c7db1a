#pragma once

#include "AppKit/NSColorWell.h"
#include "AppKit/NSModalPanel.h"

// The colour picker's panel: the swatch palette above the well of the
// chosen colour (tag kColorWellTag). A click on a swatch (tag
// kColorSwatchTagBase plus its index) makes its colour the chosen one.
class XColorDialogPanel : public NSModalPanel {
    NS_DECLARE_CLASS(XColorDialogPanel)
public:
    XColorDialogPanel();

    NSColorWell* chosenWell() const { return m_chosen; }
    void takeSwatchColor(NSObject* sender);

private:
    NSColorWell* m_chosen = nullptr;
};

inline constexpr long kColorWellTag = 100;
inline constexpr long kColorSwatchTagBase = 200;
