#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

// Asks for a point size not on the Size menu, into the caller's integer;
// DoModal answers 1 for OK.
class CustomFontSizeUI : public virtual ModalDialogUI {
public:
    ~CustomFontSizeUI() override = default;
    static std::unique_ptr<CustomFontSizeUI> Create(int& size);
};
