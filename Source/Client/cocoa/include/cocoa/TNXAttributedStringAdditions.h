#pragma once

#include "AppKit/NSAttributedString.h"

#include <string>

// Attributed strings of the kind asked for (a subclass gets its own kind).
template <class Kind = NSAttributedString>
NSRef<Kind> attributedString()
{
    return NSMake<Kind>();
}

template <class Kind = NSAttributedString>
NSRef<Kind> attributedStringWithString(std::string text)
{
    return NSMake<Kind>(std::move(text));
}

template <class Kind = NSAttributedString>
NSRef<Kind> attributedStringWithStringAndAttributes(std::string text, NSTextAttributes attributes)
{
    return NSMake<Kind>(std::move(text), std::move(attributes));
}

// The text as a link to the address over its whole length: blue and
// underlined once.
NSRef<NSMutableAttributedString> hyperlinkFromStringWithURL(std::string text, std::string url);
