#pragma once

#include <cstdint>

class NSWindow;

// The clipboard's flavours, as the edit commands judge a paste.
namespace SCRAP {

enum TypeBits : uint32_t {
    kText = 0x1,
    kUnicodeText = 0x2,
    kPicture = 0x4,
    kSound = 0x8,
    kMovie = 0x10,
    kFile = 0x20,
    kPDF = 0x40,
    kFileURL = 0x80,
    // What a container field takes.
    kContainerFlavours = kPicture | kSound | kMovie | kFile | kPDF | kFileURL,
};

// The flavours found by the last Examine.
extern uint32_t gTypesAvail;

// Records which flavours the general clipboard holds now.
void Examine(NSWindow* window);

}
