#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <string>

// GDK key values and modifier states as the key events of the stand-in
// carry them: the desktop's Control is the Command modifier of key
// equivalents, Alt is Option and Super is Control.
struct GtkKeyTranslation {
    std::string characters;
    std::string charactersIgnoringModifiers;
    unsigned short keyCode = 0;
};

// keyval is a GDK key value, state a GdkModifierType.
GtkKeyTranslation GTKKEY_Translate(unsigned keyval, unsigned state);
NSUInteger GTKKEY_ModifierFlags(unsigned state);
// The GDK key value (lower case) of a key equivalent's character, the
// function keys' private-use characters included; 0 when there is none.
unsigned GTKKEY_KeyvalOfCharacter(char32_t character);

// Where an input method's candidates go: the caret's screen rectangle
// (origin at the main screen's bottom left) in the drawing area of a
// window of that frame, top left origin, at least a point each way.
struct GtkInputCursor {
    int x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const GtkInputCursor&, const GtkInputCursor&) = default;
};
GtkInputCursor GTKKEY_InputCursorLocation(const CGRect& screen, const CGRect& windowFrame);
