#pragma once

#include "AppKit/NSFont.h"

#include "AppKit/NSObject.h"
#include "Plinth/unistring.h"

#include <cstdint>

class NSImage;

// One candidate of the type-ahead list.
class SETypeAheadEntry : public NSObject {
    NS_DECLARE_CLASS(SETypeAheadEntry)
public:
    // Shown below the list while the entry is selected.
    Vireo::unistring description;
    NSRef<NSImage> image;
    // For the entry's builder; the list does not read it.
    uint64_t entryID = 0;
    // The part of the name already typed: it lines the list up with the text.
    Vireo::unistring candidateMatch;
    // The row's text; italic stands for the styled name of a row.
    Vireo::unistring attributedName;
    bool italic = false;
    // The name's font; null takes the list's.
    NSRef<NSFont> font;
};
