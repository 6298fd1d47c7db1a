#pragma once

#include "AppKit/NSFormatter.h"
#include "CoreGraphics/CGGeometry.h"

// A responder that takes text from input methods answers where its text
// is, so that a method's candidate window opens beside the caret.
class NSTextInputClient {
public:
    virtual ~NSTextInputClient() = default;
    virtual bool hasMarkedText() const = 0;
    virtual NSRange markedRange() const = 0;
    virtual NSRange selectedRange() const = 0;
    // Screen rectangle, origin at the bottom left of the main screen;
    // empty when the range shows nowhere.
    virtual CGRect firstRectForCharacterRange(NSRange range) const = 0;
};
