#pragma once

#include "scripts/SEItem.h"

#include "AppKit/NSAttributedString.h"
#include "AppKit/NSImage.h"

// An item with an image of its own and a styled label.
class SEItemGenericIconWithLabel : public SEItem {
    NS_DECLARE_CLASS(SEItemGenericIconWithLabel)
public:
    NSImage* image() const { return m_image.get(); }
    void setImage(NSRef<NSImage> image) { m_image = std::move(image); }
    NSAttributedString* labelWithAttribs() const { return m_labelWithAttribs.get(); }
    void setLabelWithAttribs(NSRef<NSAttributedString> label) { m_labelWithAttribs = std::move(label); }

private:
    NSRef<NSImage> m_image;
    NSRef<NSAttributedString> m_labelWithAttribs;
};
