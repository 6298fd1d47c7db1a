#pragma once

#include "Plinth/unistring.h"

class XText;

// What a text view asks of the view whose text it shows.
class ITextViewTextObjectProvider {
public:
    virtual ~ITextViewTextObjectProvider() = default;
    virtual bool CanAcquireTextObject() const = 0;
    // The text to show; with force it is fetched when stale.
    virtual Vireo::unistring GetTextData(bool force) = 0;
    // A text object to show as it is, lent until it is released; null when
    // the provider gives only its text data.
    virtual XText* AcquireTextObject() { return nullptr; }
    virtual void ReleaseTextObject(XText* text) { (void)text; }
};
