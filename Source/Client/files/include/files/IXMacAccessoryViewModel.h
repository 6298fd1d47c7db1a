#pragma once

#include "AppKit/NSView.h"

#include <cstdint>

class NSSavePanel;

// The controls under an open or save panel and what they do.
class IXMacAccessoryViewModel {
public:
    virtual ~IXMacAccessoryViewModel() = default;
    // The controls for the panel (kept to close or re-filter it), or null.
    virtual NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) = 0;
    virtual const char* GetCocoaNibName() const = 0;
    // May react to the panel kind or change it.
    virtual void TranslateDlgID(int16_t&) {}
    // The panel's chosen items changed.
    virtual void PanelSelectionDidChange(NSSavePanel&) {}
};
