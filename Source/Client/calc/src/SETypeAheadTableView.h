#pragma once

#include "AppKit/NSTableView.h"

// The candidate table never takes the keyboard from the text view.
class SETypeAheadTableView : public NSTableView {
    NS_DECLARE_CLASS(SETypeAheadTableView)
public:
    bool acceptsFirstResponder() const override { return false; }
};
