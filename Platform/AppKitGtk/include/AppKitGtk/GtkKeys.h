#pragma once

#include "AppKit/NSObject.h"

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
