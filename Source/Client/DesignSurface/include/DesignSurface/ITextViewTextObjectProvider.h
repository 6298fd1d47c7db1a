#pragma once

#include "Plinth/unistring.h"

// What a text view asks of the view whose text it shows.
class ITextViewTextObjectProvider {
public:
    virtual ~ITextViewTextObjectProvider() = default;
    virtual bool CanAcquireTextObject() const = 0;
    // The text to show; with force it is fetched when stale.
    virtual Vireo::unistring GetTextData(bool force) = 0;
};
