/*
 * Builds an attributed string whose whole text is one link, coloured opaque blue and given
 * underline style 1.
 */
#include "cocoa/TNXAttributedStringAdditions.h"

NSRef<NSMutableAttributedString> hyperlinkFromStringWithURL(std::string text, std::string url)
{
    NSTextAttributes link;
    link.link = std::move(url);
    link.foregroundColor = NSColor::colorWithDeviceRed(0, 0, 1, 1);
    link.underlineStyle = 1;
    return attributedStringWithStringAndAttributes<NSMutableAttributedString>(std::move(text), std::move(link));
}
